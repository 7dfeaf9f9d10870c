// Scenes: exactly the view on screen (the panel's texts, the pictures, what the view shows
// beside the picture), kept as a file, carried in the address, and opened again. The core
// reads and writes them (view/scene.h); here they are only gathered and applied. A scene
// opens as "Start" draws: its texts into the fields, then the pass.
import { on } from './events.js';
import { parameterTexts } from './fields.js';
import { askForPictures } from './scene_pictures.js';
import { trialLoad, sameBytes } from './scene_files.js';
import { note } from './status.js';

const SLOTS = ['texture', 'background'];
const toggles = { coverage: document.getElementById('ShowCoverage'), overlays: document.getElementById('ShowOverlays') };
const noteLine = document.getElementById('SceneNote');

// A line under the view about the last scene opened or link copied ("" hides it).
export function sayAboutScene(text) {
  noteLine.textContent = text;
  noteLine.hidden = text === '';
  note('sceneNote', text);
}

// Others (a lesson, for instance) open scenes through this: a scene file's text or a scene
// as the core gives it. Resolves to whether the scene was opened; waits for the page.
let opener = null;
const waiting = [];
export function openScene(scene, fileName = 'scene') {
  if (opener) return opener(scene, fileName);
  return new Promise((resolve) => waiting.push(() => resolve(opener(scene, fileName))));
}

// Parts of the scene that other parts of the page keep (the compare state, for one): each
// `current()` gives its fields of the scene on screen, `show(scene)` takes them from a scene
// being opened, before its pass.
const parts = [];
export function addScenePart(part) {
  parts.push(part);
}

// Two picture files the same: by their digests where both have one (the worker's), else by
// their bytes (a file the user gave for a scene).
function samePicture(a, b) {
  if (a?.digest && b?.digest) return a.digest === b.digest;
  return sameBytes(a?.bytes, b?.bytes);
}

// `shipped`: {texture, background}, each {name, bytes, digest} of the sample picture, or null.
export function createScenes({ core, fields, link, pass, inspector, shipped, showError }) {
  // The name a scene gives a picture: none for the shipped one (a picture with its bytes),
  // known by the worker's digest of its file.
  function pictureName(slot) {
    const picture = link.picture(slot);
    if (!picture) return '';
    return shipped[slot] && picture.digest === shipped[slot].digest ? '' : picture.name;
  }

  function current() {
    const probed = inspector.probed();
    return {
      parameters: parameterTexts(),
      texture: pictureName('texture'),
      background: pictureName('background'),
      coverage: toggles.coverage.checked,
      overlays: toggles.overlays.checked,
      probe: probed ? [probed.x, probed.y] : null,
      title: '',
      notes: '',
      ...Object.assign({}, ...parts.map((part) => part.current?.())),
    };
  }

  // The pictures into the worker, each answered before the pass that needs it starts.
  function loadPictures(pictures) {
    const changed = SLOTS.filter((slot) => pictures[slot] && !samePicture(link.picture(slot), pictures[slot]));
    return Promise.all(changed.map((slot) => link.loadPicture(slot, pictures[slot].name, pictures[slot].bytes).then(({ error }) => error)));
  }

  // The probed pixel of the scene last shown, probed once a pass has drawn its picture.
  let probeAfterPass = null;
  on('passended', ({ error }) => {
    const pixel = probeAfterPass;
    probeAfterPass = null;
    if (pixel && !error) inspector.probePixel(...pixel);
  });

  // The scene's texts into the fields and what the view shows beside the picture; "Start"
  // follows.
  function show(scene) {
    fields.show(scene.parameters);
    for (const [key, box] of Object.entries(toggles)) {
      if (box.checked === scene[key]) continue;
      box.checked = scene[key];
      box.dispatchEvent(new Event('change'));
    }
    probeAfterPass = scene.probe;
    for (const part of parts) part.show?.(scene);
  }

  // Opens `scene` (parsed) with `pictures` ({texture, background}: {name, bytes}, or null
  // for the shipped one), read and checked before anything changes.
  async function apply(scene, pictures, fileName) {
    const wanted = Object.fromEntries(SLOTS.map((slot) => [slot, pictures[slot] || shipped[slot]]));
    const refused = await trialLoad(core, pictures); // the shipped ones load
    if (refused) {
      const { slot, name, error } = refused;
      showError(`The scene "${fileName}" cannot use its ${slot} "${name}": ${error}`);
      return false;
    }
    const errors = (await loadPictures(wanted)).filter(Boolean);
    if (errors.length > 0) {
      errors.forEach(showError);
      return false;
    }
    show(scene);
    pass.start();
    return true;
  }

  // A scene file's text (or a parsed scene) named `fileName`: the core's reader, then the
  // pictures it names asked of the user.
  async function open(sceneOrText, fileName) {
    // A scene given as an object is whole after the core has written and read it: what it
    // leaves out keeps its default.
    const text = typeof sceneOrText === 'string' ? sceneOrText : core.writeScene(sceneOrText);
    const read = core.readScene(text, fileName);
    if (read.error) {
      showError(read.error);
      return false;
    }
    const scene = read.scene;
    const named = SLOTS.filter((slot) => scene[slot]);
    const given = named.length > 0 ? await askForPictures(fileName, scene) : {};
    const missing = named.filter((slot) => !given[slot]);
    if (missing.length > 0) {
      const list = missing.map((slot) => `the ${slot} "${scene[slot]}"`).join(' and ');
      showError(`The scene "${fileName}" was not opened: ${list} ${missing.length > 1 ? 'were' : 'was'} not given`);
      return false;
    }
    const opened = await apply(scene, given, fileName);
    if (opened) sayAboutScene(scene.title ? `Opened the scene "${scene.title}" (${fileName}).` : `Opened the scene ${fileName}.`);
    return opened;
  }

  opener = open;
  waiting.splice(0).forEach((run) => run());

  return {
    current,
    open,
    // A link's scene: the shipped pictures (a link cannot carry others), its texts and shows.
    openLinked: (scene) => apply(scene, {}, ''),
    // The scene's texts and shows into the page without a pass: the arrival, whose first
    // pass is "Start" itself.
    showArrival: show,
    ownPictures: () => SLOTS.filter((slot) => pictureName(slot) !== ''),
  };
}
