// The same frames in Firefox and WebKit as in Chromium: the title, the intro's narration and
// speech boxes, a served can, and the game after a reload that kept the profile. The page's
// driver (?driver) makes each frame the same in every engine (the game is deterministic by its
// seed), so each engine's canvas is compared with Chromium's picture of that frame.
//
// The viewport is a phone's shape, taller than 9:16 (9:20), so every frame also shows the art
// that carries the world on past the reference screen, drawn from parts of pictures several
// screens wide; the whole canvas is compared, that art with the rest.
//
// The comparison is tolerant, because engines antialias edges and text a little differently:
// both canvases are averaged over cells of 20 x 20 reference pixels (10 x 10 canvas pixels at
// the 540 x 1200 viewport used here), and a cell differs when one of its mean channels is more
// than CELL_TOLERANCE (of 255) apart. A frame matches when at most MAX_DIFFERING of its cells
// differ. Measured when this was written: Firefox matches Chromium everywhere (no cell off, the
// worst by 24 levels); WebKit places the title's large bold lettering a pixel apart, 0.66 % of
// the title's cells, and at most 0.03 % elsewhere (at 540 x 960, before the viewport grew to a
// phone's shape: 0.83 % and 0.04 %). A picture drawn at its own proportions in a
// box of another shape (the fault this guards: the intro's boxes, the sky, the tablecloth) moved
// 5.8-11.8 % of the cells, by up to 247 levels.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve, webDir } from './harness.mjs';
import { openEngine, waitIn } from './engines.mjs';

const VIEW = { width: 540, height: 1200 };
const CELL = 20;                 // reference pixels a side of a compared cell
const CELL_TOLERANCE = 40;       // levels of 255 a cell's mean channel may be apart
const MAX_DIFFERING = 0.02;      // share of cells that may differ
const SEED = 'seed=7';

const FULL = readFileSync(new URL('./to-first-can.txt', import.meta.url), 'utf8');
const lines = FULL.split('\n');
const upTo = (n) => lines.slice(0, n).join('\n') + '\n';
const nth = (word, k) => { let seen = 0; return lines.findIndex(l => l.startsWith(word) && ++seen === k); };
// The frames, in this order in every engine (the later ones start from the profile the earlier left).
const FRAMES = [
  { name: 'title', script: 'frames 30\n' },
  { name: 'intro-narration', script: upTo(nth('click StartButton', 1) + 2) },
  { name: 'intro-speech', script: upTo(nth('click YesButton', 1) + 6) },
  { name: 'served-can', script: FULL.replace(/tap-tag CanRing[\s\S]*$/, '') },
  { name: 'after-reload', script: FULL, reload: 'frames 10\nclick StartButton\nframes 90\n' },
];

const shots = join(webDir, 'test-shots', 'engines');
let server, reference;

// Page side: the game is up; a driver script; a frame painted with every picture in it; cells.
const ready = () => !!(window.catcounter && window.catcounter.state.started && window.catcounter.painter && window.catcounter.state.held);
const run = text => window.catcounter.runScript(text, { hold: true });
const settled = () => {
  const p = window.catcounter.painter;
  if (!p.last || p.pending !== 0 || !window.catcounter.state.fontsComplete) return false;
  p.redraw();
  return p.pending === 0;
};
// (a frame first: a world held before its first frame has not read its profile yet)
const dumpPlayer = () => JSON.parse(window.catcounter.runScript('frames 1\ndump\n', { hold: true }).trim().split('\n').pop()).player;
const flush = async () => { await window.catcounter.flush(); return true; };
const cells = cell => {
  const p = window.catcounter.painter, c = p.canvas, side = cell * p.box.scale;
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const cols = Math.floor(c.width / side), rows = Math.floor(c.height / side), out = [];
  for (let r = 0; r < rows; r++) {
    for (let q = 0; q < cols; q++) {
      const x0 = Math.round(q * side), x1 = Math.max(x0 + 1, Math.round((q + 1) * side));
      const y0 = Math.round(r * side), y1 = Math.max(y0 + 1, Math.round((r + 1) * side));
      let sr = 0, sg = 0, sb = 0, n = 0;
      for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) {
        const i = 4 * (y * c.width + x);
        sr += d[i]; sg += d[i + 1]; sb += d[i + 2]; n++;
      }
      out.push(Math.round(sr / n), Math.round(sg / n), Math.round(sb / n));
    }
  }
  return { cols, rows, cells: out, png: c.toDataURL('image/png'), error: window.catcounter.state.error };
};

async function capture(engine) {
  const out = {};
  const url = server.url + '?driver&' + SEED;
  for (const f of FRAMES) {
    await engine.goto(url);
    await waitIn(engine, ready, null, 60000, 'the game');
    await engine.eval(run, f.script);
    if (f.reload) {
      const before = await engine.eval(dumpPlayer);
      await engine.eval(flush);
      await engine.goto(url);
      await waitIn(engine, ready, null, 60000, 'the game after the reload');
      const after = await engine.eval(dumpPlayer);
      assert.deepEqual(after, before, engine.name + ': the reload kept the profile');
      await engine.eval(run, f.reload);
    }
    await waitIn(engine, settled, null, 30000, f.name + ' painted whole');
    const got = await engine.eval(cells, CELL);
    assert.equal(got.error, null, engine.name + ': the page reports no error');
    writeFileSync(join(shots, f.name + '-' + engine.name + '.png'), Buffer.from(got.png.split(',')[1], 'base64'));
    out[f.name] = got;
  }
  return out;
}

// Share of cells that differ, and the largest difference.
export function compareCells(a, b) {
  assert.equal(a.cells.length, b.cells.length);
  let differ = 0, worst = 0;
  const rows = new Map();   // reference y of a row -> how many of its cells differ
  for (let i = 0; i < a.cells.length; i += 3) {
    const d = Math.max(Math.abs(a.cells[i] - b.cells[i]), Math.abs(a.cells[i + 1] - b.cells[i + 1]), Math.abs(a.cells[i + 2] - b.cells[i + 2]));
    worst = Math.max(worst, d);
    if (d > CELL_TOLERANCE) {
      differ++;
      const y = Math.floor(i / 3 / a.cols) * CELL;
      rows.set(y, (rows.get(y) || 0) + 1);
    }
  }
  const where = [...rows].map(([y, n]) => 'y ' + y + ': ' + n).join(', ');
  return { share: differ / (a.cells.length / 3), worst, where };
}

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await serve();
  const chromium = await openEngine('chromium', VIEW);
  try { reference = await capture(chromium); } finally { await chromium.close(); }
});
after(() => { if (server) server.close(); });

for (const name of ['firefox', 'webkit']) {
  test(name + ' draws the title, the intro\'s boxes, a served can and a reloaded profile as Chromium does', async t => {
    const engine = await openEngine(name, VIEW);
    try {
      const got = await capture(engine);
      for (const f of FRAMES) {
        await t.test(f.name, () => {
          const d = compareCells(got[f.name], reference[f.name]);
          console.log(`${name} ${f.name}: ${(100 * d.share).toFixed(2)} % of cells differ, worst ${d.worst}${d.where ? ' (' + d.where + ')' : ''}`);
          assert.ok(d.share <= MAX_DIFFERING, `${name} ${f.name}: ${(100 * d.share).toFixed(2)} % of cells differ from Chromium's (worst by ${d.worst}; rows ${d.where}); see ${shots}`);
        });
      }
    } finally {
      await engine.close();
    }
  });
}
