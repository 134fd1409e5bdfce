// The page played in Debian's headless Chromium: it starts on the same
// picture as the desktop's golden screen and says nothing wrong on the way.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { differingShare, frames, openBrowser, openGame, readPng, readPngFile, root, serveSite } from './harness.mjs';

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
