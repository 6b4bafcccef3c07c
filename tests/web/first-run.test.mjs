// The page from the local servers on a phone: the first run's language picker, a guest login typed on
// the on-screen keyboard, the menu; then a reload keeps the language and the login (the data folder
// lives in the browser's IndexedDB).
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
  // German, not the default English, so that the reload below shows it was kept.
  await game.firstRun("NJ", "WEB");
  assert.equal(await game.hook("login"), "WEB");
  assert.equal(await game.hook("language"), "NJ");
  assert.ok(await game.shown("igrac1Btn"), "the menu's one-player button");
  assert.equal(await game.element("btnNJ"), null, "the picker is gone");
});

test("a reload keeps the language and the saved login", async () => {
  await game.reload();
  assert.equal(await game.screen(), "Main_Menu");
  await game.shown("igrac1Btn", 15_000);
  assert.equal(await game.hook("language"), "NJ");
  assert.equal(await game.until(() => game.hook("login"), 15_000, "the saved login"), "WEB");
  assert.equal(await game.element("btnNJ"), null, "no language picker after the first run");
  assert.equal(await game.element("loginGostBtn"), null, "no guest login asked again");
});
