// The render pass off the page's thread: the page stays responsive while it runs. The
// worker holds the core, the two pictures and the view; it sends the gauge after every
// latitude row (when its percentage changes) and the view at its refreshes. A live frame
// is the same pass without either, and its view is sent once, at its end.
import createTerrella from './terrella_core.js';
import { decode } from './vendor/fast-png.js';
import { loadPicture } from './picture_files.js';
import { instantiateCore } from './core_module.js';

// The core arrives compiled, in the page's first message.
let session;
let viewSize;
let arrived;
const ready = new Promise((resolve) => (arrived = resolve)).then(async (module) => {
  const core = await instantiateCore(createTerrella, module);
  session = new core.Session();
  viewSize = { width: core.viewWidth, height: core.viewHeight };
  return core;
});

// The view picture as RGBA, ready for the page's canvas: the page's thread only puts it
// there, and hands the buffer back once a newer one is shown. Fresh memory costs a page
// fault per page, as much as the pass itself over a pass's refreshes; the buffers handed
// back during a pass arrive before the next one starts.
const spares = [];
function viewRgba() {
  const { width, height } = viewSize;
  const bgr = session.viewBytes();
  const stride = session.viewStride();
  const size = width * height * 4;
  const rgba = spares.length > 0 && spares.at(-1).byteLength === size ? spares.pop() : new Uint8Array(size);
  const pixels = new Uint32Array(rgba.buffer);
  // Little-endian words: red in the lowest byte, opaque alpha in the highest.
  for (let y = 0, out = 0; y < height; y++) {
    for (let at = y * stride, end = at + width * 3; at < end; at += 3) pixels[out++] = 0xff000000 | (bgr[at] << 16) | (bgr[at + 1] << 8) | bgr[at + 2];
  }
  return rgba;
}

function frame() {
  const rgba = viewRgba();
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
  const rgba = viewRgba();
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

function load({ slot, name, bytes, quiet }, core) {
  const error = loadPicture(core, session, slot, name, bytes, decode);
  if (error || quiet) {
    self.postMessage({ type: 'loaded', slot, name, error, quiet });
    return;
  }
  const width = session.width(slot);
  const height = session.height(slot);
  const bitmap = preview(slot, width, height);
  self.postMessage({ type: 'loaded', slot, name, error, width, height, bitmap }, bitmap ? [bitmap] : []);
}

self.onmessage = async ({ data }) => {
  if (data.type === 'core') arrived(data.module);
  const core = await ready;
  if (data.type === 'spare') spares.push(data.rgba);
  else if (data.type === 'load') load(data, core);
  else if (data.type === 'start') render(data.texts);
  else if (data.type === 'live') liveFrame(data.texts);
  else if (data.type === 'probe') self.postMessage({ type: 'probed', id: data.id, result: session.probePixel(data.x, data.y) });
  else if (data.type === 'probeTexel') self.postMessage({ type: 'probed', id: data.id, result: session.probeTexel(data.column, data.row) });
  else if (data.type === 'coverage') coverage(data.view);
  else if (data.type === 'compare') compare(data);
  else if (data.type === 'journey') self.postMessage({ type: 'journeyed', id: data.id, result: session.journey(data.x, data.y) });
  else if (data.type === 'overlay') self.postMessage({ type: 'overlaid', view: data.view, overlay: session.overlay() });
};
