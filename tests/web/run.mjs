// The browser tests: node run.mjs BUILD_DIR [NAME...]. Each test prints "ok NAME" or
// "FAIL NAME: why"; the figures (load time, download size, frame time) are printed, never
// checked. Exits 1 when a test failed.
import { readdir, readFile } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, open } from './browser.mjs';
import { consoleRun, runInPage, cultureEnvironment } from './console.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const e2e = path.join(root, 'tests/e2e');
const clock = '2026-01-01 12:00:00';

// --- helpers on a running game page

// One console line on the live game; its printed lines.
async function line(page, text) {
  const result = await page.evaluate((t) => {
    const before = window.brisktide.out.length;
    const ok = window.brisktide.consoleLine(t);
    return { ok, out: window.brisktide.out.slice(before) };
  }, text);
  if (!result.ok) {
    const err = await page.evaluate(() => window.brisktide.err.slice(-3).join('\n'));
    throw new Error(`console line failed: ${text}\n${err}`);
  }
  return result.out;
}

async function startGame(browser, url, query) {
  const page = await open(browser, url, query, cultureEnvironment());
  await page.waitForFunction(() => window.brisktide.started, { timeout: 30000 });
  return page;
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// --- the tests

const tests = {};

// The console scripts of the board, the economy, the tutorial and the fight print in the
// page exactly what they print on the desktop.
tests.e2e = async ({ browser, url }) => {
  const names = (await readdir(e2e))
    .filter((f) => /^(merge|economy|tutorial|fight)_.*\.console$/.test(f))
    .sort();
  const failed = [];
  for (const file of names) {
    const script = path.join(e2e, file);
    const expected = await readFile(script.replace(/\.console$/, '.expected'), 'utf8').catch(() => null);
    const dir = `/e2e/${path.basename(file, '.console')}`;
    const { args, files } = await consoleRun(['--save-dir', dir], script);
    const page = await open(browser, url, '?console', cultureEnvironment());
    const result = await runInPage(page, args, files);
    await page.close();
    const out = result.out.map((l) => l + '\n').join('');
    if (result.code !== 0) failed.push(`${file} exited ${result.code}: ${result.err.slice(-3).join(' | ')}`);
    else if (expected !== null && out !== expected) failed.push(`${file} printed other lines`);
  }
  check(failed.length === 0, failed.join('\n  '));
  return `${names.length} scripts`;
};

// Halfway through the playthrough the page is reloaded: the game resumes from the save as
// it was at the last commit.
tests.reload = async ({ browser, url }) => {
  const script = (await readFile(path.join(e2e, 'playthrough.console'), 'utf8')).split('\n');
  const half = script.findIndex((l) => l.startsWith('# Buy, fit and merge'));
  check(half > 0, 'playthrough.console has no "# Buy, fit and merge" part');
  let page = await startGame(browser, url, `?scene=Boot&seed=1&clock=${encodeURIComponent(clock)}`);
  // The page's own frames stop: only the console moves the game, so the commit below is the last.
  await page.evaluate(() => Module.pauseMainLoop());
  for (const text of script.slice(1, half)) {
    if (text.trim() && !text.startsWith('#')) await line(page, text);
  }
  await line(page, 'call CashManager.AddCashInstant 321');
  await line(page, 'app pause');
  await line(page, 'frames 1');  // the pause's commit lands at this frame's end
  const cash = (await line(page, 'store get currentCash'))[0];
  const tutorial = (await line(page, 'store get IsTutorialCompleted'))[0];
  await page.evaluate(() => window.brisktide.saved());
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.brisktide && window.brisktide.started, { timeout: 30000 });
  await page.evaluate(() => Module.pauseMainLoop());
  const cashAfter = (await line(page, 'store get currentCash'))[0];
  const tutorialAfter = (await line(page, 'store get IsTutorialCompleted'))[0];
  await page.close();
  check(cash === cashAfter, `currentCash was ${cash} at the commit, ${cashAfter} after the reload`);
  check(tutorial === tutorialAfter && tutorial === 'int 1',
    `IsTutorialCompleted was ${tutorial}, ${tutorialAfter} after the reload`);
  return `currentCash ${cash}`;
};

// One game per save: a second tab of the page refuses to start and says why.
tests.secondTab = async ({ browser, url }) => {
  const first = await startGame(browser, url, '?scene=Merge');
  const second = await open(browser, url, '?scene=Merge');
  await second.waitForFunction(
    () => getComputedStyle(document.getElementById('notice')).display !== 'none', { timeout: 20000 });
  const text = await second.$eval('#notice', (n) => n.textContent);
  const started = await second.evaluate(() => window.brisktide.started);
  await second.close();
  await first.close();
  check(!started, 'the second tab started the game');
  check(/another tab/.test(text), `the second tab says "${text}"`);
  return text;
};

// Figures, printed and never checked: the download, the load to the merge scene's first
// frame with a cold cache (consent given, the boot skipped), and the merge scene's frame.
tests.figures = async ({ browser, url, buildDir }) => {
  let compressed = 0;
  for (const file of ['brisktide.wasm', 'brisktide.data', 'brisktide.js', 'brisktide.html']) {
    compressed += gzipSync(await readFile(path.join(buildDir, file)), { level: 6 }).length;
  }
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  // Consent recorded beforehand, as for a returning player: the page starts at the board.
  await page.goto(url + 'brisktide.html?scene=Merge', { waitUntil: 'load' });
  await page.waitForFunction(() => window.brisktide.firstFrameAt, { timeout: 60000 });
  const loadMs = await page.evaluate(() => window.brisktide.firstFrameAt);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await page.evaluate(() => Module._brisktide_frame_ms());
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const frameMs = await page.evaluate(() => Module._brisktide_frame_ms());
  await page.close();
  const mib = (compressed / 1048576).toFixed(2);
  console.log(`figure: download (wasm + data + script, gzip) ${mib} MiB (target < 15 MiB)`);
  console.log(`figure: load to the merge scene's first frame, cold cache ${loadMs.toFixed(0)} ms (target < 3000 ms)`);
  console.log(`figure: merge scene frame in the browser ${frameMs.toFixed(3)} ms (update and draw, WebGL 2 on SwiftShader)`);
  return '';
};

async function main() {
  const [buildDir, ...only] = process.argv.slice(2);
  const server = await serve(buildDir);
  let failures = 0;
  for (const [name, test] of Object.entries(tests)) {
    if (only.length && !only.includes(name)) continue;
    const { browser, close } = await launch();  // a fresh profile: no save from another test
    const started = Date.now();
    try {
      const note = await test({ browser, url: server.url, buildDir });
      console.log(`ok ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)${note ? ': ' + note : ''}`);
    } catch (error) {
      failures++;
      console.log(`FAIL ${name}: ${error.message}`);
    } finally {
      await close();
    }
  }
  server.close();
  process.exit(failures ? 1 : 0);
}

main();
