// Pictures of the page at phone sizes: node shots.mjs BUILD_DIR OUT_DIR. The merge scene, a
// fight and a race at 390 x 844, 360 x 800 and 412 x 915 (touch), and a landscape phone.
import path from 'node:path';
import { launch, serve } from './browser.mjs';

const [buildDir, outDir] = process.argv.slice(2);
const clock = encodeURIComponent('2026-01-01 12:00:00');
const sizes = [[390, 844], [360, 800], [412, 915]];
const server = await serve(buildDir);
const { browser, close } = await launch();
const run = async (page, text) => page.evaluate((t) => window.brisktide.consoleLine(t), text);
for (const [width, height] of [...sizes, [844, 390]]) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  await page.goto(`${server.url}brisktide.html?scene=Merge&seed=1&clock=${clock}`);
  await page.waitForFunction(() => window.brisktide && window.brisktide.firstFrameAt, { timeout: 30000 });
  await new Promise((resolve) => setTimeout(resolve, 800));
  const name = `web-${width}x${height}`;
  await page.screenshot({ path: path.join(outDir, `${name}-merge.png`) });
  if (width < height) {
    await run(page, 'store set int CurrentStep 20');
    await run(page, 'store set int IsTutorialCompleted 1');
    await run(page, 'scene Match1');
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await page.screenshot({ path: path.join(outDir, `${name}-fight.png`) });
    await run(page, 'race quick 3');
    await run(page, 'wait 4');
    await new Promise((resolve) => setTimeout(resolve, 500));
    await page.screenshot({ path: path.join(outDir, `${name}-race.png`) });
  }
  await page.close();
}
await close();
server.close();
