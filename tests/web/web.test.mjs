// The browser build in headless Chromium with a phone's viewport and touch: the title, the
// intro, a scripted run that must end exactly as the desktop program's, a can paid by a touch,
// the profile kept across a reload and moved by export and import, a damaged import refused,
// and a second start with the network cut.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve, launch, openPage, waitForGame, settled, nativeRun, storedFiles, dump, pixels, share, root, webDir, SAVE_FILES, phone } from './harness.mjs';

const SCRIPT = readFileSync(new URL('./to-first-can.txt', import.meta.url), 'utf8');
const shots = join(webDir, 'test-shots');
let server, browser, reference;

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await serve();
  browser = await launch();
  reference = nativeRun(SCRIPT);
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// Taps the named game objects one after another with real touches, where the game draws them.
async function tapThrough(page, names) {
  for (const name of names) {
    const at = await page.waitForFunction(n => window.catcounter.objectScreen(n), name, { timeout: 5000 });
    const { x, y } = await at.jsonValue();
    await page.touchscreen.tap(x, y);
    await page.waitForTimeout(400);
  }
}

// The options panel's "가져오기": the game asks the page for its file picker, which gets the file.
async function importThroughOptions(page, file) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), tapThrough(page, ['OptionButton', 'ImportButton'])]);
  await chooser.setFiles(file);
}

function dumps(out) { return out.trim().split('\n').filter(l => l.startsWith('{')); }

test('the page loads with no console error and draws the title', async () => {
  const { context, page, errors } = await openPage(browser, server.url);
  await page.waitForTimeout(500);
  await settled(page);
  await page.screenshot({ path: join(shots, 'title.png') });
  // The sky at the top, the orange start button, the dark lettering of the title, and the sky
  // carrying on above the portrait screen where the phone is taller than 9:16.
  const [sky, button] = await pixels(page, [[540, 80], [400, 1660]]);
  assert.ok(sky[2] > 200 && sky[2] > sky[0], 'sky blue at the top: ' + sky);
  assert.ok(button[0] > 220 && button[1] > 120 && button[1] < 200 && button[2] < 110, 'orange start button: ' + button);
  const lettering = await share(page, [100, 400, 880, 200], 'r < 110 && g < 80 && b < 60');
  assert.ok(lettering > 0.05, 'the title is lettered (' + lettering + ' dark)');
  const label = await share(page, [330, 1610, 420, 100], 'r > 240 && g > 240 && b > 240');
  assert.ok(label > 0.02, 'the start button has its label (' + label + ' white)');
  const box = await page.evaluate(() => window.catcounter.painter.box);
  if (box.y > 2) {
    const above = await page.evaluate(() => Array.from(window.catcounter.painter.canvas.getContext('2d').getImageData(5, 1, 1, 1).data));
    assert.ok(above[2] > 200 && above[2] > above[0], 'sky above the reference screen, no band: ' + above);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

// The page decodes the title's pictures while the program downloads (build.json's list, made
// from the title scene), on a first visit over a slow network, where the assets come in well
// before the program: a picture the title draws that is not on the list would wait for the
// program, and the title would come later on a slow phone.
test('on a slow first visit every picture of the title was decoding before the program ran', async () => {
  for (const viewport of [{ width: 412, height: 915 }, { width: 1280, height: 800 }]) {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true, serviceWorkers: 'block' });
    const page = await context.newPage();
    const errors = [];
    page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
    await page.goto(server.url);
    await waitForGame(page, 60000);
    await settled(page);
    const { drawn, listed } = await page.evaluate(async () => {
      const p = window.catcounter.painter;
      const build = await (await fetch('build.json')).json();
      return { drawn: [...p.pictures].map(([id, pic]) => [p.strings.get(id), !!pic.early]), listed: build.title.map(t => t[0]) };
    });
    assert.ok(drawn.length > 50, 'the title drew its pictures: ' + drawn.length);
    assert.deepEqual(drawn.filter(([path]) => !listed.includes(path)), [], 'drawn by the title and not on the list');
    assert.deepEqual(drawn.filter(([, early]) => !early), [], 'drawn by the title and not decoded early');
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('a tap on the start button goes to the intro', async () => {
  const { context, page, errors } = await openPage(browser, server.url);
  await page.waitForTimeout(300);
  const at = await page.evaluate(() => {
    const p = window.catcounter.painter, dpr = p.canvas.width / p.canvas.clientWidth;
    return { x: (p.box.x + 540 * p.box.scale) / dpr, y: (p.box.y + 1660 * p.box.scale) / dpr };
  });
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForTimeout(800);
  const d = await dump(page);
  assert.equal(d.scene.name, 'TinlarkNIntro');
  await settled(page);
  await page.screenshot({ path: join(shots, 'intro.png') });
  assert.deepEqual(errors, []);
  await context.close();
});

test('the scripted run in the page ends as on the desktop, a touch can pays, and the profile survives a reload, export and import', async t => {
  const { context, page, errors } = await openPage(browser, server.url + '?driver');
  const out = await page.evaluate(s => window.catcounter.runScript(s, { hold: true }), SCRIPT);
  assert.deepEqual(dumps(out), dumps(reference.out), 'the same dump lines, frame for frame');
  const last = JSON.parse(dumps(out).pop());
  assert.ok(last.player.Gold > 0, 'the first can paid');

  const stored = await storedFiles(page);
  for (const f of SAVE_FILES) assert.ok(stored[f] && stored[f].equals(reference.files[f]), f + ' in browser storage is the desktop\'s, byte for byte');

  await t.test('after a reload the profile is back', async () => {
    await page.goto(server.url);   // the same page, playing this time
    await waitForGame(page);
    await page.waitForTimeout(300);
    const again = await storedFiles(page);
    for (const f of SAVE_FILES) assert.ok(again[f].equals(reference.files[f]), f + ' unchanged by the reload');
    const d = await dump(page);
    assert.deepEqual(d.player, last.player);
    assert.deepEqual(d.cats, last.cats);
  });

  await t.test('a touch can opened with a touch event pays its gold', async () => {
    // Play on in real time until the next cat's can is up, then open it with a real touch.
    await page.evaluate(() => window.catcounter.runScript('click StartButton\nwait-tag CanRing 30\nseconds 1\n', { hold: true }));
    const before = (await dump(page)).player.Gold;
    const at = await page.evaluate(() => window.catcounter.tagScreen('CanRing'));
    assert.ok(at, 'a can is up');
    await page.evaluate(() => window.catcounter.hold(false));
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForFunction(g => {
      const out = window.catcounter.runScript('dump\n');
      return JSON.parse(out.trim().split('\n').pop()).player.Gold > g;
    }, before, { timeout: 5000, polling: 100 });
    await settled(page);
    await page.screenshot({ path: join(shots, 'paid.png') });
  });

  let fresh, mine, tar;
  await t.test('a frame painted region by region equals the same frame painted whole', async () => {
    // The partial paint of the last frame against a whole repaint of it, pixel for pixel.
    const compare = () => page.evaluate(() => {
      const p = window.catcounter.painter, ctx = p.canvas.getContext('2d');
      const partial = ctx.getImageData(0, 0, p.canvas.width, p.canvas.height).data;
      const share = p.dirtyShare, pending = p.pending;
      p.redraw();
      const whole = ctx.getImageData(0, 0, p.canvas.width, p.canvas.height).data;
      let off = 0;
      for (let i = 0; i < whole.length; i++) if (Math.abs(whole[i] - partial[i]) > 2) off++;
      return { off, share, pending };
    });
    const run = async script => {
      await page.evaluate(s => window.catcounter.runScript(s, { hold: true }), script);
      await page.waitForTimeout(150);
    };
    const open = 'click OptionButton\nframes 20\n', close = 'click OptionPopup/Panel/OptionCloseButton\nframes 20\n';
    await run(open);   // the panel's pictures load once
    await settled(page);
    await run(close);
    await settled(page);
    // Cats and the can move a few frames; then the panel opens over them and stays a while (what
    // moves behind its opaque middle is left unpainted), then it goes again.
    for (const script of ['frames 3\n', open, 'frames 30\n', close]) {
      await run(script);
      const d = await compare();
      assert.equal(d.pending, 0);
      // The panel's dim covers the whole window, so its opening and closing repaint all of it;
      // the cats moving repaint a part.
      if (script === 'frames 3\n') assert.ok(d.share < 0.95, 'a part of the screen was repainted (' + d.share + ')');
      assert.ok(d.share <= 1, 'no pixel is repainted twice (' + d.share + ')');
      // A region left stale would differ over whole tiles (thousands of channels). Under load the
      // browser has been seen to filter a swaying tail's edge a few levels apart between a clipped
      // and a whole paint (under twenty channels of one column), which is no stale region.
      assert.ok(d.off <= 64, script.trim() + ': channels that differ by more than 2: ' + d.off);
    }
    // This phone is taller than the reference screen, so the art that continues the screen is
    // shown; reaching several views wide, it is kept only where the view shows it (a raster of
    // all of it made every repaint many times dearer on a slow phone).
    const largest = await page.evaluate(() => {
      const p = window.catcounter.painter;
      let w = 0, h = 0;
      for (const e of p.rasters.values()) { w = Math.max(w, e.canvas.width / p.canvas.width); h = Math.max(h, e.canvas.height / p.canvas.height); }
      return { w, h, extended: p.view.y0 <= 1 && p.view.y1 >= p.canvas.height - 1 && p.box.y > 1 };
    });
    assert.ok(largest.extended, 'the view reaches past the reference screen on this phone');
    assert.ok(largest.w <= 1.5 && largest.h <= 1.5, 'no raster much larger than the canvas: ' + JSON.stringify(largest));
  });

  await t.test('an export imported into a fresh page restores the profile', async () => {
    // The options panel holds play, so the profile stands still while it is open.
    await page.evaluate(() => window.catcounter.hold(false));
    await tapThrough(page, ['OptionButton']);
    mine = await storedFiles(page);
    const minePlayer = (await dump(page)).player;
    const [download] = await Promise.all([page.waitForEvent('download'), tapThrough(page, ['ExportButton'])]);
    tar = readFileSync(await download.path());
    assert.equal(tar.length % 512, 0);
    writeFileSync(join(shots, 'profile.tar'), tar);

    // A new player, straight into the play scene, past the tutorial's question to the gear.
    fresh = await openPage(browser, server.url + '?scene=GameScene');
    await fresh.page.waitForTimeout(300);
    assert.equal((await dump(fresh.page)).player.newPlayer, true);
    await tapThrough(fresh.page, ['SkipButton']);
    const reloaded = fresh.page.waitForEvent('load');
    await importThroughOptions(fresh.page, { name: 'profile.tar', mimeType: 'application/x-tar', buffer: tar });
    await reloaded;
    await waitForGame(fresh.page);
    await fresh.page.waitForTimeout(300);
    const got = await storedFiles(fresh.page);
    for (const f of SAVE_FILES) assert.ok(got[f].equals(mine[f]), f + ' imported byte for byte');
    assert.deepEqual((await dump(fresh.page)).player, minePlayer);
  });

  await t.test('a damaged import is refused with a message and changes nothing', async () => {
    const broken = Buffer.from(tar);
    broken[512 + 40] ^= 0xff;   // inside the player file's data
    const dumpBefore = await dump(fresh.page);
    await importThroughOptions(fresh.page, { name: 'broken.tar', mimeType: 'application/x-tar', buffer: broken });
    await fresh.page.waitForSelector('#message.show', { timeout: 5000 });
    const text = await fresh.page.textContent('#message');
    assert.match(text, /가져오지 못했어요/);
    assert.match(text, /playerInfo\.dat/);
    const after = await storedFiles(fresh.page);
    for (const f of SAVE_FILES) assert.ok(after[f].equals(mine[f]), f + ' untouched');
    assert.deepEqual((await dump(fresh.page)).player, dumpBefore.player);
    assert.deepEqual(fresh.errors, []);
    await fresh.context.close();
  });
  assert.deepEqual(errors, []);
  await context.close();
});

test('the coupon box is a real text input: a tap opens it, typed text reaches the game, the code pays once', async () => {
  const { context, page, errors } = await openPage(browser, server.url + '?driver');
  await page.evaluate(s => window.catcounter.runScript(s + 'click OptionButton\nframes 10\nclick OptionPopup/Panel/CouponButton\nframes 10\n'), SCRIPT);
  const gold = (await dump(page)).player.Gold;
  // The field sits at (540, 980) of the reference screen.
  const at = await page.evaluate(() => {
    const p = window.catcounter.painter, dpr = p.canvas.width / p.canvas.clientWidth;
    return { x: (p.box.x + 540 * p.box.scale) / dpr, y: (p.box.y + 980 * p.box.scale) / dpr };
  });
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'coupon', null, { timeout: 3000 });
  await page.keyboard.type('MEOWMEOWTREATSFORALX');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('L');
  await page.waitForTimeout(200);
  await settled(page);
  await page.screenshot({ path: join(shots, 'coupon.png') });
  const confirm = 'click OptionPopup/CouponBox/Dialog/CouponConfirmButton\nframes 5\ndump\n';
  const once = JSON.parse((await page.evaluate(s => window.catcounter.runScript(s), confirm)).trim().split('\n').pop());
  assert.equal(once.player.Gold, gold + 1000);
  assert.deepEqual(once.player.coupon, [true, false, false]);
  const twice = JSON.parse((await page.evaluate(s => window.catcounter.runScript(s), confirm)).trim().split('\n').pop());
  assert.equal(twice.player.Gold, gold + 1000);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a can fading away is painted as one picture at its alpha', async () => {
  const { context, page, errors } = await openPage(browser, server.url + '?driver');
  await page.evaluate(s => window.catcounter.runScript(s + 'wait-tag CanRing 30\nseconds 1\ntap-tag CanRing\n', { hold: true }), SCRIPT);
  // Frame by frame until the serving is over and the can fades (a layer in the frame's list).
  const found = await page.evaluate(() => {
    const p = window.catcounter.painter;
    const layered = () => { for (let i = 0; i < p.last.count; i++) if (p.last.cmds[i * 17] === 5) return true; return false; };
    for (let i = 0; i < 900; i++) {
      window.catcounter.runScript('frames 1\n', { hold: true });
      if (layered()) return true;
    }
    return false;
  });
  assert.ok(found, 'a frame with the can fading');
  await settled(page);
  const d = await page.evaluate(() => {
    const p = window.catcounter.painter, ctx = p.canvas.getContext('2d');
    const grab = () => ctx.getImageData(0, 0, p.canvas.width, p.canvas.height).data;
    const { cmds, count, bg } = p.last;
    const faded = grab();
    // The same frame with the layer's parts drawn straight onto the screen at full strength.
    const flat = [];
    for (let i = 0; i < count; i++) if (cmds[i * 17] !== 5 && cmds[i * 17] !== 6) flat.push(...cmds.slice(i * 17, i * 17 + 17));
    p.paint(Float32Array.from(flat), flat.length / 17, bg[0], bg[1], bg[2]);
    p.redraw();
    const whole = grab();
    p.paint(cmds, count, bg[0], bg[1], bg[2]);
    p.redraw();
    const again = grab();
    let differ = 0, unstable = 0;
    for (let i = 0; i < faded.length; i++) {
      if (Math.abs(faded[i] - whole[i]) > 8) differ++;
      if (Math.abs(faded[i] - again[i]) > 2) unstable++;
    }
    return { differ, unstable };
  });
  assert.ok(d.differ > 1000, 'the layer fades what it holds (' + d.differ + ' channels differ from the unfaded frame)');
  assert.equal(d.unstable, 0, 'the layered frame paints the same twice');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the coupon input takes 20 characters: a longer paste keeps its first 20 and the code still pays', async () => {
  const { context, page, errors } = await openPage(browser, server.url + '?driver');
  await page.evaluate(s => window.catcounter.runScript(s + 'click OptionButton\nframes 10\nclick OptionPopup/Panel/CouponButton\nframes 10\n'), SCRIPT);
  const gold = (await dump(page)).player.Gold;
  const at = await page.evaluate(() => {
    const p = window.catcounter.painter, dpr = p.canvas.width / p.canvas.clientWidth;
    return { x: (p.box.x + 540 * p.box.scale) / dpr, y: (p.box.y + 980 * p.box.scale) / dpr };
  });
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'coupon', null, { timeout: 3000 });
  assert.equal(await page.evaluate(() => document.getElementById('coupon').maxLength), 20);
  await page.keyboard.insertText('MEOWMEOWTREATSFORALL and some more text after it');
  await page.waitForTimeout(200);
  await settled(page);
  assert.equal(await page.evaluate(() => document.getElementById('coupon').value), 'MEOWMEOWTREATSFORALL');
  const confirm = 'click OptionPopup/CouponBox/Dialog/CouponConfirmButton\nframes 5\ndump\n';
  const paid = JSON.parse((await page.evaluate(s => window.catcounter.runScript(s), confirm)).trim().split('\n').pop());
  assert.equal(paid.player.Gold, gold + 1000);
  assert.deepEqual(errors, []);
  await context.close();
});

test('Escape and the browser\'s back gesture are the back key: the quit pop-up opens', async () => {
  const { context, page, errors } = await openPage(browser, server.url + '?driver');
  await page.evaluate(s => window.catcounter.runScript(s), SCRIPT);
  const QUIT = '게임을 종료할까요?\n고양이들이 기다릴 거예요.';
  const shows = () => page.evaluate(t => {
    const p = window.catcounter.painter, c = p.last.cmds;
    for (let i = 0; i < p.last.count; i++) if (c[i * 17] === 3 && p.strings.get(c[i * 17 + 13]) === t) return true;
    return false;
  }, QUIT);
  assert.equal(await shows(), false);
  await page.keyboard.press('Escape');
  await page.waitForFunction(t => { const p = window.catcounter.painter; return [...p.strings.values()].includes(t); }, QUIT, { timeout: 3000 });
  await page.waitForTimeout(100);
  assert.equal(await shows(), true, 'Escape opened the quit pop-up');
  await page.evaluate(() => window.catcounter.runScript('click QuitCancelButton\nframes 2\n'));
  await page.waitForTimeout(100);
  assert.equal(await shows(), false);
  await page.evaluate(() => history.back());
  await page.waitForTimeout(400);
  assert.equal(await shows(), true, 'the back gesture opened it');
  assert.equal(new URL(page.url()).pathname, '/', 'and the page stayed');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a damaged file in browser storage is set aside as .corrupt and that part starts afresh', async () => {
  const { context, page, errors } = await openPage(browser, server.url);
  await page.waitForTimeout(300);
  await page.evaluate(async () => {
    window.catcounter.hold(true);
    await window.catcounter.flush();
    const db = await new Promise((ok, fail) => { const r = indexedDB.open('catcounter', 1); r.onsuccess = () => ok(r.result); r.onerror = fail; });
    await new Promise((ok, fail) => {
      const tx = db.transaction('files', 'readwrite');
      tx.objectStore('files').put(new Uint8Array([0, 1, 0, 0, 0, 255, 255, 255, 255, 7]), 'playerInfo.dat');
      tx.oncomplete = ok; tx.onerror = fail;
    });
  });
  await page.reload();
  await waitForGame(page);
  await page.waitForTimeout(300);
  const files = await storedFiles(page);
  assert.deepEqual([...files['playerInfo.dat.corrupt']], [0, 1, 0, 0, 0, 255, 255, 255, 255, 7], 'the damaged bytes kept aside');
  assert.ok(files['playerInfo.dat'] && files['playerInfo.dat'].length > 100, 'a new profile file written');
  assert.equal((await dump(page)).player.newPlayer, true);
  assert.ok(errors.every(e => !/abort|RuntimeError/i.test(e)), errors.join('\n'));
  await context.close();
});

test('a hidden tab holds play and its sound, and nothing is caught up when it shows again', async () => {
  const { context, page, errors } = await openPage(browser, server.url);
  await page.waitForTimeout(300);
  const setHidden = hidden => page.evaluate(h => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const held = (await dump(page)).frame.index;
  await page.waitForTimeout(600);
  assert.equal((await dump(page)).frame.index, held, 'no frame ran while hidden');
  assert.equal(await page.evaluate(() => window.catcounter.audio.hidden), true);
  await setHidden(false);
  await page.waitForTimeout(300);
  const after = (await dump(page)).frame.index;
  assert.ok(after > held && after - held < 40, 'play goes on from where it was (' + (after - held) + ' frames in 0.3 s)');
  assert.deepEqual(errors, []);
  await context.close();
});

test('after the first load the page loads and plays offline', async () => {
  const { context, page, errors } = await openPage(browser, server.url);
  await page.evaluate(async () => { await navigator.serviceWorker.ready; });
  await page.waitForFunction(async () => {
    const keys = await caches.keys();
    if (!keys.length) return false;
    const c = await caches.open(keys[0]);
    return (await c.keys()).length >= 10;
  }, null, { timeout: 15000, polling: 200 });
  await context.setOffline(true);
  await page.reload();
  await waitForGame(page);
  await page.waitForTimeout(300);
  const at = await page.evaluate(() => {
    const p = window.catcounter.painter, dpr = p.canvas.width / p.canvas.clientWidth;
    return { x: (p.box.x + 540 * p.box.scale) / dpr, y: (p.box.y + 1660 * p.box.scale) / dpr };
  });
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForTimeout(800);
  assert.equal((await dump(page)).scene.name, 'TinlarkNIntro');
  assert.deepEqual(errors.filter(e => !/net::ERR_INTERNET_DISCONNECTED/.test(e)), []);
  await context.close();
});
