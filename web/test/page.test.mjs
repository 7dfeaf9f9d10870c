// The page in headless Chromium (Debian's), loaded from the server of `make web-serve`.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { decodePng, renderNative, root, samples, webDir } from './support.mjs';

const { chromium } = createRequire(import.meta.url)('playwright-core');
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
  browser = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    acceptDownloads: true,
    viewport: { width: 1400, height: 900 },
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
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

// The canvas read back (base64: a plain array of three million numbers is slow to pass).
async function canvasPixels() {
  const base64 = await page.evaluate(() => {
    const data = document.getElementById('Image').getContext('2d').getImageData(0, 0, 1024, 768).data;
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

test('leaving a world-window field derives the upper limit; the keyboard order is the panel\'s', async () => {
  assert.equal(await page.inputValue('#EditY2'), '3.5');
  await setField('EditX1', '-2');
  await setField('EditX2', '2');
  await setField('EditY1', '-1.5');
  await page.focus('#EditY1');
  await page.keyboard.press('Tab');
  assert.equal(await page.inputValue('#EditY2'), '1.50');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'EditAlfaView');
  for (const [id, text] of [['EditX1', '-4.5'], ['EditX2', '2.5'], ['EditY1', '-2.5']]) await setField(id, text);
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

test('a broken picture file shows the loader\'s message and keeps the picture', async () => {
  await page.setInputFiles('#FormOfTexture input[type=file]', { name: 'broken.bmp', mimeType: 'image/bmp', buffer: Buffer.concat([Buffer.from('BM'), Buffer.alloc(60)]) });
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
  await page.waitForTimeout(1000);
  assert.equal(Number(await page.evaluate(() => document.body.dataset.passes)), passes + 1);
  const native = renderNative({ AlfaView: '40', BetaLight: '-30' }, ...defaultPictures);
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
