// The WebAssembly pass alone in Node, no browser and no refreshes: the shipped pictures,
// the panel's default view, RUNS live frames (a whole pass each); prints the median wall
// and processor time after the first. Compare with BM_RenderPassOneCore/2048.
// Usage: node web/bench/pass_bench.mjs  (after `make web`, which also writes the package.json
// above build/web that lets Node take the core's .js module for what it is)
import { defaults, loadCore, sampleSession } from '../test/support.mjs';

const RUNS = Number(process.env.RUNS || 15);
const core = await loadCore();
const session = sampleSession(core);
const wall = [];
const cpu = [];
for (let run = 0; run < RUNS; run++) {
  const started = performance.now();
  const used = process.cpuUsage();
  const error = session.renderFrame(defaults);
  if (error) throw new Error(error);
  cpu.push(process.cpuUsage(used).user / 1000);
  wall.push(performance.now() - started);
}
const sorted = (list) => list.slice(1).sort((a, b) => a - b);
const median = (list) => sorted(list)[Math.floor((list.length - 1) / 2)];
console.log(
  `pass in Node: first ${wall[0].toFixed(1)} ms; of the ${RUNS - 1} after it: median ${median(wall).toFixed(1)} ms wall, ` +
    `${median(cpu).toFixed(1)} ms CPU; least ${sorted(wall)[0].toFixed(1)} ms wall`,
);
