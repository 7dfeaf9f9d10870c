// The page's inspector and live frames in headless Chromium, as a person meets them: the time
// from a Ctrl+click on the view to the probe's list, and from "Show coverage" to its map,
// each the median of RUNS; and the live frames a second while a drag turns the globe for
// DRAG_SECONDS. The shipped pictures, the panel's defaults.
// Usage: node web/bench/inspect_bench.mjs [FOLDER]  (after `make web`; FOLDER: build/web by
// default, another build's page to compare with)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { root, webDir } from '../test/support.mjs';
import { launchWithProfile } from '../test/browser.mjs';

const RUNS = Number(process.env.RUNS || 5);
const DRAG_SECONDS = Number(process.env.DRAG_SECONDS || 5);

const folder = path.resolve(process.argv[2] || webDir);
const server = spawn(process.execPath, [path.join(root, 'web/serve.mjs'), folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve) => {
  server.stdout.on('data', (chunk) => {
    const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
    if (found) resolve(found[0]);
  });
});
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'terrella-bench-'));
const browser = await launchWithProfile(profile, {
  viewport: { width: 1400, height: 900 },
});
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const count = (name) => page.evaluate((key) => Number(document.body.dataset[key] || 0), name);
const page = browser.pages()[0] || (await browser.newPage());

try {
  await page.goto(address);
  await page.waitForFunction(() => document.body.dataset.texture && document.body.dataset.background, null, { timeout: 60000 });
  const passes = await count('passes');
  await page.click('#Start_Button');
  await page.waitForFunction((n) => Number(document.body.dataset.passes || 0) > n, passes, { timeout: 120000 });

  // A pixel of the view in page coordinates, whatever the view's scale.
  const box = await page.locator('#Image').boundingBox();
  const at = (x, y) => ({ x: box.x + ((x + 0.5) * box.width) / 1024, y: box.y + ((y + 0.5) * box.height) / 768 });

  const probes = [];
  for (let run = 0; run < RUNS; run++) {
    const before = await count('probes');
    const pixel = at(600 + 10 * run, 400);
    const started = Date.now();
    await page.keyboard.down('Control');
    await page.mouse.click(pixel.x, pixel.y);
    await page.keyboard.up('Control');
    await page.waitForFunction((n) => Number(document.body.dataset.probes || 0) > n, before, { timeout: 120000, polling: 5 });
    probes.push(Date.now() - started);
  }

  const coverages = [];
  for (let run = 0; run < RUNS; run++) {
    // A new picture each time (the view turned by a key), so the coverage is counted anew.
    await page.locator('#Image').focus();
    const frames = await count('frames');
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction((n) => Number(document.body.dataset.frames || 0) > n && document.body.dataset.live === 'idle', frames, { timeout: 120000 });
    await page.evaluate(() => delete document.body.dataset.coverage);
    const started = Date.now();
    await page.check('#ShowCoverage');
    await page.waitForFunction(() => document.body.dataset.coverage, null, { timeout: 120000, polling: 5 });
    coverages.push(Date.now() - started);
    await page.uncheck('#ShowCoverage');
  }

  // A slow circle dragged on the globe for DRAG_SECONDS, a pointer move every display frame.
  const centre = at(658, 402);
  const framesBefore = await count('frames');
  await page.mouse.move(centre.x, centre.y);
  await page.mouse.down();
  const started = Date.now();
  for (let step = 0; Date.now() - started < DRAG_SECONDS * 1000; step++) {
    await page.mouse.move(centre.x + 80 * Math.cos(step / 30), centre.y + 80 * Math.sin(step / 30));
    await page.waitForTimeout(16);
  }
  const seconds = (Date.now() - started) / 1000;
  const frames = (await count('frames')) - framesBefore;
  await page.mouse.up();

  console.log(`probe: median ${median(probes)} ms of ${RUNS} (${probes.join(', ')})`);
  console.log(`coverage: median ${median(coverages)} ms of ${RUNS} (${coverages.join(', ')})`);
  console.log(`live frames while dragging: ${(frames / seconds).toFixed(1)} a second (${frames} in ${seconds.toFixed(1)} s)`);
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
