// The saved game is copied to IndexedDB at once when the page is hidden or
// closed: what was tapped just before is played, stored and copied then, so
// that a browser killed right after keeps it.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { firstStart, gold, openBrowser, openGame, saved, serveSite } from './harness.mjs';

const server = await serveSite();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cavetap-hidden-'));
let browser = await openBrowser(profile);
after(async () => {
  await browser.close().catch(() => {});
  server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
});
let game = await openGame(browser, server.url);
await firstStart(game.page);
await saved(game.page);

// Notes, in the tab's session storage, whether a copy was under way when the
// page's own handler for `event` had run (the note's handler runs after it).
async function noteCopyAt(page, event) {
  await page.evaluate((kind) => {
    const note = () => sessionStorage.setItem('copying', String(Module.cavetapCopying()));
    if (kind === 'pagehide') window.addEventListener('pagehide', note);
    else document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') note(); });
  }, event);
}

// How the page goes away: it ends up hidden or closed, and the test waits,
// on the page or on the storage itself, until the copy it started is written.
const ways = [
  ['hidden behind another tab', 'visibilitychange', async (page) => {
    const other = await browser.newPage();
    await other.bringToFront();
    assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
    const copying = await page.evaluate(() => sessionStorage.getItem('copying'));
    await page.waitForFunction(() => !Module.cavetapCopying(), { timeout: 30000, polling: 20 });
    return { copying, held: await gold(page) };
  }],
  ['closed (the tab goes to another page)', 'pagehide', async (page) => {
    await page.goto(new URL('manifest.webmanifest', server.url).href);
    const copying = await page.evaluate(() => sessionStorage.getItem('copying'));
    // A read of the saved game waits for the copy's transaction to be written.
    const written = await page.evaluate(() => new Promise((done, failed) => {
      const open = indexedDB.open('/save');
      open.onerror = () => failed(open.error);
      open.onsuccess = () => {
        const read = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA')
          .get('/save/cavetap/store.db');
        read.onsuccess = () => done(Boolean(read.result));
        read.onerror = () => failed(read.error);
      };
    }));
    assert.ok(written, 'the saved game is in IndexedDB');
    return { copying, held: null };
  }],
];

for (const [way, event, goAway] of ways) {
  test(`taps just before the page is ${way} are kept when the browser is killed right after`, async () => {
    const { page } = game;
    const before = await gold(page);
    await noteCopyAt(page, event);
    for (let i = 0; i < 6; ++i) await page.touchscreen.tap(270, 460);
    const { copying, held } = await goAway(page);
    assert.equal(copying, 'true', `a copy began as the page was ${way}`);
    if (held !== null) assert.ok(held >= before + 6, `the six taps were played before the copy (${held}, ${before} before)`);
    browser.process().kill('SIGKILL');
    await new Promise((done) => browser.process().once('exit', done));
    browser = await openBrowser(profile);
    game = await openGame(browser, server.url);
    const kept = await gold(game.page);
    assert.ok(kept >= before + 6, `${kept} gold after the kill, ${before} before the six taps`);
    if (held !== null) assert.ok(kept >= held, `${kept} gold after the kill, ${held} when the page was hidden`);
    assert.deepEqual(game.problems, []);
  });
}
