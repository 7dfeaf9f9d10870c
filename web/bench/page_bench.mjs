// The render pass in the page's worker, in headless Chromium: the time of each pass as the
// worker measures it (the pass alone, not the decoding), the first one apart (WebAssembly
// is compiled in tiers: the first pass runs mostly on the baseline code), and the processor
// time of the worker's thread (Linux: /proc), which a busy machine does not inflate as much
// as the wall time: compare it with the CPU column of BM_RenderPassOneCore.
// Usage: node web/bench/page_bench.mjs [texture.bmp|png ...]  (after `make web`)
// With no argument it renders the shipped EarthMap; each argument is loaded as the texture
// in turn. Prints one line a texture: first pass, then the median and the spread of the rest.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { root, webDir } from '../test/support.mjs';
import { launchWithProfile } from '../test/browser.mjs';

const RUNS = Number(process.env.RUNS || 7);

const server = spawn(process.execPath, [path.join(root, 'web/serve.mjs'), webDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve) => {
  server.stdout.on('data', (chunk) => {
    const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(chunk));
    if (found) resolve(found[0]);
  });
});
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'terrella-bench-'));
const browser = await launchWithProfile(profile, {}, process.env.CHROMIUM_FLAGS ? process.env.CHROMIUM_FLAGS.split(' ') : []);

// The processor time, in ms, of every worker thread of our Chromium so far.
const TICK_MS = 10; // USER_HZ is 100 on Linux
function workerCpuMs() {
  let ms = 0;
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1').includes(profile)) continue;
      for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
        if (!fs.readFileSync(`/proc/${pid}/task/${tid}/comm`, 'latin1').startsWith('DedicatedWorker')) continue;
        const fields = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'latin1').split(') ')[1].split(' ');
        ms += (Number(fields[11]) + Number(fields[12])) * TICK_MS; // utime, stime
      }
    } catch {
      // a process that ended meanwhile
    }
  }
  return ms;
}

async function passTimes(texture) {
  const page = await browser.newPage();
  await page.goto(address);
  await page.waitForFunction(() => document.body.dataset.texture && document.body.dataset.background, null, { timeout: 120000 });
  if (texture) {
    await page.setInputFiles('#FormOfTexture input[type=file]', texture);
    await page.waitForFunction((name) => document.body.dataset.texture === name, path.basename(texture), { timeout: 120000 });
  }
  const times = [],
    cpu = [];
  for (let run = 1; run <= RUNS; run++) {
    const before = workerCpuMs();
    await page.click('#Start_Button');
    await page.waitForFunction((n) => Number(document.body.dataset.passes || 0) >= n, run, { timeout: 120000, polling: 50 });
    cpu.push(workerCpuMs() - before);
    times.push(Number(await page.evaluate(() => document.body.dataset.lastPassMilliseconds)));
  }
  await page.close();
  return { times, cpu };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

try {
  const textures = process.argv.slice(2);
  for (const texture of textures.length ? textures : [null]) {
    const { times, cpu } = await passTimes(texture);
    const [first, ...rest] = times;
    console.log(
      `${texture ? path.basename(texture) : 'EarthMap.png (shipped)'}: first pass ${first} ms ` +
        `(worker CPU ${cpu[0]} ms); then median ${median(rest)} ms wall, worker CPU median ${median(cpu.slice(1))} ms ` +
        `(${rest.length} passes; wall ${Math.min(...rest)} to ${Math.max(...rest)} ms)`,
    );
  }
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
