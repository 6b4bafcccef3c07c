// The set-up the browser test files share, made before a file's tests and stopped after them: the local
// servers and one chromium, with either the game's page on a device or a blank page of the servers' origin.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before } from "node:test";
import { launchBrowser, newContext } from "./browser.mjs";
import { GamePage } from "./game.mjs";
import { Servers } from "./servers.mjs";

function stopAfter(held) {
  after(async () => {
    await held.browser?.close();
    await held.servers?.stop();
    if (held.folder) rmSync(held.folder, { recursive: true, force: true });
  });
}

// The game's page on `device`, the hub and backend behind it: { servers, browser, game } once started,
// then `prepare(held)` awaited. (A file's own before hook would not wait for this one: node runs a file's
// top-level before hooks side by side.)
export function withGame(device = "phone412", prepare = async () => {}) {
  const held = {};
  before(async () => {
    held.servers = await new Servers().start();
    held.browser = await launchBrowser();
    held.game = new GamePage(await (await newContext(held.browser, device)).newPage());
    await prepare(held);
  });
  stopAfter(held);
  return held;
}

// A blank page served apart from the backend (and the hub unless withHub is false), for what the browser
// itself allows across origins: { servers, browser, context } once started.
export function withBlankPage(startOptions = {}) {
  const held = {};
  before(async () => {
    held.folder = mkdtempSync(path.join(os.tmpdir(), "tessarion-web-page-"));
    writeFileSync(path.join(held.folder, "index.html"), "<!DOCTYPE html><title>page</title>\n");
    held.servers = await new Servers(held.folder).start(startOptions);
    held.browser = await launchBrowser();
    held.context = await newContext(held.browser);
  });
  stopAfter(held);
  return held;
}
