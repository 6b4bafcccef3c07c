// The game's page as a test sees it: what it prints (the demo player's "autoplay: ..." lines among it),
// and where its elements are, asked of the page's test hooks (window.tessarionTest, README.md) so that
// a test can touch them with the browser's own input. Every wait has a deadline.

import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

export class GamePage {
  // touch: the page is on a touch screen (a phone's context); else taps are mouse clicks.
  constructor(page, { touch = true } = {}) {
    this.page = page;
    this.touch = touch;
    this.lines = [];
    page.on("console", (message) => this.lines.push(message.text()));
    page.on("pageerror", (error) => this.lines.push(`page error: ${error.message}`));
  }

  output() { return this.lines.join("\n"); }

  // Loads `url` and waits until the game runs (its hooks answer a screen).
  async open(url, deadline = 60_000) {
    await this.page.goto(url);
    await this.until(() => this.page.evaluate(() => window.tessarionTest?.screen() ?? null), deadline,
      "the game to start");
  }

  async reload(deadline = 60_000) {
    await this.page.reload();
    await this.until(() => this.page.evaluate(() => window.tessarionTest?.screen() ?? null), deadline,
      "the game to start again");
  }

  // Polls `probe` until it returns something truthy; throws with the page's output after `deadline` ms.
  async until(probe, deadline, what) {
    const end = Date.now() + deadline;
    for (;;) {
      const value = await probe();
      if (value) return value;
      if (Date.now() > end) throw new Error(`waited ${deadline} ms for ${what}; the page printed:\n${this.output()}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  // The first printed line that matches `pattern`, waited for.
  async line(pattern, deadline, what = `${pattern}`) {
    return this.until(() => this.lines.map((l) => l.match(pattern)).find(Boolean), deadline, what);
  }

  hook(name, ...args) {
    return this.page.evaluate(([n, a]) => window.tessarionTest[n](...a), [name, args]);
  }

  screen() { return this.hook("screen"); }
  // The element's rectangle in CSS pixels of the page when it is shown, else null.
  element(name) { return this.hook("element", name); }
  text(name) { return this.hook("text", name); }
  // Whether a press on the shown element reaches a click handler (a greyed-out button takes none), or null.
  taps(name) { return this.hook("taps", name); }

  async shown(name, deadline = 10_000) {
    return this.until(() => this.element(name), deadline, `${name} to be shown`);
  }

  // A finger's tap on the element's centre (a click without a touch screen), through the browser's input,
  // once the element takes taps: a greyed-out button drops the press, and some enable only on a timer's
  // check (the account form's Create button looks at its fields every 0.2 s, not at each key).
  async tap(name, deadline = 10_000) {
    await this.until(() => this.taps(name), deadline, `${name} to be shown and take taps`);
    const r = await this.shown(name, deadline);
    const [x, y] = [r.x + r.width / 2, r.y + r.height / 2];
    await (this.touch ? this.page.touchscreen.tap(x, y) : this.page.mouse.click(x, y));
    await this.page.waitForTimeout(150);
  }

  // Taps the keys of keyboard `panel` that show the letters of `word`.
  async type(panel, word) {
    for (const letter of word) {
      let key = null;
      for (let i = 0; i < 30 && !key; ++i) {
        const name = `${panel}/tipke/${i}`;
        if ((await this.text(`${name}/Text`)) === letter && (await this.element(name))) key = name;
      }
      if (!key) throw new Error(`no key ${letter} on ${panel}`);
      await this.tap(key);
    }
  }

  // One finger pressed at the first point, moved through the rest in small steps, lifted: the touch
  // events (and the pointer events the browser makes of them) a player's trace makes.
  async trace(points) {
    const cdp = await this.page.context().newCDPSession(this.page);
    const touch = (type, p) => cdp.send("Input.dispatchTouchEvent",
      { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1, radiusX: 8, radiusY: 8, force: 1 }] : [] });
    await touch("touchStart", points[0]);
    for (let i = 1; i < points.length; ++i) {
      const [a, b] = [points[i - 1], points[i]];
      for (let step = 1; step <= 8; ++step) {
        await touch("touchMove", { x: a.x + ((b.x - a.x) * step) / 8, y: a.y + ((b.y - a.y) * step) / 8 });
        await this.page.waitForTimeout(16);
      }
    }
    await touch("touchEnd", null);
    await cdp.detach();
  }

  // Through the first run's language picker (button btn<CODE>) and its tutorial card; ends on the menu.
  async pickLanguage(code) {
    await this.tap(`btn${code}`, 30_000);
    if (await this.until(async () => (await this.element("pomocPocetak/dugme")) || "none", 3_000, "the tutorial card") !== "none")
      await this.tap("pomocPocetak/dugme");
  }

  // The first run's language picker, then a guest login with `name` typed on the guest keyboard; ends on
  // the menu, logged in.
  async firstRun(code, name) {
    await this.pickLanguage(code);
    await this.tap("loginGostBtn");
    await this.type("tastatura", name);
    await this.tap("tastatura/ok");
    await this.until(() => this.hook("login"), 15_000, "the guest login");
  }

  // A new account made in the login window (name and password typed on its keyboard) with an avatar;
  // ends on the menu, logged in.
  async signUp(name, password) {
    await this.tap("loginBtn");
    await this.tap("objOsnovni/btnKreiraj");
    for (const [field, text] of [["btnKorisnik", name], ["btnSifra1", password], ["btnSifra2", password]]) {
      await this.tap(`objKreiraj/${field}`);
      await this.type("tast", text);
    }
    try {
      await this.tap("objKreiraj/btnKreiraj");
      await this.tap("objAvatar/parent/avatar3", 15_000);
      await this.until(() => this.hook("login"), 15_000, "the login after the sign-up");
    } catch (error) {
      throw new Error(`${error.message}\n${await this.describe("objKreiraj/btnKreiraj", ["objKreiraj/btnKorisnik/korisnikTxt",
        "objKreiraj/btnSifra1/sifra1Txt", "objKreiraj/btnSifra2/sifra2Txt", "objKreiraj/porukaTxt"])}`);
    }
  }

  // For a failure's message: the screen, whether `button` takes taps, the texts of `labels`, and a
  // screenshot in the temporary folder.
  async describe(button, labels) {
    const lines = [`screen ${await this.screen()}; ${button} ${(await this.taps(button)) ? "takes" : "takes no"} taps`];
    for (const label of labels) lines.push(`${label}: ${JSON.stringify(await this.text(label))}`);
    const shot = path.join(mkdtempSync(path.join(tmpdir(), "tessarion-web-")), "failure.png");
    await this.page.screenshot({ path: shot });
    lines.push(`screenshot ${shot}`);
    return lines.join("\n");
  }
}
