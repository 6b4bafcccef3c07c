// The page from the local servers on a phone: the first run's language picker, a guest login typed on
// the on-screen keyboard, the menu; and a reload keeps the language and an account's saved login (the
// data folder lives in the browser's IndexedDB).
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launchBrowser, newContext } from "./lib/browser.mjs";
import { GamePage } from "./lib/game.mjs";
import { Servers } from "./lib/servers.mjs";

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

test("the first run picks a language, logs a guest in through the keyboard and shows the menu", async () => {
  await game.open(servers.url());
  assert.equal(await game.screen(), "Main_Menu");
  await game.firstRun("EN", "WEB");
  // The keyboard writes a name as names are written.
  assert.equal(await game.hook("login"), "Web");
  assert.equal(await game.hook("language"), "EN");
  assert.ok(await game.shown("igrac1Btn"), "the menu's one-player button");
  assert.equal(await game.element("btnEN"), null, "the picker is gone");
});

test("after a reload the language and the saved login are still there", async () => {
  // A new browser profile: its own data folder in IndexedDB.
  const fresh = new GamePage(await (await newContext(browser, "phone412")).newPage());
  await fresh.open(servers.url());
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
