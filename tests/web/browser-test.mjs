// Plays the browser build (build/web) in the system's headless Chromium as a player would: the loading
// screen gives way to the menu, taps go through the team and ground screens into a match, a drag shoots a
// disc, and a gift of coins survives leaving the page and opening it again. Any page error fails the run.
//   node tests/web/browser-test.mjs [BUILD_WEB_DIR]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { openBrowser } from './page.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageDir = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const failures = [];
let passed = 0;

function check(what, ok, detail = '') {
  if (ok) {
    passed++;
    console.log(`ok: ${what}`);
  } else {
    failures.push(what);
    console.log(`FAILED: ${what}${detail ? ` (${detail})` : ''}`);
  }
}

// --- pixels of a screenshot (8-bit RGB or RGBA PNG, as Chromium writes them) --------------------------
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? px[y * stride + x - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      px[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  return { width, height, at: (x, y) => [0, 1, 2].map((i) => px[y * stride + x * channels + i]) };
}

// The average colour of a box of the picture.
function average(shot, x0, y0, x1, y1) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++) {
      shot.at(x, y).forEach((v, i) => (sum[i] += v));
      n++;
    }
  return sum.map((v) => v / n);
}

const looksLike = {
  // The loading screen: the big white title across the middle of a dark page.
  loading: (shot) => {
    let white = 0;
    for (let x = 340; x < 940; x++) if (shot.at(x, 300).every((v) => v > 215)) white++;
    const corner = average(shot, 0, 600, 200, 720);
    return white > 60 && corner.every((v) => v < 60);
  },
  // The menu: its four cards, green, blue, orange and red, side by side.
  menu: (shot) => {
    const [g, b, o, r] = [80, 372, 664, 956].map((x) => average(shot, x, 420, x + 40, 430));
    return g[1] > g[0] + 40 && g[1] > g[2] + 40 && b[2] > b[0] + 60 && o[0] > o[2] + 80 && o[1] > o[2] + 40 &&
      r[0] > r[1] + 60 && r[0] > r[2] + 60;
  },
};

// --- driving the page ---------------------------------------------------------------------------------
// Reference-layout points (origin bottom-left, 1280 × 720) as page points on a 1280 × 720 page.
const at = (x, y) => ({ x, y: 720 - y });

async function waitFor(page, what, test, seconds = 30) {
  try {
    await page.waitForFunction(test, null, { timeout: seconds * 1000, polling: 100 });
    return true;
  } catch {
    console.log(`  (no ${what} after ${seconds} s)`);
    return false;
  }
}
const onScreen = (page, name, seconds) =>
  waitFor(page, `screen ${name}`, `window.kickdiscScreen === ${JSON.stringify(name)}`, seconds);

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 0, radiusX: 4, radiusY: 4, force: 1 })),
  });
}
async function tap(cdp, p) {
  await touch(cdp, 'touchStart', [p]);
  await new Promise((r) => setTimeout(r, 60));
  await touch(cdp, 'touchEnd', []);
}
// Presses on `from`, pulls back to `to` over a few steps and lets go, as a finger flicks a disc.
async function drag(cdp, from, to) {
  await touch(cdp, 'touchStart', [from]);
  for (let i = 1; i <= 8; i++) {
    await new Promise((r) => setTimeout(r, 40));
    await touch(cdp, 'touchMove', [{ x: from.x + ((to.x - from.x) * i) / 8, y: from.y + ((to.y - from.y) * i) / 8 }]);
  }
  await new Promise((r) => setTimeout(r, 60));
  await touch(cdp, 'touchEnd', []);
}
// Taps `p` until `screen` shows (a screen may still be starting, or reloading itself, at the first tap).
async function tapInto(page, cdp, p, screen) {
  for (let i = 0; i < 4; i++) {
    await page.waitForTimeout(600);
    await tap(cdp, p);
    if (await onScreen(page, screen, 4)) return true;
  }
  return false;
}
const gameLog = (page) => page.evaluate(() => window.kickdiscLog || []);

// --- the run ------------------------------------------------------------------------------------------
const browser = await openBrowser(pageDir, { hasTouch: true });
const { context } = browser;
const url = `${browser.base}?seed=5&clock=2026-12-23T10:00:00Z`;
const problems = [];
try {
  const page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  const cdp = await context.newCDPSession(page);

  await page.goto(url);
  await waitFor(page, 'loading screen', "window.kickdiscScreen === 'Loading'");
  await page.waitForTimeout(300);
  check('the loading screen shows first', looksLike.loading(decodePng(await page.screenshot())));
  check('the loading screen gives way to the menu (log)', await onScreen(page, '_Menu', 40));
  await page.waitForTimeout(800); // the menu's cards grow in
  check('the menu shows its four cards', looksLike.menu(decodePng(await page.screenshot())));
  check('the simulated ad network shows its banner with the made-up identifiers',
    await waitFor(page, 'banner', "window.kickdiscLog.includes('NetOne Adaptive Banner Displayed..')", 15));
  const started = (await gameLog(page)).find((l) => l.startsWith('kickdisc: starting on'));
  check('the store lives in the browser\'s storage', /preferences in \/kickdisc-data\//.test(started || ''), started);

  // Browsers let a page start sound only after a gesture: the device opens at the first tap.
  const soundBefore = (await gameLog(page)).some((l) => l.startsWith('audio: '));
  // A gift of coins from the coins screen, stored at once.
  check('FREE COINS opens the coins screen', await tapInto(page, cdp, at(820, 106), 'BuyCoin'));
  check('the sound device opens at the first tap, not before', !soundBefore &&
    (await waitFor(page, 'sound', "window.kickdiscLog.some((l) => l.startsWith('audio: '))", 5)));
  const coinsBefore = await page.evaluate(() => window.kickdiscStored('PlayerMoney', 0));
  let paid = false;
  for (let i = 0; i < 6 && !paid; i++) {
    await page.waitForTimeout(500);
    await tap(cdp, at(640, 110));
    paid = await waitFor(page, 'coins', `window.kickdiscStored('PlayerMoney', 0) > ${coinsBefore}`, 3);
  }
  const coins = await page.evaluate(() => window.kickdiscStored('PlayerMoney', 0));
  check('the gift pays its coins', paid && coins === coinsBefore + 10, `${coinsBefore} -> ${coins}`);
  check('the back arrow leads to the menu', await tapInto(page, cdp, at(54, 677), '_Menu'));

  // Through the team and ground screens into a match, by taps.
  check('1 PLAYER opens the team screen', await tapInto(page, cdp, at(202, 340), 'Config-vx'));
  check('NEXT opens the ground screen', await tapInto(page, cdp, at(640, 104), 'StadiumSelect'));
  check('Start opens the match', await tapInto(page, cdp, at(1030, 123), 'Game-vx'));

  // Side 1 kicks off: pull a midfield disc back and let go.
  let shot = null;
  for (let i = 0; i < 8 && !shot; i++) {
    await page.waitForTimeout(1000);
    await drag(cdp, at(496, 390), at(396, 370));
    await page.waitForTimeout(300);
    shot = (await gameLog(page)).find((l) => /^shoot power: [0-9.]+/.test(l));
  }
  check('a drag shot is logged with its power', !!shot, 'no "shoot power:" line');

  // Leave the page and come back: the coins are read back from the browser's storage.
  await page.goto('about:blank');
  await page.goto(url);
  check('the page opens again on the menu', await onScreen(page, '_Menu', 40));
  const kept = await page.evaluate(() => window.kickdiscStored('PlayerMoney', -1));
  check('the coins survive leaving and reloading the page', kept === coins, `${coins} before, ${kept} after`);

  // The browser stops keeping the page's writes (no room left, say): the store plays on in memory and
  // says so, as when a disk fills up under the desktop's store.
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = function () { throw new DOMException('no room left', 'QuotaExceededError'); };
  });
  check('the gear opens the settings', await tapInto(page, cdp, at(1216, 677), 'Settings'));
  await tap(cdp, at(906, 290)); // the vibration switch stores its other setting
  check('a write the browser does not keep turns the store to memory', await waitFor(page, 'the store in memory',
    "window.kickdiscLog.some((l) => l.includes('stopped taking writes (the browser did not keep a write'))", 10));
  const log = await gameLog(page);
  check('the store was read back, not started afresh', !log.some((l) => l.startsWith('web: the browser keeps no data')));

  // A browser that keeps nothing for the page (IndexedDB refused, as in some private modes): the game plays
  // on in memory and says so, as the desktop does with a store it cannot keep.
  const refusing = await context.newPage();
  refusing.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await refusing.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
  await refusing.goto(`${url}&screen=_Menu`);
  check('?screen= starts on that screen, and without storage the game plays on',
    await onScreen(refusing, '_Menu', 20) && !(await refusing.evaluate(() => window.kickdiscScreens))
      .some((s) => s.name === 'Loading'));
  const refusedLog = await gameLog(refusing);
  check('without storage the store keeps its values in memory and says so',
    refusedLog.some((l) => l.startsWith('web: the browser keeps no data for this page')) &&
      refusedLog.some((l) => l.startsWith('prefs: there is no folder to keep a store in')));
} finally {
  await browser.close();
}
check('the page logged no error', problems.length === 0, problems.slice(0, 5).join('; '));
console.log(`${passed} passed, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
