// What every browser run shares: a small static server for the built page and Debian's
// Chromium, headless, with WebGL 2 through its software renderer; or Debian's Firefox ESR,
// driven over WebDriver BiDi on a display of its own (its headless mode has no WebGL 2; under
// Xvfb it draws through Mesa's llvmpipe).
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export { serve } from './serve.mjs';

export const chromiumPath = process.env.BRISKTIDE_CHROMIUM || '/usr/bin/chromium';
export const firefoxPath = process.env.BRISKTIDE_FIREFOX || '/usr/bin/firefox-esr';

// An X display for Firefox, started once and stopped with the process.
let display = null;
async function xDisplay() {
  if (display) return display;
  for (let number = 90 + (process.pid % 50); ; number++) {
    if (existsSync(`/tmp/.X11-unix/X${number}`) || existsSync(`/tmp/.X${number}-lock`)) continue;
    const server = spawn('Xvfb', [`:${number}`, '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      { stdio: 'ignore' });
    process.on('exit', () => server.kill());
    for (let waited = 0; waited < 100 && !existsSync(`/tmp/.X11-unix/X${number}`); waited++) {
      if (server.exitCode !== null) break;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    if (server.exitCode !== null) continue;  // another one took the number first
    display = `:${number}`;
    return display;
  }
}

function launchFirefox(profile) {
  return xDisplay().then((DISPLAY) => puppeteer.launch({
    browser: 'firefox',
    executablePath: firefoxPath,
    headless: false,
    userDataDir: profile,
    env: { ...process.env, DISPLAY, MOZ_HEADLESS: '' },
    extraPrefsFirefox: { 'dom.vibrator.enabled': true, 'browser.shell.checkDefaultBrowser': false },
  }));
}

function launchChromium(profile) {
  return puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    userDataDir: profile,
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader', '--disable-gpu-sandbox', '--no-first-run',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
  });
}

// A browser (ENGINE: 'chromium' or 'firefox') with its own fresh profile (its IndexedDB is the
// save's home), removed on close.
export async function launch(engine = 'chromium') {
  const profile = await mkdtemp(path.join(tmpdir(), `brisktide-${engine}-`));
  const browser = await (engine === 'firefox' ? launchFirefox(profile) : launchChromium(profile));
  const close = async () => {
    await browser.close();
    await rm(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// Opens the page (?query) and waits until the game's runtime is up.
// ENVIRONMENT: variables the game sees (the console's culture), set before the page loads.
export async function open(browser, url, query = '', environment = null) {
  const page = await browser.newPage();
  if (environment) {
    await page.evaluateOnNewDocument((env) => { window.brisktideEnvironment = env; }, environment);
  }
  page.on('pageerror', (error) => process.stderr.write(`page: ${error.message}\n`));
  await page.goto(url + 'brisktide.html' + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.brisktide && window.brisktide.runtimeUp, { timeout: 60000 });
  return page;
}
