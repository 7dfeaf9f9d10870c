// The scene's controls under the view: "Open scene…" (a chooser, or a scene file dropped
// anywhere on the page), "Save scene" and "Copy link".
import { download, isSceneFile, sceneText } from './scene_files.js';
import { sayAboutScene } from './scenes.js';

const $ = (id) => document.getElementById(id);

export function attachSceneControls(core, scenes, address) {
  async function openFile(file) {
    scenes.open(await sceneText(file, core.sceneMaxBytes), file.name);
  }

  const chooser = $('OpenScene');
  chooser.addEventListener('change', () => {
    if (chooser.files.length > 0) openFile(chooser.files[0]);
    chooser.value = '';
  });

  $('SaveScene').addEventListener('click', () => {
    const scene = scenes.current();
    download('view.terrella', core.writeScene(scene));
    const own = [scene.texture, scene.background].filter(Boolean);
    sayAboutScene(own.length > 0 ? `The scene names your pictures (${own.join(', ')}): keep them beside it.` : '');
  });

  $('CopyLink').addEventListener('click', async () => {
    address.follow();
    const own = scenes.ownPictures();
    const caution = own.length > 0 ? ` Own pictures cannot travel in a link: it opens with the shipped ${own.join(' and ')}.` : '';
    try {
      await navigator.clipboard.writeText(location.href);
      sayAboutScene(`The link to this view is copied.${caution}`);
    } catch (error) {
      sayAboutScene(`The link could not be copied (${error.message}): copy it from the address bar.${caution}`);
    }
  });

  // A scene file dropped anywhere opens, before a picture form could take it for a picture.
  addEventListener('dragover', (event) => event.preventDefault());
  addEventListener(
    'drop',
    (event) => {
      const file = [...(event.dataTransfer?.files || [])].find(isSceneFile);
      event.preventDefault(); // a file dropped beside the forms is not opened as a page
      if (!file) return;
      event.stopPropagation();
      openFile(file);
    },
    { capture: true },
  );
}
