// The browser build on a slow phone: Debian's headless chromium with the common mobile lab
// profile applied through the DevTools protocol (4x CPU slowdown; 1.6 Mbps down, 750 kbps up,
// 150 ms round trip), a 412 x 915 phone screen at 2.625 device pixels a CSS pixel.
//   - cold: a fresh browser context (no cache, no stored profile, service workers blocked: none
//     installed, and none fetching beside the page, out of the throttling's reach), from the
//     navigation to the title ready to tap (its first frame drawn with every picture in it, the
//     loading screen gone), with the bytes received before it;
//   - warm: another context once its service worker has made the offline copy, started again
//     at 4x CPU (the network profile still on; the copy answers);
//   - serving: the refresh intervals and the page's work per refresh at 4x CPU, p50 / p99 over
//     ten seconds in the middle of a serving (the first cat's can up).
// Targets: the title ready to tap within 4 s cold and 1.5 s warm.
//   bash tests/web/run.sh    (or WEB_TEST_HOOKS=1 WEB_BUILD_DIR=build/web-test bash scripts/web.sh --build)
//   (cd tests/web && node ../../bench/web/mobile-bench.mjs)
// LOAD_BUILD (a folder under the project, default build/web when it is there, else the test build; or an absolute path) is the build whose
// loading is timed: the player's build. The serving runs on the test build (its driver
// brings the game to the can). RUNS sets how many cold and warm loads (default 3); RUNS=0 times
// the serving alone. SCREEN=WxH@DPR serves on another screen (default 412x915@2.625), e.g. the
// small phone 360x640@2 or a tablet 1280x800@1.5.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import assert from 'node:assert/strict';
import { join, resolve } from 'node:path';
import { launch, root, webDir, waitForGame } from '../../tests/web/harness.mjs';

const RUNS = Number(process.env.RUNS || 3);
const loadDir = process.env.LOAD_BUILD ? resolve(root, process.env.LOAD_BUILD)
  : existsSync(join(root, 'build/web/build.json')) ? join(root, 'build/web') : webDir;
const SCRIPT = readFileSync(join(root, 'tests/web/to-first-can.txt'), 'utf8').replace(/tap-tag CanRing[\s\S]*$/, '');
const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true };
const SERVE_SCREEN = (() => {
  const m = (process.env.SCREEN || '').match(/^(\d+)x(\d+)(?:@([\d.]+))?$/);
  if (process.env.SCREEN && !m) throw new Error('SCREEN is WxH or WxH@DPR, e.g. 360x640@2');
  return m ? { ...PHONE, viewport: { width: +m[1], height: +m[2] }, deviceScaleFactor: m[3] ? +m[3] : 1 } : PHONE;
})();
const NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const CPU = 4;

function serveCounting(dir) {
  const child = spawn('/usr/bin/python3', [join(root, 'web/serve.py'), '--dir', dir, '--port', '0'],
                      { env: { ...process.env, SERVE_LOG: '1' }, stdio: ['ignore', 'pipe', 'pipe'] });
  const log = [];
  let err = '';
  child.stderr.on('data', d => {
    err += d;
    const lines = err.split('\n');
    err = lines.pop();
    for (const l of lines) { const m = l.match(/^serve: (\S+) (\S+) (\d+) (\d+)/); if (m) log.push({ path: m[2], status: +m[3], bytes: +m[4] }); }
  });
  return new Promise(ok => {
    let out = '';
    child.stdout.on('data', d => { out += d; const m = out.match(/on (http:\/\/127\.0\.0\.1:\d+\/)/); if (m) ok({ url: m[1], log, close: () => child.kill() }); });
  });
}

const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(p / 100 * s.length))] : NaN; };
const ms = v => v.toFixed(0) + ' ms';

async function throttle(context, page, network) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU });
  if (network) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', NETWORK);
  }
  return cdp;
}

// From the navigation to the title ready to tap: its first complete frame, the loading screen gone.
async function titleReady(page) {
  await page.waitForFunction(() => window.catcounter && window.catcounter.state.firstFrameMs !== null &&
                             document.getElementById('loading').classList.contains('done'), null, { timeout: 120000, polling: 50 });
  return page.evaluate(() => window.catcounter.state.firstFrameMs);
}

const browser = await launch();
const loads = await serveCounting(loadDir);
const cold = [], warm = [], coldMarks = [], warmMarks = [];
let coldBytes = 0, coldResponses = 0, afterBytes = 0;
for (let i = 0; i < RUNS; i++) {
  // Cold: nothing cached, no service worker (blocked, so none can fetch beside the page: the
  // DevTools throttling reaches only the page's own requests).
  let context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  let page = await context.newPage();
  await throttle(context, page, true);
  const mark = loads.log.length;
  await page.goto(loads.url);
  cold.push(await titleReady(page));
  coldMarks.push(await page.evaluate(() => window.catcounter.state.marks));
  // What arrived before the title, by the page's own resource timing (bytes on the wire).
  const beforeTitle = await page.evaluate(() => {
    const t = window.catcounter.state.firstFrameMs;
    const all = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')].filter(e => e.responseEnd <= t);
    return { bytes: all.reduce((n, e) => n + (e.transferSize || 0), 0), count: all.length };
  });
  await page.waitForTimeout(3000);   // what the page fetches after the title
  if (i === 0) {
    coldBytes = beforeTitle.bytes;
    coldResponses = beforeTitle.count;
    afterBytes = loads.log.slice(mark).reduce((n, r) => n + r.bytes, 0) - coldBytes;
  }
  await context.close();

  // Warm: a first load makes the offline copy; the next start comes from it, at 4x CPU (and
  // the network profile still on).
  context = await browser.newContext(PHONE);
  page = await context.newPage();
  await page.goto(loads.url);
  await titleReady(page);
  await page.waitForFunction(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg || !reg.active || reg.active.state !== 'activated') return false;
    const keys = await caches.keys();
    if (!keys.length) return false;
    return (await (await caches.open(keys[0])).keys()).length >= 10;
  }, null, { timeout: 120000, polling: 250 });
  await page.close();
  page = await context.newPage();
  await throttle(context, page, true);
  // (a start may still find the worker being brought up again; the next one is controlled)
  for (let tries = 0; ; tries++) {
    await page.goto(loads.url);
    if (await page.evaluate(() => !!navigator.serviceWorker.controller)) break;
    assert(tries < 3, 'the warm start comes from the offline copy');
    await page.waitForTimeout(500);
  }
  warm.push(await titleReady(page));
  warmMarks.push(await page.evaluate(() => window.catcounter.state.marks));
  await context.close();
}
loads.close();

// The middle of a serving at 4x CPU.
const serving = await serveCounting(webDir);
const context = await browser.newContext(SERVE_SCREEN);
const page = await context.newPage();
await page.goto(serving.url + '?driver');
await waitForGame(page, 60000);
await page.evaluate(s => window.catcounter.runScript(s), SCRIPT);
await page.waitForTimeout(1500);   // the scene's pictures rasterised, the clips rendered
await throttle(context, page, false);
await page.waitForTimeout(500);
await page.evaluate(() => {
  window.catcounter.state.tickMs.length = 0;
  window.__intervals = [];
  let last = null;
  const loop = t => { if (last !== null) window.__intervals.push(t - last); last = t; requestAnimationFrame(loop); };
  requestAnimationFrame(loop);
});
await page.waitForTimeout(10000);
const { ticks, intervals, scene } = await page.evaluate(() => ({
  ticks: window.catcounter.state.tickMs.slice(), intervals: window.__intervals.slice(),
  scene: JSON.parse(window.catcounter.runScript('dump\n').trim().split('\n').pop()).scene.name,
}));
await context.close();
serving.close();
await browser.close();

const verdict = (v, target) => (v <= target ? 'met' : 'NOT met');
const screen = c => `${c.viewport.width}x${c.viewport.height} @${c.deviceScaleFactor}`;
console.log(`mobile bench: chromium headless, ${screen(PHONE)}, CPU ${CPU}x, ${NETWORK.downloadThroughput * 8 / 1e6} Mbps down, ${NETWORK.latency} ms RTT, ${new Date().toISOString()}`);
console.log(`load build: ${loadDir}`);
if (RUNS > 0) {
console.log(`cold, title ready to tap: median ${ms(pct(cold, 50))} (${cold.map(ms).join(', ')}); target 4000 ms: ${verdict(pct(cold, 50), 4000)}`);
console.log(`  received before the title: ${(coldBytes / 1024).toFixed(0)} KB in ${coldResponses} responses; sent in all (the title's and what follows in 3 s): ${((coldBytes + afterBytes) / 1024).toFixed(0)} KB`);
console.log(`warm (offline copy), title ready to tap: median ${ms(pct(warm, 50))} (${warm.map(ms).join(', ')}); target 1500 ms: ${verdict(pct(warm, 50), 1500)}`);
const steps = m => Object.entries(m || {}).sort((a, b) => a[1] - b[1]).map(([k, v]) => k + ' ' + v.toFixed(0)).join(', ');
console.log(`  steps of the first cold load (ms): ${steps(coldMarks[0])}; of the first warm one: ${steps(warmMarks[0])}`);
}
console.log(`serving at ${CPU}x CPU on ${screen(SERVE_SCREEN)} (${scene}): refresh interval p50 ${pct(intervals, 50).toFixed(1)} ms, p99 ${pct(intervals, 99).toFixed(1)} ms over ${intervals.length}; ` +
            `work per refresh p50 ${pct(ticks, 50).toFixed(2)} ms, p99 ${pct(ticks, 99).toFixed(2)} ms`);
