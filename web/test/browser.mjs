// The page in headless Chromium (Debian's), served as `make web-serve` serves it.
import fs from 'node:fs';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { root, webDir } from './support.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');
export const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// The server of `make web-serve` on a free port: { address, stop }.
export async function serve(folder = webDir) {
  const server = spawn(process.execPath, [path.join(root, 'web/serve.mjs'), folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
      if (found) resolve(found[0]);
    });
    server.on('exit', () => reject(new Error('the server ended')));
  });
  return { address, stop: () => server.kill() };
}

// Debian's Chromium, and the options every launch of it takes here: the tests, the
// benchmarks and the audit. No sandbox (it needs privileges a container lacks), no GPU, no
// network of its own beyond the page's.
export const CHROMIUM = '/usr/bin/chromium';
export const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export async function launch() {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS });
}

// A browser with a profile of its own in `folder` (what installs, stays): Playwright's
// `options`, with `extraArgs` after the usual ones.
export async function launchWithProfile(folder, options = {}, extraArgs = []) {
  return chromium.launchPersistentContext(folder, { executablePath: CHROMIUM, headless: true, ...options, args: [...CHROMIUM_ARGS, ...extraArgs] });
}

// A fresh page `width` x `height` CSS pixels, `zoom` device pixels a CSS pixel; a touch
// screen (a phone) when `touch`.
export async function openPage(browser, { width, height, touch = false, zoom = 1 }) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: zoom, hasTouch: touch, isMobile: touch, acceptDownloads: true });
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  return page;
}

// A canvas of the view read back (base64: a plain array of three million numbers is slow to
// pass), copied onto a canvas of the page's own, whatever way it was drawn.
export async function canvasPixels(page, id = 'Image') {
  const base64 = await page.evaluate((id) => {
    const canvas = document.getElementById(id);
    const copy = Object.assign(document.createElement('canvas'), { width: canvas.width, height: canvas.height });
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  }, id);
  return new Uint8Array(Buffer.from(base64, 'base64'));
}

// What a picture's preview (the canvas in the figure `id`) shows, as {width, height, rgba}:
// copied onto a canvas of the page's own, whatever way the preview was drawn.
export async function previewPixels(page, id) {
  const { width, height, base64 } = await page.evaluate((id) => {
    const shown = document.querySelector(`#${id} canvas`);
    const copy = document.createElement('canvas');
    Object.assign(copy, { width: shown.width, height: shown.height });
    const context = copy.getContext('2d');
    context.drawImage(shown, 0, 0);
    const data = context.getImageData(0, 0, copy.width, copy.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return { width: copy.width, height: copy.height, base64: btoa(text) };
  }, id);
  return { width, height, rgba: new Uint8Array(Buffer.from(base64, 'base64')) };
}

export function differingBytes(actual, expected) {
  let differ = actual.length === expected.length ? 0 : Math.max(actual.length, expected.length);
  for (let i = 0; i < expected.length; i++) if (actual[i] !== expected[i]) differ++;
  return differ;
}

// The fields as the page shows them, as texts for terrella-render and the core.
export function shownTexts(page) {
  return page.evaluate(() => {
    const texts = {};
    for (const field of document.querySelectorAll('input[data-parameter]')) texts[field.dataset.parameter] = field.value;
    return texts;
  });
}

export const mark = (page, key) => page.evaluate((key) => document.body.dataset[key], key);
export const counted = async (page, key) => Number((await mark(page, key)) || 0);

// Waits until the count `key` (passes, frames, probes) exceeds `than`.
export async function countAbove(page, key, than, timeout = 300000) {
  await page.waitForFunction(([key, than]) => Number(document.body.dataset[key] || 0) > than, [key, than], { timeout });
}

// axe-core's violations on the page as it stands: "rule: target" lines.
export async function axeViolations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: axeSource });
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return violations.flatMap((v) => v.nodes.map((node) => `${v.id}: ${node.target.join(' ')} (${v.help})`));
}
