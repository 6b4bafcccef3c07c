// The browser forms of the platform services in the game's own page, on a 390x844 phone at ratio 3: the
// canvas holds device pixels, a second finger is ignored while the first traces, the browser's back
// button and Escape are the back key, and a hidden tab pauses the game.
import assert from "node:assert/strict";
import { test } from "node:test";
import { withGame } from "../../web/lib/fixture.mjs";

const held = withGame("phone390", async ({ game, servers }) => {
  await game.open(servers.url());
  await game.firstRun("EN", "PRST");
});

const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
const shown = async (name) => (await held.game.element(name)) !== null;

// A fresh round of the one-player board, its words known.
async function freshBoard() {
  await held.game.page.reload();
  await held.game.until(async () => (await held.game.screen()) === "Main_Menu", 30_000, "the menu");
  await held.game.tap("igrac1Btn");
  await held.game.until(async () => (await held.game.screen()) === "Single", 15_000, "the board");
  return held.game.until(async () => {
    const b = await held.game.hook("board");
    return b && b.paths.every((p) => p.length > 0) ? b : null;
  }, 15_000, "the round's words");
}

test("the canvas fills the page in CSS pixels and holds its device pixels", async () => {
  const canvas = await held.game.page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
  });
  assert.deepEqual(canvas, { width: 390 * 3, height: 844 * 3, cssWidth: 390, cssHeight: 844 });
});

test("a second finger that comes down and moves while the first traces is ignored", async () => {
  const board = await freshBoard();
  const [first, second] = board.paths;
  const points = first.map((k) => centre(board.tiles[k - 1]));
  const other = second.map((k) => centre(board.tiles[k - 1]));
  const cdp = await held.game.page.context().newCDPSession(held.game.page);
  const fingers = (type, a, b) => cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: [a && { x: a.x, y: a.y, id: 1 }, b && { x: b.x, y: b.y, id: 2 }].filter(Boolean),
  });
  await fingers("touchStart", points[0], null);
  await fingers("touchStart", points[0], other[0]);
  for (let i = 1; i < points.length; ++i) {
    const [a, b] = [points[i - 1], points[i]];
    const o = other[Math.min(i, other.length - 1)];
    for (let step = 1; step <= 8; ++step) {
      await fingers("touchMove", { x: a.x + ((b.x - a.x) * step) / 8, y: a.y + ((b.y - a.y) * step) / 8 }, o);
      await held.game.page.waitForTimeout(16);
    }
  }
  await fingers("touchEnd", points[points.length - 1], null);
  await fingers("touchEnd", null, null);
  await cdp.detach();
  await held.game.until(async () => (await held.game.hook("board")).found[0], 5_000, "the first word to be struck");
  assert.deepEqual((await held.game.hook("board")).found, [true, false, false], "the second finger traced nothing");
});

test("the browser's back button and Escape offer to leave the round, and the page stays", async () => {
  await freshBoard();
  const address = held.game.page.url();
  assert.equal(await shown("izlazakIzIgre"), false);
  await held.game.page.evaluate(() => history.back());
  await held.game.until(() => shown("izlazakIzIgre"), 5_000, "the exit offer after the back button");
  assert.equal(held.game.page.url(), address);
  assert.equal(await held.game.screen(), "Single");

  await freshBoard();
  await held.game.page.keyboard.press("Escape");
  await held.game.until(() => shown("izlazakIzIgre"), 5_000, "the exit offer after Escape");
});

test("a hidden tab pauses the round at once: the clock stands and the pause panel shows", async () => {
  await freshBoard();
  const visibility = (hidden) => held.game.page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await held.game.page.waitForTimeout(1500);
  assert.equal(await shown("pauzaEkran"), false);
  const clock = await held.game.text("vrijemeTxt");
  await visibility(true);
  await held.game.page.waitForTimeout(2500);
  assert.equal(await held.game.text("vrijemeTxt"), clock, "the clock stood while the tab was hidden");
  assert.equal(await shown("pauzaEkran"), true);
  await visibility(false);
  await held.game.page.waitForTimeout(500);
  assert.equal(await shown("pauzaEkran"), true, "the round waits for the player, as after the phone's background");
});
