// Names that carry a hash of their file's content: `main.0123456789.js`. `make web-dist`
// gives them, and a server may let browsers keep such a file for good, since another
// content gets another name.
import crypto from 'node:crypto';
import path from 'node:path';

const HASH_DIGITS = 10;

// `file` (a path with folders) named after the hash of `bytes`.
export function hashedName(file, bytes) {
  const hash = crypto.createHash('sha256').update(bytes).digest('hex').slice(0, HASH_DIGITS);
  const extension = path.posix.extname(file);
  return `${file.slice(0, file.length - extension.length)}.${hash}${extension}`;
}

export const isHashedName = (file) => new RegExp(`\\.[0-9a-f]{${HASH_DIGITS}}\\.[a-z0-9]+$`).test(file);
