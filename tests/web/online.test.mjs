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

// The files of an export archive (ustar: a 512-byte header, the data padded to 512).
function untar(buf) {
  const files = {};
  for (let at = 0; at + 512 <= buf.length;) {
    const name = buf.subarray(at, at + 100).toString('latin1').replace(/\0.*$/s, '');
    if (!name) break;
    const size = parseInt(buf.subarray(at + 124, at + 136).toString('latin1').replace(/\0.*$/s, '').trim() || '0', 8);
    files[name] = buf.subarray(at + 512, at + 512 + size);
    at += 512 + Math.ceil(size / 512) * 512;
  }
  return files;
}

test('a second browser joins the first one\'s account with its code and plays on its profile', async () => {
  const script = (await import('node:fs')).readFileSync(new URL('./to-first-can.txt', import.meta.url), 'utf8');
  const a = await onlinePage('?driver');
  await a.page.evaluate(s => window.catcounter.runScript(s), script);
  const accountA = await accountOf(a.page);
  await a.page.evaluate(() => window.catcounter.runScript('frames 60\nclick OptionButton\nframes 10\nclick OptionPopup/Panel/DeviceLinkButton\nframes 10\nclick OptionPopup/DeviceLinkBox/Dialog/ShowCodeButton\nframes 5\n'));
  const shown = await until('the code on the first page', async () => {
    const t = await text(a.page, 'OptionPopup/DeviceLinkBox/Dialog/CodeText');
    return /[A-Z0-9]{4} [A-Z0-9]{4}/.test(t) ? t : null;
  });
  const code = shown.match(/[A-Z0-9]{4} [A-Z0-9]{4}/)[0];
  await settled(a.page);
  await a.page.screenshot({ path: join(shots, 'online-link-code.png') });
  // The profile went up with the code: the cloud holds what this page has.
  const cloud = await until('the first page\'s profile in the cloud', async () => {
    const r = await api('GET', '/v1/save', accountA.token);
    return r.status === 200 ? untar(Buffer.from(r.json.archive, 'base64')) : null;
  });
  const filesA = await storedFiles(a.page);
  assert.ok(cloud['playerInfo.dat'].equals(filesA['playerInfo.dat']), 'the cloud holds the first page\'s player');

  // A new player in another browser context types the code in its options.
  const b = await onlinePage();
  await b.page.evaluate(() => window.catcounter.runScript('click SkipButton\nframes 20\n'));
  await accountOf(b.page);
  await b.page.evaluate(() => window.catcounter.runScript('click OptionButton\nframes 10\nclick OptionPopup/Panel/DeviceLinkButton\nframes 10\n'));
  // The code typed as a player types it: a touch on the field, the page's text input, the keys.
  const field = await b.page.waitForFunction(() => window.catcounter.objectScreen('OptionPopup/DeviceLinkBox/Dialog/LinkCodeInput'), null, { timeout: 5000 });
  const { x, y } = await field.jsonValue();
  await b.page.touchscreen.tap(x, y);
  await b.page.waitForFunction(() => document.activeElement && document.activeElement.tagName === 'INPUT', null, { timeout: 3000 });
  await b.page.keyboard.type(code.toLowerCase());
  await until('the code in the field', async () => (await text(b.page, 'OptionPopup/DeviceLinkBox/Dialog/LinkCodeInput/Text')) !== '' ||
                                                   (await b.page.evaluate(() => document.activeElement.value)) === code.toLowerCase());
  await sleep(300);
  await b.page.evaluate(() => window.catcounter.runScript('click OptionPopup/DeviceLinkBox/Dialog/LinkConfirmButton\nframes 5\n'));
  // It had no progress of its own: the cloud's profile is taken, every file byte for byte.
  await until('the cloud\'s profile on the second page', async () => {
    const f = await storedFiles(b.page);
    return SAVE_FILES.every(n => cloud[n] && f[n] && f[n].equals(cloud[n]));
  });
  assert.equal((await dump(b.page)).player.Gold, (await dump(a.page)).player.Gold);
  const accountB = await accountOf(b.page);
  assert.notEqual(accountB.token, accountA.token, 'the second browser has a token of its own');
  assert.equal((await api('GET', '/v1/me', accountB.token)).json.name, accountA.name, 'of the same account');
  // The code is used up.
  assert.equal((await api('POST', '/v1/link', null, { code: code.replace(' ', '') })).status, 400);
  for (const p of [a, b])
    for (const l of p.lines) {
      assert.ok(!l.includes(code.replace(' ', '')) && !l.includes(code), 'no link code in the console: ' + l);
      assert.ok(!l.includes(accountA.token) && !l.includes(accountB.token), 'no token in the console: ' + l);
    }
  assert.deepEqual(a.errors, []);
  assert.deepEqual(b.errors, []);
  await a.context.close();
  await b.context.close();
});

test('a desktop player and a browser player on one board', async () => {
  const c = await onlinePage();
  await c.page.evaluate(() => window.catcounter.runScript('click SkipButton\nframes 20\nclick LeaderboardButton\nframes 10\n'));
  const web = await accountOf(c.page);
  await until('the browser player on its board', async () => (await row(c.page, 'OwnRow', 'Name')) === '나 · ' + web.name);
  await c.page.evaluate(() => window.catcounter.runScript('click LeaderboardScreen/Panel/LeaderboardCloseButton\nframes 10\n'));

  // The desktop program, headless, on a data directory of its own and the same server: it
  // reports its best run (the game waits for its requests as it ends).
  const dir = mkdtempSync(join(tmpdir(), 'catcounter-web-desktop-'));
  writeFileSync(join(dir, 'script.txt'), 'frames 30\nclick SkipButton\nframes 20\nclick LeaderboardButton\nframes 30\n');
  execFileSync(nativeBin, ['--headless', '--data-dir', join(dir, 'data'), '--scene', 'GameScene', '--script', join(dir, 'script.txt')],
               { encoding: 'utf8', env: { ...process.env, CATCOUNTER_GAME_SERVICES_SERVER: services.url } });
  const desktop = JSON.parse((await import('node:fs')).readFileSync(join(dir, 'data', 'gameservices-account.json'), 'utf8'));
  rmSync(dir, { recursive: true, force: true });
  // The board as the desktop's account reads it holds both players.
  const boards = JSON.parse((await storedFiles(c.page))['gameservices-boards.json'].toString());
  const id = Object.keys(boards)[0].split('|')[0];
  const seen = await api('GET', '/v1/leaderboards/' + encodeURIComponent(id) + '?period=all&limit=50', desktop.token);
  const names = seen.json.entries.map(e => e.name);
  assert.ok(names.includes(web.name) && names.includes(desktop.name), 'both players on the board: ' + names);

  // The browser's board holds the desktop player's row.
  await c.page.evaluate(() => window.catcounter.runScript('click LeaderboardButton\nframes 10\n'));
  await until('the desktop player on the browser\'s board', async () => {
    for (let i = 1; i <= 10; i++) if ((await row(c.page, 'Rows/Row' + i, 'Name')) === desktop.name) return true;
    return false;
  });
  assert.notEqual(desktop.name, web.name);
  assert.deepEqual(c.errors, []);
  await c.context.close();
});
