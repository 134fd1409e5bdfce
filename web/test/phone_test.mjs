// The page on a phone held upright (390x844 CSS pixels, three device pixels to
// each), played with a finger alone: the picture fills the page's width, sharp
// to the device pixel, between two bars; a tap pays, a swipe changes the cave,
// a list follows the finger; and the page itself never scrolls or zooms.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { buttons, drag, firstStart, frames, gold, openBrowser, openGame, phone, press, readPng, root, serveSite }
  from './harness.mjs';

const server = await serveSite();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cavetap-phone-'));
const browser = await openBrowser(profile);
after(async () => {
  await browser.close().catch(() => {});
  server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
});
const { page, problems } = await openGame(browser, server.url, phone);

const stage = async () => {
  const value = await page.evaluate(() => Module.cavetapStored('stagemode'));
  return value === 'absent' ? 0 : Number(value.split(' ')[1]);
};
// The page as the browser shows it: scrolled and zoomed, or not.
const view = () => page.evaluate(() => ({ scrollX, scrollY, zoom: visualViewport.scale,
                                          left: visualViewport.offsetLeft, top: visualViewport.offsetTop }));
const still = { scrollX: 0, scrollY: 0, zoom: 1, left: 0, top: 0 };
const screenshot = async (name) => {
  const bytes = Buffer.from(await page.screenshot({ type: 'png' }));
  fs.writeFileSync(path.join(root, 'build-web', `phone.${name}.png`), bytes);
  return readPng(bytes);
};
// Whether a row of device pixels is all black (the bars), or holds some of the picture.
const blackRow = (shot, y) => {
  for (let x = 0; x < shot.width; ++x) {
    const i = (y * shot.width + x) * 4;
    if (Math.max(shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]) > 4) return false;
  }
  return true;
};

test('the page is the phone\'s width, its canvas drawn in device pixels, the picture between two bars', async () => {
  await frames(page, 30);
  const canvas = await page.evaluate(() => ({
    page: [innerWidth, innerHeight], css: [Module.canvas.clientWidth, Module.canvas.clientHeight],
    backing: [Module.canvas.width, Module.canvas.height], ratio: devicePixelRatio }));
  assert.deepEqual(canvas.page, [phone.width, phone.height], 'the page is laid out at the phone\'s own width');
  assert.deepEqual(canvas.css, canvas.page, 'the canvas fills the page');
  assert.equal(canvas.ratio, phone.scale);
  assert.deepEqual(canvas.backing, canvas.css.map((side) => side * phone.scale),
                   'one pixel of the canvas to each of the screen\'s');
  // The 9:16 picture across the whole width; the rest of the height split into two bars.
  const shot = await screenshot('language');
  assert.deepEqual([shot.width, shot.height], canvas.backing);
  const bar = (shot.height - (shot.width * 16) / 9) / 2;
  for (const y of [0, Math.floor(bar) - 2, Math.ceil(shot.height - bar) + 1, shot.height - 1]) {
    assert.ok(blackRow(shot, y), `row ${y} lies in a bar, black`);
  }
  for (const y of [Math.ceil(bar) + 2, Math.floor(shot.height / 2), Math.floor(shot.height - bar) - 3]) {
    assert.ok(!blackRow(shot, y), `row ${y} lies in the picture`);
  }
});

test('a finger starts the game, and a tap on the field pays', async () => {
  await firstStart(page, 'touch');
  const before = await gold(page);
  for (let i = 0; i < 5; ++i) {
    await page.touchscreen.tap(phone.width / 2, phone.height / 2);
    await frames(page, 4);
  }
  assert.ok((await gold(page)) >= before + 5, 'five taps of a finger pay five times');
  await screenshot('field');
});

test('a swipe changes the cave, also one that begins on the cover of a locked cave, and moves no page', async () => {
  const y = phone.height / 2;
  assert.equal(await stage(), 0);
  // The picture is 1080 of the game's pixels across the phone's 390: a swipe is more than 180.
  await drag(page, [phone.width - 90, y], [20, y]);
  assert.equal(await stage(), 1, 'to the left: the next cave (locked, under its cover)');
  assert.deepEqual(await view(), still);
  const goldThere = await gold(page);
  await drag(page, [40, y], [phone.width - 40, y]);
  assert.equal(await stage(), 0, 'to the right, from the cover: back to the first cave');
  await drag(page, [phone.width / 2 - 60, y], [phone.width / 2 + 60, y]);
  assert.equal(await stage(), 0, 'a short drag is not a swipe');
  assert.ok((await gold(page)) > goldThere, 'but a tap');
  assert.deepEqual(await view(), still);
});

test('the build list follows the finger and buys nothing, and the page neither scrolls nor zooms', async () => {
  await press(page, 'Interface.Createpn', 'touch');
  const row = async (operation) => (await buttons(page)).find((b) => b.operation === operation);
  const before = await row('Buildbutton[3].PurchaseBuild');
  const goldBefore = await gold(page);
  assert.ok(before, 'the fourth building\'s button is in sight');
  await drag(page, [phone.width / 2, before.y], [phone.width / 2, before.y - 200]);
  await frames(page, 60);  // it coasts to a stop
  const after = await row('Buildbutton[3].PurchaseBuild');
  assert.ok(after && after.y <= before.y - 200, `the row went up with the finger (${before.y} to ${after?.y})`);
  assert.equal(await gold(page), goldBefore, 'the drag bought nothing');
  assert.deepEqual(await view(), still);
  await screenshot('build-list');
  // Two fingers spread apart on the game, the way a page is zoomed.
  const cdp = await page.createCDPSession();
  const fingers = (apart) => [{ x: phone.width / 2 - apart, y: 300, id: 1 }, { x: phone.width / 2 + apart, y: 300, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(30) });
  for (let apart = 40; apart <= 150; apart += 10) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(apart) });
    await frames(page, 1);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  await frames(page, 20);
  assert.deepEqual(await view(), still, 'a pinch does not zoom the page');
  assert.deepEqual(problems, []);
});
