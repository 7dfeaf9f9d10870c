// The background and texture forms: each shows its picture, loads a file from its chooser
// or a drop, and marks which file it holds.
import { note } from './status.js';

const FORMS = { texture: document.getElementById('FormOfTexture'), background: document.getElementById('FormOfBackGround') };

export function createPictureForms(link, showError) {
  link.on('loaded', ({ slot, name, error, failed, quiet, width, height, bitmap }) => {
    if (error) {
      showError(error);
      return;
    }
    if (quiet || failed) return; // a reload into a fresh worker: shown already; or no file
    const canvas = FORMS[slot].querySelector('canvas');
    canvas.width = width;
    canvas.height = height;
    // The worker's bitmap is shown as it is: no pixel passes through the page's thread.
    if (bitmap) canvas.getContext('bitmaprenderer').transferFromImageBitmap(bitmap);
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
