// What the browser allows a page served apart from the backend (./play --web's set-up): chromium itself
// sends the preflight and enforces the answer. The page's origin reads the backend's answers; a page of
// another origin cannot, though the backend answers both.
import assert from "node:assert/strict";
import { test } from "node:test";
import { withBlankPage } from "./lib/fixture.mjs";

const held = withBlankPage({ withHub: false });

// A GET from a page of `origin` to the backend, as the game's fetch makes it: its answer or its failure.
async function fetchFrom(origin, target, headers = {}) {
  const page = await held.context.newPage();
  await page.goto(`${origin}/`);
  const url = `http://127.0.0.1:${held.servers.backendPort}${target}`;
  const result = await page.evaluate(async ([u, h]) => {
    try {
      const answer = await fetch(u, { headers: h });
      return { status: answer.status, body: await answer.text(), refused: answer.headers.get("X-Tessarion-Refused") };
    } catch (e) {
      return { failed: `${e}` };
    }
  }, [url, headers]);
  await page.close();
  return result;
}

// An unsigned leaderboard read of an empty board.
const board = "/getPoeni.php?ID=Slon&T=s&P=d&Jz=en";

test("the page's origin reads the backend's answers", async () => {
  assert.deepEqual(await fetchFrom(held.servers.origin, board), { status: 200, body: "|#0", refused: null });
});

test("the page reads why a request was refused", async () => {
  // A login signed with another key: the game tells the player it does not match the server.
  const result = await fetchFrom(held.servers.origin, "/getDataNovi.php?ID=Slon&Sif=x&H=0123456789abcdef");
  assert.equal(result.refused, "signature", JSON.stringify(result));
});

test("a page of another origin is not let read them", async () => {
  const other = await held.servers.otherOrigin();
  const result = await fetchFrom(other, board);
  assert.match(result.failed ?? "", /TypeError/, JSON.stringify(result));
});

test("a header of the page's own needs a preflight the backend refuses", async () => {
  // Not a simple request: chromium asks first, and the backend allows no header of the page's.
  const result = await fetchFrom(held.servers.origin, board, { "X-Extra": "1" });
  assert.match(result.failed ?? "", /TypeError/, JSON.stringify(result));
});
