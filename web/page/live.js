// Live frames: each is a whole pass in the worker from the texts the fields then show, so
// "Start" draws the same picture. Wishes that arrive while a frame is drawn only note the
// newest: one frame at a time, never a queue. The hand (hand.js) makes the wishes.
import { emit, on } from './events.js';
import { parameterTexts, sameTexts } from './fields.js';
import { showFrame } from './view.js';
import { count, note } from './status.js';

export function createLive(link, fields, pass, showError) {
  const live = {
    wanted: null, // the texts of the newest wish not drawn yet
    drawn: null, // the texts of the last frame
    inFlight: false, // the worker draws a frame
    dragging: false, // from a press until the drag's last frame is drawn
    hand: false, // a button or a finger is down
    dragError: null, // the drag's latest error: one box at its end, not one a move
  };

  function report(message) {
    if (live.dragging) live.dragError = message;
    else showError(message);
  }

  // The wished frame, unless one is drawn or a "Start" pass runs (it follows their end).
  function sendWanted() {
    if (!live.wanted || live.inFlight || pass.running()) return;
    // An inspection's answer would be of a picture the frame replaces: it is dropped, and
    // asked again once the hand rests.
    if (link.owes()) link.replace();
    const texts = live.wanted;
    live.wanted = null;
    const error = fields.show(texts);
    if (error) report(error);
    live.drawn = texts;
    live.inFlight = true;
    link.send({ type: 'live', texts: parameterTexts() });
  }

  function drawWanted() {
    sendWanted();
    if (live.dragging && !live.hand && !live.wanted && !live.inFlight) {
      live.dragging = false;
      const error = live.dragError;
      live.dragError = null;
      if (error) showError(error);
    }
    const quiet = !live.wanted && !live.inFlight && !pass.running();
    note('live', quiet && !live.dragging ? 'idle' : 'busy');
    emit('activity', { quiet, settled: quiet && !live.dragging });
  }

  link.on('live', ({ rgba, bitmap, error }) => {
    live.inFlight = false;
    if (error) report(error);
    // The next wish is on its way to the worker while this frame goes onto the canvas.
    sendWanted();
    link.spare(showFrame({ rgba, bitmap }));
    count('frames');
    drawWanted();
  });
  on('passended', drawWanted);
  on('replaced', () => {
    live.inFlight = false; // a frame the old worker still had is gone with it
  });

  return {
    // The texts a gesture starts from: the newest wish, else the fields.
    current: () => live.wanted || parameterTexts(),
    // A gesture's outcome ({error, texts} from the core): the newest wish.
    want({ error, texts }) {
      if (error) {
        report(error);
        return;
      }
      const shownAlready = live.drawn && sameTexts(texts, live.drawn) && sameTexts(texts, parameterTexts());
      live.wanted = shownAlready ? null : texts; // the hand moved less than a hundredth
      drawWanted();
    },
    press() {
      live.hand = true;
      live.dragging = true;
      live.dragError = null;
      drawWanted();
    },
    release() {
      live.hand = false;
      drawWanted();
    },
    drawWanted,
  };
}
