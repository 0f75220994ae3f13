// The page on the real services server (catcounter-services started here, carried at the page's
// origin by web/serve.py --services): the page signs in by itself, reports an achievement, shows
// the board with another player's row and its own; a second browser joins the first one's
// account with a link code and gets its profile; a desktop player (the headless desktop program
// on its own data directory) and a browser player on one board. The token and the link code
// never reach the console.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve, launch, openPage, settled, storedFiles, dump, startServices, nativeBin, webDir, SAVE_FILES } from './harness.mjs';

const shots = join(webDir, 'test-shots');
let services, server, browser;

before(async () => {
  mkdirSync(shots, { recursive: true });
  services = await startServices();
  server = await serve(['--services', services.url]);
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (services) services.close();
});

const sleep = ms => new Promise(ok => setTimeout(ok, ms));

async function until(what, check, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(200);
  }
}

// The server's API, straight (another player, and what the server holds).
async function api(method, path, token, body) {
  const headers = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = 'Bearer ' + token;
  const res = await fetch(services.url + path, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  return { status: res.status, json: await res.json().catch(() => null) };
}

// A page whose console lines are all kept (to look for secrets in them).
async function onlinePage(query = '?scene=GameScene') {
  const p = await openPage(browser, server.url + query);
  p.lines = [];
  p.page.on('console', m => p.lines.push(m.text()));
  return p;
}

async function accountOf(page) {
  return until('the page\'s account', async () => {
    const f = await storedFiles(page);
    return f['gameservices-account.json'] ? JSON.parse(f['gameservices-account.json'].toString()) : null;
  });
}

const text = (page, name) => page.evaluate(n => window.catcounter.objectText(n), name);
const row = (page, r, field) => text(page, 'LeaderboardScreen/Panel/' + r + '/' + field);
let boardId = null;

test('the page signs in on its origin\'s server, reports an achievement and shows the board', async () => {
  const p = await onlinePage();
  const { page, errors } = p;
  await page.evaluate(() => window.catcounter.runScript('click SkipButton\nframes 20\n'));
  const account = await accountOf(page);
  assert.ok(account.token.length > 20, 'a token is kept under /data');
  const me = await api('GET', '/v1/me', account.token);
  assert.equal(me.status, 200);
  assert.equal(me.json.name, account.name);

  // The achievement's button in the game's achievement panel: the server holds it unlocked.
  page.evaluate(() => window.catcounter.runScript('click AchievementButton\nframes 10\nclick AchievementPopup/Dialog/WelcomeAchievementButton\nframes 10\nclick AchievementPopup/Dialog/AchievementCloseButton\nframes 10\n'));
  const got = await until('the achievement on the server', async () => {
    const r = await api('GET', '/v1/achievements', account.token);
    return r.json && r.json.achievements.length ? r.json.achievements : null;
  });
  assert.equal(got.length, 1);
  await until('the report answered', async () => (await dump(page)).services.nAchievement === 1);

  // Another player with a better run; the board opens with both rows and the page's own.
  await page.evaluate(() => window.catcounter.runScript('click LeaderboardButton\nframes 10\n'));
  await until('the board screen', async () => (await row(page, 'Rows/Row1', 'Name')) !== '');
  const boards = await until('the page\'s board on the server', async () => {
    const f = await storedFiles(page);
    return f['gameservices-boards.json'] ? JSON.parse(f['gameservices-boards.json'].toString()) : null;
  });
  boardId = Object.keys(boards)[0].split('|')[0];
  await page.evaluate(() => window.catcounter.runScript('click LeaderboardScreen/Panel/LeaderboardCloseButton\nframes 10\n'));
  const mimi = await api('POST', '/v1/accounts', null, {});
  assert.equal((await api('PUT', '/v1/me/name', mimi.json.token, { name: 'Mimi' })).status, 200);
  assert.ok([200, 201].includes((await api('POST', '/v1/leaderboards/' + encodeURIComponent(boardId) + '/scores', mimi.json.token, { score: 80 })).status));
  await page.evaluate(() => window.catcounter.runScript('click LeaderboardButton\nframes 10\n'));
  await until('Mimi on the board', async () => (await row(page, 'Rows/Row1', 'Name')) === 'Mimi');
  assert.equal(await row(page, 'Rows/Row1', 'Rank'), '1위');
  assert.equal(await row(page, 'Rows/Row1', 'Score'), '80개');
  assert.equal(await row(page, 'Rows/Row2', 'Name'), account.name);
  assert.equal(await row(page, 'OwnRow', 'Rank'), '2위');
  assert.equal(await row(page, 'OwnRow', 'Name'), '나 · ' + account.name);
  await settled(page);
  await page.screenshot({ path: join(shots, 'online-board.png') });
  for (const l of p.lines) assert.ok(!l.includes(account.token), 'no token in the console: ' + l);
  assert.deepEqual(errors, []);
  await p.context.close();
});
