// The WebAssembly core against terrella-render: the same views, the same pictures, byte
// for byte; the same messages for the same errors.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { loadPicture } from '../page/picture_files.js';
import { bitmapOf, decodePng, defaults, loadCore, pngOf, randomRgb, renderNative, samples, writeFile } from './support.mjs';

const core = await loadCore();
const earth = path.join(samples, 'EarthMap.png');
const sky = path.join(samples, 'Conus.png');

// The pass in the core as the page's worker runs it, with what the host was told.
function renderWeb(texts, texture, background) {
  const session = new core.Session();
  try {
    for (const [slot, file] of [['background', background], ['texture', texture]]) {
      const error = loadPicture(core, session, slot, path.basename(file), new Uint8Array(fs.readFileSync(file)), decodePng);
      if (error) return { error };
    }
    const host = { percents: [], repaints: 0, gauge: [] };
    const error = session.render(
      { ...defaults, ...texts },
      {
        gaugeVisible: (visible) => host.gauge.push(visible),
        progress: (percent) => host.percents.push(percent),
        showView: () => {},
        repaint: () => host.repaints++,
      },
    );
    return { error, rgba: session.rgba('view').slice(), host };
  } finally {
    session.delete();
  }
}

// Pixels (x, y) whose colours differ.
function differences(a, b) {
  const found = [];
  for (let i = 0; i < a.length; i += 4)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) found.push([(i / 4) % 1024, Math.floor(i / 4 / 1024)]);
  return found;
}

// How far a pixel lies from the globe's rim in the view's window, in pixels.
function offRim([x, y], texts) {
  const t = { ...defaults, ...texts };
  const x1 = Number(t.X1), x2 = Number(t.X2), y1 = Number(t.Y1);
  const y2 = ((x2 - x1) * 768) / 1024 + y1;
  const sx = 1024 / (x2 - x1), sy = 768 / (y2 - y1);
  return Math.abs(Math.hypot((x + x1 * sx) / sx, (y - y2 * sy) / sy) - 2) * Math.abs(sx);
}

const randomTexture = writeFile('random.bmp', bitmapOf(1500, 700, 24, (() => {
  const rgb = randomRgb(1500, 700, 16);
  return (x, y) => rgb[3 * (y * 1500 + x)] << 16 | rgb[3 * (y * 1500 + x) + 1] << 8 | rgb[3 * (y * 1500 + x) + 2];
})()));
// A texture whose longitudes and latitudes land on the quarter turns (W − 1 and H − 1 multiples of 4).
const quarterTexture = writeFile('quarters.png', pngOf(2049, 1025, randomRgb(2049, 1025, 5)));
const narrowTexture = writeFile('narrow.png', pngOf(1000, 480, randomRgb(1000, 480, 7)));

// `horizon`: at an exact multiple of 90 degrees the visibility sign of a texel exactly on
// the rim comes only from how π was rounded, and WebAssembly's long double is wider than
// x87's: at most this many pixels may differ, each within 1.5 pixels of the rim. On the
// rows below 0 differ, except TexelOnTheRim: 1.
const views = [
  { name: 'PanelDefaults', texts: {} },
  { name: 'WideTurnOfAlfa', texts: { AlfaView: '215' } },
  { name: 'NegativeAlfa', texts: { AlfaView: '-130', BetaView: '40' } },
  { name: 'BetaOverThePole', texts: { BetaView: '140' } },
  { name: 'BetaFromBelow', texts: { AlfaView: '300', BetaView: '-55' } },
  { name: 'Zoomed', texts: { X1: '-1.2', X2: '0.8', Y1: '-0.3' } },
  { name: 'Mirrored', texts: { X1: '2.5', X2: '-4.5', Y1: '2.5' } },
  { name: 'Panned', texts: { X1: '-1', X2: '6', Y1: '-4' } },
  { name: 'NearEye', texts: { D: '2.2' } },
  { name: 'SideLight', texts: { AlfaLight: '100', BetaLight: '0' } },
  { name: 'BackLight', texts: { AlfaLight: '195', BetaLight: '-20' } },
  { name: 'QuarterTurn', texts: { AlfaView: '90', BetaView: '30' }, horizon: 2 },
  { name: 'HalfTurnStraightDown', texts: { AlfaView: '180', BetaView: '90' }, horizon: 2 },
  { name: 'ThreeQuarterTurn', texts: { AlfaView: '270', BetaView: '45' }, horizon: 2 },
  { name: 'FullTurnSideLight', texts: { AlfaView: '360', BetaView: '10', AlfaLight: '90', BetaLight: '0' }, horizon: 2 },
  // One texel lies exactly on the rim here: its pixel is the one known difference.
  { name: 'TexelOnTheRim', texts: { AlfaView: '270', BetaView: '360' }, texture: quarterTexture, horizon: 2 },
  { name: 'RandomColours', texts: { AlfaView: '33', AlfaLight: '20' }, texture: randomTexture },
  { name: 'TextureNarrowerThan1070', texts: {}, texture: narrowTexture },
];

for (const view of views) {
  test(`view ${view.name} draws what terrella-render draws`, (t) => {
    const texture = view.texture || earth;
    const native = renderNative(view.texts, texture, sky);
    const web = renderWeb(view.texts, texture, sky);
    assert.equal(native.error, '');
    assert.equal(web.error, '');
    const differ = differences(web.rgba, native.rgba);
    const allowed = view.horizon || 0;
    assert.ok(differ.length <= allowed, `${differ.length} pixels differ, at most ${allowed} may: ${JSON.stringify(differ.slice(0, 8))}`);
    for (const pixel of differ) assert.ok(offRim(pixel, view.texts) < 1.5, `pixel ${pixel} differs off the rim`);
    if (view.horizon) t.diagnostic(`${differ.length} horizon pixels differ`);
    // The gauge after every row, ending at 100 for a full sweep, then hidden.
    assert.deepEqual(web.host.gauge, [true, false]);
    assert.ok(web.host.percents.length >= 470);
    assert.equal(web.host.percents.at(-1) >= 99, true);
    assert.ok(web.host.repaints >= 10);
  });
}

const tiny = writeFile('tiny.png', pngOf(16, 16, randomRgb(16, 16, 3)));
const errorCases = [
  { name: 'TextureOneColumnWide', texts: {}, texture: writeFile('column.png', pngOf(1, 300, randomRgb(1, 300, 1))) },
  { name: 'EqualXLimits', texts: { X1: '1', X2: '1' } },
  { name: 'ZeroViewAngle', texts: { AlfaView: '0' } },
  { name: 'HugeScale', texts: { X1: '-1e-300', X2: '1e-300', Y1: '0' } },
  { name: 'ShortBackground', texts: {}, background: writeFile('short.png', pngOf(1024, 500, randomRgb(1024, 500, 2))) },
  { name: 'EmptyTexture', texts: {}, texture: writeFile('empty.png', new Uint8Array(0)) },
  { name: 'OverflowingUpperLimit', texts: { X1: '-1.7e308', X2: '1.7e308', Y1: '0' } },
];
for (const c of errorCases) {
  test(`error ${c.name} gives terrella-render's message`, () => {
    const native = renderNative(c.texts, c.texture || tiny, c.background || sky);
    const web = renderWeb(c.texts, c.texture || tiny, c.background || sky);
    assert.notEqual(native.error, '');
    assert.equal(web.error, native.error);
  });
}
