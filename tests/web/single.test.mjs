// Single player on a phone: a hidden word traced by touch, pointer events along its tiles, is struck.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launchBrowser, newContext } from "./lib/browser.mjs";
import { GamePage } from "./lib/game.mjs";
import { Servers } from "./lib/servers.mjs";

let servers, browser, game;
before(async () => {
  servers = await new Servers().start();
  browser = await launchBrowser();
  game = new GamePage(await (await newContext(browser, "phone390")).newPage());
});
after(async () => {
  await browser?.close();
  await servers?.stop();
});

const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });

test("a word traced along its tiles is struck, a wrong trace is not", async () => {
  await game.open(servers.url());
  await game.firstRun("EN", "TRAG");
  await game.tap("igrac1Btn");
  await game.until(async () => (await game.screen()) === "Single", 15_000, "the board");
  const board = await game.until(async () => {
    const b = await game.hook("board");
    return b && b.paths.every((p) => p.length > 0) ? b : null;
  }, 15_000, "the round's words");
  assert.deepEqual(board.found, [false, false, false]);

  // The first word backwards after its first tile: a path that spells nothing hidden.
  const [first] = board.paths;
  const wrong = [first[0], ...first.slice(1).reverse()];
  if (wrong.join() !== first.join()) {
    await game.trace(wrong.map((k) => centre(board.tiles[k - 1])));
    await game.page.waitForTimeout(500);
    assert.deepEqual((await game.hook("board")).found, [false, false, false]);
  }
  await game.trace(first.map((k) => centre(board.tiles[k - 1])));
  await game.until(async () => (await game.hook("board")).found[0], 5_000, "the first word to be struck");
  assert.deepEqual((await game.hook("board")).found, [true, false, false]);
});
