// "Start": a whole pass in the worker with the gauge and the view's refreshes, as on the
// desktop. "Start" during a pass gives one complete picture from the newest parameters: the
// running pass (or an inspection) is dropped with its worker, and a fresh one renders.
import { emit } from './events.js';
import { parameterTexts, setGauge, showGauge } from './fields.js';
import { showFrame } from './view.js';
import { count, note } from './status.js';
import { announce } from './errors.js';

export function createPass(link, showError) {
  let running = false;

  // A pass refreshes the view about twenty times in a few dozen milliseconds, faster than a
  // screen shows pictures: each refresh waits for the next display frame, where only the
  // newest is drawn, and the end of a pass draws at once. Turning every refresh into RGBA
  // took the page's thread as long as the pass, on the core the worker needs (the worker
  // now makes the RGBA, and drawing the newest only still spares the canvas's uploads).
  let waiting = null;
  function drawWaiting() {
    const frame = waiting;
    waiting = null;
    if (!frame) return;
    link.spare(showFrame(frame.rgba));
  }

  link.on('gauge', ({ visible }) => showGauge(visible));
  link.on('progress', ({ percent }) => setGauge(percent));
  link.on('frame', (frame) => {
    if (waiting) link.spare(waiting.rgba);
    else requestAnimationFrame(drawWaiting);
    waiting = frame;
  });
  link.on('done', ({ error, milliseconds }) => {
    drawWaiting();
    running = false;
    note('lastPassMilliseconds', Math.round(milliseconds));
    count('passes');
    if (error) showError(error);
    else announce('The view is drawn.');
    emit('passended', { error });
  });

  return {
    running: () => running,
    start() {
      if (link.owes()) link.replace();
      running = true;
      link.send({ type: 'start', texts: parameterTexts() });
      emit('passstarted');
    },
  };
}
