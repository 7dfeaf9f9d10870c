// Picture files: the page's decoders (the bitmap decoder in the WebAssembly core, fast-png)
// against the desktop loader in terrella-render, pixel for pixel, and the same messages for
// files the loader refuses.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { loadPicture } from '../page/picture_files.js';
import { bitmapOf, decodePng, defaults, loadCore, pngOf, randomRgb, renderNative, root, writeFile } from './support.mjs';

const core = await loadCore();
const W = 1024,
  H = 768;
const noise = randomRgb(W, H, 11);
const rgbAt = (x, y) => noise.subarray(3 * (y * W + x), 3 * (y * W + x) + 3);
const packed = (x, y) => {
  const [r, g, b] = rgbAt(x, y);
  return (r << 16) | (g << 8) | b;
};
const palette = (n) => Array.from({ length: n }, (_, i) => [...randomRgb(1, 1, 100 + i)]);

function samples(channels, depth, count = W * H * channels) {
  const values = depth === 16 ? new Uint16Array(count) : new Uint8Array(count);
  const bytes = randomRgb(count, 2, depth);
  for (let i = 0; i < count; i++) values[i] = depth === 16 ? (bytes[2 * i] << 8) | bytes[2 * i + 1] : bytes[i] & ((1 << depth) - 1);
  return values;
}
// Packs 1, 2 or 4-bit values row by row, each row beginning on a whole byte.
function packRows(values, depth) {
  const rowBytes = Math.ceil((W * depth) / 8);
  const out = new Uint8Array(rowBytes * H);
  for (let y = 0; y < H; y++) for (let x = 0; x < W; x++) out[y * rowBytes + ((x * depth) >> 3)] |= values[y * W + x] << (8 - depth - ((x * depth) & 7));
  return out;
}

// A run-length bitmap (8 bits) that stops after `rows` rows: the rows never reached keep
// the first colour of the table.
function runLengthBitmap(rows) {
  const colours = palette(256);
  const body = [];
  for (let r = 0; r < rows; r++) {
    for (let x = 0; x < W;) {
      const run = Math.min(255, 1 + (noise[r * W + x] & 7), W - x);
      body.push(run, noise[(r * W + x) * 3]);
      x += run;
    }
    body.push(0, 0);
  }
  body.push(0, 1);
  const head = bitmapOf(1, 1, 8, () => 0, { palette: colours });
  const offBits = head.readUInt32LE(10);
  const file = Buffer.concat([head.subarray(0, offBits), Buffer.from(body)]);
  file.writeInt32LE(W, 18);
  file.writeInt32LE(H, 22);
  file.writeUInt32LE(1, 30); // run-length, 8 bits
  return file;
}

const index4 = samples(1, 4, W * H),
  index8 = samples(1, 8, W * H),
  index1 = samples(1, 1, W * H);
const backgrounds = [
  { name: 'PngRgb8', file: 'rgb8.png', bytes: () => pngOf(W, H, noise) },
  { name: 'PngRgba8', file: 'rgba8.png', bytes: () => pngOf(W, H, samples(4, 8), 4) },
  { name: 'PngGrey8', file: 'grey8.png', bytes: () => pngOf(W, H, samples(1, 8), 1) },
  { name: 'PngGreyAlpha8', file: 'greyalpha8.png', bytes: () => pngOf(W, H, samples(2, 8), 2) },
  { name: 'PngRgb16', file: 'rgb16.png', bytes: () => pngOf(W, H, samples(3, 16), 3, 16) },
  { name: 'PngGrey16', file: 'grey16.png', bytes: () => pngOf(W, H, samples(1, 16), 1, 16) },
  { name: 'PngGrey4', file: 'grey4.png', bytes: () => pngOf(W, H, packRows(index4, 4), 1, 4) },
  { name: 'PngGrey1', file: 'grey1.png', bytes: () => pngOf(W, H, packRows(index1, 1), 1, 1) },
  { name: 'PngPalette8', file: 'palette8.png', bytes: () => pngOf(W, H, index8, 1, 8, palette(256)) },
  { name: 'PngPalette4', file: 'palette4.png', bytes: () => pngOf(W, H, packRows(index4, 4), 1, 4, palette(16)) },
  { name: 'BitmapUpperCaseName', file: 'BOTTOMUP.BMP', bytes: () => bitmapOf(W, H, 24, packed) },
  { name: 'Bitmap24TopDown', file: 'topdown.bmp', bytes: () => bitmapOf(W, H, 24, packed, { topDown: true }) },
  { name: 'Bitmap32', file: 'b32.bmp', bytes: () => bitmapOf(W, H, 32, packed) },
  { name: 'Bitmap16', file: 'b16.bmp', bytes: () => bitmapOf(W, H, 16, (x, y) => packed(x, y) & 0x7fff) },
  { name: 'Bitmap16BitFields565', file: 'b565.bmp', bytes: () => bitmapOf(W, H, 16, (x, y) => packed(x, y) & 0xffff, { masks: [0xf800, 0x07e0, 0x001f] }) },
  { name: 'Bitmap32BitFields', file: 'b32fields.bmp', bytes: () => bitmapOf(W, H, 32, (x, y) => packed(x, y) << 8, { masks: [0xff000000, 0xff0000, 0xff00] }) },
  { name: 'Bitmap8Palette', file: 'b8.bmp', bytes: () => bitmapOf(W, H, 8, (x, y) => index8[y * W + x], { palette: palette(256) }) },
  { name: 'Bitmap4Palette', file: 'b4.bmp', bytes: () => bitmapOf(W, H, 4, (x, y) => index4[y * W + x], { palette: palette(16) }) },
  { name: 'Bitmap1Palette', file: 'b1.bmp', bytes: () => bitmapOf(W, H, 1, (x, y) => index1[y * W + x], { palette: palette(2) }) },
  { name: 'BitmapRunLengthEndingEarly', file: 'rle8.bmp', bytes: () => runLengthBitmap(500) },
];

// Far off to the right and up: no globe point falls on the view, which shows the background.
const away = { X1: '100', X2: '107', Y1: '100' };
const tiny = writeFile('tiny.png', pngOf(16, 16, randomRgb(16, 16, 3)));

function webView(background) {
  const session = new core.Session();
  try {
    for (const [slot, file] of [
      ['background', background],
      ['texture', tiny],
    ]) {
      const error = loadPicture(core, session, slot, path.basename(file), new Uint8Array(fs.readFileSync(file)), decodePng);
      if (error) return { error };
    }
    const host = { gaugeVisible() {}, progress() {}, showView() {}, repaint() {} };
    return { error: session.render({ ...defaults, ...away }, host), rgba: session.rgba('view').slice() };
  } finally {
    session.delete();
  }
}

for (const c of backgrounds) {
  test(`background ${c.name} decodes as the desktop loader decodes it`, () => {
    const file = writeFile(c.file, c.bytes());
    const native = renderNative(away, tiny, file);
    const web = webView(file);
    assert.equal(native.error, '');
    assert.equal(web.error, '');
    let differ = 0,
      first = -1;
    for (let i = 0; i < web.rgba.length; i++)
      if (web.rgba[i] !== native.rgba[i]) {
        differ++;
        if (first < 0) first = i;
      }
    assert.equal(
      differ,
      0,
      `${differ} bytes differ, the first at pixel ${first >> 2}: web ${web.rgba.subarray(first & ~3, (first & ~3) + 3)}, desktop ${native.rgba.subarray(first & ~3, (first & ~3) + 3)}`,
    );
  });
}

// Files the loader refuses, from the fuzzer's seeds and a few names.
const corpus = (name) => fs.readFileSync(path.join(root, 'fuzz/corpus', name));
const refused = [
  { name: 'NotABitmap', file: 'not_bm.bmp', bytes: corpus('bmp_not_bm') },
  { name: 'ShortHeader', file: 'short.bmp', bytes: corpus('bmp_short_header') },
  { name: 'TruncatedRows', file: 'truncated.bmp', bytes: corpus('bmp_truncated_rows') },
  { name: 'ZeroWidth', file: 'zero.bmp', bytes: corpus('bmp_zero_width') },
  { name: 'HugeClaim', file: 'huge.bmp', bytes: corpus('bmp_huge_claim') },
  { name: 'TruncatedPng', file: 'truncated.png', bytes: corpus('png_truncated') },
  { name: 'PngNamedBmp', file: 'png.bmp', bytes: corpus('png_named_bmp') },
  { name: 'TextNamedPng', file: 'text.png', bytes: Buffer.from('not a picture at all') },
  {
    name: 'HugePngClaim',
    file: 'huge.png',
    bytes: (() => {
      const b = Buffer.from(pngOf(4, 4, randomRgb(4, 4, 1)));
      b.writeUInt32BE(30000, 16);
      return b;
    })(),
  },
  { name: 'UnknownExtension', file: 'picture.gif', bytes: Buffer.from('GIF89a') },
  { name: 'NoExtension', file: 'picture', bytes: corpus('bmp24_bottom_up') },
  { name: 'Metafile', file: 'picture.wmf', bytes: Buffer.from('meta') },
];
for (const c of refused) {
  test(`refused file ${c.name} gives the desktop loader's message`, () => {
    const file = writeFile(c.file, c.bytes);
    const native = renderNative({}, file, path.join(root, 'samples/Conus.png'));
    const session = new core.Session();
    const error = loadPicture(core, session, 'texture', c.file, new Uint8Array(c.bytes), decodePng);
    session.delete();
    assert.notEqual(native.error, '');
    assert.equal(error, native.error);
  });
}

// Pictures the render pass cannot use are refused when loaded, with a message naming the file
// and the sizes, the slot keeping its picture; terrella-render says the same.
const unusable = [
  {
    name: 'SmallBackground',
    slot: 'background',
    file: 'small.png',
    bytes: pngOf(400, 300, randomRgb(400, 300, 5)),
    message: 'small.png: Picture too small for a background (400 x 300 pixels; at least 1024 x 768)',
  },
  {
    name: 'NarrowBitmapBackground',
    slot: 'background',
    file: 'narrow.bmp',
    bytes: bitmapOf(1023, 768, 24, packed),
    message: 'narrow.bmp: Picture too small for a background (1023 x 768 pixels; at least 1024 x 768)',
  },
  {
    name: 'EmptyBackground',
    slot: 'background',
    file: 'empty.bmp',
    bytes: new Uint8Array(0),
    message: 'empty.bmp: Picture too small for a background (0 x 0 pixels; at least 1024 x 768)',
  },
  {
    name: 'EmptyTexture',
    slot: 'texture',
    file: 'empty.png',
    bytes: new Uint8Array(0),
    message: 'empty.png: Picture too small for a texture (0 x 0 pixels; at least 1 x 1)',
  },
];
for (const c of unusable) {
  test(`unusable picture ${c.name} is refused at load, naming the file and the sizes`, () => {
    const file = writeFile(c.file, c.bytes);
    const sky = path.join(root, 'samples/Conus.png');
    const native = c.slot === 'background' ? renderNative({}, tiny, file) : renderNative({}, file, sky);
    const session = new core.Session();
    try {
      const first = c.slot === 'background' ? sky : tiny;
      assert.equal(loadPicture(core, session, c.slot, path.basename(first), new Uint8Array(fs.readFileSync(first)), decodePng), '');
      const before = session.rgba(c.slot).slice();
      const error = loadPicture(core, session, c.slot, c.file, new Uint8Array(c.bytes), decodePng);
      assert.equal(error, c.message);
      assert.equal(native.error, c.message);
      assert.deepEqual(session.rgba(c.slot).slice(), before);
    } finally {
      session.delete();
    }
  });
}
