// Benchmarks of the browser build in Debian's headless chromium at 1080 x 1920 (one CSS pixel a
// reference pixel), served from 127.0.0.1 by web/serve.py:
//   - navigation to the first frame drawn with every picture in it (five fresh loads);
//   - the bytes the server sends for a first load (gzip), the service worker's copy included;
//   - the work of one display refresh in the middle of a serving (the frames it runs and their
//     painting), p50 / p99 over ten seconds, beside the refresh intervals the browser keeps;
//   - peak JavaScript heap + WebAssembly memory over the whole serving run;
//   - the battery's figure: the page's own work per second (CDP's TaskDuration, all of its main
//     thread's tasks) while the game-over dialog is held over the breathing cats, as a share of
//     one core, beside the share of the screen its frames repaint.
// Run it on the test build (it drives the game with the page's driver hook):
//   bash tests/web/run.sh            (or WEB_TEST_HOOKS=1 WEB_BUILD_DIR=build/web-test bash scripts/web.sh --build)
//   (cd tests/web && WEB_BUILD_DIR=build/web-test node ../../bench/web/web-bench.mjs)
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launch, root, webDir, waitForGame } from '../../tests/web/harness.mjs';

const SCRIPT = readFileSync(join(root, 'tests/web/to-first-can.txt'), 'utf8').replace(/tap-tag CanRing[\s\S]*$/, '');
const VIEW = { viewport: { width: 1080, height: 1920 }, deviceScaleFactor: 1, hasTouch: true, isMobile: false };

function serveCounting() {
  const child = spawn('/usr/bin/python3', [join(root, 'web/serve.py'), '--dir', webDir, '--port', '0'],
                      { env: { ...process.env, SERVE_LOG: '1' }, stdio: ['ignore', 'pipe', 'pipe'] });
  const log = [];
  let err = '';
  child.stderr.on('data', d => {
    err += d;
    const lines = err.split('\n');
    err = lines.pop();
    for (const l of lines) { const m = l.match(/^serve: (\S+) (\S+) (\d+) (\d+)$/); if (m) log.push({ path: m[2], status: +m[3], bytes: +m[4] }); }
  });
  return new Promise(ok => {
    let out = '';
    child.stdout.on('data', d => { out += d; const m = out.match(/on (http:\/\/127\.0\.0\.1:\d+\/)/); if (m) ok({ url: m[1], log, close: () => child.kill() }); });
  });
}

const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(p / 100 * s.length))] : NaN; };
const mb = b => (b / (1024 * 1024)).toFixed(1) + ' MB';

const server = await serveCounting();
const browser = await launch();

// First frames and first-load bytes, each load in a fresh context (no cache, no stored profile).
const firsts = [];
let firstLoadBytes = 0, firstLoadFiles = 0;
for (let i = 0; i < 5; i++) {
  const context = await browser.newContext(VIEW);
  const page = await context.newPage();
  const mark = server.log.length;
  await page.goto(server.url);
  await page.waitForFunction(() => window.catcounter && window.catcounter.state.firstFrameMs !== null, null, { timeout: 30000 });
  firsts.push(await page.evaluate(() => window.catcounter.state.firstFrameMs));
  if (i === 0) {
    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await page.waitForTimeout(1500);   // the offline copy is filled
    const sent = server.log.slice(mark);
    firstLoadBytes = sent.reduce((n, r) => n + r.bytes, 0);
    firstLoadFiles = sent.length;
  }
  await context.close();
}

// The middle of a serving: the first cat's can is up and waits for its gesture.
const context = await browser.newContext(VIEW);
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
await cdp.send('Performance.enable');
let peak = 0, peakJs = 0, peakWasm = 0;
const sample = async () => {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const js = metrics.find(m => m.name === 'JSHeapTotalSize').value;
  const wasm = await page.evaluate(() => window.catcounter ? window.catcounter.wasmBytes() : 0).catch(() => 0);
  if (js + wasm > peak) { peak = js + wasm; peakJs = js; peakWasm = wasm; }
};
const sampler = setInterval(() => sample().catch(() => {}), 200);
await page.goto(server.url + '?driver');
await waitForGame(page);
await page.evaluate(s => window.catcounter.runScript(s), SCRIPT);
// The script's frames were not painted: the scene's pictures are rasterised in the first
// refreshes after it, and the clips render one a refresh. Measure after that.
await page.waitForTimeout(1500);
await page.evaluate(() => {
  window.catcounter.state.tickMs.length = 0;
  window.__intervals = [];
  window.__dirty = [];
  const painter = window.catcounter.painter, paint = painter.paint.bind(painter);
  painter.paint = (...args) => { paint(...args); window.__dirty.push(painter.dirtyShare); };
  let last = null;
  const loop = t => { if (last !== null) window.__intervals.push(t - last); last = t; requestAnimationFrame(loop); };
  requestAnimationFrame(loop);
});
await page.waitForTimeout(10000);
const { ticks, intervals, scene, commands, dirty } = await page.evaluate(() => ({
  ticks: window.catcounter.state.tickMs.slice(), intervals: window.__intervals.slice(), dirty: window.__dirty.slice(),
  scene: JSON.parse(window.catcounter.runScript('dump\n').trim().split('\n').pop()).scene.name,
  commands: window.catcounter.painter.last.count,
}));
await sample();
clearInterval(sampler);

// Held: the paw takes the cans until no heart is left and the game-over dialog stays up.
await page.evaluate(s => window.catcounter.runScript(s), 'seconds 100\n');
await page.waitForTimeout(2000);
await page.evaluate(() => { window.__dirty = []; });
const work = async () => (await cdp.send('Performance.getMetrics')).metrics.find(m => m.name === 'TaskDuration').value;
const work0 = await work(), wall0 = Date.now();
await page.waitForTimeout(10000);
const heldShare = (await work() - work0) / ((Date.now() - wall0) / 1000);
const held = await page.evaluate(() => ({
  over: JSON.parse(window.catcounter.runScript('dump\n').trim().split('\n').pop()).layout.gameOverFrame !== null,
  dirty: window.__dirty.slice(),
}));
await browser.close();
server.close();

console.log(`web bench: chromium headless, 1080x1920, ${new Date().toISOString()}`);
console.log(`navigation to first complete frame: median ${pct(firsts, 50).toFixed(0)} ms, max ${Math.max(...firsts).toFixed(0)} ms (${firsts.map(f => f.toFixed(0)).join(', ')})`);
console.log(`first load: ${(firstLoadBytes / 1024).toFixed(0)} KB sent in ${firstLoadFiles} responses (gzip; the offline copy included)`);
console.log(`mid-serving (${scene}, ${commands} draw commands): work per refresh p50 ${pct(ticks, 50).toFixed(2)} ms, p99 ${pct(ticks, 99).toFixed(2)} ms, max ${Math.max(...ticks).toFixed(2)} ms over ${ticks.length} refreshes`);
console.log(`  refresh interval p50 ${pct(intervals, 50).toFixed(2)} ms, p99 ${pct(intervals, 99).toFixed(2)} ms; share of the screen repainted: median ${(100 * pct(dirty, 50)).toFixed(0)} %`);
console.log(`peak memory: ${mb(peak)} (JS heap ${mb(peakJs)} + WebAssembly ${mb(peakWasm)})`);
console.log(`game-over dialog held${held.over ? '' : ' (NOT reached)'}: the page's work ${(100 * heldShare).toFixed(1)} % of a core; ` +
            `${held.dirty.filter(d => d > 0).length} of ${held.dirty.length} paints repainted anything, median share ${(100 * pct(held.dirty, 50)).toFixed(1)} %`);
