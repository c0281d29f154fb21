// Makes the page's folder after the WebAssembly module is linked: copies the page's files and
// fonts, draws the app's icons, and writes the service worker with the list of every file and a
// version that changes whenever any of them does.
// Usage: node make-site.mjs <web source folder> <site folder> <font folder>
import {createHash} from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [src, site, fontDir] = process.argv.slice(2);
if (!src || !site) {
  console.error('usage: make-site.mjs <web source folder> <site folder> [font folder]');
  process.exit(2);
}

function writeIfChanged(file, bytes) {
  if (fs.existsSync(file) && Buffer.compare(fs.readFileSync(file), Buffer.from(bytes)) === 0) return;
  fs.mkdirSync(path.dirname(file), {recursive: true});
  fs.writeFileSync(file, bytes);
}

for (const f of ['index.html', 'app.js', 'style.css', 'manifest.webmanifest'])
  writeIfChanged(path.join(site, f), fs.readFileSync(path.join(src, f)));
const fonts = [];
for (const f of ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf']) {
  const from = path.join(fontDir || '', f);
  if (fontDir && fs.existsSync(from)) {
    writeIfChanged(path.join(site, 'fonts', f), fs.readFileSync(from));
    fonts.push('fonts/' + f);
  } else {
    console.warn(`make-site: ${from} is missing; the page falls back to the browser's sans-serif font`);
  }
}

// --- icons: a ball falling towards a turret on the game's night blue, drawn with soft edges ----
function crc32(buf) {
  let c, crc = 0xffffffff;
  for (let n = 0; n < buf.length; n++) {
    c = (crc ^ buf[n]) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}
function png(size, pixel) {
  const raw = Buffer.alloc((size * 4 + 1) * size);
  for (let y = 0; y < size; y++) {
    raw[y * (size * 4 + 1)] = 0;
    for (let x = 0; x < size; x++) {
      const [r, g, b, a] = pixel((x + 0.5) / size, (y + 0.5) / size, 1 / size);
      const o = y * (size * 4 + 1) + 1 + x * 4;
      raw[o] = r; raw[o + 1] = g; raw[o + 2] = b; raw[o + 3] = a;
    }
  }
  const chunk = (type, data) => {
    const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
    const td = Buffer.concat([Buffer.from(type), data]);
    const crc = Buffer.alloc(4); crc.writeUInt32BE(crc32(td));
    return Buffer.concat([len, td, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0); ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; ihdr[9] = 6; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
                        chunk('IDAT', zlib.deflateSync(raw, {level: 9})), chunk('IEND', Buffer.alloc(0))]);
}
const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const cover = (d, px) => Math.min(1, Math.max(0, 0.5 - d / px));
function roundedBox(x, y, cx, cy, hw, hh, r) {
  const qx = Math.abs(x - cx) - hw + r, qy = Math.abs(y - cy) - hh + r;
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r;
}
function icon(maskable) {
  // A maskable icon keeps its picture inside the middle 80%.
  const k = maskable ? 0.8 : 1.0;
  return (u, v, px) => {
    const x = 0.5 + (u - 0.5) / k, y = 0.5 + (v - 0.5) / k, p = px / k;
    const bgShape = maskable ? -1 : roundedBox(u, v, 0.5, 0.5, 0.5, 0.5, 0.2);
    let c = mix([32, 38, 74], [58, 48, 110], v);
    const ball = Math.hypot(x - 0.5, y - 0.3) - 0.14;
    c = mix(c, [255, 196, 60], cover(ball, p));
    c = mix(c, [255, 236, 160], cover(Math.hypot(x - 0.46, y - 0.26) - 0.04, p));
    const barrel = roundedBox(x, y, 0.5, 0.6, 0.05, 0.12, 0.03);
    c = mix(c, [190, 200, 230], cover(barrel, p));
    const body = roundedBox(x, y, 0.5, 0.74, 0.2, 0.1, 0.06);
    c = mix(c, [80, 200, 140], cover(body, p));
    return [...c.map(Math.round), Math.round(255 * cover(bgShape, px))];
  };
}
writeIfChanged(path.join(site, 'icons', 'icon-192.png'), png(192, icon(false)));
writeIfChanged(path.join(site, 'icons', 'icon-512.png'), png(512, icon(false)));
writeIfChanged(path.join(site, 'icons', 'icon-maskable-512.png'), png(512, icon(true)));

// --- the service worker: the app shell and the module, versioned by their content -------------
const files = ['./', 'index.html', 'app.js', 'style.css', 'manifest.webmanifest', 'zandor.js', 'zandor.wasm',
               'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png', ...fonts];
const hash = createHash('sha256');
for (const f of files.slice(1)) hash.update(f).update(fs.readFileSync(path.join(site, f)));
const version = hash.digest('hex').slice(0, 16);
const worker = fs.readFileSync(path.join(src, 'sw.js'), 'utf8')
                   .replace('__VERSION__', version)
                   .replace('__FILES__', JSON.stringify(files));
// Always written: the build takes their time as the page's.
fs.writeFileSync(path.join(site, 'sw.js'), worker);
fs.writeFileSync(path.join(site, 'version.txt'), version + '\n');
const wasm = fs.readFileSync(path.join(site, 'zandor.wasm'));
console.log(`make-site: ${site} (version ${version}; module ${wasm.length} bytes, ` +
            `${zlib.gzipSync(wasm, {level: 9}).length} gzipped)`);
