// The browser's save when the tab goes away right after a change, and when the site's data is
// cleared under a running game. Each test takes { browser, url } and returns a note; LINE is
// the runner's one console line on a live page.
import { open } from './browser.mjs';

async function startGame(browser, url) {
  const page = await open(browser, url, '?scene=Merge');
  await page.waitForFunction(() => window.brisktide.firstFrameAt, { timeout: 30000 });
  return page;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A change, then after DELAY ms the tab is closed (or reloaded) with no wait for anything; the
// next page reads the value back. True when it was kept.
async function keptAfter(line, browser, url, delay, how, value) {
  let page = await startGame(browser, url);
  await line(page, `store set int ProbeLeaving ${value}`);
  await sleep(delay);
  if (how === 'reload') {
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.brisktide && window.brisktide.firstFrameAt, { timeout: 30000 });
  } else {
    await page.close();
    page = await startGame(browser, url);
  }
  const seen = (await line(page, 'store get ProbeLeaving'))[0];
  await page.close();
  return seen === `int ${value}`;
}

export function saveRowTests({ line }) {
  const tests = {};

  // 300 ms after a change the tab is closed, or reloaded: the change is kept every time. What a
  // close at 0 and at 100 ms keeps is printed, not checked.
  tests.leavingSoon = async ({ browser, url }) => {
    let value = 1000;
    const notes = [];
    for (const how of ['close', 'reload']) {
      for (const delay of [0, 100, 300]) {
        const tries = delay === 300 ? 10 : 3;
        let kept = 0;
        for (let i = 0; i < tries; i++) if (await keptAfter(line, browser, url, delay, how, ++value)) kept++;
        console.log(`figure: ${how} ${delay} ms after a change: kept ${kept} of ${tries}`);
        if (delay === 300 && kept !== tries) throw new Error(`a ${how} 300 ms after a change kept ${kept} of ${tries}`);
        notes.push(`${how} ${delay} ms ${kept}/${tries}`);
      }
    }
    return notes.join(', ');
  };

  // The site's data cleared while the game runs: the row store is made again from the game's
  // memory, so the next tab still has the game, with a change made after the clearing too.
  tests.clearedWhilePlaying = async ({ browser, url }) => {
    let page = await startGame(browser, url);
    await line(page, 'store set int ProbeBeforeClear 5');
    await page.waitForFunction(() => Module.saveRows.stored > 0 && Module.saveRows.pending.size === 0,
      { timeout: 10000 });
    const session = await page.target().createCDPSession();
    const origin = new URL(url).origin;
    await session.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    await sleep(500);
    await line(page, 'store set int ProbeAfterClear 6');
    await page.waitForFunction(() => !Module.saveRows.failing && Module.saveRows.pending.size === 0 &&
      !Module.saveRows.writing, { timeout: 20000 });
    await sleep(300);
    await page.close();
    page = await startGame(browser, url);
    const before = (await line(page, 'store get ProbeBeforeClear'))[0];
    const after = (await line(page, 'store get ProbeAfterClear'))[0];
    await page.close();
    if (before !== 'int 5' || after !== 'int 6') {
      throw new Error(`after the clearing the next tab holds ${before} and ${after}`);
    }
    return 'both values kept';
  };

  // A quota too small for the rows: the player is told (the banner, `save status`) while the
  // writes fail, and once there is room again the retry stores them, with no new change.
  tests.quotaTooSmall = async ({ browser, url }) => {
    const page = await startGame(browser, url);
    const session = await page.target().createCDPSession();
    const origin = new URL(url).origin;
    await session.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
    await line(page, 'store set text ProbeQuota ' + 'x'.repeat(200000));
    await line(page, 'app pause');  // commits at once
    await page.waitForFunction(() => Module.saveRows.failing, { timeout: 20000 });
    await line(page, 'frames 2');
    const told = (await line(page, 'save status'))[0];
    const banner = (await line(page, 'active @Canvas/SaveStatus/SaveBanner'))[0];
    await session.send('Storage.overrideQuotaForOrigin', { origin });
    await page.waitForFunction(() => !Module.saveRows.failing && Module.saveRows.pending.size === 0,
      { timeout: 60000 });
    await line(page, 'frames 2');
    const after = (await line(page, 'save status'))[0];
    const bannerAfter = (await line(page, 'active @Canvas/SaveStatus/SaveBanner'))[0];
    await page.close();
    if (!/^retrying \(the browser does not keep the save/.test(told) || banner !== 'true') {
      throw new Error(`while the writes failed: save status "${told}", banner shown ${banner}`);
    }
    if (after !== 'saving' || bannerAfter !== 'false') {
      throw new Error(`with room again: save status "${after}", banner shown ${bannerAfter}`);
    }
    return told;
  };

  return tests;
}
