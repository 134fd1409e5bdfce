// Figures of the page in headless Chromium beside the desktop window, measured
// side by side in one run on this machine (for the record, not a test):
// - the bytes a first visit transfers;
// - launch to the first drawn frame on a warm cache, the page against the
//   window (under Xvfb, the software renderer, 540x960), taken in turns;
// - the time of a drawn frame while the field animates (a first cave with its
//   26 characters bought, loaded from the same save file; median and 95th
//   percentile, from the frame's events to its picture sent to the screen,
//   both written by the window's --frame-times), the page with WebGL and with
//   its software renderer against the window's software renderer;
// - the tab's memory (and the window's) after MINUTES of play, a tap a second
//   in both at once.
// usage: node page_figures.mjs [MINUTES]   (from build-web/, as scripts/web.sh --test runs the tests;
//        CAVETAP_NATIVE names the desktop program, else build/cavetap)
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { firstStart, frames, openBrowser, press, root, serveSite } from '../test/harness.mjs';

const minutes = Number(process.argv[2] ?? 10);
const native = process.env.CAVETAP_NATIVE || path.join(root, 'build/cavetap');
const rounds = 5;
const framesTimed = 300;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'cavetap-figures-'));
const figures = {};
const say = () => console.log(JSON.stringify(figures));
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const p95 = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length * 0.95)];
const round = (value) => Math.round(value * 100) / 100;
const wait = (ms) => new Promise((done) => setTimeout(done, ms));
const processes = [];
const lively = path.join(work, 'lively-save.txt');

// An X server of our own on a free display.
async function startXvfb() {
  const server = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '540x960x24', '-nolisten', 'tcp'],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  processes.push(server);
  const display = await new Promise((done) => server.stdout.once('data', (data) => done(`:${String(data).trim()}`)));
  return { display, stop: () => server.kill('SIGTERM') };
}

// The desktop window on `store`; resolves with its process once its first frame
// is drawn, and the milliseconds from its start to that frame.
async function openWindow(display, store, times) {
  fs.rmSync(times, { force: true });
  const start = performance.now();
  const game = spawn(native, ['--store', store, '--window', '540x960', '--renderer', 'software', '--frame-times', times],
                     { env: { ...process.env, DISPLAY: display, SDL_AUDIODRIVER: 'dummy',
                              XDG_CACHE_HOME: path.join(work, 'native-cache'), XDG_DATA_HOME: path.join(work, 'native-data') },
                       stdio: ['ignore', 'ignore', 'ignore'] });
  processes.push(game);
  while (!(fs.existsSync(times) && fs.readFileSync(times, 'latin1').includes('\n'))) {
    if (game.exitCode !== null) throw new Error(`the window ended (${game.exitCode}) before its first frame`);
    await wait(2);
  }
  return { game, launchMs: performance.now() - start };
}
async function closeWindow(game) {
  const ended = new Promise((done) => game.once('exit', done));
  game.kill('SIGTERM');
  await ended;
}
const timesIn = (file, from = 0) => fs.readFileSync(file, 'latin1').split('\n').filter(Boolean).slice(from).map(Number);

// A save file of a first cave with its 26 characters bought, all breathing and
// blinking: the field both sides animate.
function livelyField(file) {
  const store = path.join(work, 'lively', 'store.db');
  fs.mkdirSync(path.dirname(store));
  const script = ['set FirstlangsChecks 2', 'set GroundLevel 1',
                  ...Array.from({ length: 26 }, (_, k) => `putkey ${k}_isPurchased int 1`), 'reload', 'wait 1', 'quit', ''];
  execFileSync(native, ['console', '--store', store], { input: script.join('\n') });
  execFileSync(native, ['export', file, '--store', store]);
}

// The page's game replaced by a save file, through "Load from file" and the file chooser.
async function loadInPage(page, file) {
  await press(page, 'Interface.Settingpn');
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 60000 }), press(page, 'SaveFileMenu.LoadFromFile')]);
  await chooser.accept([file]);
  await page.waitForFunction(() => Module.cavetapButtons().some((b) => b.operation === 'SaveFileMenu.RealLoadFromFile'),
                             { timeout: 60000 });
  await press(page, 'SaveFileMenu.RealLoadFromFile');
  await frames(page, 60);
}

// The window's store after the same first start the page's players make, on the console.
function nativeFieldStore(store) {
  const script = ['call LocalManage.LanguageEn', 'wait 2', ...Array(3).fill('call IntroScript.Nexts\nwait 1'),
                  'call Interface.MenualButton', 'frames 20', 'call InstateManager.GroundUnlock1', 'frames 200',
                  'call UnlockAnim.BottonFc', 'frames 20', 'quit', ''].join('\n');
  execFileSync(native, ['console', '--store', store, '--screen', '540x960'], { input: script });
  execFileSync(native, ['import', lively, '--store', store, '--yes']);
}

// Resident memory of a process, in MB.
const rssMb = (pid) => Number(fs.readFileSync(`/proc/${pid}/status`, 'latin1').match(/VmRSS:\s+(\d+)/)[1]) / 1024;
// The browser's largest process (the game's renderer), in MB.
function largestChildMb(pid) {
  const children = (parent) => {
    try {
      return fs.readFileSync(`/proc/${parent}/task/${parent}/children`, 'latin1').split(' ').filter(Boolean).map(Number);
    } catch {
      return [];
    }
  };
  const all = [];
  for (let queue = children(pid); queue.length;) {
    const next = queue.shift();
    all.push(next);
    queue.push(...children(next));
  }
  return Math.max(...all.map((each) => { try { return rssMb(each); } catch { return 0; } }));
}

const server = await serveSite();
const browsers = {};
const xvfb = await startXvfb();
try {
  browsers.gpu = await openBrowser(path.join(work, 'profile-webgl'));
  browsers.software = await openBrowser(path.join(work, 'profile-software'), { gpu: false });
  const newPage = async (browser, query = '') => {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960, hasTouch: true });
    if (query) await page.goto(server.url + query);
    return page;
  };

  // A first visit: every byte the network brings (compressed as sent).
  {
    const page = await newPage(browsers.gpu);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    let bytes = 0;
    cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.cavetapFrames > 2, { timeout: 120000 });
    await frames(page, 60);  // the service worker's own fetch of the files comes in this time
    figures.firstVisitBytes = bytes;
    await page.close();
  }
  say();

  // Launch to the first frame, warm, in turns: the page (its files and pictures
  // kept by the first visit) and the window (its pictures kept by a first run).
  const store = path.join(work, 'native-first', 'store.db');
  fs.mkdirSync(path.dirname(store));
  const times = path.join(work, 'frame-times.txt');
  await closeWindow((await openWindow(xvfb.display, store, times)).game);
  const launches = { page: [], window: [] };
  for (let i = 0; i < rounds; ++i) {
    const page = await newPage(browsers.gpu);
    const start = performance.now();
    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.cavetapFrames >= 1, { timeout: 120000, polling: 2 });
    launches.page.push(performance.now() - start);
    await page.close();
    const opened = await openWindow(xvfb.display, store, times);
    launches.window.push(opened.launchMs);
    await closeWindow(opened.game);
  }
  figures.launchMs = { page: round(median(launches.page)), window: round(median(launches.window)) };
  figures.launchRatio = round(figures.launchMs.page / figures.launchMs.window);
  say();

  // Drawn frames while the field animates, in turns: the page with WebGL, the
  // page with its software renderer, the window; each on a first cave just opened.
  livelyField(lively);
  const fieldStore = path.join(work, 'native-field', 'store.db');
  fs.mkdirSync(path.dirname(fieldStore));
  nativeFieldStore(fieldStore);
  const pages = {};
  for (const kind of ['gpu', 'software']) {
    pages[kind] = await newPage(browsers[kind], '?frame-times');
    await pages[kind].waitForFunction(() => window.Module && Module.cavetapFrames > 2, { timeout: 120000 });
    await firstStart(pages[kind]);
    await loadInPage(pages[kind], lively);
  }
  const pageTimes = (page) => page.evaluate(() => FS.readFile('/tmp/frame-times.txt', { encoding: 'utf8' })
    .split('\n').filter(Boolean).map(Number));
  const drawn = { gpu: [], software: [], window: [] };
  for (let i = 0; i < 2; ++i) {
    for (const kind of ['gpu', 'software']) {
      await pages[kind].bringToFront();
      const from = (await pageTimes(pages[kind])).length;
      await pages[kind].waitForFunction((n) => FS.readFile('/tmp/frame-times.txt', { encoding: 'utf8' })
        .split('\n').length > n, { timeout: 300000, polling: 100 }, from + framesTimed / 2);
      drawn[kind].push(...(await pageTimes(pages[kind])).slice(from, from + framesTimed / 2));
    }
    const { game } = await openWindow(xvfb.display, fieldStore, times);
    await wait(1000);  // past the window's first frames (its pictures placed), as the pages are
    const from = timesIn(times).length;
    while (timesIn(times).length < from + framesTimed / 2) await wait(50);
    drawn.window.push(...timesIn(times, from).slice(0, framesTimed / 2));
    await closeWindow(game);
  }
  figures.frameMs = Object.fromEntries(Object.entries(drawn).map(([kind, list]) =>
    [kind, { median: round(median(list)), p95: round(p95(list)), frames: list.length }]));
  for (const kind of ['gpu', 'software']) {
    figures[`frameRatio_${kind}`] = { median: round(figures.frameMs[kind].median / figures.frameMs.window.median),
                                      p95: round(figures.frameMs[kind].p95 / figures.frameMs.window.p95) };
  }
  say();

  // Play: a tap a second in the page (WebGL) and in the window at once, for MINUTES.
  await pages.software.close();
  await browsers.software.close();
  delete browsers.software;
  const { game } = await openWindow(xvfb.display, fieldStore, times);
  const page = pages.gpu;
  await page.bringToFront();
  const until = Date.now() + minutes * 60000;
  while (Date.now() < until) {
    await page.touchscreen.tap(270, 460);
    execFileSync('xdotool', ['mousemove', '270', '460', 'click', '1'], { env: { ...process.env, DISPLAY: xvfb.display } });
    await wait(1000);
  }
  figures.minutesPlayed = minutes;
  figures.tabMb = round(largestChildMb(browsers.gpu.process().pid));
  figures.tabWasmHeapMb = round(await page.evaluate(() => HEAP8.buffer.byteLength) / 1048576);
  figures.tabJsHeapMb = round((await page.metrics()).JSHeapUsedSize / 1048576);
  figures.windowMb = round(rssMb(game.pid));
  figures.memoryRatio = round(figures.tabMb / figures.windowMb);
  await closeWindow(game);
} finally {
  for (const browser of Object.values(browsers)) await browser.close().catch(() => {});
  for (const each of processes) if (each.exitCode === null && each.signalCode === null) each.kill('SIGKILL');
  xvfb.stop();
  server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(JSON.stringify(figures, null, 2));
