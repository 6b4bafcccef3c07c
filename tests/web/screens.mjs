// Pictures of the page in chromium for looking at (not a test): the first run's language picker, then
// the menu and the single-player board in each of the five languages, at two phone sizes (with their pixel ratios) and 1920x1080.
//
//   TESSARION_BIN=build/bin node tests/web/screens.mjs PAGE_FOLDER OUT_FOLDER
import { mkdirSync } from "node:fs";
import path from "node:path";
import { devices, launchBrowser, newContext } from "./lib/browser.mjs";
import { GamePage } from "./lib/game.mjs";
import { Servers } from "./lib/servers.mjs";

const [folder, out] = process.argv.slice(2);
if (!folder || !out) {
  console.error("usage: node tests/web/screens.mjs PAGE_FOLDER OUT_FOLDER");
  process.exit(2);
}
mkdirSync(out, { recursive: true });
// The picker's buttons: English, German, French, Croatian, Serbian.
const languages = ["EN", "NJ", "FR", "HR", "SR"];

const servers = await new Servers(folder).start();
const browser = await launchBrowser();
try {
  for (const device of ["phone412", "phone390", "desktop"]) {
    for (const language of languages) {
      const context = await newContext(browser, device);
      const game = new GamePage(await context.newPage(), { touch: devices[device].hasTouch });
      await game.open(servers.url());
      await game.shown(`btn${language}`, 30_000);
      if (language === "EN") await game.page.screenshot({ path: path.join(out, `web-${device}-picker.png`) });
      await game.tap(`btn${language}`);
      if (await game.until(async () => (await game.element("pomocPocetak/dugme")) || "none", 3_000, "the tutorial card") !== "none") {
        await game.page.screenshot({ path: path.join(out, `web-${device}-${language}-tutorial.png`) });
        await game.tap("pomocPocetak/dugme");
      }
      await game.shown("loginGostBtn", 10_000);
      await game.page.waitForTimeout(500);
      const file = path.join(out, `web-${device}-${language}-menu.png`);
      await game.page.screenshot({ path: file });
      console.log(file);
      // The board of single player in the same language.
      await game.tap("igrac1Btn");
      await game.until(async () => (await game.hook("board"))?.paths[0]?.length > 0, 15_000, "the board");
      await game.page.waitForTimeout(1500);
      await game.page.screenshot({ path: path.join(out, `web-${device}-${language}-board.png`) });
      await context.close();
    }
  }
} finally {
  await browser.close();
  await servers.stop();
}
