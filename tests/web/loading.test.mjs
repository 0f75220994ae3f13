// Loading never hangs silently: each way a step of loading can fail ends in the game or in a
// Korean message that says what to do, and a page without storage plays and says that its
// progress will not be kept. The page's messages are Korean and break between words.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { serve, launch, waitForGame, dump, phone } from './harness.mjs';

const SCRIPT = readFileSync(new URL('./to-first-can.txt', import.meta.url), 'utf8');
let server, browser;

before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

async function open(url, setup) {
  const context = await browser.newContext(phone);
  if (setup) await setup(context);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(String(e)));
  await page.goto(url);
  return { context, page, errors };
}

// Where the text of an element breaks into lines: each break must fall at a space (or a line
// the text itself starts), never inside a word.
async function breaksInsideWords(page, selector) {
  return page.evaluate(sel => {
    const el = document.querySelector(sel);
    const node = el.firstChild;
    const text = node.textContent, range = document.createRange(), bad = [];
    let lastTop = null;
    for (let i = 0; i < text.length; i++) {
      if (/\s/.test(text[i])) continue;
      range.setStart(node, i); range.setEnd(node, i + 1);
      const r = range.getClientRects()[0];
      if (!r) continue;
      if (lastTop !== null && r.top > lastTop + 2 && i > 0 && !/\s/.test(text[i - 1])) bad.push(text.slice(Math.max(0, i - 3), i) + '|' + text.slice(i, i + 3));
      lastTop = r.top;
    }
    return bad;
  }, selector);
}

const notKept = /기록을 저장할 수 없어요[\s\S]*진행 상황은 남지 않아요/;

const NO_STORAGE = [
  { name: 'no IndexedDB at all (a private window of some browsers)', waitMs: 0,
    init: () => { Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }); } },
  { name: 'IndexedDB refuses to open', waitMs: 0,
    init: () => { IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); }; } },
  { name: 'IndexedDB never answers (held by an old tab)', waitMs: 5000,
    init: () => { IDBFactory.prototype.open = function () { return {}; }; } },
];

for (const c of NO_STORAGE) {
  test('without storage the game plays and says progress is not kept: ' + c.name, async () => {
    const { context, page, errors } = await open(server.url + '?driver', ctx => ctx.addInitScript(c.init));
    await waitForGame(page, 20000 + c.waitMs);
    await page.waitForSelector('#message.show', { timeout: 5000 });
    assert.match(await page.textContent('#message'), notKept);
    // It plays: the scripted start to the first paid can runs as anywhere else.
    const out = await page.evaluate(s => window.catcounter.runScript(s, { hold: true }), SCRIPT);
    assert.ok(JSON.parse(out.trim().split('\n').pop()).player.Gold > 0);
    assert.deepEqual(await page.evaluate(() => window.catcounter.storedFiles()), {});
    assert.deepEqual(errors, []);
    await context.close();
  });
}

// A step that fails for good: the loading screen says what and what to do, and offers to try
// again, which then loads the game once the cause has gone.
const FAILS = [
  { name: 'the program cannot be downloaded', file: '**/catcounter.wasm', route: r => r.abort('connectionfailed'),
    text: /게임 파일을 받지 못했어요[\s\S]*인터넷 연결을 확인/ },
  { name: 'the assets stop arriving', file: '**/catcounter.data', route: () => { /* never answered */ },
    text: /연결이 멈췄어요[\s\S]*인터넷 연결을 확인/, waitMs: 15000 },
  { name: 'the program is damaged', file: '**/catcounter.wasm',
    route: r => r.fulfill({ status: 200, contentType: 'application/wasm', body: Buffer.from('not a program at all') }),
    text: /게임을 시작하지 못했어요[\s\S]*다시 시도/ },
  { name: 'the runtime script cannot be downloaded', file: '**/catcounter.js', route: r => r.abort('connectionfailed'),
    text: /게임 파일을 받지 못했어요/ },
];

for (const c of FAILS) {
  test('a failed load says so in Korean and a retry loads the game: ' + c.name, async () => {
    const { context, page } = await open(server.url, ctx => ctx.route(c.file, c.route));
    await page.waitForSelector('#action:not([hidden])', { timeout: 10000 + (c.waitMs || 0) });
    const text = await page.textContent('#status');
    assert.match(text, c.text);
    assert.equal(await page.textContent('#action'), '다시 시도');
    assert.equal(await page.evaluate(() => window.catcounter.state.started), false);
    assert.deepEqual(await breaksInsideWords(page, '#status'), [], 'the message breaks between words');
    await context.unroute(c.file);
    await page.click('#action');
    await waitForGame(page, 30000);
    assert.equal((await dump(page)).scene.name.length > 0, true);
    await context.close();
  });
}

test('refused imports say why in Korean, between words, on a small phone', async () => {
  const { context, page, errors } = await open(server.url + '?driver', ctx => ctx.setDefaultTimeout(10000));
  await page.setViewportSize({ width: 360, height: 640 });
  await waitForGame(page);
  await page.evaluate(s => window.catcounter.runScript(s, { hold: true }), SCRIPT);
  const tar = Buffer.from(await page.evaluate(() => Array.from(window.catcounter.exportProfile())));
  const cases = [
    { name: 'cut short', bytes: tar.subarray(0, 512 + 100), want: /중간에 끊겨/ },
    { name: 'not an archive', bytes: Buffer.alloc(1024, 0x41), want: /저장된 게임 파일이 아니거나/ },
    { name: 'a damaged save file', bytes: (() => { const b = Buffer.from(tar); b[512 + 40] ^= 0xff; return b; })(), want: /playerInfo\.dat 파일이 손상됐어요/ },
    { name: 'too short', bytes: Buffer.from('hello'), want: /너무 짧아요/ },
  ];
  for (const c of cases) {
    const got = await page.evaluate(async b => {
      const r = await window.catcounter.importProfile(new Uint8Array(b).buffer);
      return { ok: r.ok, text: document.getElementById('message').textContent };
    }, Array.from(c.bytes));
    assert.equal(got.ok, false, c.name);
    assert.match(got.text, /가져오지 못했어요/, c.name);
    assert.match(got.text, c.want, c.name);
    // Korean only: no English word is left (the file names the player may look for aside).
    assert.doesNotMatch(got.text.replace(/\w+\.dat/g, ''), /[A-Za-z]{3,}/, c.name + ': ' + got.text);
    assert.deepEqual(await breaksInsideWords(page, '#message'), [], c.name + ': breaks between words');
  }
  assert.deepEqual(errors, []);
  await context.close();
});
