// What the browser tests and benchmarks share: the page served from the web build by
// web/serve.py on a free port of 127.0.0.1, Debian's chromium (found on PATH; playwright-core
// never downloads a browser) driven headless, and the headless desktop program for reference runs.
import { spawn, spawnSync, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, devices } from 'playwright-core';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = process.env.WEB_BUILD_DIR ? resolve(root, process.env.WEB_BUILD_DIR) : join(root, 'build', 'web');
export const nativeBin = process.env.CATCOUNTER_BIN || join(root, 'build', 'default', 'catcounter');
export const SAVE_FILES = ['playerInfo.dat', 'optionInfo.dat', 'catsInfo.dat', 'CanInfo.dat', 'ItemInfo.dat', 'QuestInfo.dat'];
// A phone: its viewport, pixel ratio, touch and mobile user agent.
export const phone = devices['Pixel 7'];

export function chromiumPath() {
  const which = spawnSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' });
  const path = which.stdout.trim();
  if (!path) throw new Error('chromium is not on PATH (Debian package chromium)');
  return path;
}

// extra: more options of serve.py (['--services', URL]).
export async function serve(extra = []) {
  const child = spawn('/usr/bin/python3', [join(root, 'web', 'serve.py'), '--dir', webDir, '--port', '0', ...extra], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((ok, fail) => {
    let out = '';
    child.stdout.on('data', d => {
      out += d;
      const m = out.match(/on (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) ok(m[1]);
    });
    child.on('exit', code => fail(new Error('serve.py ended with ' + code)));
  });
  return { url, close: () => child.kill() };
}

export const servicesBin = process.env.CATCOUNTER_SERVICES_BIN || join(root, 'build', 'default', 'server', 'catcounter-services');

// The real services server on a free port of 127.0.0.1 with a SQLite file of its own (and
// limits above the tests' bursts from one address); its access log is kept in `log`.
export async function startServices() {
  const dir = mkdtempSync(join(tmpdir(), 'catcounter-web-services-'));
  const child = spawn(servicesBin, ['--database', 'sqlite:' + join(dir, 'services.db'), '--host', '127.0.0.1', '--port', '0', '--access-log',
                                    '--address-rate', '10000', '--address-burst', '10000', '--account-rate', '10000', '--account-burst', '10000',
                                    '--signup-rate', '10000', '--signup-burst', '10000'], { stdio: ['ignore', 'pipe', 'pipe'] });
  const log = [];
  child.stderr.on('data', d => log.push(String(d)));
  const url = await new Promise((ok, fail) => {
    let out = '';
    child.stdout.on('data', d => {
      out += d;
      const m = out.match(/listening on (http:\/\/127\.0\.0\.1:\d+)/);
      if (m) ok(m[1]);
    });
    child.on('exit', code => fail(new Error('catcounter-services ended with ' + code + ': ' + log.join(''))));
  });
  return { url, log, dir, close: () => { child.kill(); rmSync(dir, { recursive: true, force: true }); } };
}

export async function launch() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: [...sandboxArgs(), '--disable-gpu', '--disable-dev-shm-usage', '--mute-audio'] });
}

// Chromium's sandbox cannot start as root (CI runs as root); anyone else keeps it.
export function sandboxArgs() {
  return process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
}

// A new page in a context of its own (its own storage), with every console error and page error kept.
export async function openPage(browser, url, contextOptions = phone) {
  const context = await browser.newContext({ ...contextOptions });
  const page = await context.newPage();
  const errors = [];
  page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', e => errors.push(String(e)));
  await page.goto(url);
  await waitForGame(page);
  return { context, page, errors };
}

// The game has started and painted a frame with every picture in it (or, started held with
// ?driver, waits for a script).
export async function waitForGame(page, timeout = 30000) {
  await page.waitForFunction(() => window.catcounter && window.catcounter.state.started && window.catcounter.painter &&
                             (window.catcounter.state.held || window.catcounter.painter.completeFrames > 0), null, { timeout });
}

// A frame painted with every picture in it, after whatever happened last.
export async function settled(page) {
  await page.waitForFunction(() => { const p = window.catcounter.painter; return p.last && p.pending === 0 && window.catcounter.state.fontsComplete; }, null, { timeout: 20000 });
  await page.evaluate(() => window.catcounter.painter.redraw());
}

// The same script through the desktop program, headless, on a fresh data directory.
export function nativeRun(script, args = []) {
  const dir = mkdtempSync(join(tmpdir(), 'catcounter-web-ref-'));
  const file = join(dir, 'script.txt');
  writeFileSync(file, script);
  const data = join(dir, 'data');
  const out = execFileSync(nativeBin, ['--headless', '--data-dir', data, '--script', file, ...args], { encoding: 'utf8' });
  const files = {};
  for (const f of SAVE_FILES) if (existsSync(join(data, f))) files[f] = readFileSync(join(data, f));
  rmSync(dir, { recursive: true, force: true });
  return { out, files };
}

export async function storedFiles(page) {
  const files = await page.evaluate(async () => {
    await window.catcounter.flush();
    const f = await window.catcounter.storedFiles();
    const out = {};
    for (const [k, v] of Object.entries(f)) out[k] = Array.from(v);
    return out;
  });
  const out = {};
  for (const [k, v] of Object.entries(files)) out[k] = Buffer.from(v);
  return out;
}

export async function dump(page) {
  const out = await page.evaluate(() => window.catcounter.runScript('dump\n', { hold: window.catcounter.state.held }));
  return JSON.parse(out.trim().split('\n').pop());
}

// Colours of the canvas at reference-screen points (1080 x 1920, y down), read in the page.
export async function pixels(page, points) {
  return page.evaluate(pts => {
    const p = window.catcounter.painter;
    const ctx = p.canvas.getContext('2d');
    return pts.map(([x, y]) => Array.from(ctx.getImageData(Math.round(p.box.x + x * p.box.scale), Math.round(p.box.y + y * p.box.scale), 1, 1).data));
  }, points);
}

// Share of the canvas pixels inside a reference rectangle for which test(r, g, b) holds.
export async function share(page, rect, testSource) {
  return page.evaluate(([r, src]) => {
    const p = window.catcounter.painter;
    const test = new Function('r', 'g', 'b', 'return ' + src);
    const x = Math.round(p.box.x + r[0] * p.box.scale), y = Math.round(p.box.y + r[1] * p.box.scale);
    const w = Math.round(r[2] * p.box.scale), h = Math.round(r[3] * p.box.scale);
    const d = p.canvas.getContext('2d').getImageData(x, y, w, h).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (test(d[i], d[i + 1], d[i + 2])) n++;
    return n / (d.length / 4);
  }, [rect, testSource]);
}
