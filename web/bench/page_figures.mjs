// Figures of the page in headless Chromium, for the record (not a test): the
// bytes a first visit transfers, launch to the first drawn frame on a warm
// cache, frame times while the field animates, and the tab's memory after
// MINUTES of play (default 10). usage: node page_figures.mjs [MINUTES]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { frames, openBrowser, serveSite } from '../test/harness.mjs';

const minutes = Number(process.argv[2] || 10);
const server = await serveSite();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cavetap-figures-'));
const browser = await openBrowser(profile);
const figures = {};
try {
  // A first visit: every byte the network brings (compressed as sent).
  let page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, hasTouch: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.cavetapFrames > 2, { timeout: 120000 });
  await new Promise((done) => setTimeout(done, 2000));
  figures.firstVisitBytes = bytes;
  console.log(JSON.stringify(figures));
  await page.close();
  // Launch to the first frame, the cache warm (three times, the median).
  const launches = [];
  for (let i = 0; i < 3; ++i) {
    page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960, hasTouch: true });
    const start = Date.now();
    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.cavetapFrames >= 1, { timeout: 120000, polling: 5 });
    launches.push(Date.now() - start);
    if (i < 2) await page.close();
  }
  figures.launchToFirstFrameMs = launches.sort((a, b) => a - b)[1];
  console.log(JSON.stringify(figures));
  // Through the first start onto the field, then frame times while it animates.
  const operations = ['LocalManage.LanguageEn'];
  const press = async (operation) => {
    const found = await page.evaluate((op) => {
      const ratio = Module.canvas.width / Module.canvas.clientWidth;
      const b = Module.cavetapButtons().find((each) => each.operation === op);
      return b && { x: b.x / ratio, y: b.y / ratio };
    }, operation);
    if (found) await page.mouse.click(found.x, found.y);
    await frames(page, 20);
    return Boolean(found);
  };
  await press(operations[0]);
  while (await press('IntroScript.Nexts')) {}
  await press('Interface.MenualButton');
  await press('InstateManager.GroundUnlock1');
  await frames(page, 200);
  await press('UnlockAnim.BottonFc');
  const times = await page.evaluate(() => new Promise((done) => {
    const list = [];
    let last = performance.now();
    const step = (now) => {
      list.push(now - last);
      last = now;
      if (list.length < 600) requestAnimationFrame(step); else done(list);
    };
    requestAnimationFrame(step);
  }));
  times.sort((a, b) => a - b);
  figures.frameMsMedian = times[Math.floor(times.length / 2)];
  figures.frameMsP95 = times[Math.floor(times.length * 0.95)];
  console.log(JSON.stringify(figures));
  // Play: a tap a second for MINUTES, then the tab's memory.
  const until = Date.now() + minutes * 60000;
  while (Date.now() < until) {
    await page.touchscreen.tap(270, 460);
    await new Promise((done) => setTimeout(done, 1000));
  }
  const metrics = await page.metrics();
  figures.jsHeapBytes = metrics.JSHeapUsedSize;
  figures.wasmMemoryBytes = await page.evaluate(() => HEAP8.buffer.byteLength);
  const { execSync } = await import('node:child_process');
  const pid = browser.process().pid;
  // The renderer that runs the game: the largest of the browser's children.
  const rss = execSync(`ps -o rss= --ppid ${pid}; for c in $(pgrep -P ${pid}); do ps -o rss= --ppid $c; done; true`).toString()
    .split('\n').map(Number).filter(Boolean);
  figures.largestProcessRssKb = Math.max(...rss);
  figures.minutesPlayed = minutes;
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(JSON.stringify(figures, null, 2));
