// Presentation mode in headless Chromium: the browser's full screen on the button and the
// "f" key, the view at a whole scale on black, the panel at the corner, large text, pointer
// positions that still name the picture's own pixels, and the page as before afterwards.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { countAbove, counted, launch, openPage, serve } from './browser.mjs';
import { webDir } from './support.mjs';

// Screenshots to look at, beside the page's build.
const shots = path.join(webDir, '..', 'presentation-shots');
let server, browser;

before(async () => {
  server = await serve();
  browser = await launch();
  fs.mkdirSync(shots, { recursive: true });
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

const layoutOf = (page) =>
  page.evaluate(() => {
    const box = (selector) => document.querySelector(selector).getBoundingClientRect().toJSON();
    const style = (selector) => getComputedStyle(document.querySelector(selector));
    return {
      fullscreen: Boolean(document.fullscreenElement),
      presenting: document.querySelector('main').classList.contains('presenting'),
      view: box('#Image'),
      panelShown: style('#Control_Panel').display !== 'none',
      panel: box('#Control_Panel'),
      background: style('main').backgroundColor,
      inspectorText: parseFloat(style('#Inspector').fontSize),
      legendText: parseFloat(style('#CoverageLegend').fontSize),
      smooth: document.getElementById('Image').classList.contains('smooth'),
    };
  });

// Every screen: the largest whole scale where the picture fits (else the largest fit), centred,
// black round it; the panel only at the corner; large text; Escape's exit restores the page.
const screens = [
  { name: '1366x768', width: 1366, height: 768, scale: 1 },
  { name: '1920x1080', width: 1920, height: 1080, scale: 1 },
  { name: '2100x1600', width: 2100, height: 1600, scale: 2 },
  { name: '390x844', width: 390, height: 844, scale: 390 / 1024 },
];
for (const screen of screens) {
  test(`presentation at ${screen.name}`, async () => {
    const page = await arrive(screen);
    const before = await layoutOf(page);
    assert.equal(before.presenting, false);
    await page.click('#Presentation');
    await page.waitForFunction(() => document.fullscreenElement && document.querySelector('main.presenting'));
    const on = await layoutOf(page);
    assert.ok(on.fullscreen);
    assert.ok(Math.abs(on.view.width - 1024 * screen.scale) < 0.01, `view ${on.view.width} wide`);
    assert.ok(Math.abs(on.view.height - 768 * screen.scale) < 0.01, `view ${on.view.height} high`);
    assert.ok(Math.abs(on.view.left - (screen.width - on.view.width) / 2) <= 0.5, 'centred across');
    assert.ok(Math.abs(on.view.top - (screen.height - on.view.height) / 2) <= 0.5, 'centred down');
    assert.equal(on.smooth, !Number.isInteger(screen.scale));
    assert.equal(on.background, 'rgb(0, 0, 0)');
    assert.equal(on.panelShown, false);
    assert.ok(on.inspectorText >= 18 && on.legendText >= 18);
    const labels = await page.evaluate(async () => (await import('./presentation.js')).presentationLabelPixels());
    assert.ok(labels * (on.view.width / 1024) >= 18, `labels ${labels} picture pixels`);
    await page.screenshot({ path: path.join(shots, `presentation-${screen.name}.png`) });

    await page.mouse.move(screen.width / 2, screen.height / 2);
    await page.mouse.move(3, 3);
    const called = await layoutOf(page);
    assert.ok(called.panelShown && called.panel.left === 0 && called.panel.top === 0);
    await page.screenshot({ path: path.join(shots, `presentation-${screen.name}-panel.png`) });
    await page.mouse.move(called.panel.right + 40, called.panel.bottom + 40);
    assert.equal((await layoutOf(page)).panelShown, false);

    // What Escape does in the browser.
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => !document.fullscreenElement && !document.querySelector('main.presenting'));
    const after = await layoutOf(page);
    assert.deepEqual(after.view, before.view);
    assert.deepEqual(after.panel, before.panel);
    assert.equal(after.panelShown, true);
    await page.context().close();
  });
}

// The "f" key on the view enters; a Ctrl+click on the enlarged view probes the picture pixel
// under the pointer.
test('the f key presents, and a probe names the pixel under the pointer at scale 2', async () => {
  const page = await arrive({ width: 2100, height: 1600 });
  await page.focus('#Image');
  await page.keyboard.press('f');
  await page.waitForFunction(() => document.fullscreenElement && document.querySelector('main.presenting'));
  const { view } = await layoutOf(page);
  assert.equal(view.width, 2048);
  const probes = await counted(page, 'probes');
  // The last device pixel of picture pixel (658, 402)'s 2 x 2 block.
  await page.keyboard.down('Control');
  await page.mouse.click(view.left + 2 * 658 + 1.5, view.top + 2 * 402 + 1.5);
  await page.keyboard.up('Control');
  await countAbove(page, 'probes', probes, 120000);
  const verdict = await page.textContent('#Inspector .verdict');
  assert.match(verdict, /pixel \(658, 402\)/);
  await page.screenshot({ path: path.join(shots, 'presentation-probe.png') });
  await page.context().close();
});
