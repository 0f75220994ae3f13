// Two tabs on one profile (two pages of one browser context, so one storage and one set of
// locks): only one plays; the other says so and, when asked to play here, has the first save
// and stop before it loads; a tab that does not answer has the profile taken from it; and
// where there are no Web Locks, a tab whose stored profile is older than the stored one
// writes nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { serve, launch, waitForGame, storedFiles, dump, SAVE_FILES, phone } from './harness.mjs';

const SCRIPT = readFileSync(new URL('./to-first-can.txt', import.meta.url), 'utf8');
// A change of the profile: vibration switched in the options (the options file changes).
const CHANGE = 'click OptionButton\nframes 10\nclick OptionPopup/Panel/vibOn\nframes 10\nclick OptionPopup/Panel/OptionCloseButton\nframes 10\n';
let server, browser;

before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

async function tab(context, url, init) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(String(e)));
  if (init) await page.addInitScript(init);
  await page.goto(url);
  return { page, errors };
}

const frameIndex = async page => (await dump(page)).frame.index;
// The save files the game itself has now (its file system, not the browser's storage).
async function gameFiles(page) {
  const files = await page.evaluate(names => names.map(n => Array.from(window.Module.FS.readFile('/data/' + n))), SAVE_FILES);
  return Object.fromEntries(SAVE_FILES.map((n, i) => [n, Buffer.from(files[i])]));
}

for (const answers of [true, false]) {
  test(answers ? 'a second tab waits, and "play here" makes the first save and stop, then loads what it saved'
               : 'a first tab that does not answer has the profile taken from it and stops', async () => {
    const context = await browser.newContext(phone);
    // The tab that does not answer hears nothing from the others (as a frozen background tab).
    const a = await tab(context, server.url + '?driver', answers ? null : () => { delete window.BroadcastChannel; });
    await waitForGame(a.page);
    await a.page.evaluate(s => window.catcounter.runScript(s), SCRIPT);   // and plays on
    const b = await tab(context, server.url);
    await b.page.waitForSelector('#action:not([hidden])', { timeout: 10000 });
    assert.match(await b.page.textContent('#status'), /다른 탭에서 하고 있어요/);
    assert.equal(await b.page.textContent('#action'), '여기서 하기');
    assert.equal(await b.page.evaluate(() => window.catcounter.state.started), false, 'the second tab has not started');
    assert.equal(await a.page.evaluate(() => window.catcounter.state.stopped), false, 'the first tab plays on meanwhile');
    // The first tab changes its profile after the second opened: the hand-over must carry it.
    const before = await gameFiles(a.page);
    await a.page.evaluate(s => window.catcounter.runScript(s), CHANGE);
    const lastOfA = await gameFiles(a.page);
    assert.ok(!lastOfA['optionInfo.dat'].equals(before['optionInfo.dat']), 'the change is in the options file');

    await b.page.click('#action');
    await waitForGame(b.page, 20000);
    await a.page.waitForFunction(() => window.catcounter.state.stopped, null, { timeout: 5000 });
    await a.page.waitForSelector('#message.show');
    assert.match(await a.page.textContent('#message'), /다른 탭에서 게임을 이어서 하고 있어요/);
    await b.page.waitForTimeout(300);
    const inB = await gameFiles(b.page);
    if (answers) for (const f of SAVE_FILES) assert.ok(inB[f].equals(lastOfA[f]), f + ': the second tab plays what the first saved when it stopped');
    else assert.ok((await dump(b.page)).player.Gold > 0, 'the second tab plays the stored profile');

    // The stopped tab runs no frames and stores nothing more.
    const storedByB = await storedFiles(b.page);
    const stoppedAt = await frameIndex(a.page);
    await a.page.waitForTimeout(300);
    assert.equal(await frameIndex(a.page), stoppedAt, 'the stopped tab runs no frames');
    await a.page.evaluate(async () => { window.catcounter.persist(); await window.catcounter.flush(); });
    const after = await storedFiles(b.page);
    for (const f of SAVE_FILES) assert.ok(after[f].equals(storedByB[f]), f + ' untouched by the stopped tab');
    assert.deepEqual([...a.errors, ...b.errors], []);
    await context.close();
  });
}

test('without Web Locks, a tab whose profile is older than the stored one stores nothing and stops', async () => {
  const context = await browser.newContext(phone);
  await context.addInitScript(() => { delete Navigator.prototype.locks; });
  const a = await tab(context, server.url + '?driver');
  const b = await tab(context, server.url + '?driver');
  await waitForGame(a.page);
  await waitForGame(b.page);
  assert.equal(await a.page.evaluate(() => 'locks' in navigator), false);
  // Both loaded the same (empty) profile; the first plays to its first paid can and stores it.
  await a.page.evaluate(s => window.catcounter.runScript(s, { hold: true }), SCRIPT);
  const fromA = await storedFiles(a.page);
  assert.ok((await dump(a.page)).player.Gold > 0);
  // The second then changes its own, older profile and tries to store it.
  await b.page.evaluate(() => window.catcounter.runScript('frames 30\nclick StartButton\nframes 60\n', { hold: true }));
  await b.page.evaluate(() => window.catcounter.flush());
  await b.page.waitForSelector('#message.show', { timeout: 5000 });
  assert.match(await b.page.textContent('#message'), /더 새로운 기록/);
  assert.equal(await b.page.evaluate(() => window.catcounter.state.stopped), true);
  const stored = await storedFiles(a.page);
  for (const f of SAVE_FILES) assert.ok(stored[f].equals(fromA[f]), f + ' is still the first tab\'s');
  // The first tab, whose profile is the stored one, goes on storing.
  await a.page.evaluate(s => window.catcounter.runScript(s, { hold: true }), CHANGE);
  const later = await storedFiles(a.page);
  assert.ok(!later['optionInfo.dat'].equals(fromA['optionInfo.dat']), 'the first tab stored its change');
  assert.deepEqual([...a.errors, ...b.errors], []);
  await context.close();
});
