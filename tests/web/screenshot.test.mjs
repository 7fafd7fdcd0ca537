// The browser draws the same game as the desktop: the play scene at one seed and frame, shot
// by each build's own --screenshot, compared pixel by pixel. Both run --headless, the fixed
// 1/60 s frame: a windowed page advances by the real time between its frames, so on a busy
// machine its frame 60 is further into the game than the desktop's.
//
// What may differ is anti-aliasing at some letters' edges: the desktop's SDL_ttf places glyphs
// through HarfBuzz, the browser's (built without it) by FreeType's advances, which round a few
// glyphs a pixel apart.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {serve, launch, tempProfile, open, runEnded, readBytes, comparePngs} from './harness.mjs';

const pageDir = process.env.PP_WEB_PAGE_DIR;
const desktop = process.env.PP_DESKTOP_BIN;
let server, browser, profile, work;

before(async () => {
  server = await serve(pageDir);
  profile = tempProfile();
  browser = await launch(profile);
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'pp-shot-'));
});
after(async () => {
  await browser?.close();
  await server?.close();
  fs.rmSync(profile, {recursive: true, force: true});
  fs.rmSync(work, {recursive: true, force: true});
});

const cases = [
  {name: 'play scene at its start', scene: 'PP_Panic', seed: 7, frame: 60},
  {name: 'play scene mid-game', scene: 'PP_Panic', seed: 7, frame: 300},
];

for (const c of cases) {
  test(`the ${c.name} matches the desktop build's`, async () => {
    assert.ok(fs.existsSync(desktop), `no desktop build at ${desktop}`);
    const mine = path.join(work, `desktop-${c.frame}.png`);
    execFileSync(desktop, ['--headless', '--scene', c.scene, '--seed', String(c.seed), '--frames',
                           String(c.frame + 1), '--size', '540x960', '--screenshot',
                           `${c.frame}:${mine}`, '--data-dir', path.join(work, `data-${c.frame}`)],
                 {stdio: 'ignore', timeout: 60000});
    const {page, problems} = await open(
        browser, server.url,
        `?headless=1&scene=${c.scene}&seed=${c.seed}&frames=${c.frame + 1}&size=540x960` +
            `&screenshot=${c.frame}:/tmp/shot.png`);
    assert.equal(await runEnded(page), 0);
    const theirs = await readBytes(page, '/tmp/shot.png');
    fs.writeFileSync(path.join(work, `web-${c.frame}.png`), theirs);
    if (process.env.PP_WEB_SHOTS) {  // keep both for a person to look at
      fs.mkdirSync(process.env.PP_WEB_SHOTS, {recursive: true});
      fs.copyFileSync(mine, path.join(process.env.PP_WEB_SHOTS, `desktop-${c.frame}.png`));
      fs.writeFileSync(path.join(process.env.PP_WEB_SHOTS, `web-${c.frame}.png`), theirs);
    }
    const r = await comparePngs(page, fs.readFileSync(mine), theirs);
    assert.equal(r.width, 540);
    assert.equal(r.height, 960);
    assert.equal(r.otherWidth, undefined, `the page shot ${r.otherWidth}x${r.otherHeight}`);
    const share = (n) => (100 * n / r.total).toFixed(2) + ' %';
    console.log(`# ${c.name}: ${share(r.equal)} equal, ${share(r.near)} within 8 levels, ` +
                `${share(r.shifted)} within 8 levels at most two pixels aside, largest difference ` +
                `${r.maxDiff}` +
                (r.box ? `, differing area x ${r.box.x0}-${r.box.x1} y ${r.box.y0}-${r.box.y1}` : ''));
    // Text-heavy frames keep 98-99 % near; a sprite missing or moved shows up as pixels with no
    // match even two pixels aside (the duck alone is 0.5 % of the picture).
    assert.ok(r.near / r.total >= 0.97, `only ${share(r.near)} of the pixels are (nearly) equal`);
    assert.ok(r.shifted / r.total >= 0.998, `${share(r.total - r.shifted)} of the pixels have no match`);
    assert.deepEqual(problems, []);
    await page.close();
  });
}
