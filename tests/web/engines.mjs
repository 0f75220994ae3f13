// The three browser engines behind one small interface, for the tests that compare their
// pictures: Chromium (Debian's chromium through playwright-core), Firefox (Debian's firefox-esr
// over WebDriver BiDi through puppeteer-core) and WebKit (WebKitGTK's WebKitWebDriver, spoken to
// over classic WebDriver HTTP by the few calls below, its MiniBrowser under a virtual display).
// None of them is downloaded: each is found on the machine, and a missing one is an error that
// names its Debian package.
//
//   const e = await openEngine('firefox', { width: 540, height: 960 });
//   await e.goto(url);
//   const v = await e.eval(arg => document.title, null);   // fn runs in the page, may be async
//   await e.close();
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { chromiumPath, sandboxArgs } from './harness.mjs';

export const ENGINES = ['chromium', 'firefox', 'webkit'];

function onPath(names, pkg) {
  for (const n of names) {
    const r = spawnSync('sh', ['-c', 'command -v ' + n], { encoding: 'utf8' });
    if (r.stdout.trim()) return r.stdout.trim();
  }
  throw new Error(names[0] + ' is not on PATH (Debian package ' + pkg + ')');
}

function freePort() {
  return new Promise((ok, fail) => {
    const s = createServer();
    s.on('error', fail);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => ok(port)); });
  });
}

const sleep = ms => new Promise(r => setTimeout(r, ms));

async function openChromium({ width, height }) {
  const args = [...sandboxArgs(), '--disable-gpu', '--disable-dev-shm-usage', '--mute-audio'];
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  return {
    name: 'chromium',
    goto: url => page.goto(url),
    eval: (fn, arg) => page.evaluate(fn, arg),
    page,
    context,
    close: () => browser.close(),
  };
}

async function openFirefox({ width, height }) {
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', headless: true,
    executablePath: onPath(['firefox-esr', 'firefox'], 'firefox-esr'),
    args: ['--width=' + width, '--height=' + height],
    // Silence, and no window of the browser's own asking for attention.
    extraPrefsFirefox: { 'media.volume_scale': '0.0', 'browser.shell.checkDefaultBrowser': false },
  });
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  return {
    name: 'firefox',
    goto: url => page.goto(url),
    eval: (fn, arg) => page.evaluate(fn, arg),
    page,
    close: () => browser.close(),
  };
}

// WebKitGTK: a virtual display of our own when there is none, WebKitWebDriver on a free port,
// and one session of its MiniBrowser.
function miniBrowser() {
  for (const lib of ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib', '/usr/libexec']) {
    if (!existsSync(lib)) continue;
    for (const d of readdirSync(lib).filter(n => /^webkit2?gtk-[0-9.]+$/.test(n)).sort().reverse()) {
      const p = join(lib, d, 'MiniBrowser');
      if (existsSync(p)) return p;
    }
  }
  throw new Error('WebKitGTK\'s MiniBrowser is missing (Debian package libwebkit2gtk-4.1-0)');
}

async function startXvfb() {
  const xvfb = onPath(['Xvfb'], 'xvfb');
  for (let n = 90 + Math.floor(Math.random() * 400); ; n++) {
    if (existsSync('/tmp/.X11-unix/X' + n) || existsSync('/tmp/.X' + n + '-lock')) continue;
    const child = spawn(xvfb, [':' + n, '-screen', '0', '1600x1600x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
    for (let i = 0; i < 50; i++) {
      await sleep(100);
      if (existsSync('/tmp/.X11-unix/X' + n)) return { display: ':' + n, close: () => child.kill() };
      if (child.exitCode !== null) break;
    }
    child.kill();
    if (n > 1000) throw new Error('Xvfb did not start');
  }
}

async function openWebKit({ width, height }) {
  const driverPath = onPath(['WebKitWebDriver'], 'webkit2gtk-driver');
  const binary = miniBrowser();
  const x = process.env.DISPLAY ? null : await startXvfb();
  const port = await freePort();
  const home = mkdtempSync(join(tmpdir(), 'catcounter-webkit-'));
  const env = { ...process.env, HOME: home, XDG_CACHE_HOME: join(home, 'cache'), XDG_DATA_HOME: join(home, 'data'),
                WEBKIT_DISABLE_COMPOSITING_MODE: '1', ...(x ? { DISPLAY: x.display } : {}) };
  const driver = spawn(driverPath, ['--port=' + port, '--host=127.0.0.1'], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let driverErr = '';
  driver.stderr.on('data', d => { driverErr = (driverErr + d).slice(-4000); });
  const base = 'http://127.0.0.1:' + port;
  const call = async (method, path, body) => {
    const res = await fetch(base + path, { method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body) });
    const json = await res.json().catch(() => ({}));
    if (!res.ok) throw new Error('WebKitWebDriver ' + method + ' ' + path + ': ' + JSON.stringify(json.value || json).slice(0, 600));
    return json.value;
  };
  const cleanup = () => { driver.kill(); if (x) x.close(); rmSync(home, { recursive: true, force: true }); };
  let session;
  try {
    for (let i = 0; ; i++) {
      try { await fetch(base + '/status'); break; } catch (e) {
        if (i > 100 || driver.exitCode !== null) throw new Error('WebKitWebDriver did not start: ' + driverErr);
        await sleep(100);
      }
    }
    const created = await call('POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary, args: ['--automation'] } } } });
    session = '/session/' + created.sessionId;
    // The window's rectangle includes its frame: grow it until the page's viewport is the size asked.
    await call('POST', session + '/window/rect', { x: 0, y: 0, width, height });
    for (let i = 0; i < 3; i++) {
      const inner = await call('POST', session + '/execute/sync', { script: 'return [innerWidth, innerHeight];', args: [] });
      const rect = await call('GET', session + '/window/rect');
      if (inner[0] === width && inner[1] === height) break;
      await call('POST', session + '/window/rect', { x: 0, y: 0, width: rect.width + width - inner[0], height: rect.height + height - inner[1] });
    }
  } catch (e) {
    cleanup();
    throw e;
  }
  const evalIn = async (fn, arg) => {
    const script = 'const done = arguments[arguments.length - 1];' +
      'Promise.resolve().then(() => (' + fn.toString() + ')(arguments[0]))' +
      '.then(v => done({ ok: v === undefined ? null : v }), e => done({ err: String(e && e.stack || e) }));';
    const out = await call('POST', session + '/execute/async', { script, args: [arg === undefined ? null : arg] });
    if (out && out.err) throw new Error('in WebKit: ' + out.err);
    return out ? out.ok : null;
  };
  return {
    name: 'webkit',
    goto: url => call('POST', session + '/url', { url }),
    eval: evalIn,
    close: async () => {
      try { await call('DELETE', session); } catch (e) { /* the browser is gone already */ }
      cleanup();
    },
  };
}

export async function openEngine(name, view) {
  if (name === 'chromium') return openChromium(view);
  if (name === 'firefox') return openFirefox(view);
  if (name === 'webkit') return openWebKit(view);
  throw new Error('no engine ' + name);
}

// Polls fn in the page until it returns something truthy.
export async function waitIn(engine, fn, arg, timeout = 30000, what = 'a condition') {
  const end = Date.now() + timeout;
  for (;;) {
    let v = null;
    try { v = await engine.eval(fn, arg); } catch (e) { if (Date.now() > end) throw e; }
    if (v) return v;
    if (Date.now() > end) throw new Error(engine.name + ': timed out waiting for ' + what);
    await sleep(100);
  }
}
