// The browser build played in headless Chromium as a phone would: a 540x960 touch screen.
// The page loads without errors and runs frames, shows the game, a touch on the road speeds
// the car up and starts the sound, a buy works, the progress survives a reload, the canvas follows rotation and the
// device pixel ratio, a hidden page pauses, and a refused write is logged and retried.
// Screenshots land in build/web-test/ (ROADMERGE_WEB_TEST_OUT) for a person to look at.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Chromium } from './chromium.mjs';
import { decodePng } from './png.mjs';
import { startServer } from '../../scripts/serve-web.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = process.env.ROADMERGE_WEB_DIR ?? join(root, 'build-web');
const outDir = process.env.ROADMERGE_WEB_TEST_OUT ?? join(root, 'build', 'web-test');
const built = existsSync(join(webDir, 'roadmerge.js')) && existsSync(join(webDir, 'roadmerge.html'));
const storageKey = 'roadmerge/prefs:PlayerStorageObject';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `read` until `done(value)` holds; the bound only stops a broken run from hanging.
async function waitFor(what, read, done, { timeoutMs = 120000, everyMs = 200, between } = {}) {
  const until = Date.now() + timeoutMs;
  let last;
  while (Date.now() < until) {
    last = await read();
    if (done(last)) return last;
    if (between) await between(last);
    await sleep(everyMs);
  }
  throw new Error(`gave up waiting for ${what}; last seen: ${JSON.stringify(last)?.slice(0, 600)}`);
}

const placed = (status) => status.board.filter((level) => level !== null).length;

test('the browser build plays on a phone-sized touch screen', { skip: !built && `no browser build in ${webDir}: run scripts/build-web` }, async (t) => {
  mkdirSync(outDir, { recursive: true });
  const server = await startServer(webDir);
  const url = `http://127.0.0.1:${server.address().port}/roadmerge.html`;
  const browser = await Chromium.launch();
  const problems = [];  // console errors, uncaught exceptions, failed loads
  const lines = [];     // everything the page logged
  const page = await browser.newPage((method, params) => {
    if (method === 'Runtime.consoleAPICalled') {
      const text = params.args.map((a) => a.value ?? a.description ?? '').join(' ');
      lines.push(text);
      if (params.type === 'error' || params.type === 'assert') problems.push(text);
    } else if (method === 'Runtime.exceptionThrown') {
      problems.push(params.exceptionDetails.exception?.description ?? params.exceptionDetails.text);
    } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
      problems.push(`${params.entry.text} ${params.entry.url ?? ''}`);
    }
  });
  const status = async () => JSON.parse(await page.evaluate(
    "typeof Module === 'object' && Module.calledRun ? Module.ccall('roadmerge_status', 'string') : 'null'"));
  const shot = async (name) => {
    const png = await page.screenshot();
    writeFileSync(join(outDir, name), png);
    return decodePng(png);
  };
  // Taps the road, or picks the income bonus when a kill offered the choice.
  const playOn = async (s) => {
    if (s?.bonusPoint) await page.touch(s.bonusPoint[0], s.bonusPoint[1]);
    else if (s?.tapPoint) await page.touch(s.tapPoint[0], s.tapPoint[1]);
  };
  const loaded = () => waitFor('frames after loading', status, (s) => s && s.frames >= 30);

  try {
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 1, mobile: true });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page.send('Page.navigate', { url });

    await t.test('the page loads without console errors and runs frames', async () => {
      const first = await loaded();
      await sleep(1000);
      const later = await status();
      assert.ok(later.frames > first.frames && later.simSeconds > first.simSeconds, 'frames keep coming');
      assert.ok(first.firstFrameMs > 0, 'the first frame was shown');
      assert.deepEqual(problems, []);
      assert.ok(lines.some((l) => l.includes('web: OpenGL ES 3.0')), `drawn with WebGL2: ${lines.join(' | ')}`);
      // No sound before the player touched the page: browsers would refuse it.
      assert.equal(later.audioFramesMixed, 0);
      assert.equal(await page.evaluate('!!(Module.SDL2 && Module.SDL2.audioContext)'), false);
    });

    await t.test('a 540x960 screenshot shows the game filling the screen', async () => {
      const s = await status();
      assert.deepEqual(s.canvasCss, [540, 960]);
      assert.deepEqual(s.canvasPixels, [540, 960]);
      const image = await shot('first-frames.png');
      assert.equal(image.width, 540);
      assert.equal(image.height, 960);
      // A drawn 3D scene, not a blank or a one-colour canvas: many colours, and the road at
      // the tap point is not the page's background.
      const colours = new Set();
      for (let y = 0; y < 960; y += 4) for (let x = 0; x < 540; x += 4) colours.add(image.pixel(x, y).slice(0, 3).join());
      assert.ok(colours.size > 300, `${colours.size} colours`);
      const [x, y] = s.tapPoint.map(Math.round);
      assert.notDeepEqual(image.pixel(x, y).slice(0, 3), [0x1d, 0x23, 0x31]);
      // The corners are drawn too: the canvas covers the whole screen.
      for (const [cx, cy] of [[2, 2], [537, 2], [2, 957], [537, 957]])
        assert.notDeepEqual(image.pixel(cx, cy).slice(0, 3), [0x1d, 0x23, 0x31], `corner ${cx},${cy}`);
    });

    await t.test('a touch on the road speeds the car up', async () => {
      const before = await waitFor('the tap bonus back at rest', status, (s) => s.tapPoint && s.tapBonus <= 1.001);
      for (let i = 0; i < 4; ++i) await page.touch(before.tapPoint[0], before.tapPoint[1]);
      const after = await waitFor('a faster car', status, (s) => s.tapBonus > 1.05, { timeoutMs: 20000 });
      assert.ok(after.tapBonus > before.tapBonus);
      await shot('after-taps.png');
    });

    await t.test('the first touch starts the sound', async () => {
      const playing = await waitFor('the sound output taking frames', status, (s) => s.audioFramesMixed > 0, { timeoutMs: 20000 });
      assert.equal(await page.evaluate('Module.SDL2.audioContext.state'), 'running');
      assert.ok(lines.some((l) => l.includes('audio:') && l.includes('synthesised')), lines.filter((l) => l.includes('audio')).join(' | '));
      const later = await waitFor('more frames mixed', status, (s) => s.audioFramesMixed > playing.audioFramesMixed, { timeoutMs: 20000 });
      assert.ok(later.audioFramesMixed > playing.audioFramesMixed);
      assert.deepEqual(problems, []);
    });

    let bought;
    await t.test('a buy puts a detail on the board and takes its price', async () => {
      // The weapon earns the money by itself; taps make the car faster meanwhile.
      // A kill offers a choice of bonuses, which waits for a pick before play goes on.
      const ready = await waitFor('money for the first buy', status, (s) => s.buyInteractable && !s.bonusChoiceShown, {
        timeoutMs: 180000, everyMs: 300, between: playOn,
      });
      const price = ready.record.CurrentDetailPrice;
      await page.touch(ready.buyPoint[0], ready.buyPoint[1]);
      bought = await waitFor('the bought detail', status, (s) => placed(s) > placed(ready), { timeoutMs: 20000 });
      assert.equal(placed(bought), placed(ready) + 1);
      // Money may have come in meanwhile, but the price went out.
      assert.ok(bought.record.Money <= ready.record.Money - price + 1e-3 || bought.record.Money < ready.record.Money,
                `money ${ready.record.Money} -> ${bought.record.Money}, price ${price}`);
      await shot('after-buy.png');
    });

    await t.test('after a reload the progress is still there', async () => {
      assert.ok(bought, 'needs the buy');
      const stored = JSON.parse(await page.evaluate(`localStorage.getItem(${JSON.stringify(storageKey)})`));
      assert.deepEqual(stored.Details, bought.record.Details, 'the store holds the bought detail');
      await page.send('Page.reload', { ignoreCache: true });
      await sleep(300);
      const again = await loaded();
      assert.deepEqual(again.board, bought.board, 'the board as it was');
      assert.deepEqual(again.record.Details, stored.Details);
      assert.ok(again.record.Money >= stored.Money - 1e-3, `money ${stored.Money} -> ${again.record.Money}`);
      assert.equal(again.record.EnemyKilled, stored.EnemyKilled);
      assert.deepEqual(problems, []);
      await shot('after-reload.png');
    });

    await t.test('the canvas follows rotation and the device pixel ratio', async () => {
      await page.send('Emulation.setDeviceMetricsOverride', { width: 960, height: 540, deviceScaleFactor: 2, mobile: true });
      const turned = await waitFor('the landscape canvas', status, (s) => s.canvasCss[0] === 960, { timeoutMs: 20000 });
      assert.deepEqual(turned.canvasCss, [960, 540]);
      assert.deepEqual(turned.canvasPixels, [1920, 1080]);
      await sleep(500);
      await shot('landscape-dpr2.png');
      await page.send('Emulation.setDeviceMetricsOverride', { width: 540, height: 960, deviceScaleFactor: 1, mobile: true });
      const back = await waitFor('the portrait canvas', status, (s) => s.canvasCss[0] === 540, { timeoutMs: 20000 });
      assert.deepEqual(back.canvasPixels, [540, 960]);
    });

    await t.test('a hidden page pauses the game and a shown one resumes it', async () => {
      // The page's visibility as a phone's browser reports it when the player switches apps.
      const setHidden = (hidden) => page.evaluate(`(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${hidden} });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}' });
        document.dispatchEvent(new Event('visibilitychange'));
      })()`);
      await setHidden(true);
      const paused = await waitFor('the pause', status, (s) => s.paused, { timeoutMs: 10000 });
      await sleep(800);
      const still = await status();
      assert.equal(still.simSeconds, paused.simSeconds, 'no game time passes while hidden');
      assert.ok(lines.some((l) => l.includes('web: paused in the background')));
      await setHidden(false);
      await waitFor('the game going on', status, (s) => !s.paused && s.simSeconds > still.simSeconds, { timeoutMs: 10000 });
    });

    await t.test('a refused write is logged, kept and saved once the storage takes it again', async () => {
      const errorsBefore = problems.length;
      await page.evaluate(`(() => {
        window.realSetItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function () { throw new DOMException('the quota is used up', 'QuotaExceededError'); };
      })()`);
      // Money from the weapon's hits changes the record; its writes fail now.
      await waitFor('a refused write', async () => problems.slice(errorsBefore), (p) => p.some((l) => l.includes('saving failed')),
                    { timeoutMs: 120000, between: async () => playOn(await status()) });
      // The game knows its record is only in memory; the page's storage keeps the last one.
      const during = await status();
      assert.equal(during.saved, false);
      assert.equal(during.record, null, 'an unsaved record is not claimed');
      const kept = JSON.parse(await page.evaluate(`localStorage.getItem(${JSON.stringify(storageKey)})`));
      await page.evaluate('Storage.prototype.setItem = window.realSetItem');
      await waitFor('saving to work again', async () => lines, (l) => l.some((x) => x.includes('saving works again')), { timeoutMs: 20000 });
      const shown = await waitFor('the record saved', status, (s) => s.saved && s.record);
      const saved = JSON.parse(await page.evaluate(`localStorage.getItem(${JSON.stringify(storageKey)})`));
      // What was earned while the writes were refused reached the storage.
      assert.ok(saved.Money > kept.Money, `stored ${kept.Money} before, ${saved.Money} after`);
      assert.ok(saved.Money <= shown.record.Money + 1e-3);
      // The failure was logged once per run of failures, not once per frame.
      assert.equal(problems.slice(errorsBefore).filter((l) => l.includes('saving failed')).length, 1);
    });
  } finally {
    await browser.close();
    server.close();
  }
});
