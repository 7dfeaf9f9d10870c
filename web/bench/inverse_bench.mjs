// The page's inverse mapping against its forward pass, in Node over the WebAssembly core: the
// shipped pictures, the panel's default view; RUNS rounds, each a forward frame
// (`renderFrame`), then Compare with the nearest and with the bilinear filter (`compare`:
// the inverse pass and its picture turned into RGBA), then the view alone turned into RGBA
// (`rgba('view')`), so that the inverse pass's own time is Compare's less that. Prints the
// medians of processor time after the first round and the ratios to the forward frame.
// Compare with BM_InversePass beside BM_RenderPassOneCore.
// Usage: node web/bench/inverse_bench.mjs  (after `make web`)
import { defaults, loadCore, sampleSession } from '../test/support.mjs';

const RUNS = Number(process.env.RUNS || 15);
const core = await loadCore();
const session = sampleSession(core);

// Processor time of one call, in milliseconds; `check` throws on a failed call.
function timed(call, check) {
  const used = process.cpuUsage();
  const result = call();
  const ms = process.cpuUsage(used).user / 1000;
  check(result);
  return ms;
}
const noError = (error) => {
  if (error) throw new Error(error);
};
const noMessage = (result) => noError(result.message);

const times = { forward: [], nearest: [], bilinear: [], rgba: [] };
for (let run = 0; run < RUNS; run++) {
  times.forward.push(timed(() => session.renderFrame(defaults), noError));
  times.nearest.push(timed(() => session.compare('nearest', false), noMessage));
  times.bilinear.push(timed(() => session.compare('bilinear', false), noMessage));
  times.rgba.push(
    timed(
      () => session.rgba('view'),
      () => {},
    ),
  );
}
const median = (list) => {
  const sorted = list.slice(1).sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
};
const forward = median(times.forward);
const rgba = median(times.rgba);
console.log(`forward frame ${forward.toFixed(2)} ms; the view to RGBA ${rgba.toFixed(2)} ms (medians of ${RUNS - 1})`);
for (const filter of ['nearest', 'bilinear']) {
  const compare = median(times[filter]);
  console.log(
    `${filter}: Compare ${compare.toFixed(2)} ms (${(compare / forward).toFixed(2)} x the forward frame); ` +
      `less the RGBA ${(compare - rgba).toFixed(2)} ms (${((compare - rgba) / forward).toFixed(2)} x)`,
  );
}
