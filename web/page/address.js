// The address carries the scene on screen, readable ("#alfa-view=30&beta-view=-20": only the
// texts that differ from the defaults, as the core writes it), brought up to date without
// adding history entries; the last scene is kept for the next visit. A link opens on its
// view, and so does an address the user edits.
import { on } from './events.js';
import { sayAboutScene } from './scenes.js';
import { lessonInLink } from './lessons.js';
import { note } from './status.js';

const STORED = 'terrella.lastScene';

export function createAddress(core, link, scenes) {
  let following = false; // from the arrival on
  let viewChanged = false; // since the address last followed it

  // The address and the stored scene brought up to the scene on screen.
  function follow() {
    if (!following) return;
    viewChanged = false;
    const scene = scenes.current();
    const fragment = core.sceneFragment(scene);
    if (location.hash.slice(1) !== fragment) history.replaceState(history.state, '', fragment ? `#${fragment}` : location.pathname + location.search);
    note('address', fragment);
    try {
      // A link's scene: pictures of the user's own cannot be fetched again on the next visit.
      localStorage.setItem(STORED, core.writeScene({ ...scene, texture: '', background: '' }));
    } catch {
      // storage refused (a private window, a full quota): the address still holds the scene
    }
  }

  on('viewchanged', () => {
    viewChanged = true;
  });
  on('activity', ({ settled }) => {
    if (settled && viewChanged) follow();
  });
  link.on('probed', follow);
  for (const id of ['ShowCoverage', 'ShowOverlays']) document.getElementById(id).addEventListener('change', follow);

  // A link's scene, and the keys in it this program does not know, named.
  function linked(fragment) {
    const { scene, unknownKeys } = core.readSceneFragment(fragment);
    const keys = unknownKeys.map((key) => `"${key}"`).join(', ');
    const many = unknownKeys.length > 1;
    sayAboutScene(keys && `The link's ${many ? `keys ${keys} are` : `key ${keys} is`} not known here and ${many ? 'were' : 'was'} ignored.`);
    return scene;
  }

  function stored() {
    try {
      const text = localStorage.getItem(STORED);
      const read = text ? core.readScene(text, 'the last scene') : null;
      return read && !read.error ? read.scene : null;
    } catch {
      return null;
    }
  }

  addEventListener('hashchange', () => {
    const fragment = location.hash.slice(1);
    if (lessonInLink(fragment)) return; // the lesson panel's: it opens that step's scene
    if (fragment === core.sceneFragment(scenes.current())) return; // the view shown already
    scenes.openLinked(linked(fragment));
  });

  return {
    // The scene the page opens on, its address's or else the last one shown here, into the
    // fields before the arrival's "Start" draws it.
    arrive() {
      const fragment = location.hash.slice(1);
      // A link to a lesson's step: the lesson panel opens that step's scene.
      if (lessonInLink(fragment)) {
        following = true;
        return;
      }
      const scene = fragment ? linked(fragment) : stored();
      if (scene) scenes.showArrival(scene);
      following = true;
    },
    follow,
  };
}
