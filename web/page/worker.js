// The render pass off the page's thread: the page stays responsive while it runs. The
// worker holds the core, the two pictures and the view; it sends the gauge after every
// latitude row (when its percentage changes) and the view at its refreshes. A live frame
// is the same pass without either, and its view is sent once, at its end.
import createTerrella from './terrella_core.js';
import { decode } from './vendor/fast-png.js';
import { loadPicture } from './picture_files.js';

let session;
const ready = createTerrella({ locateFile: (file) => new URL(file, import.meta.url).href }).then((core) => {
  session = new core.Session();
  return core;
});

// The view picture's bytes as they are; the page turns them into RGBA and hands the buffer
// back. Fresh memory costs a page fault per page, as much as the pass itself over a pass's
// refreshes; the buffers handed back during a pass arrive before the next one starts.
const spares = [];
function viewCopy() {
  const bytes = session.viewBytes();
  const bgr = spares.length > 0 && spares.at(-1).length === bytes.length ? spares.pop() : new Uint8Array(bytes.length);
  bgr.set(bytes);
  return bgr;
}

function frame() {
  const bgr = viewCopy();
  self.postMessage({ type: 'frame', bgr, stride: session.viewStride() }, [bgr.buffer]);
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
  const bgr = viewCopy();
  self.postMessage({ type: 'live', bgr, stride: session.viewStride(), error }, [bgr.buffer]);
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

function load({ slot, name, bytes, quiet }, core) {
  const error = loadPicture(core, session, slot, name, bytes, decode);
  if (error || quiet) {
    self.postMessage({ type: 'loaded', slot, name, error });
    return;
  }
  const rgba = session.rgba(slot).slice();
  self.postMessage({ type: 'loaded', slot, name, error, width: session.width(slot), height: session.height(slot), rgba }, [rgba.buffer]);
}

self.onmessage = async ({ data }) => {
  const core = await ready;
  if (data.type === 'spare') spares.push(data.bgr);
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
