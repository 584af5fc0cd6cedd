// The browser build played in headless Chromium as phone players would: touch screens of
// 390x844 at a device pixel ratio of 3 and 360x800 at 2, held either way (and the other shapes
// from 4:3 to 21:9), a notch's safe area, a drag held while the bonus choice pops up, two tabs
// on one save, a store that is full, a reload without a network, a new build served, and no WebGL (three ways). Every wait counts game frames or polls
// the page's state; none measures the machine's speed. Screenshots land in build/web-test/
// (ROADMERGE_WEB_TEST_OUT) for a person to look at.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { get } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync } from 'node:zlib';
import { Chromium } from './chromium.mjs';
import { decodePng } from './png.mjs';
import { startServer } from '../../scripts/serve-web.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = process.env.ROADMERGE_WEB_DIR ?? join(root, 'build-web');
const outDir = process.env.ROADMERGE_WEB_TEST_OUT ?? join(root, 'build', 'web-test');
const built = ['roadmerge.js', 'roadmerge.html', 'sw.js', 'manifest.webmanifest'].every((f) => existsSync(join(webDir, f)));
const storageKey = 'roadmerge/prefs:PlayerStorageObject';
const background = [0x1d, 0x23, 0x31];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `read` until `done(value)` holds; the bound only stops a broken run from hanging. A
// read that fails because the page is navigating (a reload the page makes itself) is tried again.
const navigating = /navigated or closed|context was destroyed|Cannot find context/;
async function waitFor(what, read, done, { timeoutMs = 120000, everyMs = 200, between } = {}) {
  const until = Date.now() + timeoutMs;
  let last;
  while (Date.now() < until) {
    try {
      last = await read();
    } catch (e) {
      if (!navigating.test(e.message)) throw e;
      last = e.message;
      await sleep(everyMs);
      continue;
    }
    if (done(last)) return last;
    if (between) await between(last);
    await sleep(everyMs);
  }
  throw new Error(`gave up waiting for ${what}; last seen: ${JSON.stringify(last)?.slice(0, 600)}`);
}

const placed = (status) => status.board.filter((level) => level !== null).length;
const inside = (p, [w, h]) => p && p[0] >= 0 && p[1] >= 0 && p[0] <= w && p[1] <= h;
const near = (a, b) => a && b && Math.abs(a[0] - b[0]) < 0.5 && Math.abs(a[1] - b[1]) < 0.5;

// One tab of the browser with the game's page and what it logged.
async function openTab(browser, { width = 390, height = 844, scale = 3, beforeLoad } = {}) {
  const tab = { problems: [], lines: [] };
  tab.page = await browser.newPage((method, params) => {
    if (method === 'Runtime.consoleAPICalled') {
      const text = params.args.map((a) => a.value ?? a.description ?? '').join(' ');
      tab.lines.push(text);
      if (params.type === 'error' || params.type === 'assert') tab.problems.push(text);
    } else if (method === 'Runtime.exceptionThrown') {
      tab.problems.push(params.exceptionDetails.exception?.description ?? params.exceptionDetails.text);
    } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
      tab.problems.push(`${params.entry.text} ${params.entry.url ?? ''}`);
    }
  });
  const page = tab.page;
  await page.send('Runtime.enable');
  await page.send('Log.enable');
  await page.send('Page.enable');
  tab.screen = async (w, h, s, insets = { top: 0, left: 0, right: 0, bottom: 0 }) => {
    await page.send('Emulation.setDeviceMetricsOverride', { width: w, height: h, deviceScaleFactor: s, mobile: true });
    await page.send('Emulation.setSafeAreaInsetsOverride', { insets });
  };
  await tab.screen(width, height, scale);
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  if (beforeLoad) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: beforeLoad });
  tab.status = async () => JSON.parse(await page.evaluate(
    "typeof Module === 'object' && Module.calledRun ? Module.ccall('roadmerge_status', 'string') : 'null'"));
  tab.message = () => page.evaluate(`(() => {
    const screen = document.getElementById('screen');
    return !screen || screen.hidden ? '' : document.getElementById('message').textContent;
  })()`);
  tab.loaded = () => waitFor('frames after loading', tab.status, (s) => s && s.frames >= 30 && s.framesShown >= 2);
  // Frames the page shows from now on (a new size is drawn by then).
  tab.frames = async (n) => {
    const from = await tab.status();
    return waitFor(`${n} frames`, tab.status, (s) => s.framesShown >= from.framesShown + n && s.frames >= from.frames + n,
                   { timeoutMs: 30000, everyMs: 100 });
  };
  tab.shot = async (name) => {
    const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(data, 'base64');
    writeFileSync(join(outDir, name), png);
    return decodePng(png);
  };
  tab.stored = async () => JSON.parse(await page.evaluate(`localStorage.getItem(${JSON.stringify(storageKey)})`));
  // Picks the income bonus when a kill offered the choice (it waits for a pick).
  tab.pickBonus = async (s) => {
    if (s?.bonusPoint) await page.touch(s.bonusPoint[0], s.bonusPoint[1]);
  };
  // A status whose record is the one in the store (money from hits may wait a second for it).
  tab.saved = () => waitFor('the record saved', tab.status, (s) => s && s.record, { timeoutMs: 30000 });
  // The workshop as it stands between fights (the bonus choice, when up, covers it).
  tab.calm = () => waitFor('no bonus choice up', tab.status, (s) => !s.bonusChoiceShown && s.buyPoint && s.boxPoint,
                           { timeoutMs: 30000, between: tab.pickBonus });
  // Taps the road, or picks the income bonus when a kill offered the choice.
  tab.playOn = async (s) => {
    if (s?.bonusPoint) await page.touch(s.bonusPoint[0], s.bonusPoint[1]);
    else if (s?.tapPoint) await page.touch(s.tapPoint[0], s.tapPoint[1]);
  };
  return tab;
}

// The response headers and body of one request, as a browser taking brotli and gzip gets it.
const fetchRaw = (url) => new Promise((resolvePromise, reject) => {
  get(url, { headers: { 'Accept-Encoding': 'gzip, deflate, br' } }, (response) => {
    const chunks = [];
    response.on('data', (c) => chunks.push(c));
    response.on('end', () => resolvePromise({ headers: response.headers, body: Buffer.concat(chunks) }));
  }).on('error', reject);
});

test('the browser build plays on phones', { skip: !built && `no browser build in ${webDir}: run scripts/build-web` }, async (t) => {
  mkdirSync(outDir, { recursive: true });
  // A copy of the build is served, so that a new build can be made up without touching it.
  const served = mkdtempSync(join(tmpdir(), 'roadmerge-web-'));
  cpSync(webDir, served, { recursive: true });
  // What the browser asked the server for (not this test's own requests, which name no agent).
  const requested = [];
  const countRequests = (s) => s.on('request', (r) => { if (r.headers['user-agent']) requested.push(r.url.split('?')[0]); });
  let server = await startServer(served);
  countRequests(server);
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/roadmerge.html`;
  const browser = await Chromium.launch();
  let tab;

  try {
    tab = await openTab(browser);
    const { page } = tab;
    await page.send('Page.navigate', { url });
    let fresh;  // the first screen, as a start at 390x844 gives it

    await t.test('the page loads with its progress shown and runs the game at a fixed step', async () => {
      await tab.loaded();
      fresh = await tab.calm();
      assert.deepEqual(tab.problems, []);
      assert.ok(tab.lines.some((l) => l.includes('web: OpenGL ES 3.0')), `drawn with WebGL2: ${tab.lines.join(' | ')}`);
      const loadedBytes = JSON.parse(await page.evaluate('JSON.stringify(window.roadmergeLoaded)'));
      const sizes = JSON.parse(readFileSync(join(served, 'roadmerge-build.json'), 'utf8')).sizes;
      assert.equal(loadedBytes.total, sizes['roadmerge.wasm'] + sizes['roadmerge.data'], 'the progress knew the whole download');
      assert.equal(loadedBytes.done, loadedBytes.total);
      // Each game step is 1/60 s, however fast the page shows frames.
      const s = await tab.frames(10);
      assert.ok(Math.abs(s.simSeconds - s.frames / 60) < 1e-3 * s.frames, `${s.simSeconds} s in ${s.frames} steps`);
      assert.ok(s.framesShown <= s.frames + 1, 'no picture without a step');
      // No sound before the player touched the page: browsers would refuse it.
      assert.equal(s.audioFramesMixed, 0);
      // The files go out compressed and arrive whole.
      for (const name of ['roadmerge.wasm', 'roadmerge.data', 'roadmerge.js']) {
        const { headers, body } = await fetchRaw(`http://127.0.0.1:${port}/${name}`);
        assert.equal(headers['content-encoding'], 'br', name);
        assert.ok(body.length < sizes[name], `${name}: ${body.length} of ${sizes[name]} bytes`);
        assert.equal(brotliDecompressSync(body).length, sizes[name], name);
      }
    });

    await t.test('it is installable: a manifest with icons, standalone and portrait', async () => {
      const { installabilityErrors } = await page.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const manifest = JSON.parse(readFileSync(join(served, 'manifest.webmanifest'), 'utf8'));
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.orientation, 'portrait');
      assert.ok(manifest.theme_color);
      for (const size of [192, 512]) {
        const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
        assert.ok(icon, `an icon of ${size} px`);
        const image = decodePng(readFileSync(join(served, icon.src)));
        assert.equal(image.width, size);
        assert.equal(image.height, size);
      }
    });

    await t.test('a first visit downloads the game once and keeps that copy for offline play', async () => {
      const files = JSON.parse(/const FILES = (\[[^\]]*\])/.exec(readFileSync(join(served, 'sw.js'), 'utf8'))[1]);
      await waitFor('the offline copy complete', () => page.evaluate(`(async () => {
          if (!navigator.serviceWorker.controller) return 0;
          const names = await caches.keys();
          return names.length === 1 ? (await (await caches.open(names[0])).keys()).length : -names.length; })()`),
        (n) => n === files.length, { timeoutMs: 60000 });
      for (const name of ['roadmerge.wasm', 'roadmerge.data'])
        assert.equal(requested.filter((path) => path === `/${name}`).length, 1, `${name}: ${requested.join(' ')}`);
    });

    // Portrait and landscape at the two phones' sizes first, then the other shapes.
    const shapes = [[390, 844, 3], [844, 390, 3], [360, 800, 2], [800, 360, 2], [540, 960, 1], [768, 1024, 1],
                    [1024, 768, 1], [360, 840, 2], [840, 360, 2], [1024, 1366, 2]];
    // The canvas's backing store: the device's pixels, at most 2 per CSS pixel, and at most
    // 1.6 million of them unless that would be fewer than one per CSS pixel.
    const backing = (w, h, scale) => {
      let k = Math.min(scale, 2);
      if (w * h * k * k > 1.6e6) k = Math.max(Math.min(scale, 1), Math.sqrt(1.6e6 / (w * h)));
      return [Math.floor(w * k), Math.floor(h * k)];
    };
    const firstSeen = new Map();
    await t.test('every shape from 4:3 to 21:9 shows the whole road, board, box and buy button', async () => {
      for (const [w, h, scale] of shapes) {
        await tab.screen(w, h, scale);
        await waitFor(`the ${w}x${h} canvas`, tab.status, (s) => s.canvasCss[0] === w && s.canvasCss[1] === h, { timeoutMs: 20000 });
        await tab.frames(3);
        const s = await tab.calm();
        assert.deepEqual(s.canvasPixels, backing(w, h, scale), `${w}x${h}`);
        const image = await tab.shot(`shape-${w}x${h}.png`);
        for (const [what, p] of [['buy', s.buyPoint], ['road', s.tapPoint], ['box', s.boxPoint], ...s.cellPoints.map((c) => ['cell', c])]) {
          assert.ok(inside(p, [w, h]), `${w}x${h}: ${what} at ${p}`);
          const pixel = image.pixel(Math.round(p[0] * scale), Math.round(p[1] * scale)).slice(0, 3);
          assert.notDeepEqual(pixel, background, `${w}x${h}: ${what} is drawn`);
        }
        // The corners are drawn too: the canvas covers the whole screen.
        for (const [cx, cy] of [[2, 2], [w - 3, 2], [2, h - 3], [w - 3, h - 3]])
          assert.notDeepEqual(image.pixel(cx * scale, cy * scale).slice(0, 3), background, `${w}x${h}: corner ${cx},${cy}`);
        if (!firstSeen.has(`${w}x${h}`)) firstSeen.set(`${w}x${h}`, s);
      }
    });

    await t.test('turning the phone back and forth gives the screen of a fresh start', async () => {
      const sequence = [[844, 390, 3], [390, 844, 3], [844, 390, 3], [360, 800, 2], [800, 360, 2], [390, 844, 3]];
      for (const [w, h, scale] of sequence) {
        await tab.screen(w, h, scale);
        await waitFor(`the ${w}x${h} canvas`, tab.status, (s) => s.canvasCss[0] === w && s.canvasCss[1] === h, { timeoutMs: 20000 });
        await tab.frames(2);
        const s = await tab.calm();
        const before = w === 390 ? fresh : firstSeen.get(`${w}x${h}`);
        // (The road's tap point moves with the game; the board, the box and the buy button do not.)
        for (const key of ['buyPoint', 'boxPoint']) assert.ok(near(s[key], before[key]), `${w}x${h} ${key}: ${s[key]} vs ${before[key]}`);
        s.cellPoints.forEach((c, i) => assert.ok(near(c, before.cellPoints[i]), `${w}x${h} cell ${i}: ${c} vs ${before.cellPoints[i]}`));
      }
    });

    await t.test('every control keeps inside the safe area', async () => {
      try {
        await safeArea();
      } finally {
        await tab.screen(390, 844, 3);
      }
      await waitFor('the whole screen again', tab.status, (s) => s.canvasCss[0] === 390 && s.canvasCss[1] === 844, { timeoutMs: 20000 });
    });
    async function safeArea() {
      for (const [w, h, insets] of [[844, 390, { top: 0, left: 47, right: 47, bottom: 21 }],
                                    [390, 844, { top: 47, left: 0, right: 0, bottom: 34 }]]) {
        await tab.screen(w, h, 3, insets);
        const cw = w - insets.left - insets.right, ch = h - insets.top - insets.bottom;
        await waitFor(`the canvas inside the insets`, tab.status, (x) => x.canvasCss[0] === cw && x.canvasCss[1] === ch,
                      { timeoutMs: 20000 });
        await tab.frames(2);
        const s = await tab.calm();
        const rect = JSON.parse(await page.evaluate("JSON.stringify(document.getElementById('canvas').getBoundingClientRect())"));
        assert.deepEqual([rect.left, rect.top, rect.width, rect.height], [insets.left, insets.top, cw, ch]);
        // The game's points are in the canvas; every one of them lies in the safe area.
        // (The road takes no taps while the bonus choice is up: no point for it then.)
        for (const p of [s.buyPoint, s.boxPoint, ...s.cellPoints, ...(s.tapPoint ? [s.tapPoint] : [])])
          assert.ok(inside(p, [cw, ch]), `${w}x${h}: ${p}`);
        const image = await tab.shot(`safe-area-${w}x${h}.png`);
        const strip = insets.left > 0 ? [10, h / 2] : [w / 2, 10];
        assert.deepEqual(image.pixel(strip[0] * 3, strip[1] * 3).slice(0, 3), background, 'nothing drawn under the notch');
      }
    }

    await t.test('a touch on the road speeds the car up and starts the sound', async () => {
      const before = await waitFor('the tap bonus back at rest', tab.status, (s) => s.tapPoint && s.tapBonus <= 1.001,
                                   { between: tab.pickBonus });
      for (let i = 0; i < 4; ++i) await page.touch(before.tapPoint[0], before.tapPoint[1]);
      await waitFor('a faster car', tab.status, (s) => s.tapBonus > 1.05, { timeoutMs: 20000 });
      const playing = await waitFor('the sound output taking frames', tab.status, (s) => s.audioFramesMixed > 0, { timeoutMs: 20000 });
      assert.equal(await page.evaluate('Module.SDL2.audioContext.state'), 'running');
      await waitFor('more frames mixed', tab.status, (s) => s.audioFramesMixed > playing.audioFramesMixed, { timeoutMs: 20000 });
      assert.deepEqual(tab.problems, []);
    });

    await t.test("the player's page has no time-scale keys", async () => {
      await page.key('r', 'KeyR', 82);
      await page.key('w', 'KeyW', 87);
      const s = await tab.frames(5);
      assert.equal(s.timeScale, 1);
    });

    let bought;
    await t.test('a buy puts a detail on the board and takes its price', async () => {
      // The weapon earns the money by itself; a kill offers a choice of bonuses, which waits
      // for a pick before play goes on.
      const ready = await waitFor('money for the first buy', tab.status, (s) => s.buyInteractable && !s.bonusChoiceShown && s.record, {
        timeoutMs: 180000, everyMs: 300, between: tab.playOn,
      });
      const price = ready.record.CurrentDetailPrice;
      // A kill may bring the choice up over the button just then: the press goes again.
      bought = await waitFor('the bought detail', tab.status, (s) => placed(s) > placed(ready) && s.record, {
        timeoutMs: 60000, everyMs: 600, between: async (s) => {
          if (s.bonusPoint) await tab.pickBonus(s);
          else if (s.buyInteractable && !s.bonusChoiceShown && placed(s) === placed(ready)) await page.touch(s.buyPoint[0], s.buyPoint[1]);
        },
      });
      assert.equal(placed(bought), placed(ready) + 1);
      assert.ok(bought.record.Money <= ready.record.Money - price + 1e-3 || bought.record.Money < ready.record.Money,
                `money ${ready.record.Money} -> ${bought.record.Money}, price ${price}`);
      await tab.shot('after-buy.png');
    });

    await t.test('after a reload the progress is there, and ?developer brings the time-scale keys', async () => {
      assert.ok(bought, 'needs the buy');
      const stored = await tab.stored();
      assert.deepEqual(stored.Details, bought.record.Details, 'the store holds the bought detail');
      await page.send('Page.navigate', { url: `${url}?developer` });
      await sleep(300);
      await tab.loaded();
      const again = await tab.saved();
      assert.deepEqual(again.board, bought.board, 'the board as it was');
      assert.ok(again.record.Money >= stored.Money - 1e-3, `money ${stored.Money} -> ${again.record.Money}`);
      assert.equal(again.record.EnemyKilled, stored.EnemyKilled);
      await page.key('r', 'KeyR', 82);
      await waitFor('ten times the speed', tab.status, (s) => s.timeScale === 10, { timeoutMs: 20000 });
      await page.key('q', 'KeyQ', 81);
      await waitFor('the normal speed', tab.status, (s) => s.timeScale === 1, { timeoutMs: 20000 });
      assert.deepEqual(tab.problems, []);
    });

    await t.test('a drag under way when the bonus choice pops up goes on and merges where it is dropped', async () => {
      // The page has the time-scale keys now (?developer): ten times the speed buys two parts
      // sooner and brings the next kill while the finger holds one.
      const zeros = (s) => s.board.map((level, i) => (level === 0 ? i : -1)).filter((i) => i >= 0);
      await page.key('r', 'KeyR', 82);
      let s = await waitFor('two parts of the first level', tab.status, (x) => zeros(x).length >= 2, {
        timeoutMs: 120000, everyMs: 250, between: async (x) => {
          if (x.bonusPoint) await tab.pickBonus(x);
          else if (x.buyInteractable && !x.bonusChoiceShown) await page.touch(x.buyPoint[0], x.buyPoint[1]);
        },
      });
      await page.key('q', 'KeyQ', 81);
      s = await tab.calm();
      const [a, b] = zeros(s);
      const from = s.cellPoints[a], to = s.cellPoints[b];
      const at = (share) => ({ x: from[0] + (to[0] - from[0]) * share, y: from[1] + (to[1] - from[1]) * share, id: 0 });
      await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(0)] });
      for (const share of [0.1, 0.2, 0.3]) {
        await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at(share)] });
        await tab.frames(1);
      }
      await page.key('r', 'KeyR', 82);
      await waitFor('the bonus choice over the held part', tab.status, (x) => x.bonusChoiceShown, { timeoutMs: 120000 });
      await page.key('q', 'KeyQ', 81);
      await tab.frames(30);
      for (const share of [0.5, 0.7, 0.9, 1]) {
        await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at(share)] });
        await tab.frames(1);
      }
      await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      const after = await tab.frames(3);
      assert.equal(after.board[b], 1, `merged where it was dropped: ${JSON.stringify(after.board)}`);
      assert.equal(after.board[a], null);
    });

    await t.test('a second tab on the same save is told so, writes nothing, and takes the game over when asked', async () => {
      const second = await openTab(browser);
      await second.page.send('Page.navigate', { url });
      await waitFor('the second tab saying the game is open elsewhere', second.message, (m) => m.includes('already open in another tab'),
                    { timeoutMs: 30000 });
      await tab.frames(20);  // the first plays on meanwhile
      assert.equal(await second.page.evaluate("typeof Module === 'object' && !!Module.calledRun"), false, 'no game in the second tab');
      assert.equal(await second.page.evaluate('window.roadmergeLoaded === undefined'), true, 'nothing downloaded');
      await second.shot('second-tab.png');

      await second.page.evaluate("document.getElementById('action').click()");
      const handed = await waitFor('the first tab handing over', tab.status, (s) => s.handedOver, { timeoutMs: 30000 });
      assert.match(await tab.message(), /playing in another tab/);
      await second.loaded();
      const taken = await second.saved();
      assert.deepEqual(taken.board, handed.board, 'the second tab goes on with the first one\'s board');
      assert.equal(taken.record.EnemyKilled, handed.record.EnemyKilled);
      assert.ok(taken.record.Money >= handed.record.Money - 1e-3);
      // The first tab neither plays nor writes any more; the save is the second tab's.
      await second.frames(60);
      const stopped = await tab.status();
      assert.equal(stopped.frames, handed.frames);
      const stored = await second.stored();
      const playing = await second.saved();
      assert.ok(stored.Money >= taken.record.Money - 1e-3 && stored.Money <= playing.record.Money + 1e-3,
                `stored ${stored.Money}, second tab ${taken.record.Money} .. ${playing.record.Money}`);
      assert.deepEqual(second.problems, []);
      await tab.shot('first-tab-handed-over.png');

      // Closing the second tab frees the save: the first one plays there again on a reload.
      await second.page.close();
      await page.send('Page.reload');
      await sleep(300);
      await tab.loaded();
      const back = await tab.saved();
      assert.ok(back.record.EnemyKilled >= playing.record.EnemyKilled);
    });

    await t.test('a hidden page pauses the game and a shown one resumes it', async () => {
      const setHidden = (hidden) => page.evaluate(`(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${hidden} });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}' });
        document.dispatchEvent(new Event('visibilitychange'));
      })()`);
      await setHidden(true);
      const paused = await waitFor('the pause', tab.status, (s) => s.paused, { timeoutMs: 10000 });
      await sleep(800);
      const still = await tab.status();
      assert.equal(still.simSeconds, paused.simSeconds, 'no game time passes while hidden');
      await setHidden(false);
      await waitFor('the game going on', tab.status, (s) => !s.paused && s.simSeconds > still.simSeconds, { timeoutMs: 10000 });
    });

    await t.test('a full store shows that progress is not kept, and saves by itself once there is room', async () => {
      const errorsBefore = tab.problems.length;
      const kept = await tab.stored();
      // Other data of the site takes the storage to the last few bytes, the record's room too
      // (a record of the same length would replace itself within the quota).
      await page.evaluate(`(() => {
        localStorage.removeItem(${JSON.stringify(storageKey)});
        let i = 0;
        for (let size = 1 << 20; size >= 4; size >>= 1)
          for (;;) { try { localStorage.setItem('other-' + i, 'x'.repeat(size)); ++i; } catch (e) { break; } }
      })()`);
      const during = await waitFor('the game saying progress is not kept', tab.status, (s) => !s.keepingProgress,
                                   { timeoutMs: 120000, between: tab.playOn });
      assert.equal(during.record, null, 'an unsaved record is not claimed');
      assert.ok(tab.problems.slice(errorsBefore).some((l) => l.includes('saving failed')));
      await tab.frames(5);
      await tab.shot('store-full.png');
      await page.evaluate("Object.keys(localStorage).filter((k) => k.startsWith('other-')).forEach((k) => localStorage.removeItem(k))");
      const shown = await waitFor('the record saved again', tab.status, (s) => s.keepingProgress && s.saved && s.record,
                                  { timeoutMs: 30000 });
      const saved = await tab.stored();
      assert.ok(saved.Money > kept.Money, `stored ${kept.Money} before, ${saved.Money} after`);
      assert.ok(saved.Money <= shown.record.Money + 1e-3);
      // The failure was logged once per run of failures, not once per retry.
      assert.equal(tab.problems.slice(errorsBefore).filter((l) => l.includes('saving failed')).length, 1);
      tab.problems.length = errorsBefore;
    });

    await t.test('without a network a reload plays from the offline copy', async () => {
      await waitFor('the offline copy in charge', () => page.evaluate('!!navigator.serviceWorker.controller'), (c) => c,
                    { timeoutMs: 30000 });
      const before = await waitFor('the record saved', tab.status, (s) => s.saved && s.record);
      server.closeAllConnections();
      await new Promise((r) => server.close(r));
      try {
        await page.send('Page.reload');
        await sleep(300);
        await tab.loaded();
        const again = await waitFor('the record read', tab.status, (s) => s.record);
        assert.deepEqual(again.board, before.board);
        assert.ok(again.record.EnemyKilled >= before.record.EnemyKilled);
        assert.deepEqual(tab.problems, []);
        await tab.shot('offline.png');
      } finally {
        server = await startServer(served, port);
        countRequests(server);
      }
    });

    await t.test('a new build is taken up cleanly at the next start', async () => {
      // A made-up next build: another page and service worker.
      const next = 'next-build';
      writeFileSync(join(served, 'roadmerge.html'),
                    readFileSync(join(served, 'roadmerge.html'), 'utf8').replace('<title>', `<meta name="roadmerge-build" content="${next}"><title>`));
      const sw = readFileSync(join(served, 'sw.js'), 'utf8');
      writeFileSync(join(served, 'sw.js'), sw.replace(/const VERSION = '([^']*)'/, `const VERSION = '$1-${next}'`));
      // The start that finds it fetches it; a game that is running goes on with the build it has,
      // and the next start switches before its game runs.
      const hasMarker = `!!document.querySelector('meta[name="roadmerge-build"]')`;
      await page.send('Page.reload');
      await sleep(300);
      const seen = await waitFor('the next build fetched', () => page.evaluate(
        `navigator.serviceWorker.getRegistration().then((r) => ({ waiting: !!(r && r.waiting), marker: ${hasMarker},
           running: typeof Module === 'object' && !!Module.calledRun }))`), (x) => x.waiting || x.marker, { timeoutMs: 60000 });
      if (!seen.marker) {
        assert.equal(seen.running, true, 'the running game was left alone');
        await page.send('Page.reload');
      }
      await waitFor('the next build', () => page.evaluate(`document.readyState === 'complete' && ${hasMarker}`), (m) => m,
                    { timeoutMs: 60000 });
      await tab.loaded();
      const caches = await page.evaluate('caches.keys()');
      assert.deepEqual(caches.length, 1, `one build kept: ${caches}`);
      assert.ok(caches[0].endsWith(next));
      assert.deepEqual(tab.problems, []);
    });

    // Each in a browser of its own: no offline copy, nothing kept from the visits above.
    const refuse = `(() => { const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : get.call(this, kind, ...rest); }; })();`;
    for (const { what, beforeLoad, download, program } of [
      { what: 'a browser without WebGL 2 downloads nothing large', beforeLoad: 'delete window.WebGL2RenderingContext;',
        download: false, program: false },
      { what: 'WebGL 2 refused (the page asks itself where a worker has no canvas) stops the download',
        beforeLoad: refuse + 'delete window.OffscreenCanvas;', program: false },
      { what: 'WebGL 2 refused to the page only: the game\'s own window says it', beforeLoad: refuse, program: true },
    ]) {
      await t.test(`without WebGL 2 the page says what to do: ${what}`, async () => {
        const other = await Chromium.launch();
        try {
          const from = requested.length;
          const noGl = await openTab(other, { beforeLoad });
          await noGl.page.send('Page.navigate', { url });
          const text = await waitFor('the message', noGl.message, (m) => m.includes('WebGL'), { timeoutMs: 30000 });
          assert.match(text, /hardware acceleration/);
          assert.doesNotMatch(text, /EGL_|BAD_/);
          const marks = await noGl.page.evaluate("performance.getEntriesByType('mark').map((m) => m.name).join(' ')");
          assert.equal(marks.includes('roadmerge:program'), program, marks);
          if (download === false) {
            const large = requested.slice(from).filter((path) => /roadmerge\.(wasm|data|js)$/.test(path));
            assert.deepEqual(large, []);
          }
          // No offline copy of a game that cannot run here.
          assert.equal(await noGl.page.evaluate('navigator.serviceWorker.getRegistration().then((r) => !!r)'), false);
          if (!program) assert.match(await noGl.message(), /hardware acceleration/, 'nothing talked over the message');
          if (download === false) await noGl.shot('no-webgl.png');
        } finally {
          await other.close();
        }
      });
    }
  } finally {
    await browser.close();
    server.close();
    rmSync(served, { recursive: true, force: true });
  }
});
