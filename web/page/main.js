// The page: the control panel, the view, the two pictures and the inspector. Every number
// it shows comes from the WebAssembly core; the render pass runs in a worker (worker.js).
// Each part is a module of its own; they meet through events (events.js) and the small
// objects made here.
import { showError } from './errors.js';
import { createFields } from './fields.js';
import { createLink } from './link.js';
import { createPass } from './pass.js';
import { createLive } from './live.js';
import { attachHand } from './hand.js';
import { createOverlay } from './overlay.js';
import { createCompare } from './compare.js';
import { createInspector } from './inspector.js';
import { createPictureForms } from './pictures.js';
import { on } from './events.js';
import { note } from './status.js';
import { showLoading } from './loading.js';
import { createScenes } from './scenes.js';
import { createAddress } from './address.js';
import { attachSceneControls } from './scene_controls.js';
import { compileCore, instantiateCore } from './core_module.js';
import { setViewSize } from './view.js';
import './presentation.js';
import { createLessons, lessonInLink } from './lessons.js';

const SAMPLES = [
  ['background', 'Conus.png'],
  ['texture', 'EarthMap.png'],
];

// "Start" before the core and the pictures are ready runs when they are: the arrival's pass
// is that same "Start".
let pass = null;
let startedEarly = false;
document.getElementById('Start_Button').addEventListener('click', () => {
  if (pass) pass.start();
  else startedEarly = true;
});

// The core compiled once (off the page's thread), for the worker and for the page.
async function loadCore() {
  const [{ default: createTerrella }, module] = await Promise.all([import('./terrella_core.js'), compileCore()]);
  return { module, core: () => instantiateCore(createTerrella, module) };
}

// A sample picture the worker could not fetch: the reason, and what to do.
function sampleFailed(name, { status, reason }) {
  showLoading(
    status
      ? `The sample picture ${name} could not be fetched (HTTP ${status}). Load a picture of your own with "Load…" under Pictures, then press Start.`
      : `The sample picture ${name} could not be fetched (${reason}). Check the connection and reload the page, or load a picture of your own with "Load…".`,
    true,
  );
  showError(`Cannot open file ${name}`);
}

// Lets the browser paint and answer input between the steps of getting ready: many short
// tasks instead of one long one.
const breathe = () => new Promise((resolve) => setTimeout(resolve));

async function main() {
  // The worker fetches the pictures while the core compiles; it makes its core from the same
  // module as the page makes its own, for the view's size, the fields' rules, the hand and
  // the inspector's words.
  const link = createLink(showError);
  const fetched = Promise.all(SAMPLES.map(([slot, name]) => link.loadSample(slot, name)));
  let loaded;
  try {
    loaded = await loadCore();
  } catch (error) {
    showLoading(`Terrella's core could not be loaded (${error.message}). Reload the page; if this persists, rebuild it with "make web".`, true);
    return;
  }
  link.setCore(loaded.module);
  const core = await loaded.core();
  await breathe();
  setViewSize(core.viewWidth, core.viewHeight);
  const fields = createFields(core, showError);
  createPictureForms(link, showError);
  const created = createPass(link, showError);
  const live = createLive(link, fields, created, showError);
  await breathe();
  // The inspector's fixed words, as the core writes them for the desktop too.
  const words = core.inspectorWords();
  document.querySelector('#Inspector .state .title').textContent = words.stateTitle;
  document.querySelector('#CoverageLegend .title').textContent = words.coverageTitle;
  document.querySelector('#DifferenceLegend .title').textContent = words.differenceTitle;
  document
    .querySelector('#Inspector thead tr')
    .append(...words.columns.map(({ caption, meaning }) => Object.assign(document.createElement('th'), { textContent: caption, title: meaning })));
  const overlay = createOverlay(link, words.coverageCounting);
  const compare = createCompare(link);
  const inspector = createInspector(link, overlay, compare);
  attachHand(core, live, inspector);
  await breathe();
  const lessons = createLessons(core, showError);

  const answers = await fetched;
  answers.forEach(({ name, failed }) => failed && sampleFailed(name, failed));
  // Each shipped picture as the worker loaded it: {name, bytes, digest}.
  const shipped = Object.fromEntries(answers.map(({ slot, name, failed, error, bytes, digest }) => [slot, failed || error ? null : { name, bytes, digest }]));
  const scenes = createScenes({ core, fields, link, pass: created, inspector, shipped, showError });
  const address = createAddress(core, link, scenes);
  attachSceneControls(core, scenes, address);
  // The core's first calls for the scenes compile their code on this thread: a task of its
  // own. "Start" is taken from here on in the same task as the arrival's pass.
  await breathe();
  pass = created;
  note('ready', true);
  on('passended', ({ error }) => error || showLoading(''));
  // The globe on arrival, drawn as "Start" draws it: the view its address (or the last
  // visit) names.
  address.arrive();
  // A link to a lesson's step: that step's scene is the arrival's.
  if (!lessonInLink(location.hash) && (answers.every(({ failed }) => !failed) || startedEarly)) pass.start();
  lessons.start();
  live.drawWanted();
}

main();
