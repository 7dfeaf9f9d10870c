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
    for (const [slot, file] of [
      ['background', background],
      ['texture', texture],
    ]) {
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
  const x1 = Number(t.X1),
    x2 = Number(t.X2),
    y1 = Number(t.Y1);
  const y2 = ((x2 - x1) * 768) / 1024 + y1;
  const sx = 1024 / (x2 - x1),
    sy = 768 / (y2 - y1);
  return Math.abs(Math.hypot((x + x1 * sx) / sx, (y - y2 * sy) / sy) - 2) * Math.abs(sx);
}

const randomTexture = writeFile(
  'random.bmp',
  bitmapOf(
    1500,
    700,
    24,
    (() => {
      const rgb = randomRgb(1500, 700, 16);
      return (x, y) => (rgb[3 * (y * 1500 + x)] << 16) | (rgb[3 * (y * 1500 + x) + 1] << 8) | rgb[3 * (y * 1500 + x) + 2];
    })(),
  ),
);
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

// Live exploration: the entry's gestures give the desktop core's texts (computed by the
// native core for these rows), and a live frame from them draws what terrella-render draws.
// `changed`: every text that differs from `from`, with its new value.
const mirrored = { ...defaults, X1: '2.5', X2: '-4.5', Y1: '2.5' };
const overThePole = { ...defaults, AlfaView: '30', BetaView: '150' };
const gestures = [
  { name: 'DragRight', from: defaults, gesture: (t) => core.turnView(t, 100, 0), changed: { AlfaView: '350.42' }, frame: true },
  { name: 'DragUpAndLeft', from: defaults, gesture: (t) => core.turnView(t, -37.5, -61), changed: { AlfaView: '17.34', BetaView: '13.05' } },
  // Exactly back onto the meridian 0, which the set-up cannot take: 360, the same meridian.
  { name: 'DragOntoZeroGives360', from: defaults, gesture: (t) => core.turnView(t, (10 * 2 * (1024 / 7) * Math.PI) / 180, 0), changed: { AlfaView: '360' } },
  { name: 'DragFromBeyondThePole', from: overThePole, gesture: (t) => core.turnView(t, 9, -9), changed: { AlfaView: '31.76', BetaView: '148.24' } },
  { name: 'LightDrag', from: defaults, gesture: (t) => core.moveLight(t, -70, 80), changed: { AlfaLight: '35.29', BetaLight: '-2.67' }, frame: true },
  { name: 'StepViewPastZero', from: { ...defaults, AlfaView: '3' }, gesture: (t) => core.stepView(t, 1, 0), changed: { AlfaView: '358' } },
  { name: 'StepViewCrossesTheEquator', from: { ...defaults, BetaView: '3' }, gesture: (t) => core.stepView(t, 0, -1), changed: { BetaView: '-2' } },
  // Onto the equator, which the set-up cannot take: stepped over, the way the hand went.
  { name: 'StepViewStepsOverTheEquator', from: { ...defaults, BetaView: '5' }, gesture: (t) => core.stepView(t, 0, -1), changed: { BetaView: '-0.01' } },
  {
    name: 'StepViewStopsShortOfTheSouthPole',
    from: { ...defaults, BetaView: '-87' },
    gesture: (t) => core.stepView(t, 0, -1),
    changed: { BetaView: '-89.99' },
  },
  { name: 'StepLightStopsAtThePole', from: { ...defaults, BetaLight: '88' }, gesture: (t) => core.stepLight(t, 0, -1), changed: { BetaLight: '90' } },
  { name: 'WheelIn', from: defaults, gesture: (t) => core.wheelZoom(t, 700, 250, 1), changed: { X1: '-3.53', X2: '2.05', Y1: '-1.78' }, frame: true },
  { name: 'WheelOutTwoNotches', from: defaults, gesture: (t) => core.wheelZoom(t, 100, 650, -2), changed: { X1: '-4.89', X2: '6.05', Y1: '-2.95' } },
  { name: 'WheelInMirrored', from: mirrored, gesture: (t) => core.wheelZoom(t, 512, 384, 1), changed: { X1: '1.81', X2: '-3.81', Y1: '1.98' } },
  { name: 'KeyZoomOut', from: defaults, gesture: (t) => core.keyZoom(t, false), changed: { X1: '-5.37', X2: '3.38', Y1: '-3.16' } },
];
for (const g of gestures) {
  test(`gesture ${g.name} gives the desktop core's texts`, () => {
    const { error, texts } = g.gesture(g.from);
    assert.equal(error, '');
    assert.deepEqual(Object.fromEntries(Object.entries(texts).filter(([name, text]) => text !== g.from[name])), g.changed);
    if (!g.frame) return;
    const session = new core.Session();
    try {
      for (const [slot, file] of [
        ['background', sky],
        ['texture', earth],
      ])
        assert.equal(loadPicture(core, session, slot, path.basename(file), new Uint8Array(fs.readFileSync(file)), decodePng), '');
      assert.equal(session.renderFrame(texts), '');
      const differ = differences(session.rgba('view'), renderNative(texts, earth, sky).rgba);
      assert.equal(differ.length, 0, `${differ.length} pixels differ: ${JSON.stringify(differ.slice(0, 8))}`);
    } finally {
      session.delete();
    }
  });
}

test('a gesture on a field too large for a number gives the overflow message', () => {
  assert.deepEqual(core.turnView({ ...defaults, X1: '1e400' }, 5, 0), { error: 'Floating point overflow' });
  assert.equal(core.wheelZoom({ ...defaults, Y1: '-1e999' }, 5, 5, 1).error, 'Floating point overflow');
});

// The inspector's text of a number, from JavaScript's own shortest digits (of a double, or
// searched for a float): the shorter of the fixed and the exponent form, the fixed one on a
// tie, two exponent digits at least; a whole float in fixed form with every digit.
function shortestText(value, single = false) {
  if (value === 0) return single && Object.is(value, -0) ? '-0' : '0';
  let exponentForm = value.toExponential();
  for (let p = 0; single && p < 9; p++) {
    exponentForm = value.toExponential(p);
    if (Math.fround(Number(exponentForm)) === value) break;
  }
  const [mantissa, powerText] = exponentForm.split('e');
  const power = Number(powerText);
  const exponent = `${mantissa}e${power < 0 ? '-' : '+'}${String(Math.abs(power)).padStart(2, '0')}`;
  const digits = mantissa.replace(/[-.]/g, '');
  const sign = value < 0 ? '-' : '';
  let fixed;
  if (power >= digits.length - 1 && single) fixed = BigInt(value).toString();
  else if (power >= digits.length - 1) fixed = sign + digits + '0'.repeat(power - (digits.length - 1));
  else if (power >= 0) fixed = `${sign}${digits.slice(0, power + 1)}.${digits.slice(power + 1)}`;
  else fixed = `${sign}0.${'0'.repeat(-power - 1)}${digits}`;
  return fixed.length <= exponent.length ? fixed : exponent;
}

// The inspector: the entry's probe and coverage give terrella-render's numbers (--probe and
// the state file) for the same pixels of the same pass, and its table the shortest texts.
function assertSameWrite(web, native, where) {
  for (const name of ['row', 'col', 'screen', 'texel', 'colour', 'water', 'lit']) assert.deepEqual(web[name], native[name], `${where} ${name}`);
  for (const name of ['lon', 'lat', 'point', 'normal_dot', 'q']) assert.deepEqual(web[name], native[name], `${where} ${name}`);
  // Single precision, written by terrella-render in its shortest form.
  for (const name of ['cos_eye', 'cos_light', 'intensity']) assert.equal(web[name], Math.fround(native[name]), `${where} ${name}`);
  const cells = [web.lon, web.lat, `(${web.point.map((v) => shortestText(v)).join(', ')})`, web.normal_dot].map((v) =>
    typeof v === 'number' ? shortestText(v) : v,
  );
  assert.deepEqual([web.cells[2], web.cells[3], web.cells[4], web.cells[5]], cells, `${where} cells`);
  const shading = [web.cos_eye, web.cos_light, web.intensity].map((v) => shortestText(v, true));
  assert.deepEqual(web.cells.slice(10, 13), shading, `${where} shading cells`);
}

const inspected = [
  // Pixels on the globe and outside it.
  {
    name: 'PanelDefaults',
    texts: {},
    pixels: [
      [658, 402],
      [0, 0],
    ],
  },
  // Magnified past one texel a pixel: a hole, and a pixel written once.
  {
    name: 'Magnified',
    texts: { X1: '-0.5', X2: '0.5', Y1: '-0.2' },
    pixels: [
      [300, 200],
      [30, 0],
    ],
  },
];
for (const view of inspected) {
  test(`inspector ${view.name}: probes and coverage give terrella-render's numbers`, () => {
    const native = renderNative(
      view.texts,
      earth,
      sky,
      view.pixels.flatMap(([x, y]) => ['--probe', `${x},${y}`]),
    );
    const session = new core.Session();
    try {
      for (const [slot, file] of [
        ['background', sky],
        ['texture', earth],
      ])
        assert.equal(loadPicture(core, session, slot, path.basename(file), new Uint8Array(fs.readFileSync(file)), decodePng), '');
      assert.match(session.probePixel(1, 1).message, /^There is no finished pass to inspect/);
      assert.equal(session.renderFrame({ ...defaults, ...view.texts }), '');
      const probes = view.pixels.map(([x, y]) => session.probePixel(x, y));
      view.pixels.forEach(([x, y], i) => {
        const web = probes[i];
        const expected = native.state.probes[i];
        assert.equal(web.message, '');
        assert.deepEqual(web.final, expected.final);
        assert.equal(web.writes.length, expected.writes.length, `writes to ${x},${y}`);
        web.writes.forEach((write, k) => assertSameWrite(write, expected.writes[k], `${x},${y} write ${k}`));
        if (expected.writes.length === 0) assert.equal(web.hole, expected.hole);
        assert.match(
          web.verdict,
          expected.writes.length > 0 ? /^(One texel was|\d+ texels were) written/ : expected.hole ? /it is a hole/ : /outside the globe/,
        );
        assert.equal(web.state.length, 4);
      });
      if (view.name === 'PanelDefaults') {
        // The texel the first pixel shows: its probe finds the same visit, landing there.
        const shows = probes[0].writes.at(-1);
        const texel = session.probeTexel(shows.col, shows.row);
        assert.equal(texel.verdict, `Texel (column ${shows.col}, row ${shows.row}) lands on pixel (${view.pixels[0].join(', ')}) and shows there.`);
        assert.deepEqual(texel.writes, [shows]);
        assert.deepEqual(texel.landed, view.pixels[0]);
      }
      const coverage = session.coverage();
      assert.equal(coverage.message, '');
      const { holes, written, max, histogram } = native.state.coverage;
      assert.deepEqual(
        { holes: coverage.figures.holes, written: coverage.figures.written, max: coverage.figures.max, histogram: coverage.histogram },
        { holes, written, max, histogram },
      );
      assert.equal(session.coverageRgba().length, 1024 * 768 * 4);
      // Another texture since the pass: the view no longer shows a pass of these pictures.
      assert.equal(loadPicture(core, session, 'texture', 'narrow.png', new Uint8Array(fs.readFileSync(narrowTexture)), decodePng), '');
      assert.match(session.probePixel(658, 402).message, /^The view no longer shows the last pass/);
    } finally {
      session.delete();
    }
  });
}

test("the drawing aids of a finished pass: the rim round the globe's centre, the z axis up", () => {
  const session = new core.Session();
  try {
    for (const [slot, file] of [
      ['background', sky],
      ['texture', earth],
    ])
      assert.equal(loadPicture(core, session, slot, path.basename(file), new Uint8Array(fs.readFileSync(file)), decodePng), '');
    assert.equal(session.overlay(), null);
    assert.equal(session.renderFrame(defaults), '');
    const { centre, axisEnds, outline } = session.overlay();
    // The origin at OX = OY = 658.29 and 402.29; the rim 2 world units round it, 1024 / 7 pixels a unit.
    assert.deepEqual(centre, [658, 402]);
    assert.equal(outline.length, 256);
    for (const [x, y] of outline) assert.ok(Math.abs(Math.hypot(x - 658.29, y - 402.29) - (2 * 1024) / 7) < 1.5, `${x},${y}`);
    assert.ok(axisEnds[2][1] < centre[1] - 300);
  } finally {
    session.delete();
  }
});
