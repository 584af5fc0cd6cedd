// Measures the browser build (not a test: figures to read, nothing asserted):
//  - the download: each file of build-web/ as it is and gzip-compressed (-9), and the total;
//  - load to first frame: from the start of navigation to the game's first drawn frame, in a
//    fresh headless Chromium profile each time (nothing cached), over RUNS loads, and when each
//    step of the start was done (the page's and the program's marks, roadmerge:*);
//  - frames per second at WIDTHxHEIGHT and device pixel ratio SCALE: the pictures the page
//    drew over SECONDS of play (the game itself steps at 60 a second whatever that is), and the
//    browser's frames over the same time as the page's animation frames see them: the share
//    that missed one refresh of 60 Hz (came over 16.7 ms after the one before, by more than a
//    quarter of a refresh, which the browser's own timing wanders by) or two (over 33.3 ms),
//    and the longest.
// Usage: node bench/web/page.mjs [--runs 5] [--seconds 10] [--size 390x844] [--scale 3]
// Pin it to cores to measure a small machine: taskset -c 0,1 node bench/web/page.mjs
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { Chromium } from '../../tests/web/chromium.mjs';
import { startServer } from '../../scripts/serve-web.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? args[i + 1] : fallback;
};
const runs = Number(option('runs', 5));
const seconds = Number(option('seconds', 10));
const [width, height] = option('size', '390x844').split('x').map(Number);
const scale = Number(option('scale', 3));
const webDir = option('dir', join(root, 'build-web'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

let raw = 0, zipped = 0;
for (const name of readdirSync(webDir).sort()) {
  const body = readFileSync(join(webDir, name));
  const gz = gzipSync(body, { level: 9 }).length;
  raw += body.length;
  zipped += gz;
  console.log(`${name.padEnd(16)} ${(body.length / 1e6).toFixed(2).padStart(6)} MB, gzip ${(gz / 1e6).toFixed(2).padStart(6)} MB`);
}
console.log(`${'download'.padEnd(16)} ${(raw / 1e6).toFixed(2).padStart(6)} MB, gzip ${(zipped / 1e6).toFixed(2).padStart(6)} MB`);

const server = await startServer(webDir);
const url = `http://127.0.0.1:${server.address().port}/roadmerge.html`;
const firstFrames = [];
const steps = {};  // mark -> its times over the runs
let fps;
for (let run = 0; run < runs; ++run) {
  const browser = await Chromium.launch({ width, height });
  try {
    const page = await browser.newPage();
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: true });
    await page.send('Page.navigate', { url });
    const status = async () => JSON.parse(await page.evaluate(
      "typeof Module === 'object' && Module.calledRun ? Module.ccall('roadmerge_status', 'string') : 'null'"));
    let s;
    for (let i = 0; i < 600 && !(s && s.firstFrameMs > 0); ++i) {
      await sleep(50);
      s = await status();
    }
    firstFrames.push(s.firstFrameMs);
    const marked = await page.evaluate(
      "performance.getEntriesByType('mark').filter((m) => m.name.startsWith('roadmerge:')).map((m) => [m.name.slice(10), m.startTime])");
    for (const [name, at] of marked) (steps[name] ??= []).push(at);
    if (run === runs - 1) {
      await sleep(2000);  // past the start-up
      // The page's own animation frames, beside the game's: when the game's frame (or the
      // rasteriser behind it) takes too long, the browser's next frame comes late.
      await page.evaluate(`(() => { window.roadmergeFrameTimes = []; const tick = (t) => {
        window.roadmergeFrameTimes.push(t); requestAnimationFrame(tick); }; requestAnimationFrame(tick); })()`);
      const a = await status();
      const t0 = performance.now();
      await sleep(seconds * 1000);
      const b = await status();
      const wall = (performance.now() - t0) / 1000;
      const times = await page.evaluate('window.roadmergeFrameTimes');
      const gaps = times.slice(1).map((t, i) => t - times[i]);
      const refresh = 1000 / 60;
      const share = (over) => gaps.filter((g) => g > over + refresh / 4).length / Math.max(gaps.length, 1);
      fps = { shown: (b.framesShown - a.framesShown) / wall, steps: (b.frames - a.frames) / wall,
              browser: gaps.length / (Math.max(times.at(-1) - times[0], 1) / 1000), missed1: share(refresh),
              missed2: share(2 * refresh), longest: Math.max(...gaps), count: gaps.length };
    }
  } finally {
    await browser.close();
  }
}
server.close();
console.log(`load to first frame: median ${median(firstFrames).toFixed(0)} ms, min ${Math.min(...firstFrames).toFixed(0)}, ` +
            `max ${Math.max(...firstFrames).toFixed(0)} over ${runs} fresh loads`);
console.log('start, median of each step\'s end: ' +
            Object.entries(steps).map(([name, at]) => `${name} ${median(at).toFixed(0)}`).join(', ') + ' ms');
console.log(`frames per second at ${width}x${height} (device pixel ratio ${scale}): ${fps.shown.toFixed(1)} drawn, ` +
            `${fps.steps.toFixed(1)} game steps, over ${seconds} s`);
console.log(`browser frames: ${fps.browser.toFixed(1)} a second, ${(100 * fps.missed1).toFixed(1)} % over 16.7 ms, ` +
            `${(100 * fps.missed2).toFixed(1)} % over 33.3 ms, longest ${fps.longest.toFixed(1)} ms (${fps.count} frames)`);
