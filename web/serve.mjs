// Serves a folder (build/web, or build/web-dist) and prints its address: `make web-serve`,
// `make web-share`. As a static host would: validators, compression, long caching for
// hashed names (site/static_files.mjs).
// Usage: node serve.mjs <folder> [port] [host]; port 0 takes any free one. The host is
// 127.0.0.1 unless given; 0.0.0.0 serves every network the machine is on.
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { staticFiles } from './site/static_files.mjs';

const root = path.resolve(process.argv[2] || 'build/web');
const port = Number(process.argv[3] ?? 8016);
const host = process.argv[4] || '127.0.0.1';

const server = http.createServer(staticFiles(root));

server.listen(port, host, () => {
  const { port: taken } = server.address();
  const addresses =
    host === '0.0.0.0'
      ? Object.values(os.networkInterfaces())
          .flat()
          .filter((a) => a.family === 'IPv4')
          .map((a) => a.address)
      : [host];
  for (const address of addresses) console.log(`Terrella: http://${address}:${taken}/`);
});
