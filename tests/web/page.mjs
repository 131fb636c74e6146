// Headless Chromium holding the game's page as a phone would, and what a test asks the page:
// shared by the browser test and the page-start benchmark.
import path from 'node:path';
import fs from 'node:fs';
import os from 'node:os';

// The windowed smoke test's frame: 540 x 1170 pixels, here a phone-like viewport at one device pixel.
export const width = 540, height = 1170;
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Debian's Chromium driven by puppeteer-core from PUPPETEER_DIR, with a fresh profile (so a fresh
// browser storage) that close() removes.
export async function launch(puppeteerDir, chromium) {
  const { default: puppeteer } = await import(path.join(puppeteerDir, 'node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js'));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'menagerie-web-'));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Polls `test` every 50 ms until it gives something, or gives null after `seconds`.
export async function waitFor(test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) return null;
    await sleep(50);
  }
}

// A portrait phone's tab, and the game's answers about it (engine/src/app/PageProbeWeb.cpp).
export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  // An object by name or by the end of its path ("CashPanel/Amount"): found, active, position, text.
  const probe = (name) => page.evaluate((n) => (window.Module && Module.calledRun
    ? JSON.parse(Module.ccall('engine_probe_object', 'string', ['string'], [n])) : null), name);
  // A key of the save: {int, float, string}, or null while the save has none.
  const pref = (key) => page.evaluate((k) => (window.Module && Module.calledRun
    ? JSON.parse(Module.ccall('engine_probe_pref', 'string', ['string'], [k])) : null), key);
  const shown = async (name) => (await probe(name))?.active === true;
  // Seconds from asking for the page (`load` navigates) until the home screen shows, or null.
  const timeToHome = async (load) => {
    const started = Date.now();
    await load();
    return (await waitFor(() => shown('PlayButton'), 30)) ? (Date.now() - started) / 1000 : null;
  };
  return { page, probe, pref, shown, timeToHome };
}
