// The hub's WebSocket port as chromium sees it from a page served apart from it (./play --web's set-up):
// the page's origin opens a WebSocket and its binary messages reach the hub's frame parser, which closes
// it for bytes outside a frame as it would a TCP connection; a page of another origin is refused at the
// handshake.
import assert from "node:assert/strict";
import { test } from "node:test";
import { withBlankPage } from "./lib/fixture.mjs";

const held = withBlankPage();

// From a page of `origin`: opens a WebSocket to the hub, sends `bytes` as one binary message once open,
// and tells what happened within 5 s: whether it opened, and whether and how the hub closed it.
async function webSocketFrom(origin, bytes) {
  const page = await held.context.newPage();
  await page.goto(`${origin}/`);
  const url = `ws://127.0.0.1:${held.servers.wsPort}/`;
  const result = await page.evaluate(([u, text]) => new Promise((resolve) => {
    const seen = { opened: false, closed: false };
    const socket = new WebSocket(u);
    socket.binaryType = "arraybuffer";
    socket.onopen = () => {
      seen.opened = true;
      socket.send(new TextEncoder().encode(text));
    };
    socket.onclose = (event) => {
      seen.closed = true;
      seen.code = event.code;
      resolve(seen);
    };
    setTimeout(() => resolve(seen), 5000);
  }), [url, bytes]);
  await page.close();
  return result;
}

test("the page's origin opens a WebSocket whose messages the hub reads as frames", async () => {
  // Text outside a frame: the hub reads it and closes the connection, as it does a TCP one.
  const result = await webSocketFrom(held.servers.origin, "not a frame");
  assert.equal(result.opened, true, JSON.stringify(result));
  assert.equal(result.closed, true, "the hub closed the connection after the bad bytes");
  assert.match(held.servers.log("hub"), /text outside a frame/);
});

test("a page of another origin is refused at the handshake", async () => {
  const other = await held.servers.otherOrigin();
  const result = await webSocketFrom(other, "__SUB__proba__ENDSUB__");
  assert.equal(result.opened, false, JSON.stringify(result));
  assert.equal(result.closed, true);
});
