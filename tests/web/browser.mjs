// What every browser run shares: a small static server for the built page and Debian's
// Chromium, headless, with WebGL 2 through its software renderer.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export { serve } from './serve.mjs';

export const chromiumPath = process.env.BRISKTIDE_CHROMIUM || '/usr/bin/chromium';

// A browser with its own fresh profile (its IndexedDB is the save's home), removed on close.
export async function launch() {
  const profile = await mkdtemp(path.join(tmpdir(), 'brisktide-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    userDataDir: profile,
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader', '--disable-gpu-sandbox', '--no-first-run',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
  });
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
