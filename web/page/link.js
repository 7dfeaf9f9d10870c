// The worker link: the render worker (worker.js), the pictures it holds, and which of its
// answers are still owed. Parts ask through `send` and hear answers through `on`.
import { emit } from './events.js';

// The answer each question is owed.
const ANSWERS = { start: 'done', live: 'live', probe: 'probed', probeTexel: 'probed', coverage: 'covered', overlay: 'overlaid' };

// The worker starts at once, so that it fetches the sample pictures while the core compiles;
// `setCore` gives it the compiled core, which every worker instantiates.
export function createLink(showError) {
  // {name, bytes, digest} of the loaded files: the bytes as the worker handed them back,
  // never read here, and the worker's digest of them.
  const pictures = { texture: null, background: null };
  const loading = {}; // {name, bytes} (or {name, sample}) of a file asked for and not answered yet
  const listeners = {};
  const owed = {};
  let worker;
  let second = null; // the worker that draws live frames only, once asked for
  let module = null;

  const newWorker = () => new Worker(new URL('worker.js', import.meta.url), { type: 'module' });

  function startWorker() {
    worker = newWorker();
    worker.onmessage = ({ data }) => {
      if (owed[data.type] > 0) owed[data.type]--;
      // A copy: a listener may stop listening while the answer is dispatched.
      for (const listener of [...(listeners[data.type] || [])]) listener(data);
    };
    worker.onerror = (event) => showError(event.message || 'The render worker failed');
    if (module) worker.postMessage({ type: 'core', module });
  }

  // A picture's file to a worker, handed over rather than cloned: the page keeps its own.
  // A sample picture not answered yet is fetched by the worker itself.
  function sendPictureTo(target, slot, { name, bytes }, quiet) {
    if (!bytes) {
      target.postMessage({ type: 'load', slot, name, sample: true, quiet });
      return;
    }
    const handed = bytes.slice();
    target.postMessage({ type: 'load', slot, name, bytes: handed, quiet }, [handed.buffer]);
  }

  // The second worker takes every picture the first does, quietly, in the same order: it
  // keeps its old one where the new one fails, as the first does.
  function sendPicture(slot, picture, quiet = false) {
    sendPictureTo(worker, slot, picture, quiet);
    if (second) sendPictureTo(second, slot, picture, true);
  }

  // Waits for the worker's answer to the file `name` for `slot`, as the load of `asked`.
  function answered(slot, name, asked) {
    return new Promise((resolve) => {
      const stop = link.on('loaded', (data) => {
        if (data.slot !== slot || data.name !== name) return;
        stop();
        if (loading[slot] === asked) delete loading[slot];
        if (!data.error && !data.failed) pictures[slot] = { name, bytes: data.bytes, digest: data.digest };
        resolve(data);
      });
    });
  }

  const link = {
    setCore(compiled) {
      module = compiled;
      worker.postMessage({ type: 'core', module });
    },
    // Returns a function that stops listening.
    on(type, listener) {
      (listeners[type] ||= []).push(listener);
      return () => listeners[type].splice(listeners[type].indexOf(listener), 1);
    },
    send(message, transfer = []) {
      const answer = ANSWERS[message.type];
      if (answer) owed[answer] = (owed[answer] || 0) + 1;
      worker.postMessage(message, transfer);
    },
    // A picture buffer the page is done with, back to the worker to fill again.
    spare(rgba) {
      if (rgba) worker.postMessage({ type: 'spare', rgba }, [rgba.buffer]);
    },
    // How many answers of `type` are owed; with no type, whether any is.
    owes(type) {
      return type ? owed[type] || 0 : Object.values(owed).some((n) => n > 0);
    },
    // The worker cannot take a message mid-pass: a pass or an inspection no longer wanted is
    // dropped with its worker, and a fresh one takes the same pictures.
    replace() {
      worker.terminate();
      const dropped = { ...owed };
      for (const type of Object.keys(owed)) owed[type] = 0;
      startWorker();
      for (const slot of ['texture', 'background']) {
        const picture = pictures[slot];
        if (picture) sendPictureTo(worker, slot, picture, true);
        // A load the old worker never answered goes to the new one, answered as it would have been.
        if (loading[slot]) sendPictureTo(worker, slot, loading[slot], false);
      }
      emit('replaced', { dropped });
    },
    // A second worker with the same core and pictures, for live frames between others: it
    // answers nothing else, so the first stays the one whose picture the inspector asks
    // about. `listener` hears its answers, `failed` that it failed (it is then gone for good).
    // Returns {send, spare}.
    startSecond(listener, failed) {
      const started = newWorker();
      second = started;
      started.onmessage = ({ data }) => listener(data);
      started.onerror = (event) => {
        event.preventDefault();
        started.terminate();
        if (second === started) second = null;
        failed();
      };
      started.postMessage({ type: 'core', module });
      for (const slot of ['texture', 'background']) {
        if (pictures[slot]) sendPictureTo(started, slot, pictures[slot], true);
        if (loading[slot]) sendPictureTo(started, slot, loading[slot], true);
      }
      return {
        send: (message) => started.postMessage(message),
        spare: (rgba) => rgba && started.postMessage({ type: 'spare', rgba }, [rgba.buffer]),
      };
    },
    // The picture of `slot` the worker holds: {name, bytes, digest} of its file, or null.
    picture: (slot) => pictures[slot],
    // The worker keeps the old picture when the new one fails; so does the link. Resolves to
    // the worker's answer.
    loadPicture(slot, name, bytes) {
      const asked = { name, bytes: bytes.slice() };
      loading[slot] = asked;
      sendPicture(slot, asked);
      return answered(slot, name, asked);
    },
    // The sample picture `name`, fetched by the worker: resolves to its answer, which says
    // why in `failed` when the file could not be fetched.
    loadSample(slot, name) {
      const asked = { name, sample: true };
      loading[slot] = asked;
      sendPicture(slot, asked);
      return answered(slot, name, asked);
    },
  };
  startWorker();
  return link;
}
