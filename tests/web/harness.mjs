// What every browser test shares: a static server for the built page, Debian's chromium driven
// through puppeteer-core with a profile folder of its own, and the waits a test needs (the run's
// end, a file in the page's file system).
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',  // streaming compilation refuses any other type
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Serves `root` on a free 127.0.0.1 port; resolves to {url, close}.
export function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const rel = decodeURIComponent(url.pathname === '/' ? '/puddle-panic.html' : url.pathname);
    const file = path.join(root, path.normalize(rel).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(path.resolve(root)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end('not found');
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      resolve({url: `http://127.0.0.1:${port}/`, close: () => new Promise((r) => server.close(r))});
    });
  });
}

export const CHROMIUM = process.env.PP_CHROMIUM || '/usr/bin/chromium';

// A browser with its own profile folder, so IndexedDB outlives a reload (and a relaunch with the
// same folder) but never touches anybody's real profile. Throws when chromium cannot start.
export async function launch(profileDir) {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profileDir,
    protocolTimeout: 240000,
    args: [
      '--no-sandbox',  // the test machines run as root
      '--enable-unsafe-swiftshader',  // WebGL on the CPU: there is no GPU here
      '--use-angle=swiftshader',
      '--autoplay-policy=no-user-gesture-required',
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows',
    ],
  });
}

export function tempProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'pp-chromium-'));
}

// Opens the page at `query` in a fresh tab of `browser` (or of a browser context), collecting console errors and page
// errors so a test can say there were none. `files` ({path: text}) are placed in the page's
// file system before main runs.
export async function open(browser, base, query, {files = null, width = 540, height = 960} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width, height, deviceScaleFactor: 1});
  const problems = [];
  const lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => {
    if (!r.url().endsWith('favicon.ico')) problems.push(`request failed: ${r.url()}`);
  });
  if (files) await page.evaluateOnNewDocument((f) => { window.ppPreloadFiles = f; }, files);
  const started = Date.now();
  await page.goto(base + 'puddle-panic.html' + query, {waitUntil: 'load'});
  return {page, problems, lines, started};
}

// Waits until the run started with --frames or --games tells the page it ended (after its last
// save reached IndexedDB); resolves to the exit code.
export async function runEnded(page, timeoutMs = 180000) {
  await page.waitForFunction(() => window.ppDone !== undefined, {timeout: timeoutMs, polling: 200});
  return page.evaluate(() => window.ppDone);
}

export async function readText(page, file) {
  return page.evaluate((f) => Module.ppFS.readFile(f, {encoding: 'utf8'}), file);
}

export async function readBytes(page, file) {
  const list = await page.evaluate((f) => Array.from(Module.ppFS.readFile(f)), file);
  return Buffer.from(list);
}

// Compares two PNGs (Buffers) pixel by pixel with the browser's own decoder; resolves to
// {width, height, equal, total, near, shifted, maxDiff, box}: `near` counts pixels within 8
// levels per channel, `shifted` those with such a pixel at most two pixels away in the other
// picture (an edge drawn a pixel or two aside), and `box` bounds the pixels that are not near.
export async function comparePngs(page, a, b) {
  return page.evaluate(async (a64, b64) => {
    const decode = async (s) => {
      const bytes = Uint8Array.from(atob(s), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                             {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await decode(a64), await decode(b64)];
    if (x.width !== y.width || x.height !== y.height)
      return {width: x.width, height: x.height, otherWidth: y.width, otherHeight: y.height};
    const w = x.width, h = x.height;
    const diff = (i, j) => Math.max(Math.abs(x.data[i] - y.data[j]),
                                    Math.abs(x.data[i + 1] - y.data[j + 1]),
                                    Math.abs(x.data[i + 2] - y.data[j + 2]));
    let equal = 0, near = 0, shifted = 0, maxDiff = 0;
    let box = null;
    for (let i = 0, p = 0; i < x.data.length; i += 4, ++p) {
      const d = diff(i, i);
      maxDiff = Math.max(maxDiff, d);
      if (d === 0) ++equal;
      if (d <= 8) {
        ++near;
        ++shifted;
        continue;
      }
      const px = p % w, py = Math.floor(p / w);
      let aside = false;
      for (let dy = -2; dy <= 2 && !aside; ++dy)
        for (let dx = -2; dx <= 2 && !aside; ++dx) {
          const qx = px + dx, qy = py + dy;
          if (qx >= 0 && qy >= 0 && qx < w && qy < h && diff(i, 4 * (qy * w + qx)) <= 8) aside = true;
        }
      if (aside) ++shifted;
      if (!box) box = {x0: px, y0: py, x1: px, y1: py};
      box.x0 = Math.min(box.x0, px); box.y0 = Math.min(box.y0, py);
      box.x1 = Math.max(box.x1, px); box.y1 = Math.max(box.y1, py);
    }
    return {width: w, height: h, equal, near, shifted, total: w * h, maxDiff, box};
  }, a.toString('base64'), b.toString('base64'));
}
