// What the web tests share: the WebAssembly core in Node, terrella-render, pictures made
// on the spot, and picture files written as the desktop program's users would have them.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync, spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { decode, encode } from 'fast-png';
import { loadPicture } from '../page/picture_files.js';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
// The folders of a build: TERRELLA_WEB_DIR (the page) and TERRELLA_RENDER (the native
// terrella-render), as CTest passes them; else those of `make`.
export const webDir = process.env.TERRELLA_WEB_DIR || path.join(root, 'build/web');
export const renderBinary = process.env.TERRELLA_RENDER || path.join(root, 'build/bin/terrella-render');
export const samples = path.join(root, 'samples');
export const decodePng = decode;

export async function loadCore() {
  const { default: createTerrella } = await import(path.join(webDir, 'terrella_core.js'));
  return createTerrella({ wasmBinary: fs.readFileSync(path.join(webDir, 'terrella_core.wasm')) });
}

// A session of `core` holding the shipped texture and background, loaded as the page loads them.
export function sampleSession(core) {
  const session = new core.Session();
  for (const [slot, file] of [
    ['texture', 'EarthMap.png'],
    ['background', 'Conus.png'],
  ]) {
    const error = loadPicture(core, session, slot, file, new Uint8Array(fs.readFileSync(path.join(samples, file))), decode);
    if (error) throw new Error(error);
  }
  return session;
}

export const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'terrella-web-'));
process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));

// The panel's defaults, as terrella-render's options and as the page's texts.
export const defaults = { X1: '-4.5', X2: '2.5', Y1: '-2.5', AlfaView: '10', BetaView: '25', D: '100', AlfaLight: '49', BetaLight: '13' };
const options = { X1: 'x1', X2: 'x2', Y1: 'y1', AlfaView: 'alfa-view', BetaView: 'beta-view', D: 'distance', AlfaLight: 'alfa-light', BetaLight: 'beta-light' };

// terrella-render on the given texts and picture files: {error} or {rgba, width, height};
// with `extra` options (--probe, --coverage), also its state file as `state`.
export function renderNative(texts, texture, background, extra = []) {
  const output = path.join(scratch, `native-${process.hrtime.bigint()}.png`);
  const stateFile = `${output}.json`;
  const args = ['-q', '--texture', texture, '--background', background, '-o', output, ...(extra.length ? ['--state', stateFile, ...extra] : [])];
  for (const [name, value] of Object.entries({ ...defaults, ...texts })) args.push(`--${options[name]}=${value}`);
  const run = spawnSync(renderBinary, args, { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  if (run.status !== 0) {
    const line = run.stderr.trim().split('\n').at(-1);
    if (!line.startsWith('terrella-render: ')) throw new Error(`terrella-render failed: ${run.stderr}`);
    return { error: line.slice('terrella-render: '.length) };
  }
  const png = decode(fs.readFileSync(output));
  fs.rmSync(output);
  const state = extra.length ? JSON.parse(fs.readFileSync(stateFile, 'utf8')) : undefined;
  return { error: '', rgba: toRgba(png.data, png.channels), width: png.width, height: png.height, state };
}

function toRgba(data, channels) {
  if (channels === 4) return new Uint8Array(data);
  const rgba = new Uint8Array((data.length / channels) * 4);
  for (let i = 0, o = 0; i < data.length; i += channels, o += 4) {
    rgba[o] = data[i];
    rgba[o + 1] = data[i + 1];
    rgba[o + 2] = data[i + 2];
    rgba[o + 3] = 255;
  }
  return rgba;
}

export function writeFile(name, bytes) {
  const file = path.join(scratch, name);
  fs.writeFileSync(file, bytes);
  return file;
}

// A picture of random colours from a fixed seed: RGB bytes.
export function randomRgb(width, height, seed) {
  let state = seed >>> 0;
  const rgb = new Uint8Array(width * height * 3);
  for (let i = 0; i < rgb.length; i++) {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    rgb[i] = state >>> 24;
  }
  return rgb;
}

export function pngOf(width, height, data, channels = 3, depth = 8, palette) {
  return encode({ width, height, data, channels, depth, ...(palette ? { palette } : {}) });
}

// A Windows bitmap: `bits` 1, 4, 8 (with `palette`), 16, 24 or 32 a pixel; `pixel(x, y)`
// gives the value stored for each (an index, or the packed colour). Rows bottom-up unless
// `topDown`; `masks` makes a bit-field bitmap.
export function bitmapOf(width, height, bits, pixel, { palette = [], topDown = false, masks } = {}) {
  const rowBytes = Math.ceil((width * bits) / 32) * 4;
  const maskBytes = masks ? 12 : 0;
  const offBits = 14 + 40 + maskBytes + palette.length * 4;
  const file = Buffer.alloc(offBits + rowBytes * height);
  file.write('BM', 0, 'latin1');
  file.writeUInt32LE(file.length, 2);
  file.writeUInt32LE(offBits, 10);
  file.writeUInt32LE(40, 14);
  file.writeInt32LE(width, 18);
  file.writeInt32LE(topDown ? -height : height, 22);
  file.writeUInt16LE(1, 26);
  file.writeUInt16LE(bits, 28);
  file.writeUInt32LE(masks ? 3 : 0, 30);
  file.writeUInt32LE(palette.length, 46);
  if (masks) masks.forEach((m, i) => file.writeUInt32LE(m, 54 + 4 * i));
  palette.forEach(([r, g, b], i) => {
    const at = 14 + 40 + maskBytes + 4 * i;
    file[at] = b;
    file[at + 1] = g;
    file[at + 2] = r;
  });
  for (let y = 0; y < height; y++) {
    const row = offBits + (topDown ? y : height - 1 - y) * rowBytes;
    for (let x = 0; x < width; x++) {
      const v = pixel(x, y);
      if (bits < 8) file[row + ((x * bits) >> 3)] |= v << (8 - bits - ((x * bits) & 7));
      else if (bits === 8) file[row + x] = v;
      else if (bits === 16) file.writeUInt16LE(v, row + 2 * x);
      else if (bits === 24) file.writeUIntLE(v, row + 3 * x, 3);
      else file.writeUInt32LE(v >>> 0, row + 4 * x);
    }
  }
  return file;
}

export { execFileSync };
