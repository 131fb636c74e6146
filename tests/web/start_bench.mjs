// How soon the home screen shows in headless Chromium: on first visits (a fresh browser each, so
// nothing stored yet) and on reloads (the save kept). Prints each time and the median, and exits
// 1 when the median first visit is over the budget.
// Usage: node start_bench.mjs URL PUPPETEER_DIR CHROMIUM [VISITS]
import { launch, phonePage } from './page.mjs';

const [url, puppeteerDir, chromium, visitsArgument] = process.argv.slice(2);
const visits = Number(visitsArgument || 5);
const budget = 3;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const firsts = [], reloads = [];
for (let visit = 0; visit < visits; ++visit) {
  const { browser, close } = await launch(puppeteerDir, chromium);
  try {
    const { page, timeToHome } = await phonePage(browser);
    const first = await timeToHome(() => page.goto(url, { waitUntil: 'load' }));
    const reload = await timeToHome(() => page.reload({ waitUntil: 'load' }));
    if (first === null || reload === null) {
      console.log('the home screen did not show within 30 s');
      process.exit(1);
    }
    firsts.push(first);
    reloads.push(reload);
  } finally {
    await close();
  }
}
const seconds = (values) => values.map((v) => v.toFixed(2)).join(' ');
console.log(`first visit: ${seconds(firsts)} s, median ${median(firsts).toFixed(2)} s (budget ${budget} s)`);
console.log(`reload:      ${seconds(reloads)} s, median ${median(reloads).toFixed(2)} s`);
if (median(firsts) > budget) {
  console.log('the first home screen is OVER its budget');
  process.exit(1);
}
