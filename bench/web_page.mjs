// The page's main thread, from Chromium's own performance trace, in headless Chromium
// (Debian's): on arrival, every task of the page's thread from the navigation until the
// arrival's globe is drawn and the page rests, the blocking time they add (each task's time
// over 50 ms, as Lighthouse counts it) and what ran in the longest; then the live frames a
// second while a drag turns the globe for DRAG_SECONDS, and the page's script time per frame.
// Each task counts by its thread's processor time (the trace's tdur), not its wall time: a
// busy machine takes the thread off its core mid-task, and the wall time grows with the load
// while the processor time hardly does. As Lighthouse does for a phone, each task's time is multiplied by SLOWDOWN
// (default 4) before it is compared with 50 ms; the page itself runs at full speed.
// Usage: node bench/web_page.mjs [FOLDER] [RUNS]   (FOLDER: build/web-dist by default)
import path from 'node:path';
import { launch, serve } from '../web/test/browser.mjs';

const folder = path.resolve(process.argv[2] || 'build/web-dist');
const runs = Number(process.argv[3] || 3);
const SLOWDOWN = Number(process.env.SLOWDOWN || 4);
const DRAG_SECONDS = Number(process.env.DRAG_SECONDS || 5);
const WARM_SECONDS = Number(process.env.WARM_SECONDS || 10); // at most, until the second worker draws
const LONG_TASK_MS = 50;
const DETAIL = Number(process.env.DETAIL || 4); // events named for each long task
const CATEGORIES = (
  process.env.CATEGORIES ||
  'devtools.timeline,disabled-by-default-devtools.timeline,toplevel,v8,v8.execute,blink,v8.wasm,disabled-by-default-v8.compile,cc,disabled-by-default-v8.gc'
).split(',');

// A trace event's processor time in microseconds (its wall time where the trace lacks it).
const cpu = (event) => event.tdur ?? event.dur;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page's renderer main thread in a trace: its top-level tasks (ms) and every event within.
function mainThread(trace, address) {
  const events = trace.traceEvents;
  const names = events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  const eventsOf = ({ pid, tid }) => events.filter((e) => e.pid === pid && e.tid === tid && e.ph === 'X');
  // The page's renderer is the one whose events name the page's address (the browser's own
  // pages, a new tab's for one, have renderers of their own, sometimes busier); of those, the
  // one that worked the most.
  const page = names
    .map((n) => ({ ...n, events: eventsOf(n) }))
    .filter(({ events }) => events.some((e) => e.args && JSON.stringify(e.args).includes(address)))
    .map((n) => ({ ...n, tasks: n.events.filter((e) => e.name === 'RunTask') }))
    .sort((a, b) => b.tasks.length - a.tasks.length)[0];
  // The page's workers: their threads in the same renderer.
  const workers = events
    .filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.pid === page.pid && e.args.name.startsWith('DedicatedWorker'))
    .map((n) => eventsOf(n).filter((e) => e.name === 'RunTask'));
  return { tasks: page.tasks, inside: page.events.filter((e) => e.name !== 'RunTask'), workers };
}

// Until the arrival's globe is drawn and the page rests. Polled by plain evaluations:
// Playwright's waitForFunction would inject its own script into the page, a long task of its
// own in the trace.
async function arrived(page) {
  const drawn = () => Number(document.body.dataset.passes || 0) > 0 && document.body.dataset.live === 'idle';
  for (const deadline = Date.now() + 300000; !(await page.evaluate(drawn));) {
    if (Date.now() > deadline) throw new Error('the page did not arrive');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// What a task spent its time on: the longest events within it, by name (and script URL).
function within(task, inside) {
  const by = new Map();
  for (const e of inside) {
    if (e.ts < task.ts || e.ts > task.ts + task.dur) continue;
    const url = e.args?.data?.url || e.args?.data?.scriptName || e.args?.fileName || e.args?.url || '';
    const name = `${e.name}${url ? ` ${path.basename(url)}` : ''}`;
    by.set(name, (by.get(name) || 0) + e.dur / 1000);
  }
  return [...by]
    .sort((a, b) => b[1] - a[1])
    .slice(0, DETAIL)
    .map(([name, ms]) => `${name} ${Math.round(ms)}`)
    .join(', ');
}

const { address, stop } = await serve(folder);
const browser = await launch();
try {
  const blocking = [];
  const longest = [];
  for (let run = 0; run < runs; run++) {
    // A fresh context each run: nothing cached, no service worker yet.
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const page = await context.newPage();
    await browser.startTracing(page, { categories: CATEGORIES });
    await page.goto(address);
    await arrived(page);
    await page.waitForTimeout(1000);
    const trace = JSON.parse(await browser.stopTracing());
    const { tasks, inside } = mainThread(trace, address);
    const slowed = (task) => (cpu(task) / 1000) * SLOWDOWN;
    const long = tasks.filter((t) => slowed(t) > LONG_TASK_MS).sort((a, b) => cpu(b) - cpu(a));
    blocking.push(long.reduce((sum, t) => sum + slowed(t) - LONG_TASK_MS, 0));
    longest.push(long.map((t) => `    ${Math.round(cpu(t) / 1000)} ms (wall ${Math.round(t.dur / 1000)}): ${within(t, inside)}`));
    console.log(`arrival ${run + 1}: ${tasks.length} tasks, ${long.length} over ${LONG_TASK_MS} ms slowed, blocking ${Math.round(blocking.at(-1))} ms`);
    await context.close();
  }
  console.log(`arrival, CPU slowdown ${SLOWDOWN}: blocking time median ${Math.round(median(blocking))} ms of ${runs} (${blocking.map(Math.round).join(', ')})`);
  console.log(`  long tasks of the last run at full speed, and what ran in them (ms):\n${longest.at(-1).join('\n')}`);

  // Live frames: a slow circle dragged on the globe, a pointer move every display frame.
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  const page = await context.newPage();
  await page.goto(address);
  await arrived(page);
  const box = await page.locator('#Image').boundingBox();
  const centre = { x: box.x + box.width * 0.64, y: box.y + box.height * 0.52 };
  const radius = box.width * 0.08;
  const frames = () => page.evaluate(() => Number(document.body.dataset.frames || 0));
  let step = 0;
  async function circle(seconds) {
    for (const started = Date.now(); Date.now() - started < seconds * 1000; step++) {
      await page.mouse.move(centre.x + radius * Math.cos(step / 30), centre.y + radius * Math.sin(step / 30));
      await page.waitForTimeout(16);
    }
  }
  await page.mouse.move(centre.x, centre.y);
  await page.mouse.down();
  // The second worker starts at the press (a core, both pictures decoded): the drag is
  // measured from its first frame, or WARM_SECONDS, so that its start is not counted a frame.
  const secondFrames = () => page.evaluate(() => Number(document.body.dataset.secondFrames || 0));
  for (const started = Date.now(); (await secondFrames()) === 0 && Date.now() - started < WARM_SECONDS * 1000;) await circle(0.1);
  await browser.startTracing(page, { categories: CATEGORIES });
  const before = await frames();
  const started = Date.now();
  await circle(DRAG_SECONDS);
  const seconds = (Date.now() - started) / 1000;
  const drawn = (await frames()) - before;
  const trace = JSON.parse(await browser.stopTracing());
  await page.mouse.up();
  const { tasks, workers } = mainThread(trace, address);
  const busyOf = (list) => list.reduce((sum, t) => sum + cpu(t) / 1000, 0);
  const busy = busyOf(tasks);
  console.log(
    `live frames while dragging: ${(drawn / seconds).toFixed(1)} a second (${drawn} in ${seconds.toFixed(1)} s); the page's thread busy ${Math.round(busy)} ms, ${(busy / Math.max(drawn, 1)).toFixed(1)} ms a frame`,
  );
  // Each worker's processor time a frame it drew (its tasks over 5 ms): what a quiet machine
  // would give.
  const perFrame = workers
    .map((list) => ({ ms: busyOf(list), frames: list.filter((t) => cpu(t) > 5000).length }))
    .filter(({ frames }) => frames > 0)
    .map(({ ms, frames }) => `${(ms / frames).toFixed(1)} ms over ${frames} frames`);
  console.log(`  the workers' processor time a frame each drew: ${perFrame.join('; ') || 'none traced'}`);
  await context.close();
} finally {
  await browser.close();
  stop();
}
