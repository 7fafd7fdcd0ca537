// Whole games in the browser, driven as on desktop: an input script that picks a language and
// plays through the menu, and the autoplay bot over several games; their results read back
// from the page's file system.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {serve, launch, tempProfile, open, runEnded, readText} from './harness.mjs';

const pageDir = process.env.PP_WEB_PAGE_DIR;
let server, browser, profile;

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
// right now and then until a ball finds it.
function gameScript() {
  const lines = ['120 tap-object English Button', '650 tap-object Play Button'];
  for (let i = 0, f = 700; i < 60; ++i, f += 45) lines.push(`${f} key ${i % 2 ? 'right' : 'left'}`);
  return lines.join('\n') + '\n';
}

test('a scripted game from the menu scores and its high score is saved', async () => {
  const {page, problems, lines} = await open(
      browser, server.url, '?seed=7&input=/tmp/game.txt&frames=3600&dump=3599:/tmp/end.json',
      {files: {'/tmp/game.txt': gameScript()}});
  assert.equal(await runEnded(page), 0, lines.slice(-5).join('\n'));
  const dump = JSON.parse(await readText(page, '/tmp/end.json'));
  assert.equal(dump.scene, 'PP_Panic');
  const score = dump.objects.find((o) => o.name === 'Score Text');
  assert.ok(score && Number(score.text) >= 1, `score shown: ${score && score.text}`);
  const save = JSON.parse(await readText(page, '/persist/puddle-panic/saveFile.json'));
  assert.ok(save.deathCount >= 1, 'the game ended');
  assert.equal(save.highScore, Number(score.text), 'the ended game is the high score');
  assert.equal(save.language, 'English');
  assert.ok(!lines.some((l) => l.startsWith('input script:')), 'every scripted tap found its button');
  assert.deepEqual(problems, []);
  await page.close();
});

test('the autoplay bot plays several games in a row', async () => {
  const {page, problems, lines} = await open(browser, server.url, '?autoplay=1&seed=5&games=3');
  assert.equal(await runEnded(page, 240000), 0);
  const ends = lines.filter((l) => /^game \d+ ended at frame \d+/.test(l));
  assert.equal(ends.length, 3, lines.slice(-8).join('\n'));
  const save = JSON.parse(await readText(page, '/persist/puddle-panic/saveFile.json'));
  assert.ok(save.deathCount >= 3);
  assert.ok(save.highScore >= 1, 'the bot scores');
  assert.deepEqual(problems, []);
  await page.close();
});
