// The background and texture forms: each shows its picture, loads a file from its chooser
// or a drop, and marks which file it holds.
import { note } from './status.js';

const FORMS = { texture: document.getElementById('FormOfTexture'), background: document.getElementById('FormOfBackGround') };

export function createPictureForms(link, showError) {
  // Each form's canvas drawn by a worker of its own (preview_worker.js), which keeps it for
  // good; the render worker may be replaced.
  const previews = new Worker(new URL('preview_worker.js', import.meta.url), { type: 'module' });
  previews.onerror = (event) => showError(event.message || 'The pictures could not be shown');
  for (const [slot, figure] of Object.entries(FORMS)) {
    const canvas = figure.querySelector('canvas').transferControlToOffscreen();
    previews.postMessage({ slot, canvas }, [canvas]);
  }

  link.on('loaded', ({ slot, name, error, failed, quiet, width, height, bitmap }) => {
    if (error) {
      showError(error);
      return;
    }
    if (quiet || failed) return; // a reload into a fresh worker: shown already; or no file
    const canvas = FORMS[slot].querySelector('canvas');
    // The worker's bitmap is passed on as it is: no pixel passes through the page's thread.
    previews.postMessage({ slot, width, height, bitmap }, bitmap ? [bitmap] : []);
    canvas.title = name;
    canvas.setAttribute('aria-label', `${slot === 'texture' ? 'Texture' : 'Background'}: ${name}, ${width} × ${height} pixels`);
    note(slot, name);
  });

  for (const [slot, figure] of Object.entries(FORMS)) {
    const chooser = figure.querySelector('input[type=file]');
    const take = async (file) => link.loadPicture(slot, file.name, new Uint8Array(await file.arrayBuffer()));
    chooser.addEventListener('change', () => {
      if (chooser.files.length > 0) take(chooser.files[0]);
      chooser.value = '';
    });
    figure.addEventListener('dragover', (event) => {
      event.preventDefault();
      figure.classList.add('dragging');
    });
    figure.addEventListener('dragleave', () => figure.classList.remove('dragging'));
    figure.addEventListener('drop', (event) => {
      event.preventDefault();
      figure.classList.remove('dragging');
      const file = event.dataTransfer.files[0];
      if (file) take(file);
    });
  }
}

// The texture as shown, for Ctrl+click on a texel.
export const textureCanvas = FORMS.texture.querySelector('canvas');
