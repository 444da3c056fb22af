// Writes the page's offline parts into a built page's folder: the app's
// icons, drawn here (no file to fetch, a few hundred bytes each), and the
// service worker, web/page/sw.js after the build's version and the list of
// files it keeps. The version is a hash of the files' contents, so that a
// changed build is a changed worker, which the browser installs at the next
// visit, with a cache of its own.
//   node web/offline.mjs build/web

import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

// Files of the folder that the page never loads: the Node program, and the
// worker itself (its version is written into it).
const kNotKept = new Set(['zkp-cli.js', 'sw.js']);

// ---- the icons: "ZKP" in white block letters on blue, inside a gold ring ----

const kGlyphs = {
  Z: ['#####', '....#', '...#.', '..#..', '.#...', '#....', '#####'],
  K: ['#...#', '#..#.', '#.#..', '##...', '#.#..', '#..#.', '#...#'],
  P: ['####.', '#...#', '#...#', '####.', '#....', '#....', '#....'],
};
const kPalette = [[0x1d, 0x2b, 0x53], [0xff, 0xcc, 0x33], [0xff, 0xff, 0xff]];
const kBlue = 0;
const kGold = 1;
const kWhite = 2;

// The colour of each pixel of a `size` x `size` icon, row by row.
function iconPixels(size) {
  const cell = Math.floor(size / 26);
  const word = 'ZKP';
  const width = (word.length * 6 - 1) * cell;
  const left = Math.floor((size - width) / 2);
  const top = Math.floor((size - 7 * cell) / 2);
  const ring = { inset: Math.round(size * 0.08), thick: Math.max(2, Math.round(size / 40)) };
  const inRing = (x, y) => {
    const d = Math.min(x, y, size - 1 - x, size - 1 - y);
    return d >= ring.inset && d < ring.inset + ring.thick;
  };
  const inWord = (x, y) => {
    const col = Math.floor((x - left) / cell);
    const row = Math.floor((y - top) / cell);
    if (x < left || y < top || row >= 7 || col >= word.length * 6) return false;
    const glyph = kGlyphs[word[Math.floor(col / 6)]];
    return col % 6 < 5 && glyph[row][col % 6] === '#';
  };
  const pixels = [];
  for (let y = 0; y < size; ++y) {
    const row = [];
    for (let x = 0; x < size; ++x) row.push(inWord(x, y) ? kWhite : inRing(x, y) ? kGold : kBlue);
    pixels.push(row);
  }
  return pixels;
}

const kCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = kCrcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// A PNG of palette colours, two bits a pixel.
function png(pixels, palette) {
  const size = pixels.length;
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 2;  // bits a pixel
  ihdr[9] = 3;  // palette colours
  const stride = Math.ceil(size / 4);
  const raw = Buffer.alloc((stride + 1) * size);
  pixels.forEach((row, y) => {
    row.forEach((p, x) => { raw[y * (stride + 1) + 1 + (x >> 2)] |= p << (6 - 2 * (x & 3)); });
  });
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('PLTE', Buffer.from(palette.flat())),
    chunk('IDAT', deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// ---- the worker's version and files -----------------------------------------

// The files the page loads, and a hash of their names and contents and of
// the worker's own code.
function pageVersion(dir, workerSource) {
  const files = readdirSync(dir).filter((f) => !kNotKept.has(f)).sort();
  const hash = createHash('sha256').update(workerSource);
  for (const f of files) {
    hash.update(`${f}\0`);
    hash.update(readFileSync(join(dir, f)));
    hash.update('\0');
  }
  return { files, version: hash.digest('hex').slice(0, 16) };
}

function writeOfflineFiles(dir, workerSource) {
  for (const size of [192, 512]) writeFileSync(join(dir, `icon-${size}.png`), png(iconPixels(size), kPalette));
  const { files, version } = pageVersion(dir, workerSource);
  const head = '// Written by web/offline.mjs: the build and the files it keeps.\n' +
               `const kVersion = '${version}';\n` +
               `const kFiles = ${JSON.stringify(files)};\n\n`;
  writeFileSync(join(dir, 'sw.js'), head + workerSource);
  return version;
}

const [dir] = process.argv.slice(2);
if (!dir) {
  console.error('usage: node web/offline.mjs PAGE_DIRECTORY');
  process.exit(2);
}
writeOfflineFiles(dir, readFileSync(new URL('page/sw.js', import.meta.url), 'utf8'));
