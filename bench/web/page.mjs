// Measures the browser build (not a test: figures to read, nothing asserted):
//  - the download: each file of build-web/ as it is and gzip-compressed (-9), and the total;
//  - load to first frame: from the start of navigation to the game's first drawn frame, in a
//    fresh headless Chromium profile each time (nothing cached), over RUNS loads;
//  - frames per second at WIDTHxHEIGHT and device pixel ratio SCALE: the pictures the page
//    drew over SECONDS of play (the game itself steps at 60 a second whatever that is).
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
    if (run === runs - 1) {
      await sleep(2000);  // past the start-up
      const a = await status();
      const t0 = performance.now();
      await sleep(seconds * 1000);
      const b = await status();
      const wall = (performance.now() - t0) / 1000;
      fps = { shown: (b.framesShown - a.framesShown) / wall, steps: (b.frames - a.frames) / wall };
    }
  } finally {
    await browser.close();
  }
}
server.close();
console.log(`load to first frame: median ${median(firstFrames).toFixed(0)} ms, min ${Math.min(...firstFrames).toFixed(0)}, ` +
            `max ${Math.max(...firstFrames).toFixed(0)} over ${runs} fresh loads`);
console.log(`frames per second at ${width}x${height} (device pixel ratio ${scale}): ${fps.shown.toFixed(1)} drawn, ` +
            `${fps.steps.toFixed(1)} game steps, over ${seconds} s`);
