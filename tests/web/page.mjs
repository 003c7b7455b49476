// The browser build served on the loopback address and opened in the system's headless Chromium, with a
// fresh profile of its own; shared by the browser test and the measurements.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.txt': 'text/plain' };

// Serves the files of `dir` (and nothing outside it) on 127.0.0.1 at a free port.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Serves `dir`, starts Chromium and returns { context, base (the page's address), close() }; exits with
// status 2 when the page or the browser is missing.
export async function openBrowser(dir, { hasTouch = false } = {}) {
  for (const file of ['index.html', 'kickdisc.js', 'kickdisc.wasm'])
    if (!fs.existsSync(path.join(dir, file))) {
      console.error(`${path.join(dir, file)} is missing; build it with scripts/web`);
      process.exit(2);
    }
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium || true'], { encoding: 'utf8' }).trim();
  if (!executablePath) {
    console.error('no chromium on PATH (scripts/web installs it)');
    process.exit(2);
  }
  const server = await serve(dir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kickdisc-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    viewport: { width: 1280, height: 720 },
    hasTouch,
  });
  return {
    context,
    base: `http://127.0.0.1:${server.address().port}/index.html`,
    close: async () => {
      await context.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}
