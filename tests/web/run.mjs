// The browser tests: node run.mjs BUILD_DIR [NAME...]. Each test prints "ok NAME" or
// "FAIL NAME: why"; the figures (load time, download size, frame time) are printed, never
// checked. Exits 1 when a test failed.
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, open } from './browser.mjs';
import { consoleRun, runInPage, cultureEnvironment } from './console.mjs';
import { saveRowTests } from './saveRows.mjs';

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

// Every e2e console script (the board, the economy, the tutorial, the fight and the rest)
// prints in the page exactly what it prints on the desktop.
tests.e2e = async ({ browser, url }) => {
  const names = (await readdir(e2e)).filter((f) => f.endsWith('.console')).sort();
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

// Hiding the page is the browser's pause: the save commits and reaches IndexedDB with no
// further frame, so a page frozen or closed after it still resumes with the value.
tests.hideCommits = async ({ browser, url }) => {
  let page = await startGame(browser, url, '?scene=Merge');
  await page.evaluate(() => Module.pauseMainLoop());  // no frame end will commit it
  await line(page, 'call CashManager.AddCashInstant 777');
  const cash = (await line(page, 'store get currentCash'))[0];
  await page.evaluate(async () => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    await window.brisktide.saved();
    window.brisktide.started = false;  // leaving adds no commit of its own: only the hide's counts
  });
  // A fresh tab after this one is gone: only IndexedDB carries the value over.
  await page.close();
  page = await startGame(browser, url, '?scene=Merge');
  await page.evaluate(() => Module.pauseMainLoop());
  const after = (await line(page, 'store get currentCash'))[0];
  await page.close();
  check(cash === after, `currentCash was ${cash} when the page was hidden, ${after} in the next tab`);
  return `currentCash ${cash}`;
};

// A damaged save in the browser is moved aside, as on the desktop, and the game starts fresh.
tests.damagedSave = async ({ browser, url }) => {
  let page = await startGame(browser, url, '?scene=Merge');
  await page.evaluate(async () => {
    Module.pauseMainLoop();
    window.brisktide.started = false;  // no last commit over the damage on leaving
    // Nor one as the tab hides: a running game notices the damage at its next commit and keeps
    // it aside itself; this test is about the next start finding it.
    window.addEventListener('visibilitychange', (e) => e.stopImmediatePropagation(), true);
    FS.writeFile('/save/save.db', 'these bytes are not a save');
    // (Its journal goes too: a journal that holds the whole save would rightly repair it.)
    if (FS.readdir('/save').includes('save.db-wal')) FS.unlink('/save/save.db-wal');
    await Module.persistSave();
  });
  await page.close();
  page = await startGame(browser, url, '?scene=Merge');
  const seen = await page.evaluate(() => ({
    files: FS.readdir('/save'),
    log: window.brisktide.err.join('\n'),
  }));
  await page.close();
  const aside = seen.files.filter((f) => f.startsWith('save.db.damaged-'));
  check(aside.length === 1, `the save folder holds ${seen.files.join(', ')}`);
  check(/is not a save/.test(seen.log), 'nothing said the save was damaged');
  return aside[0];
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

// --- pictures

// RGBA rows (top first) of the canvas as the player sees it, or of a PNG file (decoded by
// the browser).
async function pixels(page, pngFile = null) {
  const url = pngFile ? 'data:image/png;base64,' + (await readFile(pngFile)).toString('base64') : null;
  return page.evaluate(async (src) => {
    let picture = document.getElementById('game');
    if (src) {
      picture = new Image();
      picture.src = src;
      await picture.decode();
    }
    const copy = document.createElement('canvas');
    copy.width = picture.width;
    copy.height = picture.height;
    const context = copy.getContext('2d');
    context.drawImage(picture, 0, 0);
    return { width: copy.width, height: copy.height,
      data: Array.from(context.getImageData(0, 0, copy.width, copy.height).data) };
  }, url);
}

// What the window's own screenshot test asks of a picture, for any scene: it is drawn (many
// colours), it shows text (near-white pixels, but not a white screen), and it matches the
// desktop window's picture of the same scene.
function comparePictures(web, desktop) {
  check(web.width === desktop.width && web.height === desktop.height,
    `the page drew ${web.width} x ${web.height}, the window ${desktop.width} x ${desktop.height}`);
  const colours = new Set();
  let white = 0, close = 0;
  const pixels = web.width * web.height;
  for (let i = 0; i < web.data.length; i += 4) {
    const [r, g, b] = [web.data[i], web.data[i + 1], web.data[i + 2]];
    colours.add((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
    if (r > 235 && g > 235 && b > 235) white++;
    const d = Math.max(Math.abs(r - desktop.data[i]), Math.abs(g - desktop.data[i + 1]),
      Math.abs(b - desktop.data[i + 2]));
    if (d <= 48) close++;
  }
  check(colours.size > 40, `only ${colours.size} colours: the scene is not drawn`);
  check(white > pixels / 2000 && white < pixels / 2, `${white} near-white pixels: no text, or a blank screen`);
  const share = close / pixels;
  check(share > 0.96, `only ${(share * 100).toFixed(1)} % of the pixels match the window's picture`);
  return `${(share * 100).toFixed(1)} % as the window draws it`;
}

const run = promisify(execFile);

// The page and the window draw the same scene alike: the merge scene and a fight.
async function sceneShot(browser, url, scene) {
  const native = path.join(path.resolve(root, process.env.BRISKTIDE_BUILD_DIR || 'build'), 'brisktide');
  const dir = await mkdtemp(path.join(tmpdir(), 'brisktide-shot-'));
  try {
    const shot = path.join(dir, 'window.png');
    await run(native, ['--scene', scene, '--save-dir', path.join(dir, 'save'), '--seed', '1',
      '--clock', clock, '--screenshot', shot],
    { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960 });
    await page.goto(`${url}brisktide.html?scene=${scene}&seed=1&clock=${encodeURIComponent(clock)}`);
    await page.waitForFunction(() => window.brisktide && window.brisktide.firstFrameAt, { timeout: 30000 });
    await new Promise((resolve) => setTimeout(resolve, 800));  // about the window's 30 frames
    const note = comparePictures(await pixels(page), await pixels(page, shot));
    await page.close();
    return note;
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}
tests.mergePicture = ({ browser, url }) => sceneShot(browser, url, 'Merge');
tests.fightPicture = ({ browser, url }) => sceneShot(browser, url, 'Match1');

// A finger drags one level-3 dumbbell onto the other: they merge into a level-4 one.
tests.touchMerge = async ({ browser, url }) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, hasTouch: true, isMobile: true });
  await page.goto(`${url}brisktide.html?scene=Merge&seed=1&clock=${encodeURIComponent(clock)}`);
  await page.waitForFunction(() => window.brisktide && window.brisktide.firstFrameAt, { timeout: 30000 });
  for (const text of ['store set int CurrentStep 20', 'store set int IsTutorialCompleted 1',
    'store set text minimumRevenue 0', 'scene Merge',
    'store set int isOccupied0,0 1', 'store set int type0,0 1', 'store set int levelNumber0,0 3',
    'store set int isOccupied0,1 1', 'store set int type0,1 1', 'store set int levelNumber0,1 3',
    'scene Merge']) {
    await line(page, text);
  }
  // Logical screen points (1080 x 1920 from the lower left) to the canvas's CSS pixels.
  const toPage = async (target) => {
    const [x, y] = (await line(page, `screen-of ${target}`))[0].split(' ').map(Number);
    return page.evaluate((lx, ly) => {
      const game = document.getElementById('game');
      const box = game.getBoundingClientRect();
      const scale = Math.min(box.width / 1080, box.height / 1920);
      const left = box.left + (box.width - 1080 * scale) / 2;
      const top = box.top + (box.height - 1920 * scale) / 2;
      return { x: left + lx * scale, y: top + (1920 - ly) * scale };
    }, x, y);
  };
  const from = await toPage('cell 0 0');
  const to = await toPage('cell 0 1');
  const pause = () => new Promise((resolve) => setTimeout(resolve, 60));
  await page.touchscreen.touchStart(from.x, from.y);
  for (let step = 1; step <= 8; step++) {
    await pause();
    await page.touchscreen.touchMove(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8);
  }
  await pause();
  await page.touchscreen.touchEnd();
  await new Promise((resolve) => setTimeout(resolve, 500));
  const level = (await line(page, 'store get levelNumber0,1'))[0];
  const left = (await line(page, 'get cell 0 0 .isOccupied'))[0];
  // Sound starts with the first touch, as browsers require.
  const sound = await page.evaluate(() => Module.gameAudio && Module.gameAudio.context &&
    { state: Module.gameAudio.context.state, plays: Module.gameAudio.plays });
  await page.close();
  check(sound && sound.state === 'running', `the sound did not start on the touch (${JSON.stringify(sound)})`);
  check(level === 'int 4', `the dragged-onto cell holds ${level}, not a level-4 part`);
  check(left === 'false', `the cell the drag started on is still occupied (${left})`);
  return `two level-3 dumbbells made a level-4 one; sound running, ${sound.plays} sounds played`;
};

Object.assign(tests, saveRowTests({ line }));  // the browser's save: tests/web/saveRows.mjs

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
