// The browser build's figures: the download (code and data, compressed as nginx sends them), the time
// from navigation to the interactive menu in headless chromium on loopback, and the CPU time of a frame
// at 1080x1920 while the demo player plays single player. Medians of several runs, printed.
//
//   TESSARION_BIN=build/bin node bench/web/web-bench.mjs PAGE_FOLDER [--runs N] [--seconds S]
// (tests/web's npm ci first: the browser is driven through its playwright-core.)
import { readdirSync, readFileSync, statSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { launchBrowser, newContext } from "../../tests/web/lib/browser.mjs";
import { GamePage } from "../../tests/web/lib/game.mjs";
import { Servers } from "../../tests/web/lib/servers.mjs";

const args = process.argv.slice(2);
const folder = args.find((a) => !a.startsWith("--") && !/^\d+$/.test(a));
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
if (!folder) {
  console.error("usage: node bench/web/web-bench.mjs PAGE_FOLDER [--runs N] [--seconds S]");
  process.exit(2);
}
const runs = option("--runs", 5);
const playSeconds = option("--seconds", 30);
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const percentile = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.ceil((p / 100) * s.length) - 1)];
};
const mb = (bytes) => (bytes / 1e6).toFixed(2);

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name);
    return statSync(full).isDirectory() ? files(full) : [full];
  });
}

// 1. What a player downloads: every file of the page, gzip level 6 as the deploy nginx sends it.
let raw = 0, gzipped = 0;
for (const file of files(folder)) {
  if (file.endsWith(".gz")) continue;
  const bytes = readFileSync(file);
  raw += bytes.length;
  gzipped += zlib.gzipSync(bytes, { level: 6 }).length;
}
console.log(`load: ${os.loadavg().map((l) => l.toFixed(2)).join(" ")} (1/5/15 min), ${os.cpus().length} cores`);
console.log(`download: ${mb(raw)} MB as built, ${mb(gzipped)} MB gzip-compressed (goal under 8 MB)`);

// Each frame callback's own time: requestAnimationFrame wrapped before the page's code runs, so the
// game's frame (Engine::step and what it draws) is timed on the page's main thread.
function timeFrames() {
  window.__frameMs = [];
  const original = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => original((t) => {
    const start = performance.now();
    callback(t);
    window.__frameMs.push(performance.now() - start);
  });
}

const servers = await new Servers(folder).start();
const browser = await launchBrowser();
try {
  // 2. Navigation to the interactive menu (the first run's: the language picker answers a tap), each run
  // with a new profile, so nothing is cached.
  const navigations = [];
  for (let i = 0; i < runs; ++i) {
    const context = await newContext(browser, "phone412");
    const game = new GamePage(await context.newPage());
    const start = Date.now();
    await game.open(servers.url());
    await game.shown("btnEN", 30_000);
    navigations.push(Date.now() - start);
    await context.close();
  }
  console.log(`navigation to the menu: median ${median(navigations)} ms over ${runs} runs ` +
    `[${navigations.join(", ")}] (goal under 3000 ms)`);

  // 3. Frame CPU while the demo player plays single player at 1080x1920 device pixels.
  const p99s = [], medians = [];
  for (let i = 0; i < Math.max(1, Math.ceil(runs / 2)); ++i) {
    const context = await newContext(browser, "tall");
    await context.addInitScript(timeFrames);
    const game = new GamePage(await context.newPage());
    await game.open(servers.url({ autoplay: "single", seed: 100 + i }));
    await game.until(async () => (await game.screen()) === "Single", 60_000, "the demo player's board");
    await game.page.evaluate(() => { window.__frameMs.length = 0; });
    await game.page.waitForTimeout(playSeconds * 1000);
    const frames = await game.page.evaluate(() => window.__frameMs);
    p99s.push(percentile(frames, 99));
    medians.push(median(frames));
    console.log(`  run ${i + 1}: ${frames.length} frames, median ${median(frames).toFixed(2)} ms, ` +
      `p99 ${percentile(frames, 99).toFixed(2)} ms`);
    await context.close();
  }
  console.log(`frame CPU at 1080x1920: p99 median ${median(p99s).toFixed(2)} ms, frame median ` +
    `${median(medians).toFixed(2)} ms (goal p99 under 8 ms)`);
} finally {
  await browser.close();
  await servers.stop();
}
