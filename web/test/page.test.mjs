// The page in headless Chromium (Debian's), loaded from the server of `make web-serve`.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { loadPicture } from '../page/picture_files.js';
import { decodePng, defaults, loadCore, renderNative, root, samples, webDir } from './support.mjs';
import { launchWithProfile } from './browser.mjs';

const core = await loadCore();

let server, browser, page, address;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'terrella-chromium-'));

before(async () => {
  server = spawn(process.execPath, [path.join(root, 'web/serve.mjs'), webDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  address = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
      if (found) resolve(found[0]);
    });
    server.on('exit', () => reject(new Error('the server ended')));
  });
  browser = await launchWithProfile(profile, {
    acceptDownloads: true,
    viewport: { width: 1400, height: 900 },
  });
  page = browser.pages()[0] || (await browser.newPage());
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(address);
  await page.waitForFunction(() => document.body.dataset.texture && document.body.dataset.background, null, { timeout: 60000 });
});

after(async () => {
  await browser?.close();
  server?.kill();
  fs.rmSync(profile, { recursive: true, force: true });
});

// The view read back (base64: a plain array of three million numbers is slow to pass),
// copied onto a canvas of the page's own as it is shown.
async function canvasPixels() {
  const base64 = await page.evaluate(() => {
    const copy = Object.assign(document.createElement('canvas'), { width: 1024, height: 768 });
    const context = copy.getContext('2d');
    context.drawImage(document.getElementById('Image'), 0, 0);
    const data = context.getImageData(0, 0, 1024, 768).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return new Uint8Array(Buffer.from(base64, 'base64'));
}

async function pressStartAndWait() {
  const passes = Number((await page.evaluate(() => document.body.dataset.passes)) || 0);
  await page.click('#Start_Button');
  await page.waitForFunction((n) => Number(document.body.dataset.passes || 0) > n, passes, { timeout: 120000 });
}

async function setField(id, text) {
  await page.fill(`#${id}`, text);
}

// A message through the worker and back. The worker answers in order, so whatever it was
// asked before has been answered by then: "nothing more happened" without a fixed wait.
// The drawing aids are asked of it when "Show overlays" is checked, with no pass running.
async function workerRoundTrip() {
  const answered = Number((await page.evaluate(() => document.body.dataset.overlays)) || 0);
  await page.check('#ShowOverlays');
  await page.waitForFunction((n) => Number(document.body.dataset.overlays || 0) > n, answered, { timeout: 120000 });
  await page.uncheck('#ShowOverlays');
}

// Until the canvas shows `expected` (RGBA), with a deadline.
async function canvasComesToShow(expected, seconds = 120) {
  for (const deadline = Date.now() + seconds * 1000; ;) {
    const shown = await canvasPixels();
    if (shown.every((v, i) => v === expected[i]) || Date.now() > deadline) return shown;
    await page.waitForTimeout(50);
  }
}

function assertSamePixels(actual, expected) {
  let differ = 0;
  for (let i = 0; i < expected.length; i++) if (actual[i] !== expected[i]) differ++;
  assert.equal(differ, 0, `${differ} bytes differ`);
}

const defaultPictures = [path.join(samples, 'EarthMap.png'), path.join(samples, 'Conus.png')];

test('Start draws what terrella-render draws, and the gauge is hidden after the pass', async () => {
  await pressStartAndWait();
  const native = renderNative({}, ...defaultPictures);
  assertSamePixels(await canvasPixels(), native.rgba);
  assert.equal(await page.isHidden('#Gauge1'), true);
  assert.equal(await page.textContent('#Gauge1 .percent'), '100%');
});

test('a field holding abc shows the invalid-number cue until it holds a number again', async () => {
  await setField('EditAlfaView', 'abc');
  assert.equal(await page.evaluate(() => document.getElementById('EditAlfaView').classList.contains('invalid')), true);
  assert.equal(await page.getAttribute('#EditAlfaView', 'title'), 'Not a valid number: 0 is used');
  await setField('EditAlfaView', '10');
  assert.equal(await page.evaluate(() => document.getElementById('EditAlfaView').classList.contains('invalid')), false);
});

test("leaving a world-window field derives the upper limit; the keyboard order is the panel's", async () => {
  assert.equal(await page.inputValue('#EditY2'), '3.5');
  await setField('EditX1', '-2');
  await setField('EditX2', '2');
  await setField('EditY1', '-1.5');
  await page.focus('#EditY1');
  await page.keyboard.press('Tab');
  assert.equal(await page.inputValue('#EditY2'), '1.50');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'EditAlfaView');
  for (const [id, text] of [
    ['EditX1', '-4.5'],
    ['EditX2', '2.5'],
    ['EditY1', '-2.5'],
  ])
    await setField(id, text);
  await page.focus('#EditX1');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'EditX2');
  assert.equal(await page.inputValue('#EditY2'), '2.75');
});

async function dialogText() {
  await page.waitForSelector('#ErrorBox[open]', { timeout: 30000 });
  const text = await page.textContent('#ErrorBox .message');
  await page.click('#ErrorBox button');
  await page.waitForSelector('#ErrorBox', { state: 'hidden' });
  return text;
}

test("a broken picture file shows the loader's message and keeps the picture", async () => {
  await page.setInputFiles('#FormOfTexture input[type=file]', {
    name: 'broken.bmp',
    mimeType: 'image/bmp',
    buffer: Buffer.concat([Buffer.from('BM'), Buffer.alloc(60)]),
  });
  assert.equal(await dialogText(), 'Bitmap image is not valid.');
  assert.equal(await page.evaluate(() => document.body.dataset.texture), 'EarthMap.png');
  await page.setInputFiles('#FormOfBackGround input[type=file]', { name: 'sky.gif', mimeType: 'image/gif', buffer: Buffer.from('GIF89a') });
  assert.equal(await dialogText(), 'Unknown picture file extension (.gif)');
});

test('an error of a pass shows its message, and the page goes on', async () => {
  await setField('EditAlfaView', '0');
  await pressStartAndWait();
  assert.equal(await dialogText(), 'Floating point division by zero.');
  await setField('EditAlfaView', '10');
});

test('Start during a pass gives one complete picture from the newest parameters', async () => {
  const passes = Number(await page.evaluate(() => document.body.dataset.passes));
  // Both presses in one go, so that the second surely comes while the first pass runs.
  await page.evaluate(() => {
    document.getElementById('Start_Button').click();
    document.getElementById('EditAlfaView').value = '40';
    document.getElementById('EditBetaLight').value = '-30';
    document.getElementById('Start_Button').click();
  });
  await page.waitForFunction((n) => Number(document.body.dataset.passes) > n, passes, { timeout: 120000 });
  // The newest parameters' picture, then a round trip: a pass that came late has ended.
  const native = renderNative({ AlfaView: '40', BetaLight: '-30' }, ...defaultPictures);
  assertSamePixels(await canvasComesToShow(native.rgba), native.rgba);
  await workerRoundTrip();
  assert.equal(Number(await page.evaluate(() => document.body.dataset.passes)), passes + 1);
  assertSamePixels(await canvasPixels(), native.rgba);
  await setField('EditAlfaView', '10');
  await setField('EditBetaLight', '13');
});

test('Save view downloads a PNG of exactly the pixels on the canvas', async () => {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#SaveView')]);
  assert.equal(download.suggestedFilename(), 'view.png');
  const png = decodePng(fs.readFileSync(await download.path()));
  assert.equal(png.width, 1024);
  assert.equal(png.height, 768);
  const canvas = await canvasPixels();
  const rgba = new Uint8Array(1024 * 768 * 4);
  for (let i = 0, o = 0; o < rgba.length; i += png.channels, o += 4) {
    rgba.set(png.data.subarray(i, i + 3), o);
    rgba[o + 3] = 255;
  }
  assertSamePixels(rgba, canvas);
});

// --- Live exploration. The fields as the page shows them, as texts for terrella-render.
async function shownTexts() {
  return page.evaluate(() => {
    const texts = {};
    for (const field of document.querySelectorAll('input[data-parameter]')) texts[field.dataset.parameter] = field.value;
    return texts;
  });
}

async function liveSettled() {
  await page.waitForFunction(() => document.body.dataset.live === 'idle', null, { timeout: 120000 });
}

const frames = async () => Number((await page.evaluate(() => document.body.dataset.frames)) || 0);

// Where a view-picture pixel is on the page (the canvas is drawn 1:1).
async function onPage(x, y) {
  const box = await page.locator('#Image').boundingBox();
  return [box.x + x, box.y + y];
}

async function drag(from, to, { button = 'left', shift = false } = {}) {
  await page.mouse.move(...(await onPage(...from)));
  if (shift) await page.keyboard.down('Shift');
  await page.mouse.down({ button });
  await page.mouse.move(...(await onPage(...to)), { steps: 8 });
  await page.mouse.up({ button });
  if (shift) await page.keyboard.up('Shift');
  await liveSettled();
}

async function resetFields() {
  for (const [parameter, text] of Object.entries(defaults)) await setField(`Edit${parameter}`, text);
}

test('a drag turns the view: the fields follow, and the last frame is what Start draws', async () => {
  const before = await frames();
  const atStart = await shownTexts();
  await drag([500, 400], [590, 350]);
  const texts = await shownTexts();
  assert.deepEqual(texts, core.turnView(atStart, 90, -50).texts);
  assert.notEqual(texts.AlfaView, atStart.AlfaView);
  assert.notEqual(texts.BetaView, atStart.BetaView);
  assert.ok((await frames()) > before);
  const native = renderNative(texts, ...defaultPictures);
  assertSamePixels(await canvasPixels(), native.rgba);
  await pressStartAndWait();
  assertSamePixels(await canvasPixels(), native.rgba);
});

test('a Shift-drag and a middle-button drag move the light, not the view', async () => {
  const atStart = await shownTexts();
  await drag([400, 300], [330, 380], { shift: true });
  const shifted = await shownTexts();
  assert.deepEqual(shifted, core.moveLight(atStart, -70, 80).texts);
  assert.equal(shifted.AlfaView, atStart.AlfaView);
  assert.notEqual(shifted.AlfaLight, atStart.AlfaLight);
  assert.notEqual(shifted.BetaLight, atStart.BetaLight);
  await drag([400, 300], [460, 300], { button: 'middle' });
  const middle = await shownTexts();
  assert.deepEqual(middle, core.moveLight(shifted, 60, 0).texts);
  assertSamePixels(await canvasPixels(), renderNative(middle, ...defaultPictures).rgba);
  await resetFields();
});

test('the wheel zooms about the pointer, the upper limit by its rule; the keys step', async () => {
  await page.mouse.move(...(await onPage(700, 250)));
  await page.mouse.wheel(0, -100);
  await liveSettled();
  const zoomed = await shownTexts();
  assert.deepEqual(zoomed, core.wheelZoom(defaults, 700, 250, 1).texts);
  assert.ok(Number(zoomed.X2) - Number(zoomed.X1) < 7);
  assert.equal(await page.inputValue('#EditY2'), core.derivedY2Text(zoomed.X1, zoomed.X2, zoomed.Y1).text);
  assertSamePixels(await canvasPixels(), renderNative(zoomed, ...defaultPictures).rgba);
  // A click gives the view the keys, as on the desktop.
  await page.click('#Image', { position: { x: 10, y: 10 } });
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Shift+ArrowUp');
  await page.keyboard.press('-');
  await liveSettled();
  let expected = core.stepView(zoomed, 1, 0).texts;
  expected = core.stepLight(expected, 0, -1).texts;
  expected = core.keyZoom(expected, false).texts;
  const stepped = await shownTexts();
  assert.deepEqual(stepped, expected);
  assertSamePixels(await canvasPixels(), renderNative(stepped, ...defaultPictures).rgba);
  await resetFields();
});

test('a flood of moves during one frame draws the newest position, not a queue', async () => {
  const before = await frames();
  await page.mouse.move(...(await onPage(300, 300)));
  await page.mouse.down();
  // Two hundred moves in one task: the worker's answer to the first cannot come in between.
  const [x, y] = await onPage(300, 300);
  await page.evaluate(
    ([x, y]) => {
      const image = document.getElementById('Image');
      for (let i = 1; i <= 200; i++)
        image.dispatchEvent(new PointerEvent('pointermove', { clientX: x + i, clientY: y + i / 4, buttons: 1, pointerId: 1, bubbles: true }));
    },
    [x, y],
  );
  await page.mouse.up();
  await liveSettled();
  assert.equal((await frames()) - before, 2);
  const texts = await shownTexts();
  assert.deepEqual(texts, core.turnView(defaults, 200, 50).texts);
  assertSamePixels(await canvasPixels(), renderNative(texts, ...defaultPictures).rgba);
  await resetFields();
});

// A drag of many small moves, slowly enough for both workers to draw; the texts it leaves.
async function longDrag(from, moves) {
  await page.mouse.move(...(await onPage(...from)));
  await page.mouse.down();
  for (let i = 1; i <= moves; i++) {
    await page.mouse.move(...(await onPage(from[0] + i * 3, from[1] - i)));
    await page.waitForTimeout(16);
  }
  await page.mouse.up();
  await liveSettled();
  return shownTexts();
}

test("a drag's frames come from both workers, and its last is what terrella-render draws", async () => {
  // The second worker is made at the first press and then loads both pictures, and it takes a
  // wish only while the first is busy: on a busy machine a drag can pass without it. Drags are
  // made, each one checked, until one has frames from the second (90 s at most).
  const byBoth = async () => page.evaluate(() => [Number(document.body.dataset.frames || 0), Number(document.body.dataset.secondFrames || 0)]);
  let drawn, bySecond, drawnAfter, bySecondAfter;
  for (const until = Date.now() + 90000; bySecondAfter === bySecond && Date.now() < until;) {
    await resetFields();
    const atStart = await shownTexts();
    [drawn, bySecond] = await byBoth();
    const texts = await longDrag([400, 400], 40);
    assert.deepEqual(texts, core.turnView(atStart, 120, -40).texts);
    [drawnAfter, bySecondAfter] = await byBoth();
    assertSamePixels(await canvasPixels(), renderNative(texts, ...defaultPictures).rgba);
  }
  assert.ok(bySecondAfter > bySecond, 'the second worker drew frames');
  assert.ok(drawnAfter - drawn > bySecondAfter - bySecond, 'the first worker drew frames');
  // The first worker holds the picture shown: the inspector's answer is of it.
  await workerRoundTrip();
  await resetFields();
});

test('a slow second worker leaves no stale frame once the drag ends', async () => {
  const main = page;
  page = await browser.newPage();
  // Every answer of the page's second worker comes three seconds late.
  await page.addInitScript(() => {
    const Made = window.Worker;
    let made = 0;
    window.Worker = class extends Made {
      constructor(...args) {
        super(...args);
        if (++made !== 2) return;
        Object.defineProperty(this, 'onmessage', {
          set: (listener) => this.addEventListener('message', (event) => setTimeout(() => listener(event), 3000)),
        });
      }
    };
  });
  try {
    await page.goto(address);
    await page.waitForFunction(() => Number(document.body.dataset.passes || 0) > 0 && document.body.dataset.live === 'idle', null, { timeout: 120000 });
    // The second takes a wish only while the first draws one: on a busy machine the moves
    // can come slower than the first draws them, or its start outlast the drag. Drags until
    // a frame of the second's has come (late); each drag's picture is checked.
    const secondAnswered = () =>
      page
        .waitForFunction(() => Number(document.body.dataset.secondFrames || 0) > 0, null, { timeout: 10000 })
        .then(
          () => true,
          () => false,
        );
    for (const until = Date.now() + 120000; ;) {
      const atStart = await shownTexts();
      const texts = await longDrag([400, 400], 40);
      assert.deepEqual(texts, core.turnView(atStart, 120, -40).texts);
      const native = renderNative(texts, ...defaultPictures).rgba;
      assertSamePixels(await canvasPixels(), native);
      const answered = await secondAnswered();
      assert.ok(answered || Date.now() < until, 'the second worker drew a frame');
      if (!answered) continue;
      // The second's frames arrive after the drag's last: older, they are not shown.
      await page.waitForTimeout(3500);
      assertSamePixels(await canvasPixels(), native);
      break;
    }
  } finally {
    await page.close();
    page = main;
  }
});

test('a drag whose frames fail shows one box, at its end', async () => {
  await setField('EditAlfaLight', '1e400');
  await drag([500, 400], [540, 420]);
  assert.equal(await dialogText(), 'Floating point overflow.');
  await workerRoundTrip();
  assert.equal(await page.isVisible('#ErrorBox'), false);
  await resetFields();
});

// --- The inspector.
const probesShown = async () => Number((await page.evaluate(() => document.body.dataset.probes)) || 0);

async function inspectorRows() {
  return page.$$eval('#Inspector tbody tr', (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
}

// "(a, b, c)" or "a, b, c" as numbers.
const numbers = (text) => text.replace(/[()]/g, '').split(', ').map(Number);

test("Ctrl+click shows the pixel's journey with terrella-render's numbers, as its texts read back", async () => {
  await pressStartAndWait();
  const shown = await probesShown();
  await page.click('#Image', { position: { x: 658, y: 402 }, modifiers: ['Control'] });
  await page.waitForFunction((n) => Number(document.body.dataset.probes || 0) > n, shown, { timeout: 300000 });
  const native = renderNative({}, ...defaultPictures, ['--probe', '658,402']).state.probes[0];
  const rows = await inspectorRows();
  assert.ok(native.writes.length >= 1);
  assert.equal(rows.length, native.writes.length);
  rows.forEach((cells, k) => {
    const w = native.writes[k];
    assert.deepEqual(cells.slice(0, 2).map(Number), [w.row, w.col]);
    assert.deepEqual([Number(cells[2]), Number(cells[3])], [w.lon, w.lat]);
    assert.deepEqual(numbers(cells[4]), w.point);
    assert.equal(Number(cells[5]), w.normal_dot);
    assert.deepEqual(numbers(cells[6]), w.q);
    assert.equal(cells[7], `(${w.screen.join(', ')})`);
    assert.deepEqual(numbers(cells[8]), w.texel);
    assert.equal(cells[9], w.lit ? (w.water ? 'water' : 'land') : 'land (shadowed: black)');
    assert.deepEqual(
      cells.slice(10, 13).map((text) => Math.fround(Number(text))),
      [w.cos_eye, w.cos_light, w.intensity].map(Math.fround),
    );
    assert.deepEqual(numbers(cells[13]), w.colour);
  });
  const count = native.writes.length === 1 ? 'One texel was' : `${native.writes.length} texels were`;
  assert.equal(
    await page.textContent('#Inspector .verdict'),
    `${count} written to pixel (658, 402) in the last pass, in sweep order; the last one is what you see.`,
  );
  // A probe is no drag: the fields are as they were.
  assert.deepEqual(await shownTexts(), defaults);
  // "Inspect pixel", then a plain click.
  await page.click('#InspectPixel');
  await page.click('#Image', { position: { x: 3, y: 5 } });
  await page.waitForFunction((n) => Number(document.body.dataset.probes) > n + 1, shown, { timeout: 300000 });
  assert.equal(
    await page.textContent('#Inspector .verdict'),
    'No texel was written to pixel (3, 5) in the last pass: it lies outside the globe, and shows the background.',
  );
  assert.equal((await inspectorRows()).length, 0);
  assert.deepEqual(await shownTexts(), defaults);
});

test("Show coverage lays terrella-render's coverage map and figures over the view, which stays", async () => {
  const mapFile = path.join(os.tmpdir(), `terrella-coverage-${process.pid}.png`);
  const native = renderNative({}, ...defaultPictures, ['--coverage', mapFile]);
  const map = decodePng(fs.readFileSync(mapFile));
  fs.rmSync(mapFile);
  await page.check('#ShowCoverage');
  await page.waitForFunction(() => document.body.dataset.coverage, null, { timeout: 300000 });
  assert.equal(await page.evaluate(() => document.body.dataset.coverage), 'shown');
  const figures = await page.$$eval('#CoverageLegend .figures li', (items) => items.map((item) => item.textContent));
  const { holes, written, max } = native.state.coverage;
  assert.deepEqual(figures.slice(0, 3), [`holes: ${holes}`, `pixels written: ${written}`, `largest count: ${max}`]);
  const overlay = new Uint8Array(
    Buffer.from(
      await page.evaluate(() => {
        const data = document.getElementById('Overlay').getContext('2d').getImageData(0, 0, 1024, 768).data;
        let text = '';
        for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
        return btoa(text);
      }),
      'base64',
    ),
  );
  let differ = 0;
  for (let i = 0, o = 0; o < overlay.length; i += map.channels, o += 4) {
    // The probe's mark is drawn over the map.
    const x = (o / 4) % 1024,
      y = Math.floor(o / 4 / 1024);
    if (Math.abs(x - 3) <= 6 && Math.abs(y - 5) <= 6) continue;
    if (overlay[o] !== map.data[i] || overlay[o + 1] !== map.data[i + 1] || overlay[o + 2] !== map.data[i + 2]) differ++;
  }
  assert.equal(differ, 0, `${differ} pixels of the map differ`);
  assertSamePixels(await canvasPixels(), native.rgba);
  await page.uncheck('#ShowCoverage');
});

// Counting the coverage runs a whole pass again: a key on the view, and "Start", go first,
// and the coverage follows the picture they leave.
test('the hand and Start do not wait for the coverage being counted', async () => {
  // A count takes a fraction of a second now: the page's requests for one are held back
  // until the end, so that a count is surely under way when the key and "Start" come.
  await page.evaluate(() => {
    const post = Worker.prototype.postMessage;
    const held = [];
    window.heldCounts = () => {
      Worker.prototype.postMessage = post;
      for (const [worker, message] of held.splice(0)) post.call(worker, message);
    };
    Worker.prototype.postMessage = function (message, ...more) {
      if (message?.type === 'coverage') held.push([this, message]);
      else post.call(this, message, ...more);
    };
  });
  await pressStartAndWait();
  const busy = () => page.evaluate(() => document.body.classList.contains('busy'));
  await page.evaluate(() => {
    document.body.dataset.coverage = '';
  });
  await page.check('#ShowCoverage');
  await page.click('#Image', { position: { x: 10, y: 10 } }); // the keys to the view
  assert.ok(await busy(), 'the coverage is being counted');
  const before = await frames();
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction((n) => Number(document.body.dataset.frames || 0) > n, before, { timeout: 120000 });
  assert.equal(await page.evaluate(() => document.body.dataset.coverage), '', 'the frame came after the coverage');
  const stepped = await shownTexts();
  assert.deepEqual(stepped, core.stepView(defaults, 1, 0).texts);
  assertSamePixels(await canvasPixels(), renderNative(stepped, ...defaultPictures).rgba);
  // Counted again for the picture the key left, then "Start" during a count.
  await liveSettled();
  assert.ok(await busy(), 'the coverage is counted again');
  await pressStartAndWait();
  await page.evaluate(() => window.heldCounts());
  await page.waitForFunction(() => document.body.dataset.coverage === 'shown', null, { timeout: 300000 });
  const figures = await page.$$eval('#CoverageLegend .figures li', (items) => items.map((item) => item.textContent));
  const mapFile = path.join(os.tmpdir(), `terrella-coverage-${process.pid}.png`);
  const { holes, written, max } = renderNative(stepped, ...defaultPictures, ['--coverage', mapFile]).state.coverage;
  fs.rmSync(mapFile);
  assert.deepEqual(figures.slice(0, 3), [`holes: ${holes}`, `pixels written: ${written}`, `largest count: ${max}`]);
  await page.uncheck('#ShowCoverage');
  await resetFields();
  await pressStartAndWait(); // the panel's defaults on the view again, for the tests after
});

test('Ctrl+click on the texture says where that texel went, and marks the pixel it landed on', async () => {
  const shown = await probesShown();
  const box = await page.locator('#FormOfTexture canvas').boundingBox();
  const width = await page.evaluate(() => document.querySelector('#FormOfTexture canvas').width);
  const height = await page.evaluate(() => document.querySelector('#FormOfTexture canvas').height);
  // Africa, on the globe's side towards the eye.
  const at = { x: Math.round(box.width * 0.55), y: Math.round(box.height * 0.5) };
  await page.click('#FormOfTexture canvas', { position: at, modifiers: ['Control'] });
  await page.waitForFunction((n) => Number(document.body.dataset.probes) > n, shown, { timeout: 300000 });
  const column = Math.floor((at.x * width) / box.width),
    row = Math.floor((at.y * height) / box.height);
  // Where the core's own probe of the panel's default view says that texel went.
  const session = new core.Session();
  let landedByCore;
  try {
    for (const [slot, file] of [
      ['background', defaultPictures[1]],
      ['texture', defaultPictures[0]],
    ])
      assert.equal(loadPicture(core, session, slot, path.basename(file), new Uint8Array(fs.readFileSync(file)), decodePng), '');
    assert.equal(session.renderFrame(defaults), '');
    landedByCore = session.probeTexel(column, row).landed;
  } finally {
    session.delete();
  }
  assert.ok(landedByCore, `the core says texel ${column}, ${row} lands nowhere`);
  const [x, y] = landedByCore;
  // terrella-render's probe of that pixel lists the texel among those written to it.
  const native = renderNative({}, ...defaultPictures, ['--probe', `${x},${y}`]).state.probes[0];
  assert.ok(
    native.writes.some((w) => w.row === row && w.col === column),
    `terrella-render's writes to ${x}, ${y}`,
  );
  const verdict = await page.textContent('#Inspector .verdict');
  const landed = /^Texel \(column (\d+), row (\d+)\) lands on pixel \((\d+), (\d+)\)(?: and shows there|, where \d+ later texels? overwrote it)\.$/.exec(
    verdict,
  );
  assert.ok(landed, verdict);
  assert.deepEqual(landed.slice(1).map(Number), [column, row, x, y]);
  const rows = await inspectorRows();
  assert.equal(rows.length, 1);
  assert.deepEqual(rows[0].slice(0, 2).map(Number), [row, column]);
  // The mark: a magenta ring round the core's pixel.
  const ring = await page.evaluate(
    ([x, y]) => [
      ...document
        .getElementById('Overlay')
        .getContext('2d')
        .getImageData(x + 7, y, 1, 1).data,
    ],
    [x, y],
  );
  assert.ok(ring[0] > 100 && ring[1] < 100 && ring[2] > 100 && ring[3] > 100, `ring pixel ${ring}`);
});

test("Show overlays draws the core's axes over the view", async () => {
  const session = new core.Session();
  let aids;
  try {
    for (const [slot, file] of [
      ['background', defaultPictures[1]],
      ['texture', defaultPictures[0]],
    ])
      assert.equal(loadPicture(core, session, slot, path.basename(file), new Uint8Array(fs.readFileSync(file)), decodePng), '');
    assert.equal(session.renderFrame(defaults), '');
    aids = session.overlay();
  } finally {
    session.delete();
  }
  const shown = Number((await page.evaluate(() => document.body.dataset.overlays)) || 0);
  await page.check('#ShowOverlays');
  await page.waitForFunction((n) => Number(document.body.dataset.overlays || 0) > n, shown, { timeout: 60000 });
  // Half way along each axis, its colour (a smoothed edge may shift a channel by a step or two).
  const colours = [
    [255, 80, 80],
    [80, 220, 80],
    [90, 150, 255],
  ];
  for (let i = 0; i < 3; i++) {
    const [x, y] = [0, 1].map((k) => Math.round((aids.centre[k] + aids.axisEnds[i][k]) / 2));
    const pixel = await page.evaluate(([x, y]) => [...document.getElementById('Overlay').getContext('2d').getImageData(x, y, 1, 1).data], [x, y]);
    assert.ok(
      pixel.slice(0, 3).every((v, k) => Math.abs(v - colours[i][k]) <= 3),
      `axis ${i} at ${x},${y}: ${pixel}`,
    );
  }
  await page.uncheck('#ShowOverlays');
});

// --- Compare. What the view shows: the view canvas left of the divider, the inverse layer
// from it on (its clip), read back as one picture.
async function dividedPixels() {
  const base64 = await page.evaluate(() => {
    const copy = Object.assign(document.createElement('canvas'), { width: 1024, height: 768 }).getContext('2d');
    copy.drawImage(document.getElementById('Image'), 0, 0);
    const forward = copy.getImageData(0, 0, 1024, 768).data;
    const layer = document.getElementById('Inverse');
    const inverse = layer.getContext('2d').getImageData(0, 0, 1024, 768).data;
    const divider = Number(document.getElementById('Divider').getAttribute('aria-valuenow'));
    // Shown, and clipped at the divider.
    const clip = /^inset\(0(?:px)? 0(?:px)? 0(?:px)? ([\d.]+)%\)$/.exec(layer.style.clipPath);
    if (layer.hidden || !clip || Math.abs(Number(clip[1]) - (100 * divider) / 1024) > 1e-3) return '';
    const data = forward.slice();
    for (let i = 0; i < data.length; i += 4) if ((i / 4) % 1024 >= divider) data.set(inverse.subarray(i, i + 4), i);
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return new Uint8Array(Buffer.from(base64, 'base64'));
}

// terrella-render's divided picture of the fields shown, as RGBA.
function nativeDivided(texts, options) {
  const file = path.join(os.tmpdir(), `terrella-divided-${process.pid}.png`);
  const native = renderNative(texts, ...defaultPictures, ['--compare', file, ...options]);
  assert.equal(native.error, '');
  const png = decodePng(fs.readFileSync(file));
  fs.rmSync(file);
  const rgba = new Uint8Array(1024 * 768 * 4);
  for (let i = 0, o = 0; o < rgba.length; i += png.channels, o += 4) rgba.set([png.data[i], png.data[i + 1], png.data[i + 2], 255], o);
  return { rgba, forward: native.rgba };
}

const compared = async () => Number((await page.evaluate(() => document.body.dataset.compared)) || 0);
async function comparedAfter(count) {
  await page.waitForFunction((n) => Number(document.body.dataset.compared || 0) > n && document.body.dataset.compare.endsWith(' shown'), count, {
    timeout: 300000,
  });
}
const dividerColumn = async () => Number(await page.getAttribute('#Divider', 'aria-valuenow'));

test("Compare shows terrella-render's divided picture; the mouse and the keys move the divider", async () => {
  await resetFields();
  await pressStartAndWait();
  const before = await compared();
  await page.check('#Compare');
  await comparedAfter(before);
  const texts = await shownTexts();
  assert.equal(await dividerColumn(), 512);
  const middle = nativeDivided(texts, []);
  assertSamePixels(await dividedPixels(), middle.rgba);
  // The view canvas keeps the forward pass.
  assertSamePixels(await canvasPixels(), middle.forward);

  // Dragged by its grab area: the globe does not turn.
  const box = await page.locator('#Divider').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + 300);
  await page.mouse.down();
  await page.mouse.move(...(await onPage(300, 300)), { steps: 5 });
  await page.mouse.up();
  assert.equal(await dividerColumn(), 300);
  assert.deepEqual(await shownTexts(), texts);
  await page.focus('#Divider');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Shift+ArrowLeft');
  assert.equal(await dividerColumn(), 291);
  assertSamePixels(await dividedPixels(), nativeDivided(texts, ['--divider', '291']).rgba);

  await page.check('#Bilinear');
  await page.waitForFunction(() => document.body.dataset.compare === 'divided 291 bilinear shown', null, { timeout: 300000 });
  assertSamePixels(await dividedPixels(), nativeDivided(texts, ['--divider', '291', '--filter', 'bilinear']).rgba);
  await page.uncheck('#Bilinear');
});

test('with Compare on, a drag turns the globe and both sides follow the frame', async () => {
  const before = await compared();
  await drag([700, 400], [760, 380]);
  await comparedAfter(before);
  const texts = await shownTexts();
  assert.notEqual(texts.AlfaView, defaults.AlfaView);
  assertSamePixels(await dividedPixels(), nativeDivided(texts, ['--divider', String(await dividerColumn())]).rgba);
});

test('the difference view and the journey of a pixel of the inverse side', async () => {
  await page.focus('#Divider');
  await page.keyboard.press('Home'); // the divider at the left edge: all inverse
  assert.equal(await dividerColumn(), 0);
  const before = Number((await page.evaluate(() => document.body.dataset.journeys)) || 0);
  await page.click('#Image', { position: { x: 658, y: 402 }, modifiers: ['Control'] });
  await page.waitForFunction((n) => Number(document.body.dataset.journeys || 0) > n, before, { timeout: 120000 });
  const verdict = await page.textContent('#Inspector .verdict');
  assert.match(verdict, /^The inverse mapping of one pixel: pixel to texel\npixel: \(658, 402\)\n/);
  assert.match(verdict, /\ntexel row \d+, column \d+: weight 1: \d+, \d+, \d+\n/);

  const differences = await compared();
  await page.check('#Difference');
  await comparedAfter(differences);
  assert.equal(await page.isHidden('#Divider'), true);
  const figures = await page.textContent('#DifferenceLegend .figures');
  assert.match(figures, /^\d+ holes, \d+ other pixels coloured differently$/);
  await page.uncheck('#Compare');
  assert.equal(await page.isChecked('#Difference'), false);
  assert.equal(await page.isHidden('#Inverse'), true);
});
