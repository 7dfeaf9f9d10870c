// Scenes in the page: the address carries the view, a link opens on it, a scene file saved
// opens again (its own pictures asked for), bad scenes change nothing, a reload keeps the
// last scene; and the core's scene functions as the page reaches them. Headless Chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { decodePng, defaults, loadCore, pngOf, randomRgb, renderBinary, renderNative, samples, scratch, writeFile } from './support.mjs';
import { axeViolations, canvasPixels, countAbove, counted, differingBytes, launch, mark, openPage, serve, shownTexts } from './browser.mjs';

const core = await loadCore();
const pictures = [path.join(samples, 'EarthMap.png'), path.join(samples, 'Conus.png')];
const LAPTOP = { width: 1366, height: 768 };
let server, browser;

before(async () => {
  server = await serve();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

async function arrive(address, context) {
  const page = context ? await context.newPage() : await openPage(browser, LAPTOP);
  await page.goto(address);
  await countAbove(page, 'passes', 0);
  return page;
}

const fresh = async (page, key, than) => countAbove(page, key, than, 300000);
const note = (page) => page.$eval('#SceneNote', (line) => (line.hidden ? '' : line.textContent));
const errorShown = (page) => page.$eval('#ErrorBox', (box) => (box.open ? box.querySelector('.message').textContent : ''));

// What terrella-render draws for the scene file `sceneFile`, the shipped pictures given.
function nativeScene(sceneFile) {
  const output = path.join(scratch, `scene-${process.hrtime.bigint()}.png`);
  const run = spawnSync(renderBinary, ['-q', '--scene', sceneFile, '--texture', pictures[0], '--background', pictures[1], '-o', output], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  const png = decodePng(fs.readFileSync(output));
  const rgba = new Uint8Array(png.width * png.height * 4);
  for (let i = 0, o = 0; o < rgba.length; i += png.channels, o += 4) rgba.set([png.data[i], png.data[i + 1], png.data[i + 2], 255], o);
  return rgba;
}

const sceneOf = (texts, more = {}) => ({
  parameters: { ...defaults, ...texts },
  texture: '',
  background: '',
  coverage: false,
  overlays: false,
  probe: null,
  compare: { mode: 'off', divider: 512, filter: 'nearest' },
  title: '',
  notes: '',
  ...more,
});

test('the core as the page reaches it: a scene written and read again, a fragment, and the reader refusing', () => {
  const rows = [
    ['defaults', sceneOf({})],
    ['texts as typed', sceneOf({ AlfaView: '30', BetaView: '-20', X1: '-4,25', D: '1e2' })],
    [
      'pictures and shows',
      sceneOf(
        { AlfaLight: '100' },
        { texture: 'maps/own.png', background: 'sky.bmp', coverage: true, overlays: true, probe: [658, 402], title: 'Hole', notes: 'at the rim' },
      ),
    ],
    ['compared', sceneOf({}, { compare: { mode: 'divided', divider: 300, filter: 'bilinear' } })],
  ];
  for (const [name, scene] of rows) {
    const read = core.readScene(core.writeScene(scene), 'round.terrella');
    assert.equal(read.error, '', name);
    assert.deepEqual(read.scene, scene, name);
    // A link carries everything but the pictures and the notes.
    const linked = core.readSceneFragment(`#${core.sceneFragment(scene)}`);
    assert.deepEqual(linked, { scene: { ...scene, texture: '', background: '', notes: '' }, unknownKeys: [] }, name);
  }
  assert.equal(core.sceneFragment(sceneOf({ AlfaView: '30', BetaView: '-20' })), 'alfa-view=30&beta-view=-20');
  // terrella-render's state file opens as the scene of its texts.
  const typed = { AlfaView: '30', D: '1e2', BetaLight: '-13' };
  const { state } = renderNative(typed, ...pictures, ['--probe', '658,402']);
  assert.deepEqual(core.readScene(JSON.stringify(state), 'state.json'), { error: '', scene: sceneOf(typed) });
  assert.match(core.readScene('{"terrella-scene": 1,\n  "parameters": [', 'bad.terrella').error, /"bad\.terrella".*line 2, column/);
});

test('a link opens on its view, drawn on arrival as terrella-render --scene draws it; unknown keys are named; the address follows without history entries', async () => {
  const sceneFile = writeFile('linked.terrella', core.writeScene(sceneOf({ AlfaView: '30', BetaView: '-20' })));
  const page = await arrive(`${server.address}#alfa-view=30&beta-view=-20&probe=658,402&light=up&zoom`);
  try {
    assert.equal(differingBytes(await canvasPixels(page), nativeScene(sceneFile)), 0, 'the arrival draws the linked view');
    assert.deepEqual(await shownTexts(page), { ...defaults, AlfaView: '30', BetaView: '-20' });
    assert.match(await note(page), /"light", "zoom" are not known here and were ignored/);
    // The probed pixel is probed in the picture drawn: terrella-render's journey.
    await countAbove(page, 'probes', 0);
    const journey = await page.$$eval('#Inspector tbody tr', (rows) => rows.map((row) => [Number(row.cells[0].textContent), Number(row.cells[1].textContent)]));
    const native = renderNative({ AlfaView: '30', BetaView: '-20' }, ...pictures, ['--probe', '658,402']).state.probes[0].writes;
    assert.deepEqual(
      journey,
      native.map((write) => [write.row, write.col]),
    );
    assert.ok(journey.length > 0);
    await page.waitForFunction(() => location.hash === '#alfa-view=30&beta-view=-20&probe=658,402');
    const entries = await page.evaluate(() => history.length);

    // A key turns the globe: the address follows the live frame once the hand rests.
    const frames = await counted(page, 'frames');
    await page.focus('#Image');
    await page.keyboard.press('ArrowLeft');
    await fresh(page, 'frames', frames);
    const turned = (await shownTexts(page)).AlfaView;
    assert.notEqual(turned, '30');
    await page.waitForFunction((alfa) => location.hash === `#alfa-view=${alfa}&beta-view=-20&probe=658,402`, turned);

    // The user edits the address: that view opens, drawn as "Start" draws it.
    const passes = await counted(page, 'passes');
    await page.evaluate(() => (location.hash = '#alfa-light=100'));
    await fresh(page, 'passes', passes);
    assert.deepEqual(await shownTexts(page), { ...defaults, AlfaLight: '100' });
    assert.equal(differingBytes(await canvasPixels(page), renderNative({ AlfaLight: '100' }, ...pictures).rgba), 0);
    // The edit is the one entry the user made; the page's own updates added none.
    assert.equal(await page.evaluate(() => history.length), entries + 1);
  } finally {
    await page.context().close();
  }
});

// Gives the file chooser `selector` the files.
const choose = (page, selector, files) => page.setInputFiles(selector, files);

test('a scene saved and opened again: the same texts, shows and picture byte for byte; its own texture asked for; a copied link says it cannot carry it', async () => {
  const own = writeFile('own.png', pngOf(512, 256, randomRgb(512, 256, 24)));
  const context = await browser.newContext({ viewport: LAPTOP, acceptDownloads: true });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = await arrive(server.address, context);
  try {
    await choose(page, '#FormOfTexture input[type=file]', own);
    await page.waitForFunction(() => document.body.dataset.texture === 'own.png');
    await page.fill('#EditAlfaView', '40');
    await page.fill('#EditD', '7e1');
    await page.check('#ShowOverlays');
    const passes = await counted(page, 'passes');
    await page.click('#Start_Button');
    await fresh(page, 'passes', passes);
    const drawn = await canvasPixels(page);
    const texts = await shownTexts(page);

    await page.click('#CopyLink');
    await page.waitForFunction(() => document.body.dataset.sceneNote);
    assert.match(await note(page), /Own pictures cannot travel in a link/);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), await page.evaluate(() => location.href));
    assert.match(await page.evaluate(() => location.hash), /alfa-view=40&distance=7e1&overlays=1/);

    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#SaveScene')]);
    const saved = path.join(scratch, 'saved.terrella');
    await download.saveAs(saved);
    assert.equal(download.suggestedFilename(), 'view.terrella');
    assert.equal(JSON.parse(fs.readFileSync(saved, 'utf8')).texture, 'own.png');

    // Another visitor opens it: the page asks for the texture, then draws the same bytes.
    const other = await arrive(server.address);
    try {
      const before = await counted(other, 'passes');
      await choose(other, '#OpenScene', saved);
      await other.waitForSelector('#ScenePictures[open]');
      assert.deepEqual(await axeViolations(other), [], 'the question for the pictures');
      await choose(other, '#ScenePictures input[data-slot=texture]', own);
      await fresh(other, 'passes', before);
      assert.deepEqual(await shownTexts(other), texts);
      assert.equal(await other.isChecked('#ShowOverlays'), true);
      assert.equal(differingBytes(await canvasPixels(other), drawn), 0, 'the same picture');
      assert.equal(await mark(other, 'texture'), 'own.png');
    } finally {
      await other.context().close();
    }

    // A link cannot carry the own texture: the address edited opens with the shipped one.
    const before = await counted(page, 'passes');
    await page.evaluate(() => (location.hash = '#alfa-view=40'));
    await fresh(page, 'passes', before);
    assert.equal(await mark(page, 'texture'), 'EarthMap.png');
    assert.equal(differingBytes(await canvasPixels(page), renderNative({ AlfaView: '40' }, ...pictures).rgba), 0);
  } finally {
    await context.close();
  }
});

test('a bad scene changes nothing and says why: not JSON, a wrong type, an unknown version, too large, a picture not given or not a picture', async () => {
  const good = { 'terrella-scene': 1, parameters: { 'alfa-view': '60' } };
  const cases = [
    ['not JSON', 'broken.terrella', '{"terrella-scene": 1,\n  "parameters": {"alfa-view": "60",}}', /"broken\.terrella".*not JSON \(line 2, column/],
    [
      'a wrong type',
      'typed.terrella',
      JSON.stringify({ ...good, parameters: { 'alfa-view': 60 } }),
      /"typed\.terrella".*"parameters\.alfa-view" must be a text/,
    ],
    ['an unknown version', 'future.terrella', JSON.stringify({ ...good, 'terrella-scene': 9 }), /"future\.terrella".*version 9/],
    ['too large', 'huge.terrella', JSON.stringify({ ...good, notes: 'x'.repeat(1100000) }), /"huge\.terrella".*larger than 1 MiB/],
    [
      'a picture not given',
      'asks.terrella',
      JSON.stringify({ ...good, background: 'sky.png' }),
      /"asks\.terrella" was not opened: the background "sky\.png" was not given/,
      'cancel',
    ],
    [
      'not a picture',
      'fake.terrella',
      JSON.stringify({ ...good, texture: 'fake.png' }),
      /"fake\.terrella" cannot use its texture "fake\.png": PNG image is not valid/,
      writeFile('fake.png', 'no picture'),
    ],
  ];
  const page = await arrive(`${server.address}#alfa-view=20`);
  try {
    const texts = await shownTexts(page);
    const view = await canvasPixels(page);
    const passes = await counted(page, 'passes');
    for (const [name, fileName, text, message, pictureAnswer] of cases) {
      await choose(page, '#OpenScene', { name: fileName, mimeType: 'application/json', buffer: Buffer.from(text) });
      if (pictureAnswer) {
        await page.waitForSelector('#ScenePictures[open]');
        if (pictureAnswer === 'cancel') await page.click('#ScenePictures button');
        else await choose(page, '#ScenePictures input[type=file]', pictureAnswer);
      }
      await page.waitForFunction(() => document.getElementById('ErrorBox').open, null, { timeout: 60000 });
      assert.match(await errorShown(page), message, name);
      await page.click('#ErrorBox button');
      assert.deepEqual(await shownTexts(page), texts, name);
      assert.equal(await mark(page, 'texture'), 'EarthMap.png', name);
    }
    assert.equal(await counted(page, 'passes'), passes, 'no pass ran');
    assert.equal(differingBytes(await canvasPixels(page), view), 0, 'the view is as it was');
    assert.equal(await page.evaluate(() => location.hash), '#alfa-view=20');

    // A scene file dropped on a picture's form opens as a scene, not as a picture.
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], 'dropped.terrella'));
      document.getElementById('FormOfTexture').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, JSON.stringify(good));
    await fresh(page, 'passes', passes);
    assert.equal((await shownTexts(page)).AlfaView, '60');
    assert.equal(await mark(page, 'texture'), 'EarthMap.png');
  } finally {
    await page.context().close();
  }
});

test('a reload keeps the last scene, and an address with a scene wins over it', async () => {
  const context = await browser.newContext({ viewport: LAPTOP });
  const page = await arrive(`${server.address}#beta-light=-30&coverage=1`, context);
  try {
    await page.waitForFunction(() => document.body.dataset.address === 'beta-light=-30&coverage=1');
    await page.goto(server.address);
    await countAbove(page, 'passes', 0);
    assert.deepEqual(await shownTexts(page), { ...defaults, BetaLight: '-30' });
    assert.equal(differingBytes(await canvasPixels(page), renderNative({ BetaLight: '-30' }, ...pictures).rgba), 0);
    assert.equal(await page.isChecked('#ShowCoverage'), true);
    assert.equal(await page.evaluate(() => location.hash), '#beta-light=-30&coverage=1');

    await page.goto(`${server.address}#x1=-5`);
    await page.reload();
    await countAbove(page, 'passes', 0);
    assert.deepEqual(await shownTexts(page), { ...defaults, X1: '-5' });
    assert.equal(await page.isChecked('#ShowCoverage'), false);
  } finally {
    await context.close();
  }
});

test('a picture loaded without "Start": the inspector says the view no longer shows the last pass, in the core\'s words', async () => {
  const page = await arrive(server.address);
  try {
    const probes = await counted(page, 'probes');
    const box = await page.$eval('#Image', (canvas) => canvas.getBoundingClientRect().toJSON());
    await page.keyboard.down('Control');
    await page.mouse.click(box.left + (658.5 * box.width) / 1024, box.top + (402.5 * box.height) / 768);
    await page.keyboard.up('Control');
    await fresh(page, 'probes', probes);
    assert.ok((await page.$$('#Inspector tbody tr')).length > 0);

    const probed = await counted(page, 'probes');
    await choose(page, '#FormOfTexture input[type=file]', writeFile('other.png', pngOf(256, 128, randomRgb(256, 128, 5))));
    await fresh(page, 'probes', probed);
    await page.waitForFunction(() => document.body.dataset.inspector === 'current');
    assert.match(await page.textContent('#Inspector .verdict'), /no longer shows the last pass of the pictures loaded now/);
    assert.equal((await page.$$('#Inspector tbody tr')).length, 0, 'no numbers of the earlier pass');
  } finally {
    await page.context().close();
  }
});
