// Compare: the forward picture (the pass's, on the view canvas) and the inverse mapping's of
// the same view state, the inverse one on a canvas over the view shown from the divider on;
// or the difference picture over the whole view. Both come from the core in the worker
// (render/compare.h), asked for the picture shown once no pass or frame is under way, so the
// inverse side follows every live frame. The view canvas itself keeps the forward pass.
import { on } from './events.js';
import { VIEW_HEIGHT, VIEW_WIDTH, viewVersion } from './view.js';
import { attachDivider } from './compare_divider.js';
import { addScenePart } from './scenes.js';
import { count, note } from './status.js';

const $ = (id) => document.getElementById(id);
const layer = $('Inverse');
const context = layer.getContext('2d');
const compareBox = $('Compare');
const differenceBox = $('Difference');
const bilinearBox = $('Bilinear');
const legend = $('DifferenceLegend');

export function createCompare(link) {
  let shownFor = -1; // the picture the layer's contents are of
  let shown = null; // {view, filter, difference} of the layer's contents
  let asked = null; // {view, filter, difference} of the question under way
  let wanted = null; // the same for the picture to show next
  let quiet = true; // no pass or frame under way
  const divider = attachDivider($('Divider'), layer, () => draw());

  const filter = () => (bilinearBox.checked ? 'bilinear' : 'nearest');
  const mode = () => (!compareBox.checked ? 'off' : differenceBox.checked ? 'difference' : 'divided');
  const same = (a, b) => a && b && a.view === b.view && a.filter === b.filter && a.difference === b.difference;

  function draw() {
    const current = shownFor === viewVersion() && same(wanted, shown);
    layer.hidden = mode() === 'off' || !current;
    divider.show(mode() === 'divided');
    legend.hidden = mode() !== 'difference' || !current;
    // The inverse side from the divider on; the difference over the whole view.
    layer.style.clipPath = mode() === 'divided' ? `inset(0 0 0 ${(100 * divider.column()) / VIEW_WIDTH}%)` : 'none';
    note('compare', `${mode()} ${divider.column()} ${filter()} ${layer.hidden ? 'waiting' : 'shown'}`);
  }

  function refresh() {
    wanted = mode() === 'off' ? null : { view: viewVersion(), filter: filter(), difference: mode() === 'difference' };
    draw();
    if (!wanted || !quiet || asked || same(wanted, shown)) return;
    asked = wanted;
    link.send({ type: 'compare', ...asked });
  }

  link.on('compared', ({ view, difference, result, rgba }) => {
    shown = asked;
    asked = null;
    shownFor = view;
    context.clearRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    if (rgba) context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), VIEW_WIDTH, VIEW_HEIGHT), 0, 0);
    if (difference) showLegend(result);
    count('compared');
    refresh(); // the view or the choice changed meanwhile
    draw();
  });

  on('viewchanged', draw);
  on('passstarted', () => {
    quiet = false;
    draw();
  });
  on('activity', (detail) => {
    quiet = detail.quiet;
    refresh();
  });
  // The question under way went with the old worker.
  on('replaced', () => {
    asked = null;
    refresh();
  });
  for (const box of [compareBox, differenceBox, bilinearBox])
    box.addEventListener('change', () => {
      if (box === differenceBox && differenceBox.checked) compareBox.checked = true;
      if (box === compareBox && !compareBox.checked) differenceBox.checked = false;
      refresh();
    });
  refresh();

  // A scene keeps the comparison: {mode, divider, filter} by the core's names.
  addScenePart({
    current: () => ({ compare: { mode: mode(), divider: divider.column(), filter: filter() } }),
    show({ compare }) {
      if (!compare) return;
      compareBox.checked = compare.mode !== 'off';
      differenceBox.checked = compare.mode === 'difference';
      bilinearBox.checked = compare.filter === 'bilinear';
      divider.set(compare.divider);
      refresh();
    },
  });

  return {
    // The divider's column while the divided picture is shown, else null: the inspector
    // follows the inverse mapping from that column on.
    inverseFrom: () => (mode() === 'divided' && !layer.hidden ? divider.column() : null),
    filter,
  };
}

function showLegend(result) {
  legend.querySelector('.classes').replaceChildren(
    ...result.legend.map(({ label, colour, dimmed }) => {
      const item = document.createElement('li');
      const swatch = Object.assign(document.createElement('span'), { className: 'swatch' });
      swatch.style.background = dimmed ? '#28283c' : `rgb(${colour.join(',')})`;
      if (dimmed) swatch.style.borderColor = '#fff';
      item.append(swatch, label);
      return item;
    }),
  );
  legend.querySelector('.figures').textContent = result.message || result.figures;
}
