// Plays the browser build in headless Chromium as a phone would: the home screen, a tap on Play,
// a thumb drag on the joystick, a screenshot, and a reload that must find the save.
// Usage: node browser_test.mjs URL SCREENSHOT.png PUPPETEER_DIR CHROMIUM
import path from 'node:path';
import fs from 'node:fs';
import os from 'node:os';

const [url, screenshotPath, puppeteerDir, chromium] = process.argv.slice(2);
const { default: puppeteer } = await import(path.join(puppeteerDir, 'node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js'));

// The windowed smoke test's frame: 540 x 1170 pixels, here a phone-like viewport at one device pixel.
const width = 540, height = 1170;
const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'menagerie-web-'));
const browser = await puppeteer.launch({
  executablePath: chromium, headless: true, userDataDir: profile,
  args: ['--no-sandbox', '--disable-dev-shm-usage', '--enable-unsafe-swiftshader', '--mute-audio'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const consoleErrors = [], atlasWarnings = [];
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
    if (m.text().includes('atlas cache:')) atlasWarnings.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));

  const probe = (name) => page.evaluate((n) => (window.Module && Module.calledRun
    ? JSON.parse(Module.ccall('engine_probe_object', 'string', ['string'], [n])) : null), name);
  const pref = (key) => page.evaluate((k) => JSON.parse(Module.ccall('engine_probe_pref', 'string', ['string'], [k])), key);
  const waitFor = async (what, test, seconds) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const value = await test();
      if (value) return value;
      if (Date.now() > end) return null;
      await sleep(50);
    }
  };
  const shown = async (name) => (await probe(name))?.active === true;
  const canvasBox = async () => (await page.$('#canvas')).boundingBox();

  // Home screen.
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  const home = await waitFor('home screen', () => shown('PlayButton'), 30);
  console.log(`home screen after ${((Date.now() - started) / 1000).toFixed(2)} s (budget 3 s)`);
  check(home, 'the home screen shows its Play button');
  check(!(await shown('MenuGame')), 'the HUD is closed on the home screen');

  // Play: the button sits at the middle of the canvas, three quarters down.
  const box = await canvasBox();
  check(Math.round(box.width) === width && Math.round(box.height) === height,
        `the canvas fills the portrait viewport (${box.width} x ${box.height})`);
  await page.touchscreen.tap(box.x + box.width * 0.5, box.y + box.height * 0.74);
  check(await waitFor('HUD', () => shown('MenuGame'), 5), 'a tap on Play opens the HUD');

  // Walk: a thumb put down low on the screen and dragged up holds the floating joystick.
  const before = (await probe('Keeper')).position;
  const thumb = { x: box.x + box.width * 0.5, y: box.y + box.height * 0.8 };
  await page.touchscreen.touchStart(thumb.x, thumb.y);
  for (let step = 1; step <= 10; ++step) {
    await page.touchscreen.touchMove(thumb.x, thumb.y - step * 12);
    await sleep(30);
  }
  await sleep(1200);
  const during = (await probe('Keeper')).position;
  await page.touchscreen.touchEnd();
  const moved = Math.hypot(during[0] - before[0], during[2] - before[2]);
  check(moved > 0.5, `a drag on the joystick walks the keeper (${moved.toFixed(2)} m)`);

  // The frame, checked like the windowed smoke test's.
  await (await page.$('#canvas')).screenshot({ path: screenshotPath });

  // The save: what the game holds now comes back after a reload; the launch count proves the
  // second start read the file the first one wrote.
  const keys = ['CURRENCY', 'LEVEL', 'KL_PLAYER_LAUNCH_COUNT'];
  const saved = {};
  for (const key of keys) saved[key] = await pref(key);
  await sleep(1500);  // longer than the page's flush interval
  const reloadStarted = Date.now();
  await page.reload({ waitUntil: 'load' });
  check(await waitFor('home screen', () => shown('PlayButton'), 30), 'the home screen shows again after a reload');
  console.log(`home screen after the reload after ${((Date.now() - reloadStarted) / 1000).toFixed(2)} s`);
  const reloaded = {};
  for (const key of keys) reloaded[key] = await pref(key);
  console.log(`saved ${JSON.stringify(saved)}, after the reload ${JSON.stringify(reloaded)}`);
  for (const key of ['CURRENCY', 'LEVEL'])
    check(JSON.stringify(reloaded[key]) === JSON.stringify(saved[key]), `the reload shows the saved ${key}`);
  const launches = (v) => (v ? v.int : 0);
  check(launches(reloaded.KL_PLAYER_LAUNCH_COUNT) === launches(saved.KL_PLAYER_LAUNCH_COUNT) + 1 &&
        launches(saved.KL_PLAYER_LAUNCH_COUNT) >= 1, 'the second start counts on from the saved launch count');

  check(atlasWarnings.length === 0, `the UI's atlases come drawn in the data package${atlasWarnings.length ? ': ' + atlasWarnings.join(' | ') : ''}`);
  check(consoleErrors.length === 0, `no console error${consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''}`);
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failures.length ? 1 : 0);
