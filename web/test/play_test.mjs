// A new game played in the page the way a player does it, with the mouse and
// with a finger, then kept: across a reload, and across a browser killed
// outright in the middle of play.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { buttons, frames, gold, openBrowser, openGame, press, saved, serveSite } from './harness.mjs';

const server = await serveSite();
after(() => server.stop());
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cavetap-play-'));
after(() => fs.rmSync(profile, { recursive: true, force: true }));

let browser = await openBrowser(profile);
after(async () => { if (browser) await browser.close().catch(() => {}); });
let game = await openGame(browser, server.url);

test('the first start is chosen by a click, the intro paged, the cave opened and tapped by a finger, a building bought', async () => {
  const { page } = game;
  await press(page, 'LocalManage.LanguageEn');
  for (let i = 0; i < 12 && (await buttons(page)).some((b) => b.operation === 'IntroScript.Nexts'); ++i) {
    await press(page, 'IntroScript.Nexts');
  }
  await press(page, 'Interface.MenualButton');
  await press(page, 'InstateManager.GroundUnlock1', 'touch');
  await frames(page, 200);
  await press(page, 'UnlockAnim.BottonFc', 'touch');
  const before = await gold(page);
  for (let i = 0; i < 5; ++i) {
    await page.touchscreen.tap(270, 460);
    await frames(page, 4);
  }
  assert.ok((await gold(page)) >= before + 5, 'five taps of a finger on the field pay five times');
  await press(page, 'Interface.Createpn');
  const beforeBuying = await gold(page);
  await press(page, 'Buildbutton[0].PurchaseBuild', 'touch');
  assert.ok((await gold(page)) < beforeBuying, 'the building was paid for');
  assert.deepEqual(game.problems, []);
});

// The pictures drawn so far, as files of the page's cache.
const drawnPictures = (page) => page.evaluate(() => {
  try {
    return FS.readdir('/save/cache/cavetap/art').filter((name) => name.endsWith('.png')).sort();
  } catch (missing) {
    return [];
  }
});

test('a reload shows the same gold, and the pictures drawn before', async () => {
  const { page } = game;
  await saved(page);
  const kept = await gold(page);
  const pictures = await drawnPictures(page);
  assert.ok(pictures.length > 10, `the pictures of the first cave are kept (${pictures.length})`);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => Module.cavetapFrames > 2, { timeout: 60000 });
  const after = await gold(page);
  assert.ok(after >= kept && after <= kept + 50, `${after} gold after the reload, ${kept} before`);
  const there = new Set(await drawnPictures(page));
  assert.deepEqual(pictures.filter((name) => !there.has(name)), [], 'pictures the reload lost, to be drawn again');
});

test('a browser killed in the middle of play keeps the progress of all but the last second', async () => {
  const { page } = game;
  for (let i = 0; i < 20; ++i) {
    await page.touchscreen.tap(270, 460);
    await frames(page, 3);
  }
  const kept = await gold(page);
  await new Promise((done) => setTimeout(done, 1000));
  for (let i = 0; i < 5; ++i) await page.touchscreen.tap(270, 460);  // what the kill may take with it
  browser.process().kill('SIGKILL');
  await new Promise((done) => browser.process().once('exit', done));
  browser = await openBrowser(profile);
  game = await openGame(browser, server.url);
  const after = await gold(game.page);
  assert.ok(after >= kept, `${after} gold after the kill, ${kept} a second before it`);
  assert.deepEqual(game.problems, []);
});
