// The settings' save file in the page: "Save to file" downloads it, and "Load
// from file" opens the browser's file chooser; the chosen file goes the way a
// file on the desktop goes (a question, the checks, a backup, the load), and a
// bad one is refused with its message and changes nothing.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { buttons, firstStart, frames, gold, openBrowser, openGame, press, saved, serveSite, stored, text }
  from './harness.mjs';

const server = await serveSite();
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'cavetap-files-'));
const downloads = path.join(folder, 'downloads');
fs.mkdirSync(downloads);

const browser = await openBrowser(path.join(folder, 'profile'));
after(async () => {
  await browser.close().catch(() => {});
  server.stop();
  fs.rmSync(folder, { recursive: true, force: true });
});
// The downloads go to a folder of the test's, and say when they are whole.
const cdp = await browser.target().createCDPSession();
await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
const { page, problems } = await openGame(browser, server.url);
await firstStart(page);

const shown = async (operation) => (await buttons(page)).some((b) => b.operation === operation);
async function tap(times) {
  for (let i = 0; i < times; ++i) {
    await page.touchscreen.tap(270, 460);
    await frames(page, 3);
  }
}
async function openSettings() {
  if (!(await shown('SaveFileMenu.LoadFromFile'))) await press(page, 'Interface.Settingpn');
  assert.ok(await shown('SaveFileMenu.LoadFromFile'), 'the settings show "Load from file"');
}
// Presses "Load from file" and answers the browser's file chooser with `file` (or cancels it).
async function chooseFile(file) {
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 30000 }),
                                       press(page, 'SaveFileMenu.LoadFromFile')]);
  assert.equal(chooser.isMultiple(), false);
  if (file) await chooser.accept([file]);
  else await chooser.cancel();
}
async function until(condition, what) {
  for (let i = 0; !(await condition()); ++i) {
    if (i >= 600) assert.fail(`the page never came to ${what}`);
    await frames(page, 2);
  }
}

// The copies the game kept of the games a load replaced, in the page's files.
const importBackups = () => page.evaluate(() => {
  try {
    return FS.readdir('/save/cavetap/store-backups').filter((name) => name.endsWith('-before-import.db')).length;
  } catch (missing) {
    return 0;
  }
});

// The gold the save file holds (the record's second field).
const goldIn = (file) => Number(fs.readFileSync(file, 'latin1').split('\n')[1].split('|')[1]);

let savedFile;

test('"Save to file" downloads cavetap-save.txt and says so', async () => {
  await tap(8);
  await openSettings();
  const done = new Promise((resolve) => cdp.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed') resolve();
  }));
  await press(page, 'SaveFileMenu.SaveToFile');
  await done;
  savedFile = path.join(downloads, 'cavetap-save.txt');
  assert.match(fs.readFileSync(savedFile, 'latin1'), /^cavetap-save 1 length=\d+ crc32=[0-9a-f]{8}\n/);
  assert.equal(goldIn(savedFile), await gold(page));
  assert.equal(await text(page, 'SaveFileMenu.notice'), 'Saved to cavetap-save.txt');
});

test('a chooser closed without a file asks nothing and changes nothing', async () => {
  const before = await gold(page);
  await chooseFile(null);
  await frames(page, 20);
  assert.equal(await shown('SaveFileMenu.RealLoadFromFile'), false, 'no question');
  assert.equal(await gold(page), before);
});

test('the downloaded file, chosen in the file chooser, brings its game back after the question', async () => {
  const kept = goldIn(savedFile);
  await press(page, 'Interface.Settingpn');  // back to the field, to play on past the file
  await tap(12);
  assert.ok((await gold(page)) > kept, 'the game has moved on from the file');
  await openSettings();
  await chooseFile(savedFile);
  await until(() => shown('SaveFileMenu.RealLoadFromFile'), 'the question');
  assert.equal(await text(page, 'Interface.qustionText'), 'Load the game saved in cavetap-save.txt?');
  assert.ok((await gold(page)) > kept, 'nothing is loaded before the answer');
  assert.equal(await importBackups(), 0);
  await press(page, 'SaveFileMenu.RealLoadFromFile');
  await until(async () => (await gold(page)) === kept, `the file's ${kept} gold`);
  assert.equal(await importBackups(), 1, 'the game it replaced was backed up first');
  await saved(page);
  assert.deepEqual(problems.filter((line) => !/^warning: /.test(line)), []);
});

// Files the game must refuse whole: the message names the file, nothing changes.
const badFiles = [
  ['one byte changed', 'changed-save.txt', () => {
    const bytes = fs.readFileSync(savedFile);
    bytes[60] = bytes[60] === 0x39 ? 0x38 : 0x39;
    return bytes;
  }],
  ['empty', 'empty.txt', () => Buffer.alloc(0)],
  ['cut short', 'short-save.txt', () => fs.readFileSync(savedFile).subarray(0, 200)],
  ['of bytes, not text', 'picture.png', () => Buffer.from(Array.from({ length: 3000 }, (_, i) => (i * 7) & 0xff))],
  ['larger than 4 MB', 'huge-save.txt', () => Buffer.concat([fs.readFileSync(savedFile), Buffer.alloc(4 * 1024 * 1024, 0x30)])],
];
for (const [kind, name, make] of badFiles) {
  test(`a file ${kind} is refused with its message and changes nothing`, async () => {
    const file = path.join(folder, name);
    fs.writeFileSync(file, make());
    await openSettings();
    const before = { gold: await gold(page), gem: await stored(page, 'gem'), backups: await importBackups() };
    await chooseFile(file);
    await until(() => shown('SaveFileMenu.RealLoadFromFile'), 'the question');
    await press(page, 'SaveFileMenu.RealLoadFromFile');
    await until(async () => (await text(page, 'SaveFileMenu.notice')) !== '', 'a message');
    assert.equal(await text(page, 'SaveFileMenu.notice'), `${name} is damaged or not a save file. Nothing was loaded.`);
    await frames(page, 20);
    assert.deepEqual({ gold: await gold(page), gem: await stored(page, 'gem'), backups: await importBackups() }, before);
    assert.equal(await shown('SaveFileMenu.RealLoadFromFile'), false, 'the question has closed');
  });
}
