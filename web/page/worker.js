// The render pass off the page's thread: the page stays responsive while it runs. The
// worker holds the core, the two pictures and the view; it sends the gauge after every
// latitude row (when its percentage changes) and the view at its refreshes. A live frame
// is the same pass without either, and its view is sent once, at its end.
import createTerrella from './terrella_core.js';
import { decode } from './vendor/fast-png.js';
import xxhash from './vendor/xxhash-wasm.js';
import { loadPicture } from './picture_files.js';
import { instantiateCore } from './core_module.js';

// The core arrives compiled, in the page's first message.
let session;
let arrived;
const ready = new Promise((resolve) => (arrived = resolve)).then(async (module) => {
  const core = await instantiateCore(createTerrella, module);
  session = new core.Session();
  return core;
});

// The view picture as RGBA, which the page puts on its canvas and keeps for "Save view";
// the page hands the buffer back once a newer picture is shown. Fresh memory costs a page
// fault per page, as much as the pass itself over a pass's refreshes; the buffers handed
// back during a pass arrive before the next one starts. (No bitmap is made here: each took a
// fresh surface, cleared and then written; see the page's showFrame.)
const spares = [];
function viewPicture() {
  // The core's RGBA of the view (made in WebAssembly, about twice as fast as a loop here),
  // copied out of its memory, which the next pass writes over.
  const view = session.rgba('view');
  const rgba = spares.length > 0 && spares.at(-1).byteLength === view.length ? spares.pop() : new Uint8Array(view.length);
  rgba.set(view);
  return rgba;
}

function frame() {
  const rgba = viewPicture();
  self.postMessage({ type: 'frame', rgba }, [rgba.buffer]);
}

// A pass refreshes about twenty times in a few dozen milliseconds, faster than a screen
// shows pictures, and the page draws only the newest at each display frame: a refresh
// within a display frame (16 ms) of the last one sent is not copied, and the end of the
// pass sends the view as the pass left it when its last refresh was not.
const DISPLAY_FRAME_MS = 16;
function refresher() {
  let sentAt = -Infinity;
  let notSent = false;
  return {
    repaint() {
      const now = performance.now();
      notSent = now - sentAt < DISPLAY_FRAME_MS;
      if (notSent) return;
      sentAt = now;
      frame();
    },
    end() {
      if (notSent) frame();
    },
  };
}

function liveFrame(texts) {
  const error = session.renderFrame(texts);
  const rgba = viewPicture();
  self.postMessage({ type: 'live', rgba, error }, [rgba.buffer]);
}

function render(texts) {
  let shown = -1;
  const refreshes = refresher();
  const host = {
    gaugeVisible: (visible) => self.postMessage({ type: 'gauge', visible }),
    progress: (percent) => {
      if (percent === shown) return;
      shown = percent;
      self.postMessage({ type: 'progress', percent });
    },
    showView: () => self.postMessage({ type: 'show' }),
    repaint: refreshes.repaint,
  };
  const started = performance.now();
  const error = session.render(texts, host);
  refreshes.end();
  self.postMessage({ type: 'done', error, milliseconds: performance.now() - started });
}

// The coverage of the view shown, with its map as RGBA; `view` names the picture it is for.
function coverage(view) {
  const result = session.coverage();
  const rgba = result.message ? null : session.coverageRgba().slice();
  self.postMessage({ type: 'covered', view, result, rgba }, rgba ? [rgba.buffer] : []);
}

// The inverse mapping of the view shown (or the difference picture), as RGBA; `view` names
// the picture it is for.
function compare({ view, filter, difference }) {
  const result = session.compare(filter, difference);
  const rgba = result.message ? null : session.compareRgba().slice();
  self.postMessage({ type: 'compared', view, difference, result, rgba }, rgba ? [rgba.buffer] : []);
}

// The picture's preview is made here, as a bitmap the page shows without touching a pixel;
// made at once, so that the answers keep the order of the questions.
function preview(slot, width, height) {
  if (width === 0 || height === 0) return null;
  const canvas = new OffscreenCanvas(width, height);
  canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(session.rgba(slot)), width, height), 0, 0);
  return canvas.transferToImageBitmap();
}

// A picture file's digest: the page tells a picture from another (the shipped one, for
// one) by it, without comparing their bytes on its own thread.
const hasher = xxhash();
async function digestOf(bytes) {
  const { h64Raw } = await hasher;
  return `${bytes.length}:${h64Raw(bytes).toString(16)}`;
}

// A sample picture's file, fetched here so that its bytes never pass through the page's
// thread: {bytes}, or {failed: {status}} or {failed: {reason}}.
async function fetchSample(name) {
  try {
    const response = await fetch(new URL(name, import.meta.url));
    if (!response.ok) return { failed: { status: response.status } };
    return { bytes: new Uint8Array(await response.arrayBuffer()) };
  } catch (error) {
    return { failed: { reason: error.message } };
  }
}

// A picture's file into the session. The answer hands the file back to the page (which sends
// it again to a worker that replaces this one) with its digest, and the preview.
async function load({ slot, name, bytes, quiet, fetched }, core) {
  if (fetched) {
    const sample = await fetched;
    if (sample.failed) {
      self.postMessage({ type: 'loaded', slot, name, error: '', failed: sample.failed });
      return;
    }
    bytes = sample.bytes;
  }
  const error = loadPicture(core, session, slot, name, bytes, decode);
  if (error || quiet) {
    self.postMessage({ type: 'loaded', slot, name, error, quiet });
    return;
  }
  const width = session.width(slot);
  const height = session.height(slot);
  const bitmap = preview(slot, width, height);
  const digest = await digestOf(bytes);
  const transfer = [bytes.buffer, ...(bitmap ? [bitmap] : [])];
  self.postMessage({ type: 'loaded', slot, name, error, width, height, bitmap, bytes, digest }, transfer);
}

function answer(data, core) {
  if (data.type === 'spare') spares.push(data.rgba);
  else if (data.type === 'load') return load(data, core);
  else if (data.type === 'start') render(data.texts);
  else if (data.type === 'live') liveFrame(data.texts);
  else if (data.type === 'probe') self.postMessage({ type: 'probed', id: data.id, result: session.probePixel(data.x, data.y) });
  else if (data.type === 'probeTexel') self.postMessage({ type: 'probed', id: data.id, result: session.probeTexel(data.column, data.row) });
  else if (data.type === 'coverage') coverage(data.view);
  else if (data.type === 'compare') compare(data);
  else if (data.type === 'journey') self.postMessage({ type: 'journeyed', id: data.id, result: session.journey(data.x, data.y) });
  else if (data.type === 'overlay') self.postMessage({ type: 'overlaid', view: data.view, overlay: session.overlay() });
}

// The page's messages, answered one after another in the order sent, once the core is in. A
// sample picture is fetched as soon as it is asked for, while the core still comes.
let turn = ready;
self.onmessage = ({ data }) => {
  if (data.type === 'core') {
    arrived(data.module);
    return;
  }
  if (data.type === 'load' && data.sample) data.fetched = fetchSample(data.name);
  turn = turn.then(async (core) => {
    try {
      await answer(data, core);
    } catch (error) {
      // Thrown again outside the chain: the page hears of it as the worker's error.
      setTimeout(() => {
        throw error;
      });
    }
    return core;
  });
};
