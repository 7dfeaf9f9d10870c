// The published page: what `make web-dist` writes, the headers the server sends, and the
// page in headless Chromium (Debian's) reloaded offline and offered for install.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawn } from 'node:child_process';
import { buildDist } from '../site/dist.mjs';
import { hashedName, isHashedName } from '../site/hashed_names.mjs';
import { renderNative, root, samples, scratch, webDir } from './support.mjs';
import { launchWithProfile } from './browser.mjs';

// The built page copied with what a build folder may also hold, which a host must not get.
const page = path.join(scratch, 'page');
fs.cpSync(webDir, page, { recursive: true });
fs.mkdirSync(path.join(page, 'test'), { recursive: true });
fs.writeFileSync(path.join(page, 'test/Makefile'), 'all:\n');
fs.writeFileSync(path.join(page, 'CMakeCache.txt'), '# cache\n');
const dist = path.join(scratch, 'dist');
buildDist(page, dist);

const filesOf = (folder, under = '') =>
  fs.readdirSync(path.join(folder, under), { withFileTypes: true }).flatMap((entry) => {
    const name = path.posix.join(under, entry.name);
    return entry.isDirectory() ? filesOf(folder, name) : [name];
  });
const workerFiles = (folder) => JSON.parse(/const FILES = (\[.*\]);/.exec(fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8'))[1]);
const workerVersion = (folder) => /const VERSION = '(\w+)';/.exec(fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8'))[1];
const pageFiles = (folder) => filesOf(folder).filter((file) => !/\.(gz|br)$/.test(file));
// The file of `folder` that the page names `name` (main.js: main.<hash>.js).
const named = (folder, name) => pageFiles(folder).find((file) => file === name || file.replace(/\.[0-9a-f]{10}(\.\w+)$/, '$1') === name);

test('web-dist holds the files the page reaches, the service worker keeps them all, and no build file', () => {
  const files = pageFiles(dist);
  assert.deepEqual(
    files.filter((file) => file !== 'service-worker.js').sort(),
    workerFiles(dist)
      .filter((file) => file !== './')
      .sort(),
  );
  for (const name of [
    'index.html',
    'Conus.png',
    'EarthMap.png',
    'main.js',
    'worker.js',
    'terrella_core.js',
    'terrella_core.wasm',
    'manifest.webmanifest',
    'icons/terrella-192.png',
    'icons/terrella-512.png',
  ]) {
    assert.ok(named(dist, name), `${name} is missing`);
  }
  // The shipped lessons, under the names the page and a link ask for.
  for (const name of ['pixel', 'holes', 'light', 'projection', 'sun']) assert.ok(files.includes(`lessons/${name}.md`), `lesson ${name} is missing`);
  for (const file of files) assert.doesNotMatch(file, /package\.json|Makefile|CMake|test/);
  // What the entry names is there under that name.
  const entry = fs.readFileSync(path.join(dist, 'index.html'), 'utf8');
  const referenced = [...entry.matchAll(/(?:src|href)="([^"]+)"/g)].map((match) => match[1]);
  assert.ok(referenced.length >= 4);
  for (const reference of referenced) assert.ok(files.includes(reference), `index.html names ${reference}, which is not there`);
  const manifest = JSON.parse(fs.readFileSync(path.join(dist, named(dist, 'manifest.webmanifest')), 'utf8'));
  for (const { src } of manifest.icons) assert.ok(files.includes(src), `the manifest names ${src}`);
});

test("names carry their content's hash, except the entry, the service worker, the pictures the page names and the lessons", () => {
  for (const file of pageFiles(dist)) {
    const bytes = fs.readFileSync(path.join(dist, file));
    if (['index.html', 'service-worker.js', 'Conus.png', 'EarthMap.png'].includes(file) || /^lessons\/\w+\.md$/.test(file)) {
      assert.equal(isHashedName(file), false, file);
      continue;
    }
    assert.equal(hashedName(file.replace(/\.[0-9a-f]{10}(\.\w+)$/, '$1'), bytes), file, `${file} is not named after its content`);
  }
});

test("the published scripts are minified: smaller than the page's own, without its comments", () => {
  const scripts = pageFiles(dist).filter((file) => file.endsWith('.js') && file !== 'service-worker.js');
  assert.ok(scripts.length > 10, `${scripts.length} scripts`);
  for (const file of scripts) {
    const source = file.replace(/\.[0-9a-f]{10}\.js$/, '.js');
    // The page's files, and the service worker's registration from web/site.
    const original = fs.readFileSync(fs.existsSync(path.join(page, source)) ? path.join(page, source) : path.join(root, 'web/site', source), 'utf8');
    const published = fs.readFileSync(path.join(dist, file), 'utf8');
    if (!original.includes('\n//')) continue; // already minified (the core's module)
    assert.ok(published.length < original.length * 0.8, `${file}: ${published.length} of ${original.length} bytes`);
    assert.doesNotMatch(published, /^\s*\/\/ /m, file);
  }
});

test('every compressed copy holds its file, and every text file over a kilobyte has both', () => {
  let copies = 0;
  for (const file of pageFiles(dist)) {
    const bytes = fs.readFileSync(path.join(dist, file));
    const compressible = /\.(html|js|css|wasm|webmanifest|md)$/.test(file);
    for (const [extension, decompress] of [
      ['.gz', zlib.gunzipSync],
      ['.br', zlib.brotliDecompressSync],
    ]) {
      const copy = path.join(dist, file + extension);
      if (!compressible) assert.equal(fs.existsSync(copy), false, `${file}${extension}`);
      else if (bytes.length > 1024) assert.equal(fs.existsSync(copy), true, `${file}${extension}`);
      if (!fs.existsSync(copy)) continue;
      const compressed = fs.readFileSync(copy);
      assert.ok(compressed.length < bytes.length, `${file}${extension} is no smaller`);
      assert.ok(decompress(compressed).equals(bytes), `${file}${extension} holds other bytes`);
      copies++;
    }
  }
  assert.ok(copies >= 16);
});

test('a changed style sheet gets a new name, the entry names it, the worker a new version; the rest keep their names', () => {
  const changed = path.join(scratch, 'page-changed');
  fs.cpSync(page, changed, { recursive: true });
  fs.appendFileSync(path.join(changed, 'style.css'), '\nbody { margin: 1px; }\n');
  const again = path.join(scratch, 'dist-changed');
  buildDist(changed, again);
  assert.notEqual(named(again, 'style.css'), named(dist, 'style.css'));
  assert.match(fs.readFileSync(path.join(again, 'index.html'), 'utf8'), new RegExp(`href="${named(again, 'style.css').replace(/\./g, '\\.')}"`));
  assert.notEqual(workerVersion(again), workerVersion(dist));
  for (const name of ['main.js', 'worker.js', 'terrella_core.wasm', 'manifest.webmanifest']) assert.equal(named(again, name), named(dist, name), name);
});

// --- The server.
let server;
let address;
let port = 0;
const served = path.join(scratch, 'served');

async function startServer(folder) {
  server = spawn(process.execPath, [path.join(root, 'web/serve.mjs'), folder, String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
  address = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(chunk));
      if (found) resolve(found[0]);
    });
    server.on('exit', () => reject(new Error('the server ended')));
  });
  port = Number(new URL(address).port);
}
async function stopServer() {
  const ended = new Promise((resolve) => server.once('exit', resolve));
  server.kill();
  await ended;
}

function get(name, headers = {}) {
  return new Promise((resolve, reject) => {
    // The path as it stands: a URL object would resolve its dots.
    http
      .get({ hostname: '127.0.0.1', port, path: name.startsWith('/') ? name : `/${name}`, headers }, (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
      })
      .on('error', reject);
  });
}
const decoded = ({ headers, body }) =>
  headers['content-encoding'] === 'br' ? zlib.brotliDecompressSync(body) : headers['content-encoding'] === 'gzip' ? zlib.gunzipSync(body) : body;

before(async () => {
  fs.cpSync(dist, served, { recursive: true });
  await startServer(served);
});
after(async () => {
  if (server.exitCode === null) await stopServer();
});

test('the server answers each Accept-Encoding with the file in that encoding', async () => {
  const main = named(dist, 'main.js');
  const cases = [
    { file: 'index.html', accept: 'gzip, deflate, br', encoding: 'br' },
    { file: main, accept: 'gzip', encoding: 'gzip' },
    { file: main, accept: 'br;q=0, gzip;q=0.8', encoding: 'gzip' },
    { file: main, accept: '', encoding: undefined },
    { file: 'EarthMap.png', accept: 'gzip, br', encoding: undefined },
  ];
  for (const { file, accept, encoding } of cases) {
    const response = await get(file, accept ? { 'Accept-Encoding': accept } : {});
    assert.equal(response.status, 200, file);
    assert.equal(response.headers['content-encoding'], encoding, `${file} for "${accept}"`);
    assert.ok(decoded(response).equals(fs.readFileSync(path.join(dist, file))), `${file} for "${accept}"`);
    assert.equal(Number(response.headers['content-length']), response.body.length);
  }
});

test('the server sends validators and answers 304 while the copy is current; hashed names are kept for good', async () => {
  const main = named(dist, 'main.js');
  for (const file of ['index.html', main, 'EarthMap.png']) {
    const first = await get(file, { 'Accept-Encoding': 'br' });
    assert.match(first.headers.etag, /^"[\w-]+"$/, file);
    assert.ok(first.headers['last-modified'], file);
    assert.equal(first.headers['cache-control'], file === main ? 'public, max-age=31536000, immutable' : 'no-cache', file);
    const byTag = await get(file, { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
    assert.equal(byTag.status, 304, file);
    assert.equal(byTag.body.length, 0, file);
    assert.equal((await get(file, { 'Accept-Encoding': 'br', 'If-None-Match': '"other"' })).status, 200, file);
    assert.equal((await get(file, { 'Accept-Encoding': 'br', 'If-Modified-Since': first.headers['last-modified'] })).status, 304, file);
  }
  // Two encodings are two representations: the gzip copy is not current for a brotli tag.
  const brotli = await get(main, { 'Accept-Encoding': 'br' });
  assert.equal((await get(main, { 'Accept-Encoding': 'gzip', 'If-None-Match': brotli.headers.etag })).status, 200);
  assert.equal((await get('nothing.js')).status, 404);
  assert.equal((await get('/..%2f..%2fetc%2fpasswd')).status, 403);
});

test('the development server compresses the files it has no compressed copy of', async () => {
  const development = spawn(process.execPath, [path.join(root, 'web/serve.mjs'), webDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const at = await new Promise((resolve) => development.stdout.on('data', (chunk) => resolve(/http:\/\/\S+\//.exec(String(chunk))[0])));
    for (const [accept, encoding] of [
      ['br', 'br'],
      ['gzip', 'gzip'],
    ]) {
      const response = await new Promise((resolve) => {
        http.get(new URL('terrella_core.wasm', at), { headers: { 'Accept-Encoding': accept } }, (r) => {
          const chunks = [];
          r.on('data', (c) => chunks.push(c)).on('end', () => resolve({ headers: r.headers, body: Buffer.concat(chunks) }));
        });
      });
      assert.equal(response.headers['content-encoding'], encoding);
      assert.ok(response.body.length < fs.statSync(path.join(webDir, 'terrella_core.wasm')).size / 2);
      assert.ok(decoded(response).equals(fs.readFileSync(path.join(webDir, 'terrella_core.wasm'))));
    }
  } finally {
    development.kill();
  }
});

// --- The page in the browser.
test('the published page is installable, reloads offline with a working core, and a new version replaces it on the next visit', async () => {
  // A profile of its own: an incognito window installs nothing.
  const context = await launchWithProfile(path.join(scratch, 'profile'), {
    viewport: { width: 1400, height: 900 },
  });
  try {
    const tab = context.pages()[0] || (await context.newPage());
    tab.on('pageerror', (error) => console.error('page error:', error.message));
    const loaded = () => tab.waitForFunction(() => document.body.dataset.texture && document.body.dataset.background, null, { timeout: 60000 });
    await tab.goto(address);
    await loaded();
    // The service worker has taken every file and controls the page.
    await tab.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
    const cached = () =>
      tab.evaluate(async () => Promise.all((await caches.keys()).map(async (name) => [name, (await (await caches.open(name)).keys()).length])));
    assert.deepEqual(await cached(), [[`terrella-${workerVersion(dist)}`, workerFiles(dist).length]]);

    const cdp = await context.newCDPSession(tab);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);

    // Offline: no server at all.
    await stopServer();
    await tab.reload();
    await loaded();
    // The arrival's own pass first: its end, counted while "Start" below already ran, would
    // let the view be read in the middle of that pass.
    await tab.waitForFunction(() => Number(document.body.dataset.passes || 0) > 0, null, { timeout: 120000 });
    const passes = Number((await tab.evaluate(() => document.body.dataset.passes)) || 0);
    await tab.click('#Start_Button');
    await tab.waitForFunction((n) => Number(document.body.dataset.passes || 0) > n, passes, { timeout: 120000 });
    const base64 = await tab.evaluate(() => {
      // The view as shown, copied onto a canvas of the page's own.
      const copy = Object.assign(document.createElement('canvas'), { width: 1024, height: 768 }).getContext('2d');
      copy.drawImage(document.getElementById('Image'), 0, 0);
      const data = copy.getImageData(0, 0, 1024, 768).data;
      let text = '';
      for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
      return btoa(text);
    });
    const native = renderNative({}, path.join(samples, 'EarthMap.png'), path.join(samples, 'Conus.png'));
    assert.ok(Buffer.from(base64, 'base64').equals(Buffer.from(native.rgba)), "the view drawn offline is not terrella-render's");

    // A new version on the host: the visit that finds it installs it, the next one is it.
    const newer = path.join(scratch, 'dist-changed');
    fs.rmSync(served, { recursive: true });
    fs.cpSync(newer, served, { recursive: true });
    await startServer(served);
    await tab.reload();
    await loaded();
    // The new version has installed, taken over and dropped the old cache: its cache alone is
    // left. Asked from here: waitForFunction takes a promise for a truthy value and would not wait.
    const newest = `terrella-${workerVersion(newer)}`;
    for (const deadline = Date.now() + 60000; ; await new Promise((resolve) => setTimeout(resolve, 100))) {
      const names = await tab.evaluate(() => caches.keys());
      if (names.length === 1 && names[0] === newest) break;
      assert.ok(Date.now() < deadline, `the caches are ${names.join(', ')}, not ${newest} alone`);
    }
    await tab.goto(address);
    await loaded();
    const sheet = await tab.evaluate(() => document.querySelector('link[rel=stylesheet]').getAttribute('href'));
    assert.equal(sheet, named(newer, 'style.css'));
    assert.deepEqual(await cached(), [[`terrella-${workerVersion(newer)}`, workerFiles(newer).length]]);
  } finally {
    await context.close();
  }
});
