// Makes the page's folder after the WebAssembly module is linked: copies the page's files, cuts
// the fonts down to the glyphs the game draws (WOFF2), draws the app's icons, and writes the
// service worker with the list of every file, their digests and a version that changes whenever
// any of them does.
// Usage: node make-site.mjs <web source folder> <site folder> <font folder> <source root>
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [src, site, fontDir, sourceRoot] = process.argv.slice(2);
if (!src || !site) {
  console.error('usage: make-site.mjs <web source folder> <site folder> [font folder] [source root]');
  process.exit(2);
}

function writeIfChanged(file, bytes) {
  if (fs.existsSync(file) && Buffer.compare(fs.readFileSync(file), Buffer.from(bytes)) === 0) return;
  fs.mkdirSync(path.dirname(file), {recursive: true});
  fs.writeFileSync(file, bytes);
}

for (const f of ['index.html', 'app.js', 'style.css', 'manifest.webmanifest'])
  writeIfChanged(path.join(site, f), fs.readFileSync(path.join(src, f)));
// --- fonts: the game's glyphs only --------------------------------------------------------------
// Every printable ASCII character, and every other character that the game's, the SDK's and the
// engine's sources and the content documents write (string escapes such as \u2192 or UTF-8 byte
// escapes, and characters written as they are).
function glyphs(root) {
  const out = new Set();
  for (let c = 0x20; c < 0x7f; c++) out.add(c);
  const utf8 = (bytes) => { for (const ch of Buffer.from(bytes).toString('utf8')) out.add(ch.codePointAt(0)); };
  const scan = (dir) => {
    if (!fs.existsSync(dir)) return;
    for (const e of fs.readdirSync(dir, {withFileTypes: true})) {
      const f = path.join(dir, e.name);
      if (e.isDirectory()) { scan(f); continue; }
      if (!/\.(cpp|h|json)$/.test(e.name)) continue;
      const text = fs.readFileSync(f, 'utf8');
      for (const ch of text) if (ch.codePointAt(0) > 0x7f) out.add(ch.codePointAt(0));
      for (const m of text.matchAll(/\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})/g)) out.add(parseInt(m[1] || m[2], 16));
      for (const m of text.matchAll(/(?:\\x[89a-fA-F][0-9a-fA-F])+/g))
        utf8(m[0].split('\\x').filter(Boolean).map((h) => parseInt(h.slice(0, 2), 16)));
    }
  };
  for (const dir of ['game', 'sdk', 'engine', 'platform', 'content', 'autoplay']) scan(path.join(root, dir));
  out.delete(0xfffd);
  return [...out].sort((a, b) => a - b);
}
const fonts = [];
const wanted = sourceRoot ? glyphs(sourceRoot) : null;
const unicodes = wanted ? wanted.map((c) => c.toString(16).padStart(4, '0')).join(',') : '';
for (const f of ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf']) {
  const from = path.join(fontDir || '', f);
  if (!fontDir || !fs.existsSync(from)) {
    console.warn(`make-site: ${from} is missing; the page falls back to the browser's sans-serif font`);
    continue;
  }
  const out = path.join(site, 'fonts', f.replace(/\.ttf$/, '.woff2'));
  const key = createHash('sha256').update(fs.readFileSync(from)).update(unicodes).digest('hex');
  // What the cut was made from, kept beside the site (not served).
  const keyFile = path.join(path.dirname(site), 'font-keys', path.basename(out) + '.key');
  if (!fs.existsSync(out) || !fs.existsSync(keyFile) || fs.readFileSync(keyFile, 'utf8') !== key) {
    fs.mkdirSync(path.dirname(out), {recursive: true});
    const cut = out.replace(/\.woff2$/, '.subset.ttf');
    try {
      // Debian's fonttools (its own python, whatever else is first on the path) and woff2.
      execFileSync('/usr/bin/python3', ['-m', 'fontTools.subset', from, `--unicodes=${unicodes}`,
                                        `--output-file=${cut}`, '--layout-features=*', '--no-hinting', '--drop-tables+=FFTM'],
                   {stdio: ['ignore', 'ignore', 'inherit']});
      execFileSync('woff2_compress', [cut], {stdio: ['ignore', 'ignore', 'inherit']});
    } catch (err) {
      console.error(`make-site: the font ${f} cannot be cut to the game's glyphs (${err.message}); ` +
                    'scripts/bootstrap installs python3-fonttools and woff2');
      process.exit(1);
    }
    fs.renameSync(cut.replace(/\.ttf$/, '.woff2'), out);
    fs.rmSync(cut, {force: true});
    fs.mkdirSync(path.dirname(keyFile), {recursive: true});
    fs.writeFileSync(keyFile, key);
  }
  fonts.push('fonts/' + path.basename(out));
}
for (const stale of ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf']) fs.rmSync(path.join(site, 'fonts', stale), {force: true});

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
// The page is cached once, as './' (what a visit loads); index.html is the same file.
const files = ['./', 'app.js', 'style.css', 'manifest.webmanifest', 'zandor.js', 'zandor.wasm',
               'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png', ...fonts];
const hash = createHash('sha256');
const entries = files.map((f) => {
  const bytes = fs.readFileSync(path.join(site, f === './' ? 'index.html' : f));
  hash.update(f).update(bytes);
  return [f, 'sha256-' + createHash('sha256').update(bytes).digest('base64')];
});
const version = hash.digest('hex').slice(0, 16);
const worker = fs.readFileSync(path.join(src, 'sw.js'), 'utf8')
                   .replace('__VERSION__', version)
                   .replace('__FILES__', JSON.stringify(entries));
// Always written: the build takes their time as the page's.
fs.writeFileSync(path.join(site, 'sw.js'), worker);
fs.writeFileSync(path.join(site, 'version.txt'), version + '\n');
const wasm = fs.readFileSync(path.join(site, 'zandor.wasm'));
console.log(`make-site: ${site} (version ${version}; module ${wasm.length} bytes, ` +
            `${zlib.gzipSync(wasm, {level: 9}).length} gzipped)`);
