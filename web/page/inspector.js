// The inspector: the probe of a pixel or a texel runs the last pass again in the worker,
// watched by the core (render/inspection.h), and the page shows what it found as the entry
// words it. It follows the view: after every pass and every live frame the probed pixel (or
// texel) is probed again once the hand rests, and until then the list is marked as being
// brought up to date, so it never passes off numbers of a picture no longer on screen.
import { on } from './events.js';
import { canvas, VIEW_HEIGHT, VIEW_WIDTH, viewVersion } from './view.js';
import { textureCanvas } from './pictures.js';
import { count, note } from './status.js';
import { announce } from './errors.js';

const section = document.getElementById('Inspector');
const inspectButton = document.getElementById('InspectPixel');

// While a probe or the coverage is counted (seconds in the browser), the pointer says so.
export function showBusy(link) {
  document.body.classList.toggle('busy', link.owes('probed') > 0 || link.owes('covered') > 0);
}

// `compare` (compare.js) tells where the view shows the inverse mapping: a pixel there shows
// its one journey, pixel to texel, instead of the texels the pass wrote to it.
export function createInspector(link, overlay, compare) {
  let armed = false; // "Inspect pixel": the next click probes
  let asked = null; // the last probe asked: {type, x, y} or {type, column, row}
  let askedId = 0; // answers to earlier questions are not shown
  let answeredFor = -1; // the view picture the list is of
  let probed = null; // {x, y} of the pixel probed, marked on the view
  let landed = null; // {x, y} of the pixel the texel probed landed on

  const current = () => !asked || answeredFor === viewVersion();
  function showCurrency() {
    section.classList.toggle('stale', !current());
    section.setAttribute('aria-busy', String(!current()));
    note('inspector', current() ? 'current' : 'updating');
    overlay.setMarks({ probed, landed: current() ? landed : null });
  }

  function ask(question, fresh) {
    asked = { ...question, id: ++askedId, fresh };
    link.send(asked);
    showBusy(link);
    showCurrency();
  }

  function setArmed(on) {
    armed = on;
    canvas.classList.toggle('armed', on);
    inspectButton.setAttribute('aria-pressed', String(on));
  }
  inspectButton.addEventListener('click', () => {
    setArmed(true);
    announce('Click a pixel of the view to inspect it, or press Escape.');
  });
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && armed) setArmed(false);
  });

  // Ctrl+click on the texture: where that texel went (the texture is shown scaled).
  textureCanvas.addEventListener('pointerdown', (event) => {
    if (event.button !== 0 || !event.ctrlKey || textureCanvas.width === 0) return;
    event.preventDefault();
    const box = textureCanvas.getBoundingClientRect();
    const column = Math.floor(((event.clientX - box.left) * textureCanvas.width) / box.width);
    const row = Math.floor(((event.clientY - box.top) * textureCanvas.height) / box.height);
    probed = null;
    landed = null;
    ask({ type: 'probeTexel', column, row }, true);
  });

  link.on('probed', ({ id, result }) => {
    showBusy(link);
    if (id !== askedId) return;
    answeredFor = viewVersion();
    landed = result.landed ? { x: result.landed[0], y: result.landed[1] } : null;
    showProbe(result, asked.fresh);
    showCurrency();
    count('probes');
  });
  link.on('journeyed', ({ id, result }) => {
    if (id !== askedId) return;
    answeredFor = viewVersion();
    const lines = result.lines || [];
    showProbe({ message: result.message, verdict: [result.title, ...lines.map(({ step, value }) => `${step}: ${value}`)].join('\n') }, asked.fresh);
    showCurrency();
    count('journeys');
  });
  on('viewchanged', showCurrency);
  // Asked again of the picture the view now shows, once no pass or frame is under way.
  on('activity', ({ settled }) => {
    if (settled && !current() && !link.owes('probed')) ask(asked, false);
  });
  on('replaced', () => showBusy(link));
  // A picture loaded without "Start": the view no longer shows the last pass of the pictures
  // now loaded, and the probe asked again at once says so in the core's words. (A picture
  // reloaded into a fresh worker comes quietly, and changes nothing.)
  link.on('loaded', ({ error, quiet }) => {
    if (asked && !error && !quiet) ask(asked, false);
  });

  return {
    armed: () => armed,
    // The pixel probed and marked, {x, y}, or null.
    probed: () => probed,
    probePixel(x, y) {
      setArmed(false);
      if (x < 0 || x >= VIEW_WIDTH || y < 0 || y >= VIEW_HEIGHT) return;
      probed = { x, y };
      landed = null;
      const inverseFrom = compare?.inverseFrom();
      ask({ type: inverseFrom !== null && inverseFrom !== undefined && x >= inverseFrom ? 'journey' : 'probe', x, y }, true);
    },
  };
}

function showProbe(result, fresh) {
  section.hidden = false;
  const rows = section.querySelector('tbody');
  section.querySelector('.lines').textContent = result.state ? result.state.join('\n') : '';
  section.querySelector('.state').hidden = !result.state;
  section.querySelector('.verdict').textContent = result.message || result.verdict || '';
  rows.replaceChildren();
  for (const write of result.writes || []) {
    const row = rows.insertRow();
    write.cells.forEach((text, column) => {
      const cell = row.insertCell();
      cell.textContent = text;
      // A colour's cell shows the colour itself beside its numbers.
      const colour = column === 8 ? write.texel : column === 13 && write.written ? write.colour : null;
      if (colour) {
        cell.style.background = `rgb(${colour.join(',')})`;
        cell.style.color = Math.max(...colour) + Math.min(...colour) > 256 ? '#000' : '#fff';
      }
    });
  }
  if (fresh) {
    section.scrollIntoView({ block: 'nearest' });
    announce(section.querySelector('.verdict').textContent);
  }
}
