// The page: loads the game (with its own progress bar), puts the stored profile back, runs the
// frames on requestAnimationFrame in fixed 1/60 s steps, and carries the player's input, the
// coupon's text input, the back gesture, export and import between the page and the program.
'use strict';

(() => {
  const STEP_MS = 1000 / 60;
  const MAX_STEPS = 4;                 // at most this many frames a refresh; the rest is dropped
  const SAVE_FILES = ['playerInfo.dat', 'optionInfo.dat', 'catsInfo.dat', 'CanInfo.dat', 'ItemInfo.dat', 'QuestInfo.dat'];
  const query = new URLSearchParams(location.search);
  const $ = id => document.getElementById(id);
  const canvas = $('screen'), coupon = $('coupon'), message = $('message');

  const state = {
    started: false, stopped: false, held: query.has('driver'),
    tickMs: [],                        // work per refresh (frames + paint), for the benchmarks
    firstFrameMs: null, error: null,
  };
  let painter, audio, store, M;

  // --- loading, with the page's own progress bar
  const bar = document.querySelector('#bar > div');
  function progress(done, total, text) {
    bar.style.width = (total ? Math.min(100, 100 * done / total) : 0).toFixed(1) + '%';
    if (text) $('status').textContent = text;
  }
  function fail(text) {
    state.error = text;
    console.error(text);
    $('status').textContent = text;
  }

  async function fetchWithProgress(url, size, onBytes) {
    const res = await fetch(url);
    if (!res.ok) throw new Error(url + ': ' + res.status);
    if (!res.body || !res.body.getReader) { const b = await res.arrayBuffer(); onBytes(b.byteLength); return b; }
    const reader = res.body.getReader();
    const parts = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      got += value.length;
      onBytes(value.length);
    }
    const out = new Uint8Array(got);
    let at = 0;
    for (const p of parts) { out.set(p, at); at += p.length; }
    return out.buffer;
  }

  function showMessage(text, ms) {
    message.textContent = text;
    message.classList.add('show');
    clearTimeout(showMessage.timer);
    showMessage.timer = setTimeout(() => message.classList.remove('show'), ms || 4000);
  }

  // --- the canvas and the letterbox
  function resize() {
    const dpr = Math.min(window.devicePixelRatio || 1, 3);
    const w = Math.round(canvas.clientWidth * dpr), h = Math.round(canvas.clientHeight * dpr);
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
    const r = $('insets').getBoundingClientRect();
    const insets = { left: r.left * dpr, top: r.top * dpr, right: (window.innerWidth - r.right) * dpr, bottom: (window.innerHeight - r.bottom) * dpr };
    // The game fits its view to the canvas (ScreenView): the world fills it past the reference
    // screen, and the top and menu bars keep to the insets.
    let fit = null;
    if (M && M._cc_layout) {
      const at = M._cc_layout(w, h, insets.left, insets.top, insets.right, insets.bottom);
      fit = Array.from(new Float32Array(M.HEAPU8.buffer, at, 7));
    }
    painter.layout(w, h, insets, fit);
    painter.redraw();
    placeCoupon();
  }

  function toReference(e) {
    const rect = canvas.getBoundingClientRect();
    const dpr = canvas.width / Math.max(1, rect.width);
    return painter.toReference((e.clientX - rect.left) * dpr, (e.clientY - rect.top) * dpr);
  }

  // --- input: the first pointer (mouse or first finger) is the game's pointer
  let pointerId = null;
  function onPointer(e) {
    if (!state.started) return;
    audio.unlock();
    if (e.type === 'pointerdown') {
      if (pointerId !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
      pointerId = e.pointerId;
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
      const [x, y] = toReference(e);
      M._cc_pointer(0, x, y);
      e.preventDefault();
    } else if (e.pointerId === pointerId) {
      const [x, y] = toReference(e);
      if (e.type === 'pointermove') M._cc_pointer(2, x, y);
      else { M._cc_pointer(1, x, y); pointerId = null; }
      e.preventDefault();
    }
  }

  // The back key: Escape, and the browser's back gesture (a history entry of our own catches it).
  function armBack() { history.pushState({ catcounter: true }, ''); }

  // --- the coupon: a real text input over the game's focused field, so a phone's keyboard opens
  let couponShown = false, couponValue = '';
  function placeCoupon() {
    const f = painter && painter.field;
    if (!f) {
      if (couponShown) { coupon.style.display = 'none'; coupon.blur(); couponShown = false; }
      return;
    }
    Object.assign(coupon.style, { display: 'block', left: f.x + 'px', top: f.y + 'px', width: f.w + 'px', height: f.h + 'px',
                                  fontSize: Math.max(12, f.fontPx) + 'px' });
    if (!couponShown) {
      couponShown = true;
      // The browser cuts a longer paste where the game's field would, so the two stay alike.
      if (f.limit > 0) coupon.maxLength = f.limit; else coupon.removeAttribute('maxlength');
      coupon.value = couponValue = f.text;
      coupon.focus({ preventScroll: true });
    }
  }
  function onCouponInput() {
    const now = coupon.value.replace(/[\r\n]/g, '');
    const was = [...couponValue], is = [...now];
    let same = 0;
    while (same < was.length && same < is.length && was[same] === is[same]) same++;
    if (was.length > same) M._cc_erase(was.length - same);
    const added = is.slice(same).join('');
    if (added) withString(added, p => M._cc_text(p));
    couponValue = now;
  }

  function withString(text, fn) {
    const n = M.lengthBytesUTF8(text) + 1;
    const p = M._malloc(n);
    M.stringToUTF8(text, p, n);
    try { return fn(p); } finally { M._free(p); }
  }

  // --- the frame loop
  let last = null, carry = 0;
  function tick(t) {
    if (state.stopped) return;
    requestAnimationFrame(tick);
    // A hidden tab holds play (browsers mostly stop calling back then anyway): no frames run,
    // and none are caught up when it shows again.
    if (state.held || document.visibilityState === 'hidden') { last = null; return; }
    if (last === null) last = t - STEP_MS;
    carry += Math.min(t - last, MAX_STEPS * STEP_MS);
    last = t;
    let n = Math.round(carry / STEP_MS);
    if (n > MAX_STEPS) n = MAX_STEPS;
    carry = Math.max(-STEP_MS / 2, carry - n * STEP_MS);
    if (n === 0) return;
    const t0 = performance.now();
    const quit = M._cc_frames(n);
    state.tickMs.push(performance.now() - t0);
    if (state.tickMs.length > 20000) state.tickMs.splice(0, 10000);
    store.persist();
    placeCoupon();
    if (quit) stop('게임을 마쳤어요.\n다시 하려면 화면을 누르세요.');
  }

  function stop(text) {
    state.stopped = true;
    store.persist();
    showMessage(text, 1e9);
    document.addEventListener('pointerdown', () => location.reload(), { once: true });
  }

  // --- export and import of the profile (a tar of the six save files)
  function exportProfile() {
    store.persist();
    const n = M._cc_export();
    const bytes = M.HEAPU8.slice(M._cc_result(), M._cc_result() + M._cc_result_size());
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/x-tar' }));
    a.download = 'catcounter-profile.tar';
    document.body.appendChild(a);
    a.click();
    setTimeout(() => { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    showMessage(n + '개 파일을 내보냈어요.', 2500);
    return bytes;
  }

  async function importProfile(buffer) {
    const bytes = new Uint8Array(buffer);
    const p = M._malloc(Math.max(1, bytes.length));
    M.HEAPU8.set(bytes, p);
    const ok = M._cc_import_check(p, bytes.length);
    M._free(p);
    if (!ok) {
      const why = new TextDecoder().decode(M.HEAPU8.slice(M._cc_result(), M._cc_result() + M._cc_result_size()));
      showMessage('가져오지 못했어요. 지금의 기록은 그대로예요.\n' + why, 6000);
      return { ok: false, reason: why };
    }
    const files = {};
    for (const name of M.FS.readdir('/import')) if (name !== '.' && name !== '..') files[name] = M.FS.readFile('/import/' + name);
    state.stopped = true;   // the running game must not write its profile over the imported one
    await store.replaceProfile(SAVE_FILES, files);
    showMessage('가져왔어요. 다시 시작합니다…', 1e9);
    setTimeout(() => location.reload(), 300);
    return { ok: true, files: Object.keys(files) };
  }

  function wirePage() {
    canvas.addEventListener('pointerdown', onPointer);
    canvas.addEventListener('pointermove', onPointer);
    canvas.addEventListener('pointerup', onPointer);
    canvas.addEventListener('pointercancel', onPointer);
    canvas.addEventListener('contextmenu', e => e.preventDefault());
    window.addEventListener('keyup', e => {
      if (e.key === 'Escape' && state.started) { audio.unlock(); M._cc_back(); }
    });
    window.addEventListener('keydown', () => state.started && audio.unlock());
    window.addEventListener('popstate', () => { if (state.started) { M._cc_back(); armBack(); } });
    armBack();
    coupon.addEventListener('input', onCouponInput);
    coupon.addEventListener('keydown', e => {
      if (e.key === 'Enter') { e.preventDefault(); M._cc_submit(); }
      e.stopPropagation();
    });
    coupon.addEventListener('keyup', e => { if (e.key !== 'Escape') e.stopPropagation(); });
    window.addEventListener('resize', resize);
    window.addEventListener('orientationchange', resize);
    document.addEventListener('visibilitychange', () => {
      const hidden = document.visibilityState === 'hidden';
      audio.setHidden(hidden);
      if (hidden) store.persist();
      last = null;   // the frames of a hidden tab are never caught up: play held while it was away
    });
    window.addEventListener('pagehide', () => store && store.persist());
    // The game's options panel asks for export and import (Module.cc.profile); the picker's
    // answer comes here.
    $('importFile').addEventListener('change', async e => {
      const f = e.target.files && e.target.files[0];
      e.target.value = '';
      if (f) await importProfile(await f.arrayBuffer());
    });
  }

  // --- start
  async function boot() {
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch(e => console.warn('offline copy unavailable: ' + e));
    }
    const build = await (await fetch('build.json')).json();
    const total = build.files['catcounter.wasm'] + build.files['catcounter.data'] + build.files['catcounter.js'];
    let done = 0;
    const step = b => { done += b; progress(done, total, '불러오는 중… ' + Math.round(100 * Math.min(1, done / total)) + '%'); };
    const fonts = Promise.all([document.fonts.load('40px "Nanum Gothic"'), document.fonts.load('bold 40px "Nanum Gothic"')])
      .catch(() => console.warn('the Korean font did not load'));
    const [wasm, data] = await Promise.all([
      fetchWithProgress('catcounter.wasm', build.files['catcounter.wasm'], step),
      fetchWithProgress('catcounter.data', build.files['catcounter.data'], step),
    ]);
    await fonts;
    audio = new GameAudio();
    audio.muted = query.has('mute');
    const args = [];
    for (const key of ['seed', 'scene']) if (query.get(key)) args.push('--' + key, query.get(key));
    if (state.held) args.push('--driver');

    M = window.Module = {
      arguments: args,
      wasmBinary: wasm,
      getPreloadedPackage: () => data,
      locateFile: p => p,
      print: t => console.log(t),
      printErr: t => console.warn(t),
      setStatus: () => {},
      preRun: [() => {
        store = new ProfileStore(M.FS);
        M.addRunDependency('profile');
        store.load().then(() => M.removeRunDependency('profile'),
                          e => { console.warn('no stored profile: ' + e); try { M.FS.mkdir('/data'); } catch (x) {} M.removeRunDependency('profile'); });
      }],
      onRuntimeInitialized: () => {},
      postRun: [() => {
        state.started = true;
        $('loading').classList.add('done');
        resize();
        requestAnimationFrame(tick);
      }],
      onAbort: what => fail('게임을 시작하지 못했어요: ' + what),
      cc: {
        log: (level, text) => (level >= 3 ? console.error : level === 2 ? console.warn : console.log)(text),
        string: (id, text) => painter.string(id, text),
        stringsReset: () => painter.stringsReset(),
        paint: (cmds, count, r, g, b) => painter.paint(cmds, count, r, g, b),
        // 0: the options panel's "내보내기", 1: its "가져오기" (the file picker; a browser opens it
        // only shortly after a tap, and the button's click runs in the frame after the release).
        profile: kind => { if (kind === 0) exportProfile(); else $('importFile').click(); },
        audio: {
          clip: (id, pcm, rate) => audio.clip(id, pcm, rate),
          op: (kind, source, clip, volume, loop) => audio.op(kind, source, clip, volume, loop),
          release: source => audio.release(source),
        },
      },
    };
    painter = new Painter(canvas, path => M.FS.readFile(path));
    painter.onFirstCompleteFrame = () => { state.firstFrameMs = performance.now(); };
    // Pictures load asynchronously: paint again once a frame's are all in.
    setInterval(() => { if (painter.pending > 0) painter.redraw(); }, 100);
    wirePage();
    const s = document.createElement('script');
    s.src = 'catcounter.js';
    s.onerror = () => fail('게임 파일을 불러오지 못했어요.');
    document.body.appendChild(s);
  }

  // What tests and benchmarks read from the page (nothing here changes the game).
  window.catcounter = {
    state,
    get painter() { return painter; },
    get audio() { return audio; },
    storedFiles: () => store.storedFiles(),
    commits: () => store.commits,
    persist: () => store.persist(),
    flush: () => store.flush(),
    exportProfile: () => exportProfile(),
    importProfile: buf => importProfile(buf),
    // The test build only: a driver script run on the game (which ?driver started held), its
    // output returned; the game then plays on, or stays held with {hold: true}.
    runScript: (text, opts) => {
      if (!M || !M._cc_run_script) throw new Error('this build has no driver hook');
      const out = withString(text, p => M.UTF8ToString(M._cc_run_script(p)));
      state.held = !!(opts && opts.hold);
      last = null;
      store.persist();
      return out;
    },
    hold: on => { state.held = on; last = null; },
    // The test build only: where a named object of the game is drawn, in CSS pixels, or null.
    objectScreen: name => {
      if (!M || !M._cc_object_screen) return null;
      const at = withString(name, p => M.UTF8ToString(M._cc_object_screen(p)));
      if (!at) return null;
      const [x, y] = at.split(' ').map(Number);
      const dpr = canvas.width / Math.max(1, canvas.clientWidth);
      return { x: (painter.box.x + x * painter.box.scale) / dpr, y: (painter.box.y + y * painter.box.scale) / dpr };
    },
    tagScreen: tag => {
      const at = withString(tag, p => M.UTF8ToString(M._cc_tag_screen(p)));
      if (!at) return null;
      const [x, y] = at.split(' ').map(Number);
      // Reference pixels to the page's CSS pixels.
      const dpr = canvas.width / Math.max(1, canvas.clientWidth);
      return { x: (painter.box.x + x * painter.box.scale) / dpr, y: (painter.box.y + y * painter.box.scale) / dpr };
    },
    wasmBytes: () => (M && M.HEAPU8 ? M.HEAPU8.buffer.byteLength : 0),
  };

  boot().catch(e => fail('게임을 시작하지 못했어요: ' + e));
})();
