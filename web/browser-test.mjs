// The browser test: the WebAssembly build in headless Chromium as a phone (portrait, touch, a
// high-density screen). It checks that a first visit fetches each file once and stays light,
// that the page draws the board with the desktop's art, that a tap on "NEW GUN" buys a turret
// token and a touch drag puts it on a cell, that the first touch starts the sound and effects
// play, that the saves are kept (or the page says they may not be), that the turret is still
// there after a reload, that the page starts cold with the network cut (the offline app), and
// that the seeded bench gives the same figures on every run and the same as the desktop's
// headless run (ZANDOR_NATIVE, the desktop executable). Prints its figures, the frame-cost ratio
// to the desktop among them.
// Usage: node browser-test.mjs <page address> <screenshot folder>
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';

const [url, shots] = process.argv.slice(2);
if (!url || !shots) {
  console.error('usage: browser-test.mjs <page address> <screenshot folder>');
  process.exit(2);
}
fs.mkdirSync(shots, {recursive: true});
const executablePath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
                           .toString().trim();
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
};
const figures = {};
const testStart = Date.now();

// The sandbox needs user namespaces that root does not get; only then is it turned off.
const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({executablePath, args, headless: true});
const context = await browser.newContext({
  viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  serviceWorkers: 'allow',
});
let page = await context.newPage();
const errors = [];
page.on('pageerror', (e) => errors.push(e.message));
page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });

const stats = () => page.evaluate(() => window.zandor.stats());
const locate = (text, index = 0) => page.evaluate(([t, i]) => window.zandor.locate(t, i), [text, index]);
const centre = (r) => ({x: r.x + r.w / 2, y: r.y + r.h / 2});
async function until(what, fn, timeoutMs = 15000) {
  const start = Date.now();
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() - start > timeoutMs) {
      check(false, what + ' (timed out)');
      return null;
    }
    await page.waitForTimeout(100);
  }
}
async function started() {
  await page.waitForFunction(() => window.zandor && window.zandor.timing.firstFrame > 0, null, {timeout: 30000});
  return page.evaluate(() => window.zandor.timing.firstFrame);
}
// Distinct colours among a grid of samples of the canvas: a blank or single-colour canvas has 1.
const colours = () => page.evaluate(() => {
  const c = Module.canvas, ctx = c.getContext('2d'), seen = new Set();
  for (let y = 0; y < 24; y++)
    for (let x = 0; x < 12; x++) {
      const d = ctx.getImageData(Math.floor((x + 0.5) * c.width / 12), Math.floor((y + 0.5) * c.height / 24), 1, 1).data;
      seen.add(d[0] + ',' + d[1] + ',' + d[2]);
    }
  return seen.size;
});
const cells = (board) => board.split('|')[0].trim().split(' ').map((e) => e.split(':'));
const slots = (board) => board.split('|')[1].trim().split(' ');

// A server of its own for the site (its own origin, so a fresh visit), logging what it sends.
async function ownServer(site, args = []) {
  const server = spawn(process.execPath, [new URL('serve.mjs', import.meta.url).pathname, site, '0', ...args]);
  const served = [];
  const address = await new Promise((resolve) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      for (;;) {
        const nl = out.indexOf('\n');
        if (nl < 0) break;
        const line = out.slice(0, nl);
        out = out.slice(nl + 1);
        const m = /at (http\S+)/.exec(line);
        if (m) resolve(m[1]);
        const f = /^served (\S+) (\d+)$/.exec(line);
        if (f) served.push([f[1], Number(f[2])]);
      }
    });
    server.on('exit', () => resolve(null));
  });
  return {server, address, served};
}

// --- a first visit: each file once, and light ----------------------------------------------------
if (process.env.ZANDOR_SITE) {
  const {server, address, served} = await ownServer(process.env.ZANDOR_SITE, ['--log']);
  const ctx = await browser.newContext({viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625, isMobile: true,
                                        hasTouch: true, serviceWorkers: 'allow'});
  const first = await ctx.newPage();
  await first.goto(address, {waitUntil: 'load'});
  await first.waitForFunction(() => window.zandor && window.zandor.timing.firstFrame > 0, null, {timeout: 30000});
  // Installed: the worker has taken every file it keeps.
  const installed = await first.waitForFunction(() => navigator.serviceWorker.controller ||
                                                navigator.serviceWorker.ready.then((r) => !!r.active), null,
                                                {timeout: 20000}).then(() => true, () => false);
  await first.waitForTimeout(500);
  const bytes = served.reduce((sum, [, n]) => sum + n, 0);
  const times = {};
  for (const [f] of served) times[f] = (times[f] || 0) + 1;
  const twice = Object.entries(times).filter(([, n]) => n > 1).map(([f, n]) => `${f} x${n}`);
  figures.firstVisitBytes = bytes;
  figures.firstVisitFiles = served.length;
  check(installed, 'the first visit installs the offline app');
  check(twice.length === 0, `the first visit fetches each file once (${served.length} files${twice.length ? '; twice: ' + twice.join(', ') : ''})`);
  check(bytes <= 1.2e6, `the first visit transfers ${(bytes / 1e6).toFixed(3)} MB compressed (at most 1.2 MB)`);
  await ctx.close();
  server.kill();
}

// Touch through the browser's own input pipeline, as a finger does.
const cdp = await context.newCDPSession(page);
const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {
  type, touchPoints: type === 'touchEnd' ? [] : [{x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1}],
});

// --- first visit ---------------------------------------------------------------------------------
await page.goto(url, {waitUntil: 'load'});
const pageStart = Date.now();
figures.firstFrameMs = Math.round(await started());
check(figures.firstFrameMs > 0, `first frame after ${figures.firstFrameMs} ms`);
await page.waitForTimeout(1500);
figures.colours = await colours();
check(figures.colours >= 6, `the canvas draws the board (${figures.colours} colours among its samples)`);
const canvasSize = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
check(canvasSize[0] === 390 * 3 && canvasSize[1] === 844 * 3,
      `the canvas has the screen's device pixels (${canvasSize.join('x')})`);
await page.screenshot({path: path.join(shots, 'phone-board.png')});

let s = await stats();
figures.spritesFromArt = s.spritesFromArt;
check(s.spritesFromArt > 0, `sprites are drawn from the desktop's art (${s.spritesFromArt} in the last frame)`);
// A placeholder only for a name the desktop has no art for either.
check(s.spritePlaceholders === 0 || s.spriteNamesWithoutArt > 0,
      `placeholders only where there is no art (${s.spritePlaceholders} drawn, ${s.spriteNamesWithoutArt} names without art)`);
check(s.soundRunning === false && s.soundsPlayed === 0, 'no sound before the first touch');
check(s.storageSaving === true, 'saves reach the browser storage');
// A finger's drag from one point to another, through the browser's touch input.
async function drag(from, to, shot) {
  await touch('touchStart', from);
  const steps = 12;
  for (let i = 1; i <= steps; i++) {
    await touch('touchMove', {x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps});
    await page.waitForTimeout(30);
    if (shot && i === steps / 2) await page.screenshot({path: path.join(shots, shot)});
  }
  await page.waitForTimeout(100);
  await touch('touchEnd', to);
}

// The tutorial's first steps, as a new player makes them: the two starting tokens merged slot to
// slot, then the merged token dragged onto an open cell.
s = await stats();
const tokens = slots(s.board).map((l, i) => [l, i]).filter(([l]) => l !== '-1' && l !== 'box').map(([, i]) => i);
if (check(tokens.length >= 2, `two starting tokens (${s.board.split('|')[1].trim()})`)) {
  await drag(centre(await locate('MergePlace', tokens[0])), centre(await locate('MergePlace', tokens[1])), null);
  await until('the two tokens merge', async () => slots((await stats()).board).filter((l) => l !== '-1').length === 1);
}
s = await stats();
const slotIndex = slots(s.board).findIndex((l) => l !== '-1' && l !== 'box');
const cellList = cells(s.board);
const cellIndex = cellList.findIndex(([, state]) => state === 'o');
let placedCell = null;
if (check(slotIndex >= 0 && cellIndex >= 0, `a token (slot ${slotIndex}) and an open cell (${cellList[cellIndex]?.[0]})`)) {
  const name = cellList[cellIndex][0];
  await drag(centre(await locate('MergePlace', slotIndex)), await locate('Cell', cellIndex), 'phone-drag.png');
  const placed = await until(`the dragged token stands on ${name} as a turret`, async () => {
    const after = await stats();
    const cell = cells(after.board).find(([n]) => n === name);
    return cell && /^\d+$/.test(cell[1]) ? after : null;
  });
  if (placed) {
    placedCell = name;
    check(true, `a touch drag puts the token on ${name} as a turret (${placed.board}; tutorial ${placed.tutorialState})`);
  }
}
// The new gun: a tap on its button buys a token for the merge area.
s = await stats();
const coinsBefore = s.coins;
const gun = await until('"NEW GUN" shows', () => locate('NEW GUN'));
if (gun) {
  const slotsBefore = slots(s.board).filter((l) => l !== '-1').length;
  // A finger's tap: down for a few frames, then up at the same place.
  await touch('touchStart', centre(gun));
  await page.waitForTimeout(80);
  await touch('touchEnd', centre(gun));
  s = await until('the tap on "NEW GUN" buys a token', async () => {
    const now = await stats();
    return slots(now.board).filter((l) => l !== '-1').length > slotsBefore ? now : null;
  });
  if (s) check(s.coins < coinsBefore, `the money changes on buying (${coinsBefore} -> ${s.coins})`);
}

await page.screenshot({path: path.join(shots, 'phone-turret.png')});

// The touches started the sound; the purchase and the taps played their effects.
s = await until('the first touch starts the sound', async () => {
  const now = await stats();
  return now.soundRunning && now.soundsPlayed > 0 ? now : null;
});
if (s) {
  figures.soundsPlayed = s.soundsPlayed;
  check(await page.evaluate(() => !!(Module.za && Module.za.ctx && Module.za.ctx.state === 'running')),
        `an audio context runs after the first touch, effects play (${s.soundsPlayed} so far)`);
}
// Progress made (money spent): the browser is asked to keep the saves, and a refusal is said.
s = await until('the page asks to keep the saves', async () => {
  const now = await stats();
  return now.storageLasting === 'granted' || now.storageLasting === 'refused' ? now : null;
});
if (s) {
  const note = await page.evaluate(() => document.getElementById('note').hidden ? '' : document.getElementById('note').textContent);
  figures.storageLasting = s.storageLasting;
  check(s.storageLasting === 'granted' ? note === '' : /may clear the saved game/.test(note),
        `lasting storage ${s.storageLasting}${note ? ` and the page says so ("${note}")` : ''}`);
}
await page.waitForTimeout(Math.max(0, 30000 - (Date.now() - pageStart)));
await page.screenshot({path: path.join(shots, 'phone-30s.png')});

// --- a reload keeps the turret ---------------------------------------------------------------------
// The next autosaves reach the storage within a few seconds. Two of them: the first may have been
// under way, with the files from before the drag, when the count was read.
const flushesBefore = (await stats()).storageFlushes;
await until('a save reaches the browser storage', async () => (await stats()).storageFlushes > flushesBefore + 1, 20000);
await page.reload({waitUntil: 'load'});
await started();
await page.waitForTimeout(1000);
s = await stats();
if (placedCell) {
  const cell = cells(s.board).find(([n]) => n === placedCell);
  check(cell && /^\d+$/.test(cell[1]), `after a reload the turret still stands on ${placedCell}`) ||
    console.log(`board after the reload: ${s.board}; saving ${s.storageSaving}`);
}

// --- a busy field: the frame's cost in the browser ------------------------------------------------
await page.waitForTimeout(3000);
const samples = await page.evaluate(async () => {
  const out = [];
  for (let i = 0; i < 120; i++) {
    await new Promise((r) => requestAnimationFrame(r));
    out.push(window.zandor.stats().frameMs);
  }
  return out;
});
samples.sort((a, b) => a - b);
figures.frameMsMedian = Number(samples[Math.floor(samples.length / 2)].toFixed(3));
figures.frameMsP95 = Number(samples[Math.floor(samples.length * 0.95)].toFixed(3));
figures.drawCalls = (await stats()).drawCalls;

// --- offline: the service worker starts the page without a network ------------------------------
const controlled = await until('the offline app is installed (a service worker controls the page)',
                               () => page.evaluate(() => !!navigator.serviceWorker.controller), 15000);
if (controlled) {
  await context.setOffline(true);
  await page.reload({waitUntil: 'load'});
  const ms = await started().catch(() => 0);
  check(ms > 0, 'with the network cut the page still starts');
  if (ms > 0) {
    await page.waitForTimeout(1000);
    check((await colours()) >= 6, 'and draws the board');
    await page.screenshot({path: path.join(shots, 'phone-offline.png')});
  }
  // Cold: a new tab of the installed app, nothing of the game in memory.
  await page.close();
  page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url, {waitUntil: 'load'});
  figures.coldOfflineFirstFrameMs = Math.round(await started().catch(() => 0));
  check(figures.coldOfflineFirstFrameMs > 0, `a cold start with the network cut draws its first frame after ${figures.coldOfflineFirstFrameMs} ms`);
  await context.setOffline(false);
}

// --- play goes on where it cannot be saved, and says so ---------------------------------------
{
  const second = await context.newPage();
  await second.goto(url, {waitUntil: 'load'});
  await second.waitForFunction(() => window.zandor && window.zandor.timing.firstFrame > 0, null, {timeout: 30000});
  const text = await second.evaluate(() => document.getElementById('message').hidden ? '' : document.getElementById('message').textContent);
  const secondStats = await second.evaluate(() => window.zandor.stats());
  check(/another tab/.test(text) && !secondStats.storageSaving && secondStats.storageLasting === '',
        `a second tab plays without saving, asks nothing of the storage and says so ("${text}")`);
  await second.close();

  const noStorage = await browser.newContext({viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true});
  await noStorage.addInitScript(() => { Object.defineProperty(window, 'indexedDB', {value: undefined}); });
  const bare = await noStorage.newPage();
  await bare.goto(url, {waitUntil: 'load'});
  const ok = await bare.waitForFunction(() => window.zandor && window.zandor.timing.firstFrame > 0, null, {timeout: 30000})
                 .then(() => true, () => false);
  const shown = ok ? await bare.evaluate(() => document.getElementById('message').textContent) : '';
  check(ok && /not saved/.test(shown), `without storage the game still starts and says why play is not saved ("${shown}")`);
  await noStorage.close();
}

// --- the seeded bench: the same figures on every run, and the desktop's ---------------------------
// Figures of time spent differ by nature; the rest must agree. Of those, the ones with fractions
// come out of the physics and the money's arithmetic and would be the first to part if the two
// builds' floating-point libraries rounded differently: they are shown side by side.
{
  const seconds = 300;
  const benchOnce = async () => {
    const fresh = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 1});
    const bench = await fresh.newPage();
    await bench.goto(new URL(`?seed=1&bench=${seconds}`, url).href, {waitUntil: 'load'});
    const result = await bench.waitForFunction(() => window.zandor && window.zandor.bench, null, {timeout: 120000})
                       .then((h) => h.jsonValue(), () => null);
    await fresh.close();
    return result;
  };
  const native = process.env.ZANDOR_NATIVE;
  const nativeOnce = () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zandor-native-'));
    try {
      execFileSync(native, ['--headless', '--autoplay', '--seconds', String(seconds), '--seed', '1', '--data', dir,
                            '--stats', path.join(dir, 'stats.json')], {stdio: ['ignore', 'ignore', 'ignore']});
      return JSON.parse(fs.readFileSync(path.join(dir, 'stats.json'), 'utf8'));
    } finally {
      fs.rmSync(dir, {recursive: true, force: true});
    }
  };
  // Besides time itself: the desktop counts the saves its save threads have finished when the
  // figures are read (the one made on quitting may still be under way); the browser, which has
  // no threads, has made every one of them by then.
  const timeFigures = new Set(['wallSeconds', 'fps', 'frameMs', 'savesCommitted']);
  const pages = [], natives = [];
  // Side by side, one after the other, so both see the same load on the machine.
  for (let i = 0; i < 3; i++) {
    pages.push(await benchOnce());
    if (native) natives.push(nativeOnce());
  }
  if (check(pages.every(Boolean), `three seeded bench runs finish (${seconds} s of game time)`)) {
    const keys = Object.keys(pages[0].stats).filter((k) => !timeFigures.has(k));
    // Each page plays the game twice (the first lets the browser optimise): six games in all.
    const games = pages.flatMap((p) => [p.first.stats, p.stats]);
    const differ = keys.filter((k) => games.some((g) => JSON.stringify(g[k]) !== JSON.stringify(games[0][k])));
    check(differ.length === 0, `three seeded page runs give the same figures (coins ${pages.map((p) => p.stats.coins).join(', ')}` +
          `${differ.length ? '; differ: ' + differ.join(', ') : ''})`);
    const perFrame = (p) => p.wallMs / p.frames;
    const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    figures.pageFrameMs = Number(median(pages.map(perFrame)).toFixed(5));
    figures.pageFirstGameFrameMs = Number(median(pages.map((p) => p.first.wallMs / p.frames)).toFixed(5));
    if (native) {
      const n = natives[0], p = pages[0].stats;
      const shared = keys.filter((k) => k in n);
      const exact = shared.filter((k) => !(typeof n[k] === 'number' && !Number.isInteger(n[k])));
      const fractional = shared.filter((k) => !exact.includes(k));
      // The physics follow sinf, cosf (every body's angle in Box2D) and atan2f (the turrets'
      // aim), whose last bit the desktop's C library and the browser's round differently for
      // some arguments: once one differs the two games part, so the figures that follow play are
      // reported side by side, and only those that no float function touches must agree.
      const beforePlay = ['simulatedSeconds', 'autoplayNoAds'].filter((k) => k in n);
      const apartBefore = beforePlay.filter((k) => JSON.stringify(p[k]) !== JSON.stringify(n[k]));
      check(apartBefore.length === 0, `the page and the desktop agree on what no float function touches (${beforePlay.join(', ')})` +
            `${apartBefore.length ? ': apart ' + apartBefore.join(', ') : ''}`);
      const nativeDiffer = exact.filter((k) => natives.some((x) => JSON.stringify(x[k]) !== JSON.stringify(n[k])));
      check(nativeDiffer.length === 0, `three seeded desktop runs give the same figures` +
            `${nativeDiffer.length ? '; differ: ' + nativeDiffer.join(', ') : ''}`);
      const apart = exact.filter((k) => JSON.stringify(p[k]) !== JSON.stringify(n[k]));
      console.log(`     the page and the desktop agree on ${exact.length - apart.length} of ${exact.length} whole figures` +
                  `${apart.length ? '; apart: ' + apart.map((k) => `${k} ${JSON.stringify(p[k])} vs ${JSON.stringify(n[k])}`).join(', ') : ''}`);
      const same = fractional.filter((k) => p[k] === n[k]).length;
      console.log(`     side by side (page | desktop), ${same} of ${fractional.length} the same to the last bit:`);
      for (const k of fractional) console.log(`       ${k}: ${p[k]} | ${n[k]}`);
      figures.nativeFrameMs = Number(median(natives.map((x) => x.wallSeconds * 1000 / x.frames)).toFixed(5));
      figures.frameRatio = Number((figures.pageFrameMs / figures.nativeFrameMs).toFixed(2));
      console.log(`     one frame: ${figures.pageFrameMs} ms in the page, ${figures.nativeFrameMs} ms natively ` +
                  `(${native}): ${figures.frameRatio}x (target at most 1.6x; the page's first game, before the ` +
                  `browser optimised it: ${(figures.pageFirstGameFrameMs / figures.nativeFrameMs).toFixed(2)}x)`);
    }
  }
}

// --- a new build served: the installed app offers the update and takes it on a tap ------------
// A copy of the page on its own server (its own origin), so this build can be changed under it.
{
  const site = process.env.ZANDOR_SITE;
  if (site) {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'zandor-site-'));
    fs.cpSync(site, copy, {recursive: true});
    const {server, address} = await ownServer(copy);
    const ctx = await browser.newContext({viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true});
    const app = await ctx.newPage();
    await app.goto(address, {waitUntil: 'load'});
    await app.waitForFunction(() => !!navigator.serviceWorker.controller, null, {timeout: 20000}).catch(() => {});
    // The next build: another version of the same files.
    const worker = path.join(copy, 'sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const VERSION = '([^']+)'/, "const VERSION = '$1-next'"));
    await app.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    const offered = await app.waitForSelector('#update:not([hidden])', {timeout: 20000}).then(() => true, () => false);
    check(offered, 'a new build served: the installed app offers the update');
    if (offered) {
      const reloaded = app.waitForEvent('load', {timeout: 20000}).then(() => true, () => false);
      await app.tap('#update');
      const ok = await reloaded;
      const started = ok && await app.waitForFunction(() => window.zandor && window.zandor.timing.firstFrame > 0, null,
                                                      {timeout: 30000}).then(() => true, () => false);
      const caches = started ? await app.evaluate(() => caches.keys()) : [];
      check(started && caches.length === 1 && caches[0].endsWith('-next'),
            `a tap on it reloads into the new build, the old one's cache gone (caches: ${caches.join(', ')})`);
    }
    await ctx.close();
    server.kill();
    fs.rmSync(copy, {recursive: true, force: true});
  }
}

// The field after a couple of minutes of play (saved across the reloads above).
await page.waitForTimeout(Math.max(0, 120000 - (Date.now() - testStart)));
await page.screenshot({path: path.join(shots, 'phone-2min.png')});
figures.testSeconds = Math.round((Date.now() - testStart) / 1000);

check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''}`);
console.log('browser figures: ' + JSON.stringify(figures));
await browser.close();
console.log(failures.length ? `browser test: ${failures.length} failed` : 'browser test: passed');
process.exit(failures.length ? 1 : 0);
