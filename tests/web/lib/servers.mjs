// The real servers for one browser test on free loopback ports: tessarion-hub with its WebSocket port,
// tessarion-backend allowing the page's origin, and the page served by tools/web/serve-page. Every start
// has a deadline; stop() ends them all.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);
export const sourceDir = path.resolve(here, "../../..");

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (CTest sets it)`);
  return value;
}

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function accepts(port) {
  return new Promise((resolve) => {
    const socket = net.connect({ host: "127.0.0.1", port });
    socket.once("connect", () => { socket.destroy(); resolve(true); });
    socket.once("error", () => resolve(false));
  });
}

export class Servers {
  // The folder with the browser build's page (index.html and its code and data).
  constructor(pageFolder = required("TESSARION_WEB_PAGE")) {
    this.pageFolder = pageFolder;
    this.bin = required("TESSARION_BIN");
    this.folder = mkdtempSync(path.join(os.tmpdir(), "tessarion-web-"));
    this.children = [];
  }

  file(name) { return path.join(this.folder, name); }

  // Starts `program` with `args`, its output in folder/name.log, and waits up to 10 s for `port`.
  async #start(name, program, args, port) {
    const log = openSync(this.file(`${name}.log`), "a");
    const child = spawn(program, args, { stdio: ["ignore", log, log] });
    this.children.push(child);
    const deadline = Date.now() + 10_000;
    while (Date.now() < deadline) {
      if (child.exitCode !== null) break;
      if (await accepts(port)) return child;
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error(`${name} did not listen on 127.0.0.1:${port}:\n${this.log(name)}`);
  }

  log(name) {
    try { return readFileSync(this.file(`${name}.log`), "utf8"); } catch { return ""; }
  }

  // withHub false: the backend and the page only.
  async start({ withHub = true } = {}) {
    if (!existsSync(path.join(this.pageFolder, "index.html")))
      throw new Error(`no page in ${this.pageFolder}: deps/wasm-page builds it`);
    writeFileSync(this.file("secret"), "web-test-secret\n", { mode: 0o600 });
    // The key of the development build configuration the page was built with.
    writeFileSync(this.file("key"), readFileSync(path.join(sourceDir, "tools/config/dev-signing.key")), { mode: 0o600 });
    [this.pagePort, this.hubPort, this.wsPort, this.backendPort] = [await freePort(), await freePort(), await freePort(), await freePort()];
    this.origin = `http://127.0.0.1:${this.pagePort}`;
    if (withHub) await this.#start("hub", path.join(this.bin, "tessarion-hub"),
      ["--bind", "127.0.0.1", "--port", `${this.hubPort}`, "--ws-port", `${this.wsPort}`, "--ws-origins", this.origin,
        "--secret-file", this.file("secret")],
      this.wsPort);
    await this.#start("backend", path.join(this.bin, "tessarion-backend"),
      ["--bind", "127.0.0.1", "--port", `${this.backendPort}`, "--db", this.file("backend.sqlite"),
        "--key-file", this.file("key"), "--secret-file", this.file("secret"), "--allow-origin", this.origin,
        // The cheapest password hash, as the other tests' backends use: the shipped one takes the machine's
        // memory and seconds per sign-up and login, which timed the sign-up out under load.
        "--hash-ops", "1", "--hash-memory-kib", "8"],
      this.backendPort);
    await this.#start("page", path.join(sourceDir, "tools/web/serve-page"),
      [this.pageFolder, "--port", `${this.pagePort}`], this.pagePort);
    return this;
  }

  // The same page served from a second origin, which the servers were not told of; returns its origin.
  async otherOrigin() {
    const port = await freePort();
    await this.#start("other-page", path.join(sourceDir, "tools/web/serve-page"), [this.pageFolder, "--port", `${port}`], port);
    return `http://127.0.0.1:${port}`;
  }

  // The page's address pointed at these servers, with further game flags as URL parameters
  // ({autoplay: "online", seed: 7} -> ...&autoplay=online&seed=7).
  url(flags = {}) {
    const query = new URLSearchParams({
      backend: `http://127.0.0.1:${this.backendPort}/`,
      // The page opens a WebSocket to this address (wss:// with tls://).
      hub: `127.0.0.1:${this.wsPort}`,
      ...Object.fromEntries(Object.entries(flags).map(([k, v]) => [k, `${v}`])),
    });
    return `${this.origin}/?${query}`;
  }

  // A native game on these servers (tests/online runs its two demo players the same way).
  native(name, args) {
    const log = openSync(this.file(`${name}.log`), "a");
    const child = spawn(path.join(this.bin, "tessarion"),
      ["--headless", "--assets", required("TESSARION_ASSETS"), "--hub", `127.0.0.1:${this.hubPort}`,
        "--backend", `http://127.0.0.1:${this.backendPort}/`, "--data-dir", this.file(`${name}-data`), ...args],
      { stdio: ["ignore", log, log] });
    this.children.push(child);
    return child;
  }

  async stop() {
    for (const child of this.children) if (child.exitCode === null) child.kill("SIGTERM");
    await new Promise((r) => setTimeout(r, 200));
    for (const child of this.children) if (child.exitCode === null) child.kill("SIGKILL");
    if (!process.env.TESSARION_KEEP_WEB_TEST) rmSync(this.folder, { recursive: true, force: true });
  }
}
