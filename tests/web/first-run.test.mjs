// The page from the local servers on a phone: the first run's language picker, a guest login typed on
// the on-screen keyboard, the menu; and a reload keeps the language and an account's saved login (the
// data folder lives in the browser's IndexedDB).
import assert from "node:assert/strict";
import { test } from "node:test";
import { newContext } from "./lib/browser.mjs";
import { withGame } from "./lib/fixture.mjs";
import { GamePage } from "./lib/game.mjs";

const held = withGame("phone412");

test("the first run picks a language, logs a guest in through the keyboard and shows the menu", async () => {
  await held.game.open(held.servers.url());
  assert.equal(await held.game.screen(), "Main_Menu");
  await held.game.firstRun("EN", "WEB");
  // The keyboard writes a name as names are written.
  assert.equal(await held.game.hook("login"), "Web");
  assert.equal(await held.game.hook("language"), "EN");
  assert.ok(await held.game.shown("igrac1Btn"), "the menu's one-player button");
  assert.equal(await held.game.element("btnEN"), null, "the picker is gone");
});

test("after a reload the language and the saved login are still there", async () => {
  // A new browser profile: its own data folder in IndexedDB.
  const fresh = new GamePage(await (await newContext(held.browser, "phone412")).newPage());
  await fresh.open(held.servers.url());
  // German, not the default English, so that the reload shows it was kept.
  await fresh.pickLanguage("NJ");
  await fresh.signUp("SOVA", "LOZINKA");
  assert.equal(await fresh.hook("login"), "Sova");

  await fresh.reload();
  assert.equal(await fresh.screen(), "Main_Menu");
  assert.equal(await fresh.until(() => fresh.hook("login"), 20_000, "the saved login"), "Sova");
  assert.equal(await fresh.hook("language"), "NJ");
  assert.equal(await fresh.element("btnNJ"), null, "no language picker after the first run");
});
