// scripts/web-console: runs a console script in the browser build, as
// `brisktide --headless [FLAGS] --script FILE` would, and prints what it prints.
// Usage: node console.mjs BUILD_DIR [FLAGS] FILE
// The script's own first line ("#! --remote-config $E2E/data/x.json") adds its flags, $E2E
// standing for the script's folder, as in the e2e runner; without --seed or --clock the
// runner's (1 and "2026-01-01 12:00:00") are used. Files the flags name are copied into the
// page at the same paths.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { serve, launch, open } from './browser.mjs';

// Splits a flags line as a shell would for the e2e runner's simple quoting.
export function splitFlags(text) {
  const words = [];
  const re = /"([^"]*)"|'([^']*)'|(\S+)/g;
  let m;
  while ((m = re.exec(text))) words.push(m[1] ?? m[2] ?? m[3]);
  return words;
}

const fileFlags = new Set(['--script', '--remote-config', '--ads']);

// The full argument list of a console run, and the files it needs, by their page paths.
export async function consoleRun(flags, scriptFile) {
  const script = path.resolve(scriptFile);
  const text = await readFile(script, 'utf8');
  let own = [];
  if (text.startsWith('#!')) {
    const line = text.slice(2, text.indexOf('\n') >= 0 ? text.indexOf('\n') : undefined);
    own = splitFlags(line.split('$E2E').join(path.dirname(script)));
  }
  const args = ['--headless'];
  if (!flags.includes('--seed')) args.push('--seed', '1');
  if (!flags.includes('--clock')) args.push('--clock', '2026-01-01 12:00:00');
  args.push(...flags, ...own, '--script', script);
  const files = {};
  for (let i = 0; i + 1 < args.length; i++) {
    if (fileFlags.has(args[i])) {
      args[i + 1] = path.resolve(args[i + 1]);
      files[args[i + 1]] = await readFile(args[i + 1], 'utf8');
    }
  }
  return { args, files };
}

// The variables the game reads its culture from, as this process has them.
export function cultureEnvironment() {
  const env = {};
  for (const name of ['LC_ALL', 'LC_NUMERIC', 'LANG']) {
    if (process.env[name]) env[name] = process.env[name];
  }
  return env;
}

// Runs one console script in PAGE; resolves to { code, out, err }.
export async function runInPage(page, args, files) {
  return page.evaluate(async (a, f) => {
    const code = await window.brisktide.runConsole(a, f);
    return { code, out: window.brisktide.out, err: window.brisktide.err };
  }, args, files);
}

async function main() {
  const [buildDir, ...rest] = process.argv.slice(2);
  if (!buildDir || rest.length === 0) {
    process.stderr.write('usage: web-console [FLAGS] FILE\n');
    process.exit(2);
  }
  const scriptFile = rest.pop();
  const { args, files } = await consoleRun(rest, scriptFile);
  const server = await serve(buildDir);
  const { browser, close } = await launch();
  let code = 1;
  try {
    const page = await open(browser, server.url, '?console', cultureEnvironment());
    const result = await runInPage(page, args, files);
    for (const line of result.err) process.stderr.write(line + '\n');
    process.stdout.write(result.out.map((line) => line + '\n').join(''));
    code = result.code;
  } finally {
    await close();
    server.close();
  }
  process.exit(code);
}

if (import.meta.url === `file://${process.argv[1]}`) main();
