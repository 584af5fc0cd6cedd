// The last step of the browser build: names the build by the contents of its files and writes
// what the page and its service worker read: sw.js (the file list and the build's version) and
// roadmerge-build.json (each file's size, for the page's loading progress).
// Usage: node finish-build.mjs SW_TEMPLATE OUT_DIR
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [template, out] = process.argv.slice(2);
const files = ['roadmerge.html', 'roadmerge.js', 'roadmerge.wasm', 'roadmerge.data', 'manifest.webmanifest',
               'icon-192.png', 'icon-512.png', 'roadmerge-build.json'];
const hash = createHash('sha256');
const sizes = {};
for (const name of files.filter((f) => f !== 'roadmerge-build.json')) {
  const body = readFileSync(join(out, name));
  sizes[name] = body.length;
  hash.update(name).update('\0').update(body);
}
const version = hash.digest('hex').slice(0, 16);
const write = (name, text) => {
  const path = join(out, name);
  let old = null;
  try { old = readFileSync(path, 'utf8'); } catch { /* first build */ }
  if (old !== text) writeFileSync(path, text);  // unchanged files keep their time
};
write('roadmerge-build.json', JSON.stringify({ version, sizes }) + '\n');
write('sw.js', readFileSync(template, 'utf8').replace('@VERSION@', version).replace('@FILES@', JSON.stringify(files)));
