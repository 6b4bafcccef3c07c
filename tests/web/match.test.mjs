// A whole online match between the demo player in the browser (over the hub's WebSocket port) and a
// native demo player (over TCP), both on the same real hub and backend: both result panels agree.
import assert from "node:assert/strict";
import { test } from "node:test";
import { withGame } from "./lib/fixture.mjs";

// The match clock runs at this many times the wall clock on both sides, as in tests/online.
const clockRate = 4;
const result = /autoplay: match 1 (won|lost) (\d+):(\d+), points (\d+)/;

const held = withGame("phone412");

test("the browser's demo player and a native one play a match and agree on its result", async () => {
  const native = held.servers.native("native", ["--autoplay=online", "--seed", "808", "--clock-rate", `${clockRate}`]);
  await held.game.open(held.servers.url({ autoplay: "online", seed: 707, "clock-rate": clockRate }));
  await held.game.line(/autoplay: match 1 starts/, 90_000, "the browser's match to start");
  const here = await held.game.line(result, 240_000, "the browser's result panel");
  const nativeLine = await held.game.until(() => held.servers.log("native").match(result), 30_000, "the native result panel");
  assert.equal(native.exitCode, null, `the native player ended early:\n${held.servers.log("native")}`);

  const [, hereOutcome, hereMine, hereTheirs] = here;
  const [, thereOutcome, thereMine, thereTheirs] = nativeLine;
  assert.notEqual(hereOutcome, thereOutcome, "one won, the other lost");
  assert.equal(`${hereMine}:${hereTheirs}`, `${thereTheirs}:${thereMine}`, "the same score from both sides");
});
