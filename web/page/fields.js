// The panel's fields and the gauge. The fields hold texts; every rule about them (what is a
// number, the derived upper limit) is the core's.
const $ = (id) => document.getElementById(id);
const parameterFields = [...document.querySelectorAll('input[data-parameter]')];

export function parameterTexts() {
  const texts = {};
  for (const field of parameterFields) texts[field.dataset.parameter] = field.value;
  return texts;
}

export function sameTexts(a, b) {
  return parameterFields.every(({ dataset: { parameter } }) => a[parameter] === b[parameter]);
}

// The panel: `core` for its rules, `showError` for the box of SetY2.
export function createFields(core, showError) {
  // A field that holds no valid number: a red frame and a tooltip naming what is used
  // instead, and for assistive technology the invalid state with the same words.
  function showValidity(field) {
    const reason = core.invalidNumberCue(field.value);
    field.classList.toggle('invalid', reason !== '');
    field.title = reason;
    field.setAttribute('aria-invalid', String(reason !== ''));
    cueOf(field).textContent = reason;
  }
  for (const field of parameterFields) {
    field.addEventListener('input', () => showValidity(field));
    showValidity(field);
  }

  // SetY2 when the focus leaves a world-window field for another part of the page (not when
  // the whole window loses it).
  for (const id of ['EditX1', 'EditX2', 'EditY1']) {
    $(id).addEventListener('blur', () => {
      if (!document.hasFocus()) return;
      const error = deriveY2(parameterTexts());
      if (error) showError(error);
    });
  }

  function deriveY2(texts) {
    const result = core.derivedY2Text(texts.X1, texts.X2, texts.Y1);
    if (!result.error) $('EditY2').value = result.text;
    return result.error;
  }

  return {
    // A frame's texts into the fields, the upper limit by its rule when the window changed;
    // returns that rule's error, or "".
    show(texts) {
      const worldChanged = ['X1', 'X2', 'Y1'].some((parameter) => $(`Edit${parameter}`).value !== texts[parameter]);
      for (const field of parameterFields) {
        const text = texts[field.dataset.parameter];
        if (field.value === text) continue;
        field.value = text;
        showValidity(field);
      }
      return worldChanged ? deriveY2(texts) : '';
    },
  };
}

// The cue's words, where aria-describedby finds them.
function cueOf(field) {
  const id = `${field.id}Cue`;
  let cue = document.getElementById(id);
  if (!cue) {
    cue = Object.assign(document.createElement('span'), { id, className: 'visually-hidden' });
    field.after(cue);
    field.setAttribute('aria-describedby', id);
  }
  return cue;
}

const gauge = $('Gauge1');
export function showGauge(visible) {
  gauge.hidden = !visible;
}
export function setGauge(percent) {
  gauge.querySelector('.bar').style.width = `${percent}%`;
  gauge.querySelector('.percent').textContent = `${percent}%`;
  gauge.setAttribute('aria-valuenow', String(percent));
}
