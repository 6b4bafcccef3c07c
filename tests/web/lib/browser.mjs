// Headless Debian chromium driven by playwright-core, which downloads no browser of its own: the program
// is TESSARION_CHROMIUM when set, else the first chromium on PATH.
import { accessSync, constants } from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";

export function chromiumPath() {
  if (process.env.TESSARION_CHROMIUM) return process.env.TESSARION_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error("no chromium on PATH (Debian: apt-get install chromium, or set TESSARION_CHROMIUM)");
}

// The flags keep chromium off the network: this machine reaches loopback only, and its background
// services would try other hosts at every start.
const quiet = [
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--disable-default-apps",
  "--autoplay-policy=no-user-gesture-required",
];

export async function launchBrowser() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: quiet });
}

// The screens the game is tested and pictured at: two phones (CSS size and pixel ratio, touch) and a
// desktop window.
export const devices = {
  phone412: { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  phone390: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  desktop: { viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
  // The benchmark's frame size: 1080x1920 device pixels.
  tall: { viewport: { width: 540, height: 960 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};

// A fresh context (its own storage, so its own IndexedDB data folder) for one of the devices.
export async function newContext(browser, device = "phone412") {
  return browser.newContext({ ...devices[device], locale: "en-US" });
}
