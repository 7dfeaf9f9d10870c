// Scene files in the browser: reading one the user gives, writing one to save, and trying
// the pictures a scene names before anything changes.
import { loadPicture } from './picture_files.js';

export const SCENE_EXTENSION = '.terrella';

export function isSceneFile(file) {
  return file.name.toLowerCase().endsWith(SCENE_EXTENSION);
}

export function sameBytes(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

// The text of a scene file, read no further than a scene can reach: a larger file is refused
// by the core's reader for its size, without reading it whole.
export async function sceneText(file, maxBytes) {
  return new TextDecoder().decode(await file.slice(0, maxBytes + 1).arrayBuffer());
}

// The pictures ({slot: {name, bytes}}) loaded into a session of their own, by the loader's
// own road: resolves to null when every one loads, else the first that does not, {slot,
// name, error} with the loader's message. Nothing the page shows is touched. The PNG decoder
// is fetched with the first picture tried, not with the page.
export async function trialLoad(core, pictures) {
  const trials = Object.entries(pictures).filter(([, picture]) => picture);
  if (trials.length === 0) return null;
  const { decode } = await import('./vendor/fast-png.js');
  const session = new core.Session();
  try {
    for (const [slot, { name, bytes }] of trials) {
      const error = loadPicture(core, session, slot, name, bytes, decode);
      if (error) return { slot, name, error };
    }
    return null;
  } finally {
    session.delete();
  }
}

// `text` offered as a download named `name`.
export function download(name, text, type = 'application/json') {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
