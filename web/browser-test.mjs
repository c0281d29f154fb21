// The browser test: the WebAssembly build in headless Chromium as a phone (portrait, touch, a
// high-density screen). It checks that the page draws the board, that a tap on "NEW GUN" buys a
// turret token and a touch drag puts it on a cell, that the turret is still there after a reload,
// and that the page starts again with the network cut (the offline app). Prints its figures.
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

// The sandbox needs user namespaces that root does not get; only then is it turned off.
const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({executablePath, args, headless: true});
const context = await browser.newContext({
  viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  serviceWorkers: 'allow',
});
const page = await context.newPage();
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

// Touch through the browser's own input pipeline, as a finger does.
const cdp = await context.newCDPSession(page);
const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {
  type, touchPoints: type === 'touchEnd' ? [] : [{x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1}],
});

// --- first visit ---------------------------------------------------------------------------------
await page.goto(url, {waitUntil: 'load'});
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
  await context.setOffline(false);
}

// --- play goes on where it cannot be saved, and says so ---------------------------------------
{
  const second = await context.newPage();
  await second.goto(url, {waitUntil: 'load'});
  await second.waitForFunction(() => window.zandor && window.zandor.timing.firstFrame > 0, null, {timeout: 30000});
  const text = await second.evaluate(() => document.getElementById('message').hidden ? '' : document.getElementById('message').textContent);
  check(/another tab/.test(text) && !(await second.evaluate(() => window.zandor.stats().storageSaving)),
        `a second tab plays without saving and says so ("${text}")`);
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

// --- the busy field without drawing, as the desktop's headless run plays it --------------------
// A fresh page (new storage), so the bot starts where the desktop's run does.
{
  const fresh = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 1});
  const bench = await fresh.newPage();
  await bench.goto(new URL('?seed=1', url).href, {waitUntil: 'load'});
  await bench.waitForFunction(() => window.zandor && window.zandor.timing.firstFrame > 0, null, {timeout: 30000});
  figures.headlessFrameMs = Number((await bench.evaluate(() => Module._zandor_bench_headless(300))).toFixed(4));
  figures.headlessCoins = (await bench.evaluate(() => window.zandor.stats())).coins;
  await fresh.close();
}

// --- a new build served: the installed app offers the update and takes it on a tap ------------
// A copy of the page on its own server (its own origin), so this build can be changed under it.
{
  const site = process.env.ZANDOR_SITE;
  if (site) {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'zandor-site-'));
    fs.cpSync(site, copy, {recursive: true});
    const server = spawn(process.execPath, [new URL('serve.mjs', import.meta.url).pathname, copy, '0']);
    const address = await new Promise((resolve) => {
      let out = '';
      server.stdout.on('data', (d) => {
        out += d;
        const m = /at (http\S+)/.exec(out);
        if (m) resolve(m[1]);
      });
      server.on('exit', () => resolve(null));
    });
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

check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''}`);
console.log('browser figures: ' + JSON.stringify(figures));
await browser.close();
console.log(failures.length ? `browser test: ${failures.length} failed` : 'browser test: passed');
process.exit(failures.length ? 1 : 0);
