// What the player keeps between visits lives in IndexedDB: the language picked on the first
// start and a game's high score must come back on the next page load in the same profile, and
// a visit cut off in the middle of saving must leave a save that is whole or absent.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {serve, launch, tempProfile, open, runEnded, readText} from './harness.mjs';

const pageDir = process.env.PP_WEB_PAGE_DIR;
const SAVE = '/persist/puddle-panic/saveFile.json';
let server;

before(async () => { server = await serve(pageDir); });
after(async () => { await server?.close(); });

async function withProfile(body) {
  const profile = tempProfile();
  try {
    await body(profile);
  } finally {
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

test('the first start\'s language and a high score survive reloads and a new browser', async () => {
  await withProfile(async (profile) => {
    let browser = await launch(profile);
    // Visit 1: the language page, answered in Japanese.
    let v = await open(browser, server.url, '?input=/tmp/lang.txt&frames=400',
                       {files: {'/tmp/lang.txt': '120 tap-object Japanese Button\n'}});
    assert.equal(await runEnded(v.page), 0);
    assert.deepEqual(v.problems, []);
    await v.page.close();

    // Visit 2: two games by the bot (a run that ends with a game ends before that game's
    // game-over screen saves its score); the language page must not come back.
    v = await open(browser, server.url, '?headless=1&autoplay=1&autoplay-skill=0.6&seed=9&games=2');
    assert.equal(await runEnded(v.page, 180000), 0);
    const save = JSON.parse(await readText(v.page, SAVE));
    assert.equal(save.language, 'Japanese', 'the bot would have picked English on the language page');
    assert.ok(save.highScore >= 1, 'the game scored');
    await v.page.close();
    await browser.close();

    // Visit 3, in a new browser on the same profile: the menu shows the high score in Japanese.
    browser = await launch(profile);
    v = await open(browser, server.url, '?frames=700&dump=690:/tmp/menu.json');
    assert.equal(await runEnded(v.page), 0);
    const dump = JSON.parse(await readText(v.page, '/tmp/menu.json'));
    assert.equal(dump.scene, 'PP_MainMenu', 'no language page on a later start');
    const best = dump.objects.find((o) => o.name === 'High Score Text');
    assert.equal(best && Number(best.text), save.highScore);
    const japanese = dump.objects.filter((o) => o.shown && /[\u3040-\u30ff]/.test(o.text || ''));
    assert.ok(japanese.length > 0, 'the menu\'s labels are in Japanese');
    await v.page.close();

    // Visit 4, a person's: the tap cover speaks the saved language.
    v = await open(browser, server.url, '');
    await v.page.waitForSelector('#start:not([hidden])', {timeout: 60000});
    assert.equal(await v.page.$eval('#tap', (e) => e.textContent), 'タップしてスタート');
    assert.deepEqual(v.problems, []);
    await v.page.close();
    await browser.close();
  });
});

test('a visit closed while the bot saves leaves a whole save or none', async () => {
  await withProfile(async (profile) => {
    const browser = await launch(profile);
    // Cut the page off at several moments of a long autoplay run, each time reopening on the
    // same profile: every save found must parse and keep what the earlier visits earned.
    let lastDeaths = 0;
    for (const ms of [2500, 6000, 9500]) {
      const v = await open(browser, server.url, '?headless=1&autoplay=1&seed=11&games=50');
      await v.page.waitForFunction(() => window.ppFrames > 0, {timeout: 60000});
      await new Promise((r) => setTimeout(r, ms));
      await v.page.close();  // no goodbye: the tab is gone mid-frame
      const check = await open(browser, server.url, '?frames=5');
      assert.equal(await runEnded(check.page), 0);
      const text = await check.page.evaluate((f) => {
        try { return Module.ppFS.readFile(f, {encoding: 'utf8'}); } catch (e) { return null; }
      }, SAVE);
      if (text !== null) {
        const save = JSON.parse(text);  // throws on a torn file
        assert.ok(save.deathCount >= lastDeaths, 'a later visit never loses earlier games');
        lastDeaths = save.deathCount;
      }
      assert.deepEqual(check.problems, []);
      assert.ok(!check.lines.some((l) => /damaged|cannot read/i.test(l)), check.lines.join('\n'));
      await check.page.close();
    }
    await browser.close();
  });
});
