// The page as a class meets it: the globe on arrival, every screen, touch, the assistive
// technologies' view of it, what it says when it cannot start, and an inspector that follows
// the picture on screen. Headless Chromium, as in page.test.mjs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import fs from 'node:fs';
import { defaults, loadCore, renderNative, samples, webDir, decodePng } from './support.mjs';
import { loadPicture } from '../page/picture_files.js';
import { axeViolations, canvasPixels, countAbove, counted, differingBytes, launch, mark, openPage, serve, shownTexts } from './browser.mjs';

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
        await send('touchMove', from.map(([x, y], i) => [x + ((to[i][0] - x) * k) / steps, y + ((to[i][1] - y) * k) / steps]));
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
