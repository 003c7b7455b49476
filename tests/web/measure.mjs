// Measures the browser build in the system's headless Chromium (figures for the README, not a test): the
// time from the page's start to the menu's first frame, and the time a match frame takes to run while the
// autoplay bot plays side 1. Prints one line each.
//   node tests/web/measure.mjs [BUILD_WEB_DIR] [MATCH_SECONDS]
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const dir = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const matchSeconds = Number(process.argv[3] || 30);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const file = path.join(dir, new URL(req.url, 'http://x').pathname.replace(/^\/+/, '') || 'index.html');
  if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) return res.writeHead(404).end();
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kickdisc-measure-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  headless: true,
  args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
  viewport: { width: 1280, height: 720 },
});
const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
try {
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?seed=1&autoplay`);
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
  await context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
