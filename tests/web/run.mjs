// The browser tests: node run.mjs BUILD_DIR [NAME...]. Each test prints "ok NAME" or
// "FAIL NAME: why"; the figures (load time, download size, frame time) are printed, never
// checked. Exits 1 when a test failed.
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readdir, readFile, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, open, firefoxPath } from './browser.mjs';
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

// The load to the merge scene's first frame with a cold cache (consent given, the boot
// skipped), then the mean frame of the merge scene and of a race, with Chromium's CPU slowed
// SLOWER times (a mid-range phone: 4).
async function measureLoadAndFrames(browser, url, slower) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  const session = await page.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate: slower });
  // Cold: neither the HTTP cache nor the offline worker of an earlier visit serves it.
  await session.send('Network.enable');
  await session.send('Network.setBypassServiceWorker', { bypass: true });
  await page.goto(url + 'brisktide.html?scene=Merge', { waitUntil: 'load' });
  await page.waitForFunction(() => window.brisktide.firstFrameAt, { timeout: 60000 });
  const loadMs = await page.evaluate(() => window.brisktide.firstFrameAt);
  const meanFrame = async () => {
    await sleep(1000);
    await page.evaluate(() => Module._brisktide_frame_ms());
    await sleep(3000);
    return page.evaluate(() => Module._brisktide_frame_ms());
  };
  const mergeMs = await meanFrame();
  await line(page, 'race quick 3');
  await line(page, 'race autopilot on');
  const raceMs = await meanFrame();
  await page.close();
  return { loadMs, mergeMs, raceMs };
}

// Figures, printed and never checked: the download, the load and the frames (above), at full
// speed and on a slowed CPU.
tests.figures = async ({ browser, url, buildDir }) => {
  let compressed = 0;
  for (const file of ['brisktide.wasm', 'brisktide.data', 'brisktide.js', 'brisktide.html']) {
    compressed += gzipSync(await readFile(path.join(buildDir, file)), { level: 6 }).length;
  }
  const plain = await measureLoadAndFrames(browser, url, 1);
  const slow = await measureLoadAndFrames(browser, url, 4);
  const mib = (compressed / 1048576).toFixed(2);
  const ms = (value) => value.toFixed(value < 10 ? 3 : 0);
  console.log(`figure: download (wasm + data + script, gzip) ${mib} MiB (target < 15 MiB)`);
  console.log(`figure: load to the merge scene's first frame, cold cache ${ms(plain.loadMs)} ms (target < 3000 ms); CPU throttled 4 x ${ms(slow.loadMs)} ms (target < 6000 ms)`);
  console.log(`figure: merge scene frame in the browser ${ms(plain.mergeMs)} ms; CPU throttled 4 x ${ms(slow.mergeMs)} ms (update and draw, WebGL 2 on SwiftShader)`);
  console.log(`figure: race frame in the browser ${ms(plain.raceMs)} ms; CPU throttled 4 x ${ms(slow.raceMs)} ms (update and draw, three AI cars)`);
  for (const screen of [{ width: 540, height: 960, deviceScaleFactor: 1 },
                        { width: 390, height: 844, deviceScaleFactor: 3 }]) {
    const game = await framesPerSecond(browser, screen, url + 'brisktide.html?scene=Merge');
    const floor = await framesPerSecond(browser, screen, null);
    const at = `${screen.width} x ${screen.height} at pixel ratio ${screen.deviceScaleFactor}`;
    console.log(`figure: merge scene at ${at}: ${game.fps.toFixed(1)} fps on a ${game.canvas} canvas, ` +
                `a page that only clears ${floor.fps.toFixed(1)} fps on ${floor.canvas} ` +
                `(${(game.fps / floor.fps * 100).toFixed(0)} %, target >= 90 %)`);
  }
  return '';
};

// The frames per second a page shows over three seconds on a screen of that size, and its
// canvas's backing store. Without a url, the floor: a page whose canvas fills the screen at the
// full pixel ratio and is only cleared every frame.
async function framesPerSecond(browser, screen, url) {
  const page = await browser.newPage();
  await page.setViewport(screen);
  if (url) {
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.brisktide.firstFrameAt, { timeout: 60000 });
  } else {
    await page.setContent(`<body style="margin:0"><canvas style="width:100vw;height:100vh;display:block">
      </canvas><script>
      const canvas = document.querySelector('canvas');
      canvas.width = innerWidth * devicePixelRatio;
      canvas.height = innerHeight * devicePixelRatio;
      const gl = canvas.getContext('webgl2');
      const clear = () => { gl.clearColor(0, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(clear); };
      requestAnimationFrame(clear);
      </script></body>`);
  }
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const result = await page.evaluate(() => new Promise((resolve) => {
    const canvas = document.querySelector('canvas');
    let frames = 0;
    const began = performance.now();
    const count = () => {
      frames += 1;
      const spent = performance.now() - began;
      if (spent < 3000) requestAnimationFrame(count);
      else resolve({ fps: frames * 1000 / spent, canvas: `${canvas.width} x ${canvas.height}` });
    };
    requestAnimationFrame(count);
  }));
  await page.close();
  return result;
}

// --- pictures

// RGBA rows (top first) of the canvas as the player sees it, or of a PNG file (decoded by
// the browser).
async function pixels(page, pngFile = null) {
  const url = pngFile ? 'data:image/png;base64,' + (await readFile(pngFile)).toString('base64') : null;
  return page.evaluate(async (src) => {
    let picture;
    if (src) {
      picture = new Image();
      picture.src = src;
      await picture.decode();
    } else {
      picture = await window.brisktide.nextPicture();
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

// Logical screen points (1080 x 1920 from the lower left) of a console target, in the
// canvas's CSS pixels.
async function pagePointOf(page, target) {
  const [x, y] = (await line(page, `screen-of ${target}`))[0].split(' ').map(Number);
  return page.evaluate((lx, ly) => {
    const box = document.getElementById('game').getBoundingClientRect();
    // The logical screen is 1080 wide and grows from 1920 to 2520 high on a taller portrait.
    const shape = 1080 * box.height / box.width;
    const high = shape >= 1919.5 ? Math.min(2520, Math.round(shape)) : 1920;
    const scale = Math.min(box.width / 1080, box.height / high);
    const left = box.left + (box.width - 1080 * scale) / 2;
    const top = box.top + (box.height - high * scale) / 2;
    return { x: left + lx * scale, y: top + (high - ly) * scale };
  }, x, y);
}

const phone = { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A phone drives a whole lap with its thumbs alone: the on-screen pads show on a touch
// screen, and fingers held on them (up to three at once) steer, accelerate and brake. The
// kit's AI only advises (`race coach`); every input reaches the car as a touch.
tests.touchLap = async ({ browser, url }) => {
  const page = await browser.newPage();
  await page.setViewport(phone);
  await page.goto(`${url}brisktide.html?scene=Merge&seed=1&clock=${encodeURIComponent(clock)}`);
  await page.waitForFunction(() => window.brisktide && window.brisktide.firstFrameAt, { timeout: 30000 });
  // A player has touched the screen long before a race: that is what makes the page a phone's
  // where the browser does not report touch points of its own.
  const cash = await pagePointOf(page, '@Canvas/CashText');
  await page.touchscreen.tap(cash.x, cash.y);
  await sleep(200);
  await line(page, 'race quick 0');
  const panel = '@RaceUI/ArrowsControl';
  check((await line(page, `active ${panel}`))[0] === 'true', 'the touch pads do not show on a phone');
  const pads = {};
  for (const [name, path] of [['left', 'Arrow0'], ['right', 'Arrow1'], ['gas', 'Gas'], ['brake', 'Brake']]) {
    pads[name] = await pagePointOf(page, `${panel}/${path}`);
  }
  // One finger per pad, each put down and lifted on its own (puppeteer's touch handles).
  const fingers = new Map();
  const hold = async (want) => {
    for (const [name, finger] of [...fingers]) {
      if (want.has(name)) continue;
      fingers.delete(name);
      await finger.end();
    }
    for (const name of want) {
      if (!fingers.has(name)) fingers.set(name, await page.touchscreen.touchStart(pads[name].x, pads[name].y));
    }
  };
  const started = Date.now();
  let laps = 0, total = 2, speedSeen = 0, presses = 0;
  while (Date.now() - started < 150000) {
    const state = await line(page, 'race');
    const car = state.find((l) => / player /.test(l)) || '';
    const lap = /laps (\d+)\/(\d+)/.exec(car);
    if (lap) [laps, total] = [Number(lap[1]), Number(lap[2])];
    const speed = /speed (\d+)/.exec(state.find((l) => l.startsWith('player speed')) || '');
    if (speed) speedSeen = Math.max(speedSeen, Number(speed[1]));
    if (laps >= 1) break;
    const [, steer, throttle] = (await line(page, 'race coach'))[0].split(/ steer | throttle /).map(Number);
    const want = new Set();
    if (steer < -0.2) want.add('left');
    if (steer > 0.2) want.add('right');
    want.add(throttle < -0.3 ? 'brake' : 'gas');
    if ([...want].some((name) => !fingers.has(name))) presses++;
    await hold(want);
    await sleep(80);
  }
  await hold(new Set());
  await page.close();
  check(laps >= 1, `no lap in 150 s of touches (laps ${laps}/${total}, top speed ${speedSeen} km/h)`);
  return `a lap of ${total} in ${((Date.now() - started) / 1000).toFixed(0)} s, ${presses} presses, top speed ${speedSeen} km/h`;
};

// A finger drags one level-3 dumbbell onto the other on a 390 x 844 phone: they merge into a
// level-4 one.
tests.touchMerge = async ({ browser, url, engine }) => {
  const page = await browser.newPage();
  await page.setViewport(phone);  // a tall phone: the board is hit through the grown view
  // The phone's vibrations, as the page asks for them.
  await page.evaluateOnNewDocument(() => {
    window.buzzes = [];
    navigator.vibrate = (ms) => { window.buzzes.push(ms); return true; };
  });
  await page.goto(`${url}brisktide.html?scene=Merge&seed=1&clock=${encodeURIComponent(clock)}`);
  await page.waitForFunction(() => window.brisktide && window.brisktide.firstFrameAt, { timeout: 30000 });
  for (const text of ['store set int CurrentStep 20', 'store set int IsTutorialCompleted 1',
    'store set text minimumRevenue 0', 'scene Merge',
    'store set int isOccupied0,0 1', 'store set int type0,0 1', 'store set int levelNumber0,0 3',
    'store set int isOccupied0,1 1', 'store set int type0,1 1', 'store set int levelNumber0,1 3',
    'scene Merge']) {
    await line(page, text);
  }
  const toPage = (target) => pagePointOf(page, target);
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
    { state: Module.gameAudio.context.state, plays: Module.gameAudio.plays, asked: Module.gameAudio.asked });
  const buzzes = await page.evaluate(() => window.buzzes);
  await page.close();
  check(buzzes.includes(25), `the merge did not buzz (vibrations ${JSON.stringify(buzzes)})`);
  // (Firefox here has no sound output to start: that the touch asked for it is what it shows.)
  const started = sound && (sound.state === 'running' || (engine === 'firefox' && sound.asked > 0));
  check(started, `the sound did not start on the touch (${JSON.stringify(sound)})`);
  check(level === 'int 4', `the dragged-onto cell holds ${level}, not a level-4 part`);
  check(left === 'false', `the cell the drag started on is still occupied (${left})`);
  return `two level-3 dumbbells made a level-4 one; sound ${sound.state}, ${sound.plays} sounds played, buzzed ${buzzes.join(', ')} ms`;
};

// The sound settings are the game's own window on a phone too: a finger opens it, slides the
// music off and closes it; the page keeps the setting with the save, so a reload has it.
tests.soundSettings = async ({ browser, url }) => {
  const page = await browser.newPage();
  await page.setViewport(phone);
  const address = `${url}brisktide.html?scene=Merge&seed=1&clock=${encodeURIComponent(clock)}`;
  await page.goto(address);
  await page.waitForFunction(() => window.brisktide && window.brisktide.firstFrameAt, { timeout: 30000 });
  const tapAt = async (target) => {
    const at = await pagePointOf(page, target);
    await page.touchscreen.tap(at.x, at.y);
    await sleep(300);
  };
  await tapAt('@SoundSettings/SoundButton');
  check((await line(page, 'active @SoundSettings/SoundPanel'))[0] === 'true', 'a tap on the note did not open the sound settings');
  const box = '@SoundSettings/SoundPanel/SoundBox';
  check((await line(page, `active ${box}/HapticsToggle`))[0] === 'true', 'no vibration switch on a phone');
  const slider = await pagePointOf(page, `${box}/MusicSlider`);
  await page.touchscreen.touchStart(slider.x, slider.y);
  for (let step = 1; step <= 6; step++) {
    await sleep(50);
    await page.touchscreen.touchMove(slider.x - step * 60, slider.y);
  }
  await sleep(100);
  await page.touchscreen.touchEnd();
  await sleep(200);
  await tapAt(`${box}/SoundDone`);
  const before = (await line(page, 'sound-settings'))[0];
  check((await line(page, 'active @SoundSettings/SoundPanel'))[0] === 'false', 'Done did not close the sound settings');
  check(/^music 0 /.test(before), `the slider dragged to its left end left ${before}`);
  await page.evaluate(() => window.brisktide.saved());
  await page.reload();
  await page.waitForFunction(() => window.brisktide && window.brisktide.firstFrameAt, { timeout: 30000 });
  const after = (await line(page, 'sound-settings'))[0];
  await page.close();
  check(after === before, `the settings were "${before}", "${after}" after a reload`);
  return after;
};

// Tall phones are filled, top to bottom, with the interface at the screen's edges (the note
// button in the top corner, the shop at the bottom), and a phone held sideways shows the
// portrait frame with a hint to turn it.
tests.wholeScreen = async ({ browser, url }) => {
  const notes = [];
  for (const [width, height] of [[390, 844], [360, 800], [412, 915]]) {
    const page = await browser.newPage();
    await page.setViewport({ ...phone, width, height });
    await page.goto(`${url}brisktide.html?scene=Merge&seed=1&clock=${encodeURIComponent(clock)}`);
    await page.waitForFunction(() => window.brisktide && window.brisktide.firstFrameAt, { timeout: 30000 });
    await sleep(300);
    const edges = await page.evaluate(async () => {
      const box = document.getElementById('game').getBoundingClientRect();
      const copy = await window.brisktide.nextPicture();
      const context = copy.getContext('2d');
      const black = (y) => {
        const row = context.getImageData(0, y, copy.width, 1).data;
        let dark = 0;
        for (let i = 0; i < row.length; i += 4) if (row[i] + row[i + 1] + row[i + 2] < 24) dark++;
        return dark / copy.width;
      };
      return { box: [box.left, box.top, box.width, box.height], top: black(1), bottom: black(copy.height - 2) };
    });
    const note = await pagePointOf(page, '@SoundSettings/SoundButton');
    const buy = (await line(page, 'screen-of BuyManager.buyPartButton'))[0];
    await page.close();
    check(edges.box[2] === width && edges.box[3] === height, `at ${width} x ${height} the canvas is ${edges.box.join(' x ')}`);
    check(edges.top < 0.5 && edges.bottom < 0.5, `black bars at ${width} x ${height} (top ${edges.top}, bottom ${edges.bottom} of the row dark)`);
    check(note.y < 90 && note.x > width - 90, `the note button sits at ${note.x.toFixed(0)}, ${note.y.toFixed(0)}, not in the top corner`);
    notes.push(`${width} x ${height}: buy button at ${buy}`);
  }
  const page = await browser.newPage();
  await page.setViewport({ ...phone, width: 844, height: 390 });
  await page.goto(`${url}brisktide.html?scene=Merge`);
  await page.waitForFunction(() => window.brisktide && window.brisktide.firstFrameAt, { timeout: 30000 });
  const hint = await page.$eval('#turn', (n) => getComputedStyle(n).display !== 'none' && n.textContent);
  await page.close();
  check(hint, 'a phone held sideways shows no hint to turn it');
  return notes.join('; ');
};

// Every control of the game's screens at 390 x 844, in CSS pixels: the sound settings' must be
// at least 44 tall (a finger's size); those of other screens below that are printed.
tests.controlSizes = async ({ browser, url }) => {
  const page = await browser.newPage();
  await page.setViewport(phone);
  await page.goto(`${url}brisktide.html?scene=Boot&seed=1&clock=${encodeURIComponent(clock)}`);
  await page.waitForFunction(() => window.brisktide && window.brisktide.firstFrameAt, { timeout: 30000 });
  const scale = await page.evaluate(() => document.getElementById('game').getBoundingClientRect().width / 1080);
  const controls = new Map();
  const collect = async () => {
    for (const text of await line(page, 'controls')) {
      const [, where, , , w, h] = text.split(' ');
      controls.set(where, { width: Number(w) * scale, height: Number(h) * scale });
    }
  };
  await collect();
  for (const steps of [
    ['store set int CurrentStep 20', 'store set int IsTutorialCompleted 1', 'scene Merge', 'sound-settings open'],
    ['sound-settings close', 'scene Match1'], ['scene MainMenuScene'], ['race quick 0']]) {
    for (const text of steps) await line(page, text);
    await collect();
  }
  await page.close();
  const small = [...controls].filter(([, size]) => size.height < 44);
  const mine = small.filter(([where]) => where.startsWith('SoundSettings/'));
  check(controls.size > 10, `only ${controls.size} controls found`);
  check(mine.length === 0, `sound settings controls under 44 CSS px: ${mine.map(([w]) => w).join(', ')}`);
  if (small.length) {
    console.log(`figure: controls under 44 CSS px tall at 390 x 844: ${small.map(([w, s]) =>
      `${w} ${s.height.toFixed(0)} px`).join(', ')}`);
  }
  return `${controls.size} controls, ${small.length} under 44 CSS px`;
};

// The page is an app a phone can install: Chromium itself finds no installability error
// (manifest, icons, start address, display), and the page's icon is there.
tests.installable = async ({ browser, url }) => {
  const page = await startGame(browser, url, '?scene=Merge');
  await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  const icon = await page.evaluate(async () => (await fetch('/favicon.ico')).status);
  await page.close();
  const errors = installabilityErrors.map((e) => e.errorId);
  check(errors.length === 0, `Chromium says the page is not installable: ${errors.join(', ')}`);
  check(icon === 200, `favicon.ico answers ${icon}`);
  check(manifest.orientation === 'portrait', `the manifest asks for ${manifest.orientation}`);
  return `installable as "${manifest.name}" (${manifest.display}, ${manifest.icons.length} icons)`;
};

// A second visit with the network gone still starts the game, from the cache of the build,
// with its save, and plays a merge.
tests.offline = async ({ browser, buildDir }) => {
  const server = await serve(buildDir);
  let page = await startGame(browser, server.url, '?scene=Merge');
  const cache = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    return { names, files: names.length ? (await (await caches.open(names[0])).keys()).length : 0 };
  });
  for (const text of ['store set int CurrentStep 20', 'store set int IsTutorialCompleted 1',
    'store set text minimumRevenue 0',
    'store set int isOccupied0,0 1', 'store set int type0,0 0', 'store set int levelNumber0,0 2',
    'store set int isOccupied0,1 1', 'store set int type0,1 0', 'store set int levelNumber0,1 2',
    'call CashManager.AddCashInstant 4321', 'app pause', 'frames 1', 'app resume']) {
    await line(page, text);
  }
  const cash = (await line(page, 'store get currentCash'))[0];
  await page.evaluate(() => window.brisktide.saved());
  server.close();
  const gone = await page.evaluate(async (address) => {
    try {
      await fetch(address + 'brisktide.html?network', { cache: 'no-store' });
      return false;
    } catch {
      return true;
    }
  }, server.url);
  check(gone, 'the server still answers after it was closed');
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.brisktide && window.brisktide.started, { timeout: 30000 });
  await line(page, 'scene Merge');
  const cashAfter = (await line(page, 'store get currentCash'))[0];
  await line(page, 'drag cell 0 0 cell 0 1');
  const merged = (await line(page, 'store get levelNumber0,1'))[0];
  await page.close();
  check(cache.names.length === 1 && /^brisktide-[0-9a-f]{16}$/.test(cache.names[0]),
    `the build's cache is ${JSON.stringify(cache.names)}`);
  check(cashAfter === cash, `currentCash was ${cash} online, ${cashAfter} offline`);
  check(merged === 'int 3', `the offline merge left ${merged} in the cell`);
  return `${cache.names[0]} (${cache.files} files); offline: save kept, two level-2 caps made a level-3 one`;
};

// A new build is fetched in the background while the kept one plays on, and takes over at the
// next start: the old build's cache stays until then, and goes once the new one serves.
tests.offlineUpdate = async ({ browser, buildDir }) => {
  const dir = await mkdtemp(path.join(tmpdir(), 'brisktide-build-'));
  try {
    for (const file of await readdir(buildDir)) {
      if (file !== 'offline.js') await symlink(path.resolve(buildDir, file), path.join(dir, file));
    }
    const worker = await readFile(path.join(buildDir, 'offline.js'), 'utf8');
    await writeFile(path.join(dir, 'offline.js'), worker);
    const server = await serve(dir);
    try {
      let page = await startGame(browser, server.url, '?scene=Merge');
      await page.evaluate(() => navigator.serviceWorker.ready);
      // The second visit is the one the kept build serves.
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => window.brisktide && window.brisktide.started, { timeout: 30000 });
      const before = await page.evaluate(async () => (navigator.serviceWorker.controller ? caches.keys() : []));
      // The next build: another hash.
      await writeFile(path.join(dir, 'offline.js'), worker.replace(/const build = '[0-9a-f]+'/, "const build = 'feedfacefeedface'"));
      const during = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        for (let i = 0; i < 200 && !registration.waiting; i++) await new Promise((r) => setTimeout(r, 50));
        return { waiting: !!registration.waiting, caches: await caches.keys(), playing: window.brisktide.started };
      });
      await page.close();
      page = await startGame(browser, server.url, '?scene=Merge');
      const after = await page.evaluate(async () => {
        for (let i = 0; i < 200 && (await caches.keys()).length !== 1; i++) await new Promise((r) => setTimeout(r, 50));
        return caches.keys();
      });
      await page.close();
      check(before.length === 1, `the first visit's caches: ${before.join(', ')}`);
      check(during.waiting && during.caches.length === 2 && during.playing,
        `while the old build plays: ${JSON.stringify(during)}`);
      check(after.length === 1 && after[0] === 'brisktide-feedfacefeedface', `at the next start the caches are ${after.join(', ')}`);
      return `${before[0]} → ${after[0]} at the next start`;
    } finally {
      server.close();
    }
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
};

// No text selection, callout, zoom, scrolling or pull-to-refresh on a touch screen, the first
// touch asks for the whole screen, and the words are a touch screen's ("Tap to start").
tests.gestures = async ({ browser, url }) => {
  const page = await browser.newPage();
  await page.setViewport(phone);
  await page.goto(`${url}brisktide.html?scene=Merge&seed=1&clock=${encodeURIComponent(clock)}`);
  await page.waitForFunction(() => window.brisktide && window.brisktide.firstFrameAt, { timeout: 30000 });
  const style = await page.evaluate(() => {
    const body = getComputedStyle(document.body);
    const html = getComputedStyle(document.documentElement);
    return { overscroll: html.overscrollBehaviorY + ' ' + body.overscrollBehaviorY,
      select: body.userSelect || body.webkitUserSelect, touch: body.touchAction,
      canvasTouch: getComputedStyle(document.getElementById('game')).touchAction };
  });
  // A double tap and a long press on the board.
  const at = await pagePointOf(page, 'cell 1 1');
  await page.touchscreen.tap(at.x, at.y);
  await sleep(80);
  await page.touchscreen.tap(at.x, at.y);
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(900);
  await page.touchscreen.touchEnd();
  await sleep(300);
  const after = await page.evaluate(() => ({ scale: visualViewport.scale, scrollY: window.scrollY,
    selection: String(window.getSelection()), full: !!document.fullscreenElement }));
  // The car race's opening screen speaks of tapping, not of keys.
  await line(page, 'scene RaceAttention');
  const prompt = [(await line(page, 'active @Canvas/MobileText'))[0], (await line(page, 'text @Canvas/MobileText'))[0],
    (await line(page, 'active @Canvas/PCText'))[0]];
  await page.close();
  check(prompt.join(' ') === 'true Tap to start false', `the race's opening screen shows ${JSON.stringify(prompt)}`);
  check(style.overscroll === 'none none', `overscroll is ${style.overscroll}`);
  check(style.select === 'none', `text selection is ${style.select}`);
  check(style.touch === 'none' && style.canvasTouch === 'none', `touch action ${style.touch} / ${style.canvasTouch}`);
  check(after.scale === 1 && after.scrollY === 0, `the page zoomed or scrolled: ${JSON.stringify(after)}`);
  check(after.selection === '', `a long press selected "${after.selection}"`);
  return `no zoom, scroll or selection; whole screen ${after.full ? 'granted' : 'refused quietly'}`;
};

// The second engine runs the tests that cover every host feature: the start and a picture,
// touch, the save and a reload, the second tab, a race, the sound settings and offline. The
// rest (the e2e scripts, the figures, Chromium's own installability verdict) run in Chromium.
const firefoxTests = ['mergePicture', 'touchMerge', 'reload', 'secondTab', 'touchLap',
  'soundSettings', 'offline', 'offlineUpdate'];

// node run.mjs BUILD_DIR [NAME | firefox:NAME ...]: every test in Chromium, then the subset in
// Firefox (BRISKTIDE_SKIP_FIREFOX=1 leaves it out); names pick single runs.
Object.assign(tests, saveRowTests({ line }));  // the browser's save: tests/web/saveRows.mjs

async function main() {
  const [buildDir, ...only] = process.argv.slice(2);
  const server = await serve(buildDir);
  const runs = [];
  for (const name of Object.keys(tests)) {
    if (!only.length || only.includes(name)) runs.push(['chromium', name]);
  }
  const withFirefox = !process.env.BRISKTIDE_SKIP_FIREFOX && existsSync(firefoxPath);
  for (const name of firefoxTests) {
    if (only.length ? only.includes(`firefox:${name}`) : withFirefox) runs.push(['firefox', name]);
  }
  let failures = 0;
  for (const [engine, name] of runs) {
    const label = engine === 'chromium' ? name : `${engine}:${name}`;
    const started = Date.now();
    let close = null;
    try {
      const opened = await launch(engine);  // a fresh profile: no save from another test
      close = opened.close;
      const note = await tests[name]({ browser: opened.browser, url: server.url, buildDir, engine });
      console.log(`ok ${label} (${((Date.now() - started) / 1000).toFixed(1)} s)${note ? ': ' + note : ''}`);
    } catch (error) {
      failures++;
      console.log(`FAIL ${label}: ${error.message}`);
    } finally {
      if (close) await close();
    }
  }
  server.close();
  process.exit(failures ? 1 : 0);
}

main();
