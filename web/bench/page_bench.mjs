// The render pass in the page's worker, in headless Chromium: the time of each pass as the
// worker measures it (the pass alone, not the decoding), the first one apart (WebAssembly
// is compiled in tiers: the first pass runs mostly on the baseline code).
// Usage: node web/bench/page_bench.mjs [texture.bmp|png ...]  (after `make web`)
// With no argument it renders the shipped EarthMap; each argument is loaded as the texture
// in turn. Prints one line a texture: first pass, then the median and the spread of the rest.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { root, webDir } from '../test/support.mjs';

const { chromium } = createRequire(import.meta.url)('playwright-core');
const RUNS = Number(process.env.RUNS || 7);

const server = spawn(process.execPath, [path.join(root, 'web/serve.mjs'), webDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve) => {
  server.stdout.on('data', (chunk) => {
    const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
    if (found) resolve(found[0]);
  });
});
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'terrella-bench-'));
const browser = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});

async function passTimes(texture) {
  const page = await browser.newPage();
  await page.goto(address);
  await page.waitForFunction(() => document.body.dataset.texture && document.body.dataset.background, null, { timeout: 120000 });
  if (texture) {
    await page.setInputFiles('#FormOfTexture input[type=file]', texture);
    await page.waitForFunction((name) => document.body.dataset.texture === name, path.basename(texture), { timeout: 120000 });
  }
  const times = [];
  for (let run = 1; run <= RUNS; run++) {
    await page.click('#Start_Button');
    await page.waitForFunction((n) => Number(document.body.dataset.passes || 0) >= n, run, { timeout: 120000 });
    times.push(Number(await page.evaluate(() => document.body.dataset.lastPassMilliseconds)));
  }
  await page.close();
  return times;
}

try {
  const textures = process.argv.slice(2);
  for (const texture of textures.length ? textures : [null]) {
    const [first, ...rest] = await passTimes(texture);
    rest.sort((a, b) => a - b);
    const median = rest[Math.floor(rest.length / 2)];
    console.log(`${texture ? path.basename(texture) : 'EarthMap.png (shipped)'}: first pass ${first} ms; ` +
      `then median ${median} ms (${rest[0]} to ${rest.at(-1)} ms, ${rest.length} passes)`);
  }
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
