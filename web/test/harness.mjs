// What the page tests share: the site served on a loopback port, Debian's
// Chromium headless driven by puppeteer-core, screenshots read as pixels.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(process.env.CAVETAP_TEST_MODULES + '/');
const puppeteer = require('puppeteer-core');

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const site = process.env.CAVETAP_SITE || path.join(root, 'build-web/site');

// The site on http://127.0.0.1:PORT/, served the way scripts/web.sh --serve does.
export async function serveSite() {
  const server = spawn('/usr/bin/python3', [path.join(root, 'web/serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const [line] = await once(server.stdout, 'data');
  const url = String(line).trim();
  return { url, stop: () => server.kill('SIGTERM') };
}

// Chromium with a profile of its own (its IndexedDB is the saved game).
export async function openBrowser(profile, { gpu = true } = {}) {
  const args = ['--disable-dev-shm-usage', '--mute-audio', '--window-size=540,960', '--hide-scrollbars'];
  if (gpu) args.push('--use-angle=swiftshader', '--enable-unsafe-swiftshader');
  else args.push('--disable-gpu', '--disable-webgl');
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args,
                            protocolTimeout: 120000 });
}

// A phone held upright: its screen in CSS pixels, three device pixels to each, a finger for a pointer.
export const phone = { width: 390, height: 844, scale: 3, mobile: true };

// A page of the game, its console's errors and warnings kept.
export async function openGame(browser, url, { width = 540, height = 960, scale = 1, mobile = false } = {}) {
  const page = await browser.newPage();
  const problems = [];
  const lines = [];  // all it said
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    if (message.type() === 'error' || /^(cavetap:|warning:)/.test(text)) problems.push(text);
  });
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: true, isMobile: mobile });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.cavetapFrames > 2, { timeout: 60000 });
  return { page, problems, lines };
}

// The game's frames, counted by the page.
export async function frames(page, count) {
  const start = await page.evaluate(() => Module.cavetapFrames);
  await page.waitForFunction((n) => Module.cavetapFrames >= n, { timeout: 60000 }, start + count);
}

// The buttons on screen, their centres in the page's pixels.
export async function buttons(page) {
  return page.evaluate(() => {
    const ratio = Module.canvas.width / Module.canvas.clientWidth;
    return Module.cavetapButtons().map((b) => ({ ...b, x: b.x / ratio, y: b.y / ratio }));
  });
}

// Presses the button that calls `operation`, with the mouse or a finger, and lets the game answer.
export async function press(page, operation, how = 'mouse') {
  const found = (await buttons(page)).find((b) => b.operation === operation);
  if (!found) throw new Error(`no button for ${operation} on screen`);
  if (how === 'touch') await page.touchscreen.tap(found.x, found.y);
  else await page.mouse.click(found.x, found.y);
  await frames(page, 20);
}

// A finger put down at `from`, moved to `to` over `steps` frames and lifted
// there, as the browser's touch events (a one-frame wait between them).
export async function drag(page, from, to, steps = 10) {
  const cdp = await page.createCDPSession();
  const at = (t) => [{ x: from[0] + (to[0] - from[0]) * t, y: from[1] + (to[1] - from[1]) * t }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  await frames(page, 1);
  for (let step = 1; step <= steps; ++step) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(step / steps) });
    await frames(page, 1);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frames(page, 20);
  await cdp.detach();
}

// A saved whole number, as the game keeps it ("gold", "gem").
export async function stored(page, key) {
  const value = await page.evaluate((k) => Module.cavetapStored(k), key);
  if (!/^(text|int) -?\d+$/.test(value)) throw new Error(`${key} is stored as ${value}`);
  return Number(value.split(' ')[1]);
}
export const gold = (page) => stored(page, 'gold');

// A label's text (TARGET.LABEL), or "absent".
export const text = (page, path) => page.evaluate((p) => Module.cavetapText(p), path);

// Waits until the page has copied the saved game to IndexedDB since now.
export async function saved(page) {
  await page.evaluate(() => new Promise((done) => {
    const before = Module.cavetapCopies || 0;
    const check = () => ((Module.cavetapCopies || 0) > before ? done() : setTimeout(check, 20));
    Module.cavetapSaveNow();
    check();
  }));
}

// A new game's first start, in English, onto the first cave's field, with the mouse or a finger.
export async function firstStart(page, how = 'mouse') {
  await press(page, 'LocalManage.LanguageEn', how);
  for (let i = 0; i < 12 && (await buttons(page)).some((b) => b.operation === 'IntroScript.Nexts'); ++i) {
    await press(page, 'IntroScript.Nexts', how);
  }
  await press(page, 'Interface.MenualButton', how);
  await press(page, 'InstateManager.GroundUnlock1', how);
  await frames(page, 200);
  await press(page, 'UnlockAnim.BottonFc', how);
}

// A PNG's pixels: { width, height, rgba }.
export function readPng(bytes) {
  let at = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); type = body[9]; }
    if (kind === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const channels = type === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      rows[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let c = 0; c < 3; ++c) rgba[i * 4 + c] = rows[i * channels + c];
    rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

// The share of pixels whose colour differs by more than `tolerance` in some channel.
export function differingShare(a, b, tolerance) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let differing = 0;
  for (let i = 0; i < a.width * a.height; ++i) {
    let most = 0;
    for (let c = 0; c < 3; ++c) most = Math.max(most, Math.abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]));
    if (most > tolerance) ++differing;
  }
  return differing / (a.width * a.height);
}

export function readPngFile(file) { return readPng(fs.readFileSync(file)); }
