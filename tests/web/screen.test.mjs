// The title, every page of the story and the play screen fill the window at a phone's and a
// tablet's shapes (touch, Chromium): no band at any edge, the top bar on the top edge and the menu bar on the bottom one, every control of
// the play screen inside the window and answering a real tap where it is drawn (the store button
// too, which nothing of the page covers); the options panel, where export and import now live,
// holds play while it is open and closes on a tap beside it and on the back key.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { serve, launch, openPage, settled, dump, webDir } from './harness.mjs';

const SCRIPT = readFileSync(new URL('./to-first-can.txt', import.meta.url), 'utf8');
const shots = join(webDir, 'test-shots');
let server, browser;

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await serve();
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// A touch device of the given CSS size (a phone held upright, a tablet held sideways).
const device = (width, height) => ({ viewport: { width, height }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
const SHAPES = [[412, 915], [360, 640], [1280, 800]];

// Where a named object of the game is drawn (CSS pixels), once it shows.
async function at(page, name) {
  const h = await page.waitForFunction(n => window.catcounter.objectScreen(n), name, { timeout: 5000 });
  return h.jsonValue();
}
async function tap(page, name) {
  const p = await at(page, name);
  await page.touchscreen.tap(p.x, p.y);
  await page.waitForTimeout(400);
}
const shown = (page, name) => page.evaluate(n => window.catcounter.objectScreen(n) !== null, name);

// The play screen of a new player, the first cat served, playing on.
async function playScreen(width, height) {
  const opened = await openPage(browser, server.url + '?driver', device(width, height));
  await opened.page.evaluate(s => window.catcounter.runScript(s), SCRIPT);
  await opened.page.waitForTimeout(300);
  await settled(opened.page);
  return opened;
}

// Canvas pixels along the window's four edges, two device pixels in, that are the bare black of
// no picture.
async function blackAtEdges(page) {
  return page.evaluate(() => {
    const c = window.catcounter.painter.canvas, ctx = c.getContext('2d'), out = [];
    const probe = (x, y) => {
      const d = ctx.getImageData(Math.round(x), Math.round(y), 1, 1).data;
      if (d[0] < 8 && d[1] < 8 && d[2] < 8) out.push([Math.round(x), Math.round(y)]);
    };
    for (let i = 0; i <= 40; i++) {
      const fx = (c.width - 5) * i / 40 + 2, fy = (c.height - 5) * i / 40 + 2;
      probe(fx, 2); probe(fx, c.height - 3); probe(2, fy); probe(c.width - 3, fy);
    }
    return out;
  });
}

for (const [width, height] of SHAPES) {
  test(`${width} x ${height}: the play screen fills the window, its bars on the edges, every control tappable`, async () => {
    const { context, page, errors } = await playScreen(width, height);
    await page.screenshot({ path: join(shots, `screen-${width}x${height}.png`) });
    assert.deepEqual(await blackAtEdges(page), [], 'no band at the edges');

    // Reference pixels to CSS pixels.
    const scale = await page.evaluate(() => {
      const p = window.catcounter.painter;
      return p.box.scale * p.canvas.clientWidth / p.canvas.width;
    });
    // The hearts' pill keeps its margin to the top edge (its centre 90 px below it), the menu bar
    // lies on the bottom edge (its centre 110 px above it), whatever the window's shape.
    const life = await at(page, 'LifePill'), bar = await at(page, 'MenuBar');
    assert.ok(Math.abs(life.y - 90 * scale) < 2, `the top bar on the top edge: ${life.y} vs ${90 * scale}`);
    assert.ok(Math.abs(bar.y - (height - 110 * scale)) < 2, `the menu bar on the bottom edge: ${bar.y} vs ${height - 110 * scale}`);

    // Every control of the play screen is inside the window.
    const controls = ['LifePill', 'GoldPill', 'DiaPill', 'OptionButton', 'PauseButton', 'QuestButton', 'IntemsionButton',
                      'IllustbookButton', 'StoreButton', 'HomeButton', 'TutorialButton'];
    for (const name of controls) {
      const p = await at(page, name);
      assert.ok(p.x > 0 && p.x < width && p.y > 0 && p.y < height, `${name} inside the window: ${p.x}, ${p.y}`);
    }
    // A real tap on each menu button opens its panel; the back key closes it again.
    for (const [button, panel] of [['StoreButton', 'StorePopup'], ['QuestButton', 'QuestPopup'],
                                   ['IllustbookButton', 'IllustbookPopup'], ['IntemsionButton', 'IntemsionPopup'],
                                   ['OptionButton', 'OptionPopup']]) {
      await tap(page, button);
      assert.ok(await shown(page, panel), `a tap on ${button} opens ${panel}`);
      if (button === 'StoreButton') await page.screenshot({ path: join(shots, `store-${width}x${height}.png`) });
      await page.keyboard.press('Escape');
      await page.waitForTimeout(500);
      assert.ok(!(await shown(page, panel)), `the back key closes ${panel}`);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
}

// The title and the story, step by step as a new player taps through them (both answers to the
// cat's question): every picture carries on past the portrait screen, never a band.
for (const [width, height] of SHAPES) {
  test(`${width} x ${height}: the title and every page of the story fill the window`, async () => {
    const { context, page, errors } = await openPage(browser, server.url + '?driver', device(width, height));
    const step = async (script, label) => {
      await page.evaluate(s => window.catcounter.runScript(s, { hold: true }), script);
      await page.waitForTimeout(100);
      await settled(page);
      assert.deepEqual(await blackAtEdges(page), [], `no band on ${label}`);
    };
    await step('frames 30\n', 'the title');
    await page.screenshot({ path: join(shots, `title-${width}x${height}.png`) });
    await step('click StartButton\nframes 30\n', 'the story\'s first page');
    let pages = 1;
    // "다음" until the cat asks its question (the button then gives way to the answers).
    while (!(await shown(page, 'Question'))) {
      assert.ok(pages < 20, 'the question comes');
      await step('click NextButton\nframes 20\n', `page ${++pages}`);
      if (pages === 4) await page.screenshot({ path: join(shots, `intro-${width}x${height}.png`) });
    }
    // The answer no, and its ending.
    await step('click NoButton\nframes 40\n', 'the answer no');
    assert.ok(await shown(page, 'GoAwayHuman'), 'the ending of the answer no shows');
    assert.deepEqual(errors, []);
    await context.close();

    // The answer yes, and the story's last pages up to the counter.
    const yes = await openPage(browser, server.url + '?driver', device(width, height));
    await yes.page.evaluate(s => window.catcounter.runScript(s, { hold: true }), SCRIPT.slice(0, SCRIPT.indexOf('dump')));
    for (let n = 0; (await dump(yes.page)).scene.name === 'TinlarkNIntro'; n++) {
      assert.ok(n < 20, 'the story ends');
      await yes.page.evaluate(s => window.catcounter.runScript(s, { hold: true }), n ? 'click NextButton\nframes 20\n' : 'click YesButton\nframes 20\n');
      await yes.page.waitForTimeout(100);
      await settled(yes.page);
      assert.deepEqual(await blackAtEdges(yes.page), [], `no band on page ${n + 1} after the answer yes`);
    }
    assert.deepEqual(yes.errors, []);
    await yes.context.close();
  });
}

test('360 x 640: the options panel (export, import) holds play while open; a tap beside it or the back key closes it', async () => {
  const { context, page, errors } = await playScreen(360, 640);
  // The second cat's serving is open: its can is on the counter and the paw's wait has begun.
  await page.waitForFunction(() => window.catcounter.objectScreen('CanHolder') && window.catcounter.objectScreen('TouchCan'),
                             null, { timeout: 15000 });
  await page.waitForTimeout(1500);
  await tap(page, 'OptionButton');
  assert.ok(await shown(page, 'OptionPopup'));
  for (const name of ['ExportButton', 'ImportButton']) {
    const p = await at(page, name);
    assert.ok(p.y > 0 && p.y < 640, `${name} inside the window: ${p.y}`);
  }
  await page.screenshot({ path: join(shots, 'options-360x640.png') });
  // Five seconds under the panel: frames run, the serving stands still (the paw never comes).
  const before = await dump(page);
  await page.waitForTimeout(5000);
  const held = await dump(page);
  assert.ok(held.frame.index > before.frame.index + 100, `frames ran: ${before.frame.index} -> ${held.frame.index}`);
  assert.deepEqual(held.play, before.play, 'the serving did not move on');
  assert.deepEqual(held.player, before.player, 'no heart lost, nothing paid');
  // A tap beside the panel (the top left of the window) closes it and play goes on.
  await page.touchscreen.tap(8, 8);
  await page.waitForTimeout(500);
  assert.ok(!(await shown(page, 'OptionPopup')), 'a tap beside the panel closes it');
  await page.waitForTimeout(6000);
  const playing = await dump(page);
  assert.notDeepEqual(playing.play, held.play, 'the serving goes on once the panel is closed');
  // The back key closes it too.
  await tap(page, 'OptionButton');
  assert.ok(await shown(page, 'OptionPopup'));
  await page.keyboard.press('Escape');
  await page.waitForTimeout(500);
  assert.ok(!(await shown(page, 'OptionPopup')), 'the back key closes the panel');
  assert.deepEqual(errors, []);
  await context.close();
});
