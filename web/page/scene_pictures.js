// A scene file names pictures of its own, which the page cannot fetch from the user's disk:
// it asks for each (a chooser, or a drop on the question) and goes on once all are read.
const box = document.getElementById('ScenePictures');
const list = box.querySelector('.wanted');

// Resolves to {slot: {name, bytes}} for the pictures given, once all are, or once the
// question is closed with some missing.
export function askForPictures(fileName, scene) {
  const slots = ['texture', 'background'].filter((slot) => scene[slot]);
  const given = {};
  const marks = {};
  let reading = 0;

  async function take(slot, file) {
    reading++;
    given[slot] = { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
    reading--;
    marks[slot].textContent = `✔ ${file.name}`;
    if (slots.every((s) => given[s]) && reading === 0) box.close('given');
  }
  // A dropped file goes where its name is wanted, else to the first picture not given yet.
  function drop(event) {
    event.preventDefault();
    for (const file of event.dataTransfer.files) {
      const slot = slots.find((s) => !given[s] && baseName(scene[s]) === file.name) || slots.find((s) => !given[s]);
      if (slot) take(slot, file);
    }
  }
  const over = (event) => event.preventDefault();

  box.querySelector('.text').textContent = `The scene "${fileName}" shows pictures of its own. Choose each (or drop them here) to open it.`;
  list.replaceChildren();
  for (const slot of slots) {
    const input = Object.assign(document.createElement('input'), { type: 'file', accept: '.bmp,.png' });
    input.dataset.slot = slot;
    input.addEventListener('change', () => {
      if (input.files.length > 0) take(slot, input.files[0]);
      input.value = '';
    });
    const chooser = Object.assign(document.createElement('label'), { className: 'chooser' });
    chooser.append(`The ${slot} "${scene[slot]}"…`, input);
    marks[slot] = Object.assign(document.createElement('span'), { className: 'given' });
    const item = document.createElement('li');
    item.append(chooser, ' ', marks[slot]);
    list.append(item);
  }

  return new Promise((resolve) => {
    box.addEventListener('dragover', over);
    box.addEventListener('drop', drop);
    box.addEventListener(
      'close',
      () => {
        box.removeEventListener('dragover', over);
        box.removeEventListener('drop', drop);
        resolve(given);
      },
      { once: true },
    );
    box.showModal();
  });
}

// A picture's file name without its folders: a scene names it relative to the scene file.
function baseName(name) {
  return name.split(/[\\/]/).at(-1);
}
