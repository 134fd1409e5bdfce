// The page played in Debian's headless Chromium: it starts on the same
// picture as the desktop's golden screen and says nothing wrong on the way,
// and WebGL draws what SDL's software renderer draws.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { buttons, differingShare, frames, openBrowser, openGame, readPng, readPngFile, root, serveSite } from './harness.mjs';

const server = await serveSite();
after(() => server.stop());
const profiles = fs.mkdtempSync(path.join(os.tmpdir(), 'cavetap-page-'));
after(() => fs.rmSync(profiles, { recursive: true, force: true }));

// The first start, as the desktop's golden screen shows it (its fireflies
// drift with the time, so a few more pixels may differ than between two runs of the desktop).
for (const [renderer, gpu] of [['WebGL', true], ['software', false]]) {
  test(`the language choice draws as on the desktop (${renderer})`, async () => {
    const browser = await openBrowser(path.join(profiles, renderer), { gpu });
    try {
      const { page, problems } = await openGame(browser, server.url);
      await frames(page, 30);
      const shot = readPng(Buffer.from(await page.screenshot({ type: 'png' })));
      const golden = readPngFile(path.join(root, 'tests/golden/language_choice.png'));
      const share = differingShare(shot, golden, 40);
      if (share > 0.03) fs.writeFileSync(path.join(root, 'build-web', `language_choice.${renderer}.png`), await page.screenshot());
      assert.ok(share <= 0.03, `${(share * 100).toFixed(2)}% of the pixels differ from tests/golden/language_choice.png`);
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
    }
  });
}

// The same frames of the same game drawn by both: each page plays a sixtieth
// of a second of the game a frame (?frame-step) and stands still between the
// frames the test runs, the same count in both, so that what differs is the
// renderers' alone. They blend in different arithmetic (the GPU's in floating
// point, rounded; SDL's software renderer in integers, cut off), which leaves
// a level or two in a channel where translucent layers lie over each other; a
// picture drawn wrongly (black, a missing layer, a shifted sprite) is off by far more.
const kRoundingLevels = 2;
test('WebGL draws what the software renderer draws, pixel for pixel within rounding', async () => {
  const games = [];
  try {
    for (const [name, gpu, renderer] of [['WebGL', true, 'opengles2'], ['software', false, 'software']]) {
      const browser = await openBrowser(path.join(profiles, `same-${name}`), { gpu });
      games.push({ name, browser, ...(await openGame(browser, `${server.url}?frame-step`)) });
      assert.ok(games.at(-1).lines.some((line) => line.includes(`draws with SDL's ${renderer} renderer`)),
                `the ${name} page draws with ${renderer}: ${games.at(-1).lines.join(' / ')}`);
    }
    const step = (page, count) => page.evaluate((n) => {
      for (let i = 0; i < n; ++i) Module._cavetap_page_frame();
      return Module.cavetapFrames;
    }, count);
    const stopped = [];
    for (const { page } of games) stopped.push(await page.evaluate(() => { Module.pauseMainLoop(); return Module.cavetapFrames; }));
    const counts = [];
    for (const [i, { page }] of games.entries()) counts.push(await step(page, Math.max(...stopped) - stopped[i] + 60));
    assert.equal(counts[0], counts[1]);
    const press = async (operation, frameCount = 30) => {
      for (const { page } of games) {
        const found = (await buttons(page)).find((b) => b.operation === operation);
        assert.ok(found, `${operation} is on screen`);
        await page.mouse.click(found.x, found.y);
        await step(page, frameCount);
      }
    };
    const compare = async (what) => {
      const shots = [];
      for (const { name, page } of games) {
        const bytes = Buffer.from(await page.screenshot({ type: 'png' }));
        fs.writeFileSync(path.join(root, 'build-web', `${what}.${name}.png`), bytes);
        shots.push(readPng(bytes));
      }
      const share = differingShare(shots[0], shots[1], kRoundingLevels);
      assert.equal(share, 0, `${(share * 100).toFixed(3)}% of the pixels of ${what} differ by more than ` +
                             `${kRoundingLevels} (build-web/${what}.*.png)`);
    };
    await compare('language-choice');
    await press('LocalManage.LanguageEn');
    await compare('intro');
    for (let i = 0; i < 12 && (await buttons(games[0].page)).some((b) => b.operation === 'IntroScript.Nexts'); ++i) {
      await press('IntroScript.Nexts');
    }
    await press('Interface.MenualButton');
    await press('InstateManager.GroundUnlock1', 200);
    await press('UnlockAnim.BottonFc');
    await compare('field');
    await press('Interface.Createpn');
    await compare('build-panel');
    for (const { problems } of games) assert.deepEqual(problems, []);
  } finally {
    for (const { browser } of games) await browser.close();
  }
});
