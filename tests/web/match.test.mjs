// A whole online match between the demo player in the browser (over the hub's WebSocket port) and a
// native demo player (over TCP), both on the same real hub and backend: both result panels agree.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launchBrowser, newContext } from "./lib/browser.mjs";
import { GamePage } from "./lib/game.mjs";
import { Servers } from "./lib/servers.mjs";

// The match clock runs at this many times the wall clock on both sides, as in tests/online.
const clockRate = 4;
const result = /autoplay: match 1 (won|lost) (\d+):(\d+), points (\d+)/;

let servers, browser, game;
before(async () => {
  servers = await new Servers().start();
  browser = await launchBrowser();
  game = new GamePage(await (await newContext(browser, "phone412")).newPage());
});
after(async () => {
  await browser?.close();
  await servers?.stop();
});

test("the browser's demo player and a native one play a match and agree on its result", async () => {
  const native = servers.native("native", ["--autoplay=online", "--seed", "808", "--clock-rate", `${clockRate}`]);
  await game.open(servers.url({ autoplay: "online", seed: 707, "clock-rate": clockRate }));
  await game.line(/autoplay: match 1 starts/, 90_000, "the browser's match to start");
  const here = await game.line(result, 240_000, "the browser's result panel");
  const nativeLine = await game.until(() => servers.log("native").match(result), 30_000, "the native result panel");
  assert.equal(native.exitCode, null, `the native player ended early:\n${servers.log("native")}`);

  const [, hereOutcome, hereMine, hereTheirs] = here;
  const [, thereOutcome, thereMine, thereTheirs] = nativeLine;
  assert.notEqual(hereOutcome, thereOutcome, "one won, the other lost");
  assert.equal(`${hereMine}:${hereTheirs}`, `${thereTheirs}:${thereMine}`, "the same score from both sides");
});
