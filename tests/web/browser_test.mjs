// Plays the browser build in headless Chromium as a phone would: the home screen, a tap on Play,
// a thumb drag on the joystick, a screenshot; then the scripted player plays on in the browser and
// a reload must show the cash and the keeper's level it saved.
// Usage: node browser_test.mjs URL SCREENSHOT.png PUPPETEER_DIR CHROMIUM
import { launch, phonePage, sleep, waitFor, width, height } from './page.mjs';

const [url, screenshotPath, puppeteerDir, chromium] = process.argv.slice(2);
const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };

// The HUD's cash counter and keeper level, as the player reads them, and the save's keys for
// them (the game's data version, 1, ends each key).
const cashLabel = 'CashPanel/Amount', levelLabel = 'LevelBadge/Face/Level';
const cashKey = 'CURRENCY1', levelKey = 'PLAYER_LEVEL1';

const { browser, close } = await launch(puppeteerDir, chromium);
try {
  const { page, probe, pref, shown, timeToHome } = await phonePage(browser);
  const consoleErrors = [], atlasWarnings = [];
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
    if (m.text().includes('atlas cache:')) atlasWarnings.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
  const canvasBox = async () => (await page.$('#canvas')).boundingBox();
  const tapPlay = async () => {
    // The button sits at the middle of the canvas, three quarters down.
    const box = await canvasBox();
    await page.touchscreen.tap(box.x + box.width * 0.5, box.y + box.height * 0.74);
    return waitFor(() => shown('MenuGame'), 5);
  };
  // What the save holds, a fresh game's values where it holds nothing yet.
  const saved = async () => {
    const [cash, level] = [await pref(cashKey), await pref(levelKey)];
    return { cash: String(cash ? cash.int : 40), level: String(level ? level.int : 0) };
  };
  // The HUD's cash and level once its counter has come to rest on what the save holds.
  const hudAtRest = () => waitFor(async () => {
    const [cash, level] = [(await probe(cashLabel))?.text, (await probe(levelLabel))?.text];
    const save = await saved();
    return cash === save.cash && level === save.level ? { cash, level } : null;
  }, 5);

  // Home screen.
  const first = await timeToHome(() => page.goto(url, { waitUntil: 'load' }));
  if (first !== null) console.log(`home screen after ${first.toFixed(2)} s on a first visit (budget 3 s)`);
  check(first !== null, 'the home screen shows its Play button');
  check(!(await shown('MenuGame')), 'the HUD is closed on the home screen');

  const box = await canvasBox();
  check(Math.round(box.width) === width && Math.round(box.height) === height,
        `the canvas fills the portrait viewport (${box.width} x ${box.height})`);
  check(await tapPlay(), 'a tap on Play opens the HUD');
  const fresh = await hudAtRest();
  check(fresh, `the HUD shows a fresh game's cash and level (${JSON.stringify(fresh)})`);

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
  const fps = (await probe('FrameRate'))?.text;
  console.log(`the frame-rate label reads ${fps}`);
  check(/^[1-9][0-9]*$/.test(fps ?? ''), 'the HUD shows the frame rate');

  // The frame, checked like the windowed smoke test's.
  await (await page.$('#canvas')).screenshot({ path: screenshotPath });
  const firstLaunch = await pref('KL_PLAYER_LAUNCH_COUNT');

  // The scripted player plays on from this save (the page passes its query to the program) until
  // the cash and the keeper's level are no longer a fresh game's. Then the game is frozen, as a
  // phone freezes a tab in the background, and the page's flush interval goes by.
  await page.goto(`${url}?--autoplay`, { waitUntil: 'load' });
  const played = await waitFor(async () => {
    const save = await saved();
    return save.cash !== fresh?.cash && save.level !== fresh?.level;
  }, 120);
  check(played, 'the scripted player earns and levels up in the browser');
  await page.evaluate(() => Module.pauseMainLoop());
  const left = await saved();
  await sleep(1500);

  // A reload shows what was saved, in the HUD.
  const reload = await timeToHome(() => page.goto(url, { waitUntil: 'load' }));
  check(reload !== null, 'the home screen shows again after a reload');
  if (reload !== null) console.log(`home screen after ${reload.toFixed(2)} s on a reload`);
  check(await tapPlay(), 'a tap on Play opens the HUD again');
  const kept = await hudAtRest();
  console.log(`the HUD shows ${JSON.stringify(fresh)} on a fresh game; the game left ${JSON.stringify(left)}, ` +
              `the HUD shows ${JSON.stringify(kept)} after the reload`);
  check(played && kept && kept.cash === left.cash && kept.level === left.level,
        'after a reload the HUD shows the cash and level the browser saved');
  const launches = (v) => (v ? v.int : 0);
  check(launches(await pref('KL_PLAYER_LAUNCH_COUNT')) === launches(firstLaunch) + 2 && launches(firstLaunch) >= 1,
        'each start counts on from the saved launch count');

  check(atlasWarnings.length === 0, `the UI's atlases come drawn in the data package${atlasWarnings.length ? ': ' + atlasWarnings.join(' | ') : ''}`);
  check(consoleErrors.length === 0, `no console error${consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''}`);
} finally {
  await close();
}
process.exit(failures.length ? 1 : 0);
