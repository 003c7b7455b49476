// Measures the browser build in the system's headless Chromium (figures for the README, not a test): the
// time from the page's start to the menu's first frame, and the time a match frame takes to run while the
// autoplay bot plays side 1. Prints one line each.
//   node tests/web/measure.mjs [BUILD_WEB_DIR] [MATCH_SECONDS]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser } from './page.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const dir = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const matchSeconds = Number(process.argv[3] || 30);
const browser = await openBrowser(dir);
const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
try {
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  await page.goto(`${browser.base}?seed=1&autoplay`);
  await page.waitForFunction("window.kickdiscScreen === 'Game-vx'", null, { timeout: 120000, polling: 100 });
  const [loading, menu] = await page.evaluate(() =>
    ['Loading', '_Menu'].map((name) => window.kickdiscScreens.find((s) => s.name === name).shownAt));
  console.log(`measure: page start to the loading screen's first frame: ${loading.toFixed(0)} ms, to the ` +
    `menu's: ${menu.toFixed(0)} ms`);
  await page.waitForTimeout(matchSeconds * 1000);
  const { ms, shown } = await page.evaluate(() => {
    const f = window.kickdiscFrames, n = Math.min(f.count, f.ms.length), out = [];
    for (let i = f.count - n; i < f.count; i++) {
      const slot = i % f.ms.length;
      if (f.screen[slot] === 'Game-vx') out.push(f.ms[slot]);
    }
    return { ms: out, shown: (f.count * 1000) / performance.now() };
  });
  ms.sort((a, b) => a - b);
  console.log(`measure: a match frame runs in p50 ${quantile(ms, 0.5).toFixed(2)} ms, p99 ` +
    `${quantile(ms, 0.99).toFixed(2)} ms, longest ${ms[ms.length - 1].toFixed(2)} ms (${ms.length} frames; ` +
    `${shown.toFixed(0)} frames a second since the page began)`);
} finally {
  await browser.close();
}
