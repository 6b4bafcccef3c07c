// Single player on a phone: a hidden word traced by touch, pointer events along its tiles, is struck.
import assert from "node:assert/strict";
import { test } from "node:test";
import { withGame } from "./lib/fixture.mjs";

const held = withGame("phone390");

const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });

test("a word traced along its tiles is struck, a wrong trace is not", async () => {
  await held.game.open(held.servers.url());
  await held.game.firstRun("EN", "TRAG");
  await held.game.tap("igrac1Btn");
  await held.game.until(async () => (await held.game.screen()) === "Single", 15_000, "the board");
  const board = await held.game.until(async () => {
    const b = await held.game.hook("board");
    return b && b.paths.every((p) => p.length > 0) ? b : null;
  }, 15_000, "the round's words");
  assert.deepEqual(board.found, [false, false, false]);

  // The first word backwards after its first tile: a path that spells nothing hidden.
  const [first] = board.paths;
  const wrong = [first[0], ...first.slice(1).reverse()];
  if (wrong.join() !== first.join()) {
    await held.game.trace(wrong.map((k) => centre(board.tiles[k - 1])));
    await held.game.page.waitForTimeout(500);
    assert.deepEqual((await held.game.hook("board")).found, [false, false, false]);
  }
  await held.game.trace(first.map((k) => centre(board.tiles[k - 1])));
  await held.game.until(async () => (await held.game.hook("board")).found[0], 5_000, "the first word to be struck");
  assert.deepEqual((await held.game.hook("board")).found, [true, false, false]);
});
