// Whole games in the browser, driven as on desktop: an input script that picks a language and
// plays through the menu, the autoplay bot over several games, and the share button; their
// results read back from the page's file system.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import {serve, launch, tempProfile, open, runEnded, readText} from './harness.mjs';

const pageDir = process.env.PP_WEB_PAGE_DIR;
let server, browser, profile;
const FRAMES = 3600;
const desktop = process.env.PP_DESKTOP_BIN;

before(async () => {
  server = await serve(pageDir);
  profile = tempProfile();
  browser = await launch(profile);
});
after(async () => {
  await browser?.close();
  await server?.close();
  fs.rmSync(profile, {recursive: true, force: true});
});

// English on the first start's language page, Play from the menu, then the duck steps left and
// right now and then until a ball finds it. Headless, both builds step the game by 1/60 s, so a
// seed and a script play the same game: the page must score what the desktop scores.
function gameScript() {
  const lines = ['120 tap-object English Button', '650 tap-object Play Button'];
  for (let i = 0, f = 700; i < 60; ++i, f += 45) lines.push(`${f} key ${i % 2 ? 'right' : 'left'}`);
  return lines.join('\n') + '\n';
}

test('a scripted game from the menu scores in the browser what it scores on the desktop', async () => {
  assert.ok(fs.existsSync(desktop), `no desktop build at ${desktop}`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pp-script-'));
  try {
    fs.writeFileSync(path.join(work, 'game.txt'), gameScript());
    execFileSync(desktop, ['--headless', '--seed', '7', '--input', path.join(work, 'game.txt'),
                           '--frames', String(FRAMES), '--data-dir', path.join(work, 'data')],
                 {stdio: 'ignore', timeout: 60000});
    const expected = JSON.parse(fs.readFileSync(path.join(work, 'data', 'saveFile.json'), 'utf8'));

    const {page, problems, lines} = await open(
        browser, server.url,
        `?headless=1&seed=7&input=/tmp/game.txt&frames=${FRAMES}&dump=${FRAMES - 1}:/tmp/end.json`,
        {files: {'/tmp/game.txt': gameScript()}});
    assert.equal(await runEnded(page), 0, lines.slice(-5).join('\n'));
    assert.ok(!lines.some((l) => l.startsWith('input script:')), 'every scripted tap found its button');
    const dump = JSON.parse(await readText(page, '/tmp/end.json'));
    assert.equal(dump.scene, 'PP_Panic', 'Play led to the play field');
    const score = dump.objects.find((o) => o.name === 'Score Text');
    const save = JSON.parse(await readText(page, '/persist/puddle-panic/saveFile.json'));
    assert.equal(save.language, 'English');
    assert.ok(save.deathCount >= 1, 'the game ended');
    assert.ok(save.highScore >= 1, 'the scripted steps dodged a ball');
    assert.equal(save.highScore, Number(score.text), 'the ended game\'s score is the high score');
    assert.equal(save.highScore, expected.highScore, 'the desktop scored differently');
    assert.equal(save.deathCount, expected.deathCount);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
});

test('the autoplay bot plays several games in a row', async () => {
  const {page, problems, lines} = await open(browser, server.url, '?headless=1&autoplay=1&autoplay-skill=0.6&seed=5&games=3');
  assert.equal(await runEnded(page, 240000), 0);
  const ends = lines.filter((l) => /^game \d+ ended at frame \d+/.test(l));
  assert.equal(ends.length, 3, lines.slice(-8).join('\n'));
  const save = JSON.parse(await readText(page, '/persist/puddle-panic/saveFile.json'));
  assert.ok(save.deathCount >= 3);
  assert.ok(save.highScore >= 1, 'the bot scores');
  assert.deepEqual(problems, []);
  await page.close();
});

test('the skins menu\'s share button offers the screen as a PNG download', async () => {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'pp-downloads-'));
  // A context of its own: a first start, whatever the tests above saved.
  const context = await browser.createBrowserContext();
  try {
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior',
                   {behavior: 'allow', downloadPath: downloads, browserContextId: context.id});
    const {page, problems, lines} = await open(
        context, server.url, '?seed=2&input=/tmp/share.txt&frames=1100',
        {files: {'/tmp/share.txt': '120 tap-object English Button\n650 tap-object Skins Button\n' +
                                   '950 tap-object Share Button\n'}});
    assert.equal(await runEnded(page), 0);
    // Linux chromium has no Web Share for files: the page falls back to the download.
    const share = await page.waitForFunction(() => window.ppLastShare, {timeout: 30000})
        .then((h) => h.jsonValue());
    assert.equal(share.how, 'download', JSON.stringify(share));
    let file = null;
    for (let i = 0; i < 50 && !file; ++i) {
      file = fs.readdirSync(downloads).find((f) => f.endsWith('.png'));
      if (!file) await new Promise((r) => setTimeout(r, 100));
    }
    assert.ok(file, 'a PNG arrived in the download folder');
    const png = fs.readFileSync(path.join(downloads, file));
    assert.equal(png.length, share.size);
    assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    assert.ok(png.readUInt32BE(16) > 100 && png.readUInt32BE(20) > 100, 'a picture of the screen');
    assert.ok(!lines.some((l) => l.startsWith('input script:')), lines.join('\n'));
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await context.close();
    fs.rmSync(downloads, {recursive: true, force: true});
  }
});
