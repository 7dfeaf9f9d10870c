// `make web-dist`: the built page (build/web) as a static host needs it, in build/web-dist.
// Only the files the page reaches from index.html (no tests, no build files); names that
// carry a hash of their content wherever the page refers to a file by a name it does not
// show; the scripts minified; the service worker that keeps the page offline; a gzip and a
// brotli copy of every file that gets smaller compressed.
// Usage: node dist.mjs PAGE_FOLDER OUT_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { transformSync } from 'esbuild';
import { hashedName } from './hashed_names.mjs';
import { compressible } from './static_files.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const ENTRY = 'index.html';
const WORKER = 'service-worker.js';
const REGISTRATION = 'offline.js';
const textual = (file) => /\.(html|js|mjs|css|json|webmanifest)$/.test(file);
// Names that stay: the entry and the service worker (browsers ask for them by name), the
// pictures outside the icons, whose file names the page shows, and the lessons, which the
// page and a link ask for by name.
const LESSONS = 'lessons/';
const keepsName = (file) => file === ENTRY || file === WORKER || (/\.(png|bmp)$/.test(file) && !file.startsWith('icons/')) || file.startsWith(LESSONS);

// Every file of `folder`, as paths with forward slashes.
function filesOf(folder, under = '') {
  return fs.readdirSync(path.join(folder, under), { withFileTypes: true }).flatMap((entry) => {
    const name = path.posix.join(under, entry.name);
    return entry.isDirectory() ? filesOf(folder, name) : [name];
  });
}

// Where `text` (the content of `from`) names `file`: its path relative to `from` in quotes
// or in url(...), with or without "./".
function referencePattern(from, file) {
  const relative = path.posix.relative(path.posix.dirname(from), file);
  const escaped = relative.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return new RegExp(`(["'\`(])(\\./)?${escaped}(["'\`)])`, 'g');
}

// The files reached from the entry, each with the files it names.
function reachable(contents) {
  const names = new Map();
  // The lessons are asked for by a name made at run time, which no text names whole.
  const queue = [ENTRY, ...[...contents.keys()].filter((file) => file.startsWith(LESSONS))];
  while (queue.length > 0) {
    const from = queue.shift();
    if (names.has(from)) continue;
    const text = textual(from) ? contents.get(from).toString('utf8') : '';
    const named = [...contents.keys()].filter((file) => file !== from && text && referencePattern(from, file).test(text));
    names.set(from, named);
    queue.push(...named);
  }
  return names;
}

// Each file's content with its references renamed, and its final name, leaves first: a
// file's hash is taken after the names inside it are final. Files that name each other in
// a ring keep their names (and the names inside them).
function renamed(contents, names) {
  const final = new Map();
  const out = new Map();
  while (final.size < names.size) {
    let ready = [...names.keys()].filter((file) => !final.has(file) && names.get(file).every((named) => final.has(named)));
    const ring = ready.length === 0;
    if (ring) ready = [...names.keys()].filter((file) => !final.has(file));
    for (const file of ready) {
      let bytes = contents.get(file);
      if (textual(file)) {
        let text = bytes.toString('utf8');
        for (const named of names.get(file).filter((n) => final.has(n))) {
          const target = path.posix.relative(path.posix.dirname(file), final.get(named));
          text = text.replace(referencePattern(file, named), (_, open, dot, close) => `${open}${dot ?? ''}${target}${close}`);
        }
        bytes = Buffer.from(text, 'utf8');
      }
      out.set(file, bytes);
      if (ring) continue;
      final.set(file, keepsName(file) ? file : hashedName(file, bytes));
    }
    if (ring) for (const file of ready) final.set(file, file);
  }
  return [...out].map(([file, bytes]) => ({ name: final.get(file), bytes }));
}

// The service worker with this version's files; its version is the hash of their names,
// which carry their contents' hashes, and of the contents of those that do not.
function serviceWorker(files) {
  const listed = ['./', ...files.map(({ name }) => name).sort()];
  const unhashed = files.filter(({ name }) => keepsName(name)).map(({ bytes }) => bytes);
  const version = path.basename(hashedName('v', Buffer.concat([Buffer.from(listed.join('\n')), ...unhashed]))).slice(2);
  let source = fs.readFileSync(path.join(here, WORKER), 'utf8');
  for (const [line, filled] of [
    ["const VERSION = '';", `const VERSION = '${version}';`],
    ['const FILES = [];', `const FILES = ${JSON.stringify(listed)};`],
  ]) {
    if (!source.includes(line)) throw new Error(`${WORKER} has no line "${line}"`);
    source = source.replace(line, filled);
  }
  return { name: WORKER, bytes: Buffer.from(source, 'utf8') };
}

export function buildDist(pageFolder, outFolder) {
  const contents = new Map(filesOf(pageFolder).map((file) => [file, fs.readFileSync(path.join(pageFolder, file))]));
  if (!contents.has(ENTRY)) throw new Error(`${pageFolder} holds no ${ENTRY}: build the page first (make web)`);
  // The published page registers its service worker.
  const entry = contents.get(ENTRY).toString('utf8');
  if (!entry.includes('</head>')) throw new Error(`${ENTRY} has no </head>`);
  contents.set(ENTRY, Buffer.from(entry.replace('</head>', `<script type="module" src="${REGISTRATION}"></script>\n</head>`)));
  contents.set(REGISTRATION, fs.readFileSync(path.join(here, REGISTRATION)));
  // The scripts as a host serves them: minified (names and layout only; the same code).
  for (const [file, bytes] of contents) {
    if (file.endsWith('.js'))
      contents.set(file, Buffer.from(transformSync(bytes.toString('utf8'), { loader: 'js', minify: true, legalComments: 'none' }).code));
  }
  const files = renamed(contents, reachable(contents));
  files.push(serviceWorker(files));

  fs.rmSync(outFolder, { recursive: true, force: true });
  for (const { name, bytes } of files) {
    const file = path.join(outFolder, name);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, bytes);
    if (!compressible(name)) continue;
    for (const [extension, compressed] of [
      ['.gz', zlib.gzipSync(bytes, { level: 9 })],
      ['.br', zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } })],
    ]) {
      if (compressed.length < bytes.length) fs.writeFileSync(file + extension, compressed);
    }
  }
  return files.map(({ name }) => name);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [pageFolder, outFolder] = process.argv.slice(2);
  if (!pageFolder || !outFolder) {
    console.error('usage: node dist.mjs PAGE_FOLDER OUT_FOLDER');
    process.exit(2);
  }
  const names = buildDist(path.resolve(pageFolder), path.resolve(outFolder));
  console.log(`${outFolder}: ${names.length} files`);
}
