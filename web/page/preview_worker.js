// The pictures as their forms show them, drawn on this thread rather than the page's: each
// form's canvas is handed here once, and each picture the render worker loads comes as a
// bitmap, shown 1:1. Shown from the page's thread, every new bitmap was copied there for the
// compositor (the 2048 x 1024 texture took tens of milliseconds without a graphics processor).
const contexts = {};

// {slot, canvas}: a form's canvas, once; {slot, width, height, bitmap}: its picture (no
// bitmap for an empty one).
self.onmessage = ({ data: { slot, canvas, width, height, bitmap } }) => {
  if (canvas) {
    contexts[slot] = canvas.getContext('bitmaprenderer');
    return;
  }
  // The form's canvas takes the picture's size with the frame that shows it.
  Object.assign(contexts[slot].canvas, { width, height });
  contexts[slot].transferFromImageBitmap(bitmap);
};
