// The page itself, as a visitor meets it: it loads cleanly, shows the tap cover, starts the
// game on a tap, keeps the 9:16 shape in any window, and passes only the game's own options on
// from the address.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {serve, launch, tempProfile, open, runEnded} from './harness.mjs';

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

test('a first visit loads without errors, asks for a tap in English and starts on it', async () => {
  const {page, problems} = await open(browser, server.url, '');
  assert.equal(await page.title(), 'Puddle Panic');
  const icon = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="icon"][type="image/svg+xml"]');
    const r = await fetch(link.href);
    return {status: r.status, type: r.headers.get('content-type'), size: (await r.text()).length};
  });
  assert.equal(icon.status, 200, 'the favicon is served beside the page');
  assert.match(icon.type, /svg/);

  await page.waitForSelector('#start:not([hidden])', {timeout: 60000});
  assert.equal(await page.$eval('#tap', (e) => e.textContent), 'Tap to start');
  assert.equal(await page.evaluate(() => window.ppFrames), 0, 'the game waits for the tap');

  await page.click('#start');
  await page.waitForFunction(() => window.ppFrames > 30, {timeout: 60000});
  assert.equal(await page.$eval('#start', (e) => e.hidden), true);
  // The sound woke with the tap (the browser would otherwise keep it suspended).
  const audio = await page.evaluate(() => ppAudioContexts.map((c) => c.state));
  assert.ok(audio.length > 0, 'the game opened its sound');
  assert.ok(audio.every((s) => s === 'running'), `sound contexts: ${audio}`);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the canvas keeps the 9:16 shape, centred with bars, as the window changes', async () => {
  const {page, problems} = await open(browser, server.url, '?frames=100000');
  await page.waitForFunction(() => window.ppFrames > 5, {timeout: 60000});
  const cases = [
    {name: 'landscape desktop', width: 1280, height: 720},
    {name: 'tall phone', width: 390, height: 844},
    {name: 'exact portrait', width: 540, height: 960},
    {name: 'square', width: 800, height: 800},
  ];
  for (const c of cases) {
    await page.setViewport({width: c.width, height: c.height, deviceScaleFactor: 1});
    // SDL takes the new size on its next frame; give it a few.
    const frames = await page.evaluate(() => window.ppFrames);
    await page.waitForFunction((f) => window.ppFrames > f + 3, {timeout: 30000}, frames);
    const r = await page.$eval('#canvas', (e) => {
      const b = e.getBoundingClientRect();
      return {x: b.x, y: b.y, w: b.width, h: b.height, bufW: e.width, bufH: e.height};
    });
    assert.ok(Math.abs(r.w / r.h - 9 / 16) < 0.01, `${c.name}: ${r.w}x${r.h} is not 9:16`);
    assert.ok(r.w <= c.width + 0.5 && r.h <= c.height + 0.5, `${c.name}: larger than the window`);
    assert.ok(Math.abs(r.w - c.width) < 1 || Math.abs(r.h - c.height) < 1,
              `${c.name}: ${r.w}x${r.h} does not fill the window's width or height`);
    assert.ok(Math.abs(r.x + r.w / 2 - c.width / 2) < 1 && Math.abs(r.y + r.h / 2 - c.height / 2) < 1,
              `${c.name}: not centred`);
    assert.ok(Math.abs(r.bufW - r.w) <= 1 && Math.abs(r.bufH - r.h) <= 1,
              `${c.name}: drawn at ${r.bufW}x${r.bufH}, shown at ${r.w}x${r.h}`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test('the address passes the game its own options and ignores others with one line', async () => {
  const cases = [
    {
      name: 'flags, values and repeats',
      query: '?seed=7&autoplay=1&frames=3600&screenshot=300:/out/a.png&screenshot=400:/out/b.png' +
          '&dump=10:/out/d.json',
      args: ['--seed', '7', '--autoplay', '--frames', '3600', '--screenshot', '300:/out/a.png',
             '--screenshot', '400:/out/b.png', '--dump', '10:/out/d.json'],
      ignored: null,
    },
    {
      name: 'unknown names and a switched-off flag',
      query: '?frames=50&utm_source=mail&autoplay=0&exec=rm',
      args: ['--frames', '50'],
      ignored: 'utm_source, exec',
    },
  ];
  for (const c of cases) {
    const {page, problems, lines} = await open(browser, server.url, c.query);
    assert.deepEqual(await page.evaluate(() => Module.arguments), c.args, c.name);
    const notes = lines.filter((l) => l.startsWith('Puddle Panic: ignored address options'));
    if (c.ignored) assert.deepEqual(notes, [`Puddle Panic: ignored address options: ${c.ignored}`]);
    else assert.deepEqual(notes, [], c.name);
    assert.deepEqual(problems, [], c.name);
    await page.close();
  }
});

test('a run with --frames ends and tells the page its exit code', async () => {
  const {page, problems} = await open(browser, server.url, '?frames=120&seed=3');
  assert.equal(await runEnded(page), 0);
  assert.ok(await page.evaluate(() => window.ppFrames) >= 100);
  assert.deepEqual(problems, []);
  await page.close();
});

// The centres of the language page's buttons, as fractions of the 9:16 stage's height (on a
// 540x960 screen: y 517, 615, 713, 810; all at mid-width).
const BUTTONS = {English: 0.539, French: 0.641, Japanese: 0.743, Chinese: 0.844};

test('mouse, touch and keys reach the game through the scaled canvas', async () => {
  const cases = [
    {name: 'mouse in a landscape window', width: 1280, height: 720, touch: false, pick: 'English'},
    {name: 'touch on a phone', width: 390, height: 844, touch: true, pick: 'French'},
    {name: 'keys', width: 540, height: 960, touch: false, pick: 'Japanese',
     keys: ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']},
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();  // a first start each time
    const {page, problems} = await open(context, server.url, '', {width: c.width, height: c.height});
    if (c.touch) await page.setViewport({width: c.width, height: c.height, hasTouch: true, isMobile: true});
    await page.waitForSelector('#start:not([hidden])', {timeout: 60000});
    const press = async (x, y) => {
      if (c.touch) await page.touchscreen.tap(x, y);
      else await page.mouse.click(x, y);
    };
    const stage = await page.$eval('#stage', (e) => {
      const b = e.getBoundingClientRect();
      return {x: b.x, y: b.y, w: b.width, h: b.height};
    });
    if (c.keys) await page.keyboard.press('Enter');
    else await press(stage.x + stage.w / 2, stage.y + stage.h / 2);
    // The splash's language page comes up a few seconds in.
    await page.waitForFunction(() => window.ppFrames > 0, {timeout: 30000});
    await new Promise((r) => setTimeout(r, 5000));
    if (c.keys) {
      for (const k of c.keys) {
        await page.keyboard.press(k);
        await new Promise((r) => setTimeout(r, 250));
      }
    } else {
      await press(stage.x + stage.w / 2, stage.y + stage.h * BUTTONS[c.pick]);
    }
    const language = await page.waitForFunction(() => {
      try {
        return JSON.parse(Module.ppFS.readFile('/persist/puddle-panic/saveFile.json',
                                               {encoding: 'utf8'})).language;
      } catch (e) {
        return null;
      }
    }, {timeout: 30000, polling: 250}).then((h) => h.jsonValue());
    assert.equal(language, c.pick, c.name);
    assert.deepEqual(problems, [], c.name);
    await context.close();
  }
});
