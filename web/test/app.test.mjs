// The page as a class meets it: the globe on arrival, every screen, touch, the assistive
// technologies' view of it, what it says when it cannot start, and an inspector that follows
// the picture on screen. Headless Chromium, as in page.test.mjs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import fs from 'node:fs';
import { defaults, loadCore, renderNative, samples, webDir, decodePng, pngOf, randomRgb } from './support.mjs';
import { loadPicture } from '../page/picture_files.js';
import { axeViolations, canvasPixels, countAbove, counted, differingBytes, launch, mark, openPage, previewPixels, serve, shownTexts } from './browser.mjs';

const core = await loadCore();
const pictures = [path.join(samples, 'EarthMap.png'), path.join(samples, 'Conus.png')];
let server, browser, defaultView;

before(async () => {
  server = await serve();
  browser = await launch();
  defaultView = renderNative({}, ...pictures).rgba;
});

after(async () => {
  await browser?.close();
  server?.stop();
});

async function arrive(size) {
  const page = await openPage(browser, size);
  await page.goto(server.address);
  await countAbove(page, 'passes', 0);
  return page;
}

const viewBox = (page) => page.evaluate(() => document.getElementById('Image').getBoundingClientRect().toJSON());

// The picture point (x, y) (pixel centres at whole numbers plus a half) on the page.
async function onPage(page, x, y) {
  const box = await viewBox(page);
  return { x: box.left + ((x + 0.5) * box.width) / 1024, y: box.top + ((y + 0.5) * box.height) / 768 };
}

const SCREENS = [
  { name: 'laptop', width: 1366, height: 768 },
  { name: 'desktop', width: 1920, height: 1080 },
  { name: 'phone', width: 390, height: 844, touch: true },
  { name: 'narrowest', width: 320, height: 568, touch: true },
  { name: 'laptop at 200 %', width: 683, height: 384, zoom: 2 },
];

for (const screen of SCREENS) {
  test(`${screen.name} (${screen.width} x ${screen.height}): the default view on arrival, whole, 4:3, nothing wider than the screen`, async () => {
    const page = await arrive(screen);
    try {
      assert.equal(differingBytes(await canvasPixels(page), defaultView), 0, 'the arrival draws what terrella-render draws');
      assert.equal(await page.isHidden('#Loading'), true);
      const layout = await page.evaluate(() => {
        const wider = [...document.querySelectorAll('body *')]
          .filter((element) => !element.closest('.visually-hidden, [hidden], dialog:not([open])'))
          .filter((element) => element.getBoundingClientRect().right > document.documentElement.clientWidth + 0.5)
          .map((element) => element.id || element.className || element.tagName);
        const visible = (id) => {
          const box = document.getElementById(id).getBoundingClientRect();
          return box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth;
        };
        return {
          scrollWidth: document.documentElement.scrollWidth,
          clientWidth: document.documentElement.clientWidth,
          wider,
          viewOnScreen: visible('Image'),
          gesturesOnScreen: visible('Gestures'),
          gestures: document.getElementById('Gestures').innerText.trim(),
        };
      });
      assert.equal(layout.scrollWidth, layout.clientWidth, 'no horizontal scrolling');
      assert.deepEqual(layout.wider, []);
      assert.ok(layout.viewOnScreen, 'the whole view is on screen');
      assert.ok(layout.gesturesOnScreen, 'the gestures line is on screen');
      assert.match(layout.gestures, screen.touch ? /^One finger: turn · Two fingers: light · Pinch: zoom$/ : /^Drag: turn · /);
      const box = await viewBox(page);
      assert.equal(box.width * 3, box.height * 4, `the view is ${box.width} x ${box.height}`);
      if (box.width >= 1024) assert.equal(box.width % 1024, 0, 'a whole number of CSS pixels a picture pixel');
    } finally {
      await page.context().close();
    }
  });
}

test('at any scale a Ctrl+click probes the picture pixel under it, and the mark is drawn there', async () => {
  const page = await arrive(SCREENS[2]);
  try {
    const at = await onPage(page, 658, 402);
    await page.keyboard.down('Control');
    await page.mouse.click(at.x, at.y);
    await page.keyboard.up('Control');
    await countAbove(page, 'probes', 0);
    assert.match(await page.textContent('#Inspector .verdict'), /to pixel \(658, 402\) in the last pass/);
    // The probe's square, 4 pixels round the pixel's centre on the layer over the view.
    const edge = await page.evaluate(() => [...document.getElementById('Overlay').getContext('2d').getImageData(654, 402, 1, 1).data]);
    assert.ok(edge[1] > 200 && edge[2] > 200 && edge[3] > 100, `mark pixel ${edge}`);
  } finally {
    await page.context().close();
  }
});

// --- Touch, through the browser's touch emulation: each touch point as a finger.
async function fingers(page) {
  const session = await page.context().newCDPSession(page);
  const send = (type, points) => session.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  return {
    // Fingers down at `from`, moved in `steps` to `to`, lifted (each an array of [x, y]).
    async gesture(from, to, steps = 6) {
      await send('touchStart', from);
      for (let k = 1; k <= steps; k++) {
        await send(
          'touchMove',
          from.map(([x, y], i) => [x + ((to[i][0] - x) * k) / steps, y + ((to[i][1] - y) * k) / steps]),
        );
        await page.evaluate(() => new Promise(requestAnimationFrame));
      }
      await send('touchEnd', []);
    },
  };
}

// The picture point under the CSS point, as the page reckons it.
const pictureAt = (box, [x, y]) => ({ x: ((x - box.left) * 1024) / box.width, y: ((y - box.top) * 768) / box.height });

test('touch: one finger turns the globe without scrolling the page, a pinch zooms about its midpoint, two fingers together move the light', async () => {
  const page = await arrive(SCREENS[2]);
  try {
    const hand = await fingers(page);
    const box = await viewBox(page);
    const live = async (before) => {
      await countAbove(page, 'frames', before, 120000);
      await page.waitForFunction(() => document.body.dataset.live === 'idle', null, { timeout: 120000 });
    };
    // One finger, upwards: the globe turns; a page under a finger would scroll.
    let frames = await counted(page, 'frames');
    const scrolled = await page.evaluate(() => scrollY);
    const [a, b] = [
      [200, 200],
      [240, 120],
    ];
    await hand.gesture([a], [b]);
    await live(frames);
    assert.equal(await page.evaluate(() => scrollY), scrolled, 'the page did not scroll');
    const from = pictureAt(box, a);
    const to = pictureAt(box, b);
    const turned = core.turnView(defaults, to.x - from.x, to.y - from.y).texts;
    assert.deepEqual(await shownTexts(page), turned);
    // A pinch, wider by a fifth about (180, 150).
    frames = await counted(page, 'frames');
    await hand.gesture(
      [
        [130, 150],
        [230, 150],
      ],
      [
        [120, 150],
        [240, 150],
      ],
    );
    await live(frames);
    const middle = pictureAt(box, [180, 150]);
    const zoomed = core.wheelZoom(turned, middle.x, middle.y, Math.log(120 / 100) / Math.log(core.zoomStep)).texts;
    assert.deepEqual(await shownTexts(page), zoomed);
    assert.ok(Number(zoomed.X2) - Number(zoomed.X1) < Number(turned.X2) - Number(turned.X1), 'narrower: nearer');
    // Two fingers moved together: the light follows their midpoint; the view stays.
    frames = await counted(page, 'frames');
    await hand.gesture(
      [
        [150, 100],
        [210, 100],
      ],
      [
        [110, 160],
        [170, 160],
      ],
    );
    await live(frames);
    const start = pictureAt(box, [180, 100]);
    const end = pictureAt(box, [140, 160]);
    const lit = core.moveLight(zoomed, end.x - start.x, end.y - start.y).texts;
    assert.deepEqual(await shownTexts(page), lit);
    assert.equal(lit.AlfaView, zoomed.AlfaView);
    assert.notEqual(lit.AlfaLight, zoomed.AlfaLight);
    assert.equal(differingBytes(await canvasPixels(page), renderNative(lit, ...pictures).rgba), 0);
  } finally {
    await page.context().close();
  }
});

// --- Assistive technologies.
const FIELD_NAMES = [
  ['EditX1', 'World window, left limit x1'],
  ['EditX2', 'World window, right limit x2'],
  ['EditY1', 'World window, lower limit y1'],
  ['EditY2', 'World window, upper limit y2, derived from the others'],
  ['EditAlfaView', 'View, horizontal angle, degrees'],
  ['EditBetaView', 'View, vertical angle, degrees'],
  ['EditD', 'View, distance of the eye from the centre'],
  ['EditAlfaLight', 'Light, horizontal angle, degrees'],
  ['EditBetaLight', 'Light, vertical angle, degrees'],
  ['EditSegm', 'Number of segments'],
];

// WCAG's contrast ratio of two CSS colours "rgb(r, g, b)".
function contrast(foreground, background) {
  const luminance = (colour) => {
    const [r, g, b] = colour
      .match(/\d+/g)
      .slice(0, 3)
      .map((v) => {
        const c = Number(v) / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(foreground), luminance(background)].sort((p, q) => q - p);
  return (light + 0.05) / (dark + 0.05);
}

test('every field has a name of its own, the panel its fieldsets, the derived limit is readable, and the visible captions stay', async () => {
  const page = await arrive(SCREENS[0]);
  try {
    for (const [id, name] of FIELD_NAMES) {
      const field = page.getByRole('textbox', { name, exact: true });
      assert.equal(await field.count(), 1, name);
      assert.equal(await field.getAttribute('id'), id);
    }
    for (const [group, fields] of [
      ['Scale', ['EditX1', 'EditX2', 'EditY1', 'EditY2']],
      ['Perspective', ['EditAlfaView', 'EditBetaView']],
      ['Light Direct.', ['EditAlfaLight', 'EditBetaLight']],
    ]) {
      const ids = await page
        .getByRole('group', { name: group, exact: true })
        .locator('input')
        .evaluateAll((inputs) => inputs.map((input) => input.id));
      assert.deepEqual(ids, fields, group);
    }
    const captions = await page.$$eval('#Control_Panel .label', (labels) => labels.map((label) => label.textContent));
    assert.deepEqual(captions, [
      'Scale',
      'x =',
      'y =',
      'Perspective',
      'Horizont. angle',
      'Vertical angle',
      'Light Direct.',
      'Horizont. angle',
      'Vertikální úhel',
      'No of Segm.',
      'Center Dist.',
    ]);
    const y2 = await page.$eval('#EditY2', (field) => [getComputedStyle(field).color, getComputedStyle(field).backgroundColor]);
    assert.ok(contrast(...y2) >= 4.5, `the derived limit's contrast ${contrast(...y2)}`);
  } finally {
    await page.context().close();
  }
});

test('axe finds no violation: on arrival, with an invalid field, the error box, the inspector, the coverage and the aids; the phone too', async () => {
  const page = await arrive(SCREENS[0]);
  try {
    assert.deepEqual(await axeViolations(page), [], 'on arrival');
    await page.fill('#EditAlfaView', 'abc');
    assert.equal(await page.getAttribute('#EditAlfaView', 'aria-invalid'), 'true');
    assert.equal(
      await page
        .getByRole('textbox', { name: 'View, horizontal angle, degrees' })
        .getAttribute('aria-describedby')
        .then((id) => page.textContent(`#${id}`)),
      'Not a valid number: 0 is used',
    );
    assert.deepEqual(await axeViolations(page), [], 'an invalid field');
    await page.fill('#EditAlfaView', '0');
    const passes = await counted(page, 'passes');
    await page.click('#Start_Button');
    await countAbove(page, 'passes', passes);
    const dialog = page.getByRole('dialog', { name: 'Terrella' });
    await dialog.waitFor();
    assert.equal(await page.evaluate(() => document.getElementById('ErrorBox').matches(':modal')), true);
    // The live region says it too.
    await page.waitForFunction(() => document.getElementById('Announcer').textContent === 'Floating point division by zero.');
    assert.deepEqual(await axeViolations(page), [], 'the error box');
    await page.keyboard.press('Enter');
    await dialog.waitFor({ state: 'hidden' });
    await page.fill('#EditAlfaView', '10');
    await page.click('#Start_Button');
    await page.waitForFunction(() => document.getElementById('Announcer').textContent === 'The view is drawn.', null, { timeout: 120000 });
    const probes = await counted(page, 'probes');
    const at = await onPage(page, 658, 402);
    await page.keyboard.down('Control');
    await page.mouse.click(at.x, at.y);
    await page.keyboard.up('Control');
    await countAbove(page, 'probes', probes);
    assert.deepEqual(await axeViolations(page), [], 'the inspector');
    await page.check('#ShowCoverage');
    await page.check('#ShowOverlays');
    await page.waitForFunction(() => document.body.dataset.coverage === 'shown' && document.body.dataset.overlays, null, { timeout: 300000 });
    assert.deepEqual(await axeViolations(page), [], 'the coverage and the aids');
  } finally {
    await page.context().close();
  }
  const phone = await arrive(SCREENS[2]);
  try {
    assert.deepEqual(await axeViolations(phone), [], 'the phone');
  } finally {
    await phone.context().close();
  }
});

test('the view takes the focus with Tab and then the keys; Escape cancels "Inspect pixel"', async () => {
  const page = await arrive(SCREENS[0]);
  try {
    await page.focus('#EditD');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Image');
    const frames = await counted(page, 'frames');
    await page.keyboard.press('ArrowRight');
    await countAbove(page, 'frames', frames, 120000);
    await page.waitForFunction(() => document.body.dataset.live === 'idle', null, { timeout: 120000 });
    assert.deepEqual(await shownTexts(page), core.stepView(defaults, 1, 0).texts);
    await page.click('#InspectPixel');
    assert.equal(await page.getAttribute('#InspectPixel', 'aria-pressed'), 'true');
    await page.keyboard.press('Escape');
    assert.equal(await page.getAttribute('#InspectPixel', 'aria-pressed'), 'false');
    // A click on the view is then no probe: nothing is asked of the worker.
    await page.click('#Image', { position: { x: 100, y: 100 } });
    assert.equal(await page.evaluate(() => document.body.classList.contains('busy')), false);
    assert.equal(await page.isHidden('#Inspector'), true);
  } finally {
    await page.context().close();
  }
});

// --- The inspector follows the view.
const journey = (page) => page.$$eval('#Inspector tbody tr', (rows) => rows.map((row) => [row.cells[0].textContent, row.cells[1].textContent].map(Number)));
const nativeJourney = (texts) => renderNative(texts, ...pictures, ['--probe', '658,402']).state.probes[0].writes.map((w) => [w.row, w.col]);

async function ctrlClick(page, x, y) {
  await page.keyboard.down('Control');
  await page.mouse.click(x, y);
  await page.keyboard.up('Control');
}

// Waits for the frame the hand asked for, and checks that until the probe was asked again
// and answered the inspector said it was being brought up to date (the marks it went
// through are recorded as they change: the answer may come within milliseconds).
async function frameShownThenCurrent(page, frames) {
  await countAbove(page, 'frames', frames, 120000);
  await page.waitForFunction(() => document.body.dataset.inspector === 'current', null, { timeout: 300000 });
  const marks = await page.evaluate(() => window.inspectorMarks.splice(0));
  assert.deepEqual(marks.slice(-2), ['updating', 'current']);
}

// Records every change of the inspector's mark from now on.
function recordInspectorMarks(page) {
  return page.evaluate(() => {
    window.inspectorMarks = [];
    new MutationObserver(() => {
      const mark = document.body.dataset.inspector;
      if (window.inspectorMarks.at(-1) !== mark) window.inspectorMarks.push(mark);
    }).observe(document.body, { attributes: true, attributeFilter: ['data-inspector'] });
  });
}

test('after a key, a drag or Start the inspector lists the journey of the picture on screen, and the texel mark follows', async () => {
  const page = await arrive(SCREENS[0]);
  try {
    let probes = await counted(page, 'probes');
    const at = await onPage(page, 658, 402);
    await ctrlClick(page, at.x, at.y);
    await countAbove(page, 'probes', probes);
    assert.deepEqual(await journey(page), nativeJourney({}));
    await recordInspectorMarks(page);
    // ←: the eye 5° further round; the pixel now shows another texel.
    await page.focus('#Image');
    let frames = await counted(page, 'frames');
    await page.keyboard.press('ArrowLeft');
    await frameShownThenCurrent(page, frames);
    const stepped = await shownTexts(page);
    assert.equal(stepped.AlfaView, '15');
    assert.deepEqual(await journey(page), nativeJourney(stepped));
    assert.notDeepEqual(nativeJourney(stepped), nativeJourney({}), 'the fixture shows the fault: the journeys differ');
    // A drag.
    frames = await counted(page, 'frames');
    const from = await onPage(page, 400, 300);
    const to = await onPage(page, 340, 330);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 4 });
    await page.mouse.up();
    await frameShownThenCurrent(page, frames);
    const dragged = await shownTexts(page);
    assert.notDeepEqual(dragged, stepped);
    assert.deepEqual(await journey(page), nativeJourney(dragged));
    // Start with the panel's defaults again.
    for (const [parameter, text] of Object.entries(defaults)) await page.fill(`#Edit${parameter}`, text);
    probes = await counted(page, 'probes');
    await page.click('#Start_Button');
    await countAbove(page, 'probes', probes);
    assert.equal(await mark(page, 'inspector'), 'current');
    assert.deepEqual(await journey(page), nativeJourney({}));

    // A texel of Africa, then a wheel notch: where it lands now, as the core says.
    const texture = await page.locator('#FormOfTexture canvas').boundingBox();
    probes = await counted(page, 'probes');
    await page.click('#FormOfTexture canvas', { position: { x: texture.width * 0.55, y: texture.height * 0.5 }, modifiers: ['Control'] });
    await countAbove(page, 'probes', probes);
    const column = Number(/column (\d+)/.exec(await page.textContent('#Inspector .verdict'))[1]);
    const row = Number(/row (\d+)/.exec(await page.textContent('#Inspector .verdict'))[1]);
    frames = await counted(page, 'frames');
    await page.locator('#Image').scrollIntoViewIfNeeded();
    const wheelAt = await onPage(page, 700, 250);
    await page.mouse.move(wheelAt.x, wheelAt.y);
    await page.mouse.wheel(0, -100);
    await frameShownThenCurrent(page, frames);
    const zoomed = await shownTexts(page);
    const session = new core.Session();
    let expected;
    try {
      for (const [slot, file] of [
        ['background', pictures[1]],
        ['texture', pictures[0]],
      ])
        loadPicture(core, session, slot, path.basename(file), new Uint8Array(fs.readFileSync(file)), decodePng);
      assert.equal(session.renderFrame(zoomed), '');
      expected = session.probeTexel(column, row);
    } finally {
      session.delete();
    }
    assert.equal(await page.textContent('#Inspector .verdict'), expected.verdict);
    const [x, y] = expected.landed;
    const ring = await page.evaluate(
      ([x, y]) => [
        ...document
          .getElementById('Overlay')
          .getContext('2d')
          .getImageData(x + 7, y, 1, 1).data,
      ],
      [x, y],
    );
    assert.ok(ring[0] > 100 && ring[1] < 100 && ring[2] > 100 && ring[3] > 100, `ring pixel ${ring} at ${x + 7}, ${y}`);
  } finally {
    await page.context().close();
  }
});

// --- Getting ready, and what the page says when it cannot.
test('while the core loads the page says so, and a Start pressed meanwhile draws once it is ready', async () => {
  const page = await openPage(browser, SCREENS[0]);
  try {
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route('**/terrella_core.wasm', async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(server.address);
    assert.match(await page.textContent('#Loading'), /^Loading Terrella/);
    assert.equal(await page.isVisible('#Loading'), true);
    await page.fill('#EditAlfaView', '40');
    await page.click('#Start_Button');
    release();
    await countAbove(page, 'passes', 0);
    assert.equal(await counted(page, 'passes'), 1);
    assert.equal(await page.isHidden('#Loading'), true);
    assert.equal(differingBytes(await canvasPixels(page), renderNative({ AlfaView: '40' }, ...pictures).rgba), 0);
  } finally {
    await page.context().close();
  }
});

test('the view takes its size from the core, whatever size the markup gives its canvases', async () => {
  const page = await openPage(browser, SCREENS[0]);
  try {
    await page.route(server.address, async (route) => {
      const response = await route.fetch();
      const markup = (await response.text()).replaceAll('width="1024" height="768"', 'width="300" height="150"');
      assert.match(markup, /<canvas id="Image" width="300" height="150"/);
      await route.fulfill({ response, body: markup });
    });
    await page.goto(server.address);
    await countAbove(page, 'passes', 0);
    const sizes = await page.evaluate(() =>
      ['Image', 'Inverse', 'Overlay'].map((id) => [document.getElementById(id).width, document.getElementById(id).height]),
    );
    assert.deepEqual(sizes, [
      [core.viewWidth, core.viewHeight],
      [core.viewWidth, core.viewHeight],
      [core.viewWidth, core.viewHeight],
    ]);
    assert.equal(differingBytes(await canvasPixels(page), defaultView), 0);
  } finally {
    await page.context().close();
  }
});

test('the pictures are shown as the core holds them, each pixel, and only the worker fetched their files', async () => {
  const page = await arrive(SCREENS[0]);
  try {
    // The page's own timeline lists what its thread fetched; the worker's fetches are not in it.
    const fetchedByPage = await page.evaluate(() => performance.getEntriesByType('resource').map(({ name }) => new URL(name).pathname));
    assert.ok(
      fetchedByPage.some((name) => name.endsWith('.wasm')),
      fetchedByPage.join(' '),
    );
    for (const file of ['EarthMap.png', 'Conus.png']) assert.ok(!fetchedByPage.some((name) => name.endsWith(`/${file}`)), `the page fetched ${file}`);
    for (const [figure, file] of [
      ['FormOfTexture', 'EarthMap.png'],
      ['FormOfBackGround', 'Conus.png'],
    ]) {
      const session = new core.Session();
      assert.equal(loadPicture(core, session, 'texture', file, new Uint8Array(fs.readFileSync(path.join(samples, file))), decodePng), '');
      const shown = await previewPixels(page, figure);
      assert.deepEqual([shown.width, shown.height], [session.width('texture'), session.height('texture')], file);
      assert.equal(differingBytes(shown.rgba, session.rgba('texture')), 0, file);
      session.delete();
    }
  } finally {
    await page.context().close();
  }
});

// The forms' canvases are drawn by a worker that outlives the render worker: "Start" during a
// pass replaces the render worker, and a picture loaded after that must still reach its form.
test('a picture loaded after "Start" replaced the render worker is shown in its form, each pixel', async () => {
  const page = await arrive(SCREENS[0]);
  try {
    const passes = await counted(page, 'passes');
    // The second press lands while the first's pass runs: a fresh render worker draws.
    await page.evaluate(() => {
      const start = document.getElementById('Start_Button');
      start.click();
      start.click();
    });
    await countAbove(page, 'passes', passes);
    const [width, height] = [256, 128];
    const bytes = pngOf(width, height, randomRgb(width, height, 23));
    await page.setInputFiles('#FormOfTexture input[type=file]', { name: 'own.png', mimeType: 'image/png', buffer: Buffer.from(bytes) });
    await page.waitForFunction(() => document.body.dataset.texture === 'own.png');
    await page.waitForFunction(
      ([w, h]) => {
        const shown = document.querySelector('#FormOfTexture canvas');
        return shown.width === w && shown.height === h;
      },
      [width, height],
    );
    const session = new core.Session();
    assert.equal(loadPicture(core, session, 'texture', 'own.png', bytes, decodePng), '');
    const shown = await previewPixels(page, 'FormOfTexture');
    assert.equal(differingBytes(shown.rgba, session.rgba('texture')), 0);
    session.delete();
  } finally {
    await page.context().close();
  }
});

const FAILURES = [
  {
    what: 'the core',
    missing: '**/terrella_core.js',
    says: /^Terrella's core could not be loaded \(.+\)\. Reload the page; if this persists, rebuild it with "make web"\.$/,
  },
  { what: 'a module of the page', missing: '**/view.js', says: /^A part of the page could not be loaded from the server\./ },
  {
    what: 'a sample picture',
    missing: '**/EarthMap.png',
    says: /^The sample picture EarthMap\.png could not be fetched \(HTTP 404\)\. Load a picture of your own with "Load…"/,
    box: 'Cannot open file EarthMap.png.',
  },
  {
    what: 'a server (the page opened from a file)',
    file: true,
    says: /^This page was opened from a file, and browsers run its modules only when it is served\./,
  },
];
for (const failure of FAILURES) {
  test(`without ${failure.what} the page says what happened and what to do`, async () => {
    const page = await openPage(browser, SCREENS[0]);
    try {
      if (failure.missing) await page.route(failure.missing, (route) => route.fulfill({ status: 404, body: 'Not found' }));
      await page.goto(failure.file ? pathToFileURL(path.join(webDir, 'index.html')).href : server.address);
      await page.waitForSelector('#Loading.failed[role=alert]', { timeout: 60000 });
      assert.match(await page.textContent('#Loading'), failure.says);
      if (failure.box) {
        await page.waitForSelector('#ErrorBox[open]');
        assert.equal(await page.textContent('#ErrorBox .message'), failure.box);
      }
      assert.equal(await counted(page, 'passes'), 0);
    } finally {
      await page.context().close();
    }
  });
}
