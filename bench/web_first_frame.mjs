// Time from the page's load to the game's first drawn frame, in Debian's chromium (SwiftShader
// WebGL), served from 127.0.0.1 so the download itself costs next to nothing. Each visit has a
// fresh profile (no cached .wasm, empty IndexedDB) and starts from the address (?frames=...) so
// no tap waits. Reports each visit and the median.
//   node bench/web_first_frame.mjs [PAGE_DIR] [VISITS]      (default build-web, 5)
// The driver comes from tests/web (npm ci there first).
import path from 'node:path';
import fs from 'node:fs';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const {serve, launch, tempProfile, open} =
    await import(path.join(here, '..', 'tests', 'web', 'harness.mjs'));

const pageDir = path.resolve(process.argv[2] || path.join(here, '..', 'build-web'));
const visits = Number(process.argv[3] || 5);
const server = await serve(pageDir);
const rows = [];
for (let i = 0; i < visits; ++i) {
  const profile = tempProfile();
  const browser = await launch(profile);
  const {page} = await open(browser, server.url, '?frames=600');
  await page.waitForFunction(() => window.ppFirstFrameMs !== undefined, {timeout: 120000});
  // performance.now() counts from the navigation's start: the address was asked for at 0.
  const t = await page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    return {load: nav.loadEventEnd, main: window.ppMainStartMs, first: window.ppFirstFrameMs};
  });
  rows.push(t);
  console.log(`visit ${i + 1}: load event ${t.load.toFixed(0)} ms, main ${t.main.toFixed(0)} ms, ` +
              `first frame ${t.first.toFixed(0)} ms after the navigation started`);
  await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
await server.close();
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(`median: first frame ${median(rows.map((r) => r.first)).toFixed(0)} ms, ` +
            `${median(rows.map((r) => r.first - r.load)).toFixed(0)} ms after the load event`);
