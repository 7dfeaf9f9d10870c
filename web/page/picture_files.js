// Picture files into the core, as the desktop loader reads them: the loader's road, checks
// and messages are the core's (pictures/picture_rules.h), every pixel decoded by
// deterministic code (the desktop's bitmap decoder inside the WebAssembly core, PNG by
// fast-png), never by a canvas, whose colour management could shift the colours that decide
// land and water.

// Loads `bytes` of the file `name` into the session's `slot` ("texture" or "background").
// `decodePng` is fast-png's decode. Returns "" or the loader's message; on a message the
// slot keeps the picture it had. The core runs the loader's road and rules; only a PNG's
// pixels are decoded here, when the core asks for them.
export function loadPicture(core, session, slot, name, bytes, decodePng) {
  let png = null;
  if (core.wantsPngPixels(name, bytes.subarray(0, 24), bytes.length)) {
    try {
      const decoded = decodePng(bytes);
      png = { width: decoded.width, height: decoded.height, rgba: pngRgba(decoded) };
    } catch {
      png = null; // the core gives the loader's message
    }
  }
  return session.loadPicture(slot, name, bytes, png);
}

// A decoded PNG as 8-bit RGBA. Palette indices become their colours, grey becomes equal
// red, green and blue, samples of fewer than 8 bits are spread over 0..255, 16-bit samples
// are rounded to 8 bits; the alpha channel is dropped (the colour under it is kept).
export function pngRgba({ width, height, data, depth, channels, palette }) {
  const rgba = new Uint8Array(width * height * 4);
  const rowSamples = width * channels;
  // Rows of fewer than 8 bits a sample are packed and begin on a whole byte.
  const rowBytes = Math.ceil((rowSamples * depth) / 8);
  const sample = (y, i) => {
    if (depth === 8 || depth === 16) return data[y * rowSamples + i];
    const bit = i * depth;
    const byte = data[y * rowBytes + (bit >> 3)];
    return (byte >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
  };
  const to8 = depth === 16 ? (v) => Math.round(v / 257) : depth < 8 && !palette ? (v) => (v * 255) / ((1 << depth) - 1) : (v) => v;
  for (let y = 0, out = 0; y < height; y++) {
    for (let x = 0; x < width; x++, out += 4) {
      const at = x * channels;
      if (palette) {
        const colour = palette[sample(y, at)] || [0, 0, 0];
        rgba[out] = colour[0];
        rgba[out + 1] = colour[1];
        rgba[out + 2] = colour[2];
      } else if (channels >= 3) {
        rgba[out] = to8(sample(y, at));
        rgba[out + 1] = to8(sample(y, at + 1));
        rgba[out + 2] = to8(sample(y, at + 2));
      } else {
        rgba[out] = rgba[out + 1] = rgba[out + 2] = to8(sample(y, at));
      }
      rgba[out + 3] = 255;
    }
  }
  return rgba;
}

// The desktop program's error box text: the message, with "." added when its last
// character sorts after ".".
export function errorText(message) {
  return message && message.charCodeAt(message.length - 1) > 46 ? message + '.' : message;
}
