// Build tool: the page's icons, drawn as the desktop's are: the default view of the shipped
// pictures, rendered by the core, its globe's disc cut out (transparent around it) and
// scaled to each size. The view's numbers are the page's own fields' values; the disc is
// where the core's overlay puts the globe's rim.
// Usage: node icons.mjs PAGE_FOLDER OUT_PREFIX SIZE... writes OUT_PREFIX<SIZE>.png.
import fs from 'node:fs';
import path from 'node:path';
import { decode, encode } from 'fast-png';
import { loadPicture } from '../page/picture_files.js';

const [pageFolder, outPrefix, ...sizes] = process.argv.slice(2);
if (!pageFolder || !outPrefix || sizes.length === 0) {
  console.error('usage: node icons.mjs PAGE_FOLDER OUT_PREFIX SIZE...');
  process.exit(2);
}
const fail = (message) => {
  console.error(`icons.mjs: ${message}`);
  process.exit(1);
};

// The texts the panel shows on arrival: each parameter field's value in the page.
function pageTexts() {
  const html = fs.readFileSync(path.join(pageFolder, 'index.html'), 'utf8');
  const texts = {};
  for (const [tag] of html.matchAll(/<input\b[^>]*>/g)) {
    const parameter = /data-parameter="([^"]*)"/.exec(tag);
    const value = /\svalue="([^"]*)"/.exec(tag);
    if (parameter && value) texts[parameter[1]] = value[1];
  }
  return texts;
}

const { default: createTerrella } = await import(path.resolve(pageFolder, 'terrella_core.js'));
const core = await createTerrella({ wasmBinary: fs.readFileSync(path.join(pageFolder, 'terrella_core.wasm')) });
const session = new core.Session();
for (const [slot, name] of [
  ['background', 'Conus.png'],
  ['texture', 'EarthMap.png'],
]) {
  const error = loadPicture(core, session, slot, name, new Uint8Array(fs.readFileSync(path.join(pageFolder, name))), decode);
  if (error) fail(`${name}: ${error}`);
}
const error = session.renderFrame(pageTexts());
if (error) fail(error);
const view = session.rgba('view');
const width = 1024;
const height = view.length / 4 / width;
const rim = session.overlay();
if (!rim) fail('the default view shows no globe');
// Pixel centres lie at whole numbers plus one half.
const centre = { x: rim.centre[0] + 0.5, y: rim.centre[1] + 0.5 };
const radius = Math.max(...rim.outline.map(([x, y]) => Math.hypot(x + 0.5 - centre.x, y + 0.5 - centre.y)));

// Each icon pixel averages a grid of points over its square of the disc's bounding box:
// the colours of the points inside the disc, and their share as its opacity (a smooth edge).
const GRID = 8;
function icon(size) {
  const rgba = new Uint8Array(size * size * 4);
  const step = (2 * radius) / size;
  for (let row = 0; row < size; row++) {
    for (let column = 0; column < size; column++) {
      let inside = 0;
      const sum = [0, 0, 0];
      for (let j = 0; j < GRID; j++) {
        for (let i = 0; i < GRID; i++) {
          const x = centre.x - radius + (column + (i + 0.5) / GRID) * step;
          const y = centre.y - radius + (row + (j + 0.5) / GRID) * step;
          if (Math.hypot(x - centre.x, y - centre.y) > radius) continue;
          const at = (Math.min(height - 1, Math.floor(y)) * width + Math.min(width - 1, Math.floor(x))) * 4;
          for (let c = 0; c < 3; c++) sum[c] += view[at + c];
          inside++;
        }
      }
      const out = (row * size + column) * 4;
      for (let c = 0; c < 3; c++) rgba[out + c] = inside ? Math.round(sum[c] / inside) : 0;
      rgba[out + 3] = Math.round((255 * inside) / (GRID * GRID));
    }
  }
  return encode({ width: size, height: size, data: rgba, channels: 4, depth: 8 });
}

fs.mkdirSync(path.dirname(outPrefix), { recursive: true });
for (const size of sizes.map(Number)) fs.writeFileSync(`${outPrefix}${size}.png`, icon(size));
session.delete();
