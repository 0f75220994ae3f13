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
    firstFrameMs: null, error: null, handedOver: false,
    fontsComplete: false,              // both faces of the font in (the bold one follows the title)
    marks: {},                         // when each step of loading ended (ms since navigation), for the benchmarks
  };
  let painter, audio, store, M;

  // --- loading, with the page's own progress bar. Every step has a time limit, and each ends
  // in the game or in a message that says what went wrong and what to do.
  const LIMITS = {
    stallMs: 15000,        // a download that receives nothing for this long has failed
    storageMs: 5000,       // the stored profile (IndexedDB) opened and read
    fontsMs: 8000,         // the Korean font (past it the game starts with what the browser has)
    runtimeMs: 30000,      // the program compiled, started and its first frame up
    handOverMs: 3000,      // another tab saving and letting go of the profile
    servicesProbeMs: 2000, // a services server at the page's origin answering /healthz
  };
  const TEXT = {
    download: '게임 파일을 받지 못했어요.\n인터넷 연결을 확인한 뒤 다시 시도해 주세요.',
    stalled: '게임 파일을 받는 중에 연결이 멈췄어요.\n인터넷 연결을 확인한 뒤 다시 시도해 주세요.',
    runtime: '게임을 시작하지 못했어요.\n다시 시도해도 안 되면 브라우저를 최신 버전으로 업데이트해 주세요.',
    noWasm: '이 브라우저에서는 게임을 실행할 수 없어요.\n최신 버전의 Chrome, Firefox 또는 Safari로 열어 주세요.',
    noStorage: '이 브라우저에서는 기록을 저장할 수 없어요.\n게임은 할 수 있지만 진행 상황은 남지 않아요.',
    storageStuck: '저장소가 응답하지 않아 기록을 저장할 수 없어요.\n게임은 할 수 있지만 진행 상황은 남지 않아요. 게임을 연 다른 탭을 모두 닫고 다시 열면 저장돼요.',
    otherTab: '이 게임은 다른 탭에서 하고 있어요.\n한 번에 한 탭에서만 할 수 있어요.',
    playHere: '여기서 하기',
    retry: '다시 시도',
    handedOver: '다른 탭에서 게임을 이어서 하고 있어요.\n여기서 하려면 화면을 누르세요.',
    superseded: '다른 탭에서 더 새로운 기록을 저장했어요.\n이 탭은 멈췄어요. 화면을 누르면 새 기록으로 다시 시작해요.',
  };
  const bar = document.querySelector('#bar > div');
  function progress(done, total, text) {
    if (state.error) return;   // a failure's message stays, whatever still arrives
    bar.style.width = (total ? Math.min(100, 100 * done / total) : 0).toFixed(1) + '%';
    if (text) $('status').textContent = text;
  }
  // A step that failed for good: the loading screen says so and offers to try again.
  function fail(text, detail) {
    if (state.error) return;
    state.error = text;
    console.error(text.replace(/\n/g, ' ') + (detail ? ' (' + detail + ')' : ''));
    $('status').textContent = text;
    $('loading').classList.add('failed');
    offer(TEXT.retry, () => location.reload());
  }
  // The loading screen's one button.
  function offer(label, action) {
    const b = $('action');
    b.textContent = label;
    b.onclick = action;
    b.hidden = false;
  }
  class Failure extends Error {
    constructor(text, detail) { super(detail); this.text = text; }
  }
  // The promise, or a Failure with the text once ms have passed.
  function limit(promise, ms, text, what) {
    let timer;
    return Promise.race([promise, new Promise((_, reject) => { timer = setTimeout(() => reject(new Failure(text, what + ' took over ' + ms + ' ms')), ms); })])
      .finally(() => clearTimeout(timer));
  }

  // The response to a fetch, as it streams in: its bytes counted into onBytes (read from a copy,
  // so the compiler reads the response itself, as the browser's code cache wants), and a failure
  // once nothing has arrived for too long.
  async function fetchStreaming(url, onBytes) {
    let res;
    try { res = await limit(fetch(url), LIMITS.stallMs, TEXT.stalled, url); } catch (e) {
      throw e instanceof Failure ? e : new Failure(TEXT.download, url + ': ' + e);
    }
    if (!res.ok) throw new Failure(TEXT.download, url + ': ' + res.status);
    if (!res.body || !res.body.getReader || !res.clone) return res;
    const reader = res.clone().body.getReader();
    (async () => {
      for (;;) {
        let timer;
        const stalled = new Promise((_, reject) => { timer = setTimeout(() => reject(new Failure(TEXT.stalled, url + ' stalled')), LIMITS.stallMs); });
        try {
          const { done, value } = await Promise.race([reader.read(), stalled]);
          if (done) return;
          onBytes(value.length);
        } catch (e) {
          reader.cancel().catch(() => {});
          const f = e instanceof Failure ? e : new Failure(TEXT.download, url + ': ' + e);
          fail(f.text, f.message);
          return;
        } finally { clearTimeout(timer); }
      }
    })();
    return res;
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
    // The clips render only once the title is up (its first whole frame): until then every
    // millisecond goes to the first frames and their pictures.
    const quit = M._cc_frames(n, state.firstFrameMs !== null ? 1 : 0);
    state.tickMs.push(performance.now() - t0);
    if (state.tickMs.length > 20000) state.tickMs.splice(0, 10000);
    store.persist();
    placeCoupon();
    if (quit) stop('게임을 마쳤어요.\n다시 하려면 화면을 누르세요.');
  }

  // The game stops here; a tap starts the page again. save false: nothing more of this tab's
  // profile may be stored (another tab has it now).
  function stop(text, save = true) {
    state.stopped = true;
    if (save) store.persist(); else store.frozen = true;
    if (audio) audio.setHidden(true);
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

  // The save reader's reason for refusing an archive, in the player's words. The file names
  // stay as they are (the player may look for them in the archive).
  const IMPORT_REASONS = [
    [/^The file is far larger than any saved game/, () => '저장된 게임 파일이라기에는 너무 커요.'],
    [/^The file is not a saved-game archive \(too short\)/, () => '저장된 게임 파일이 아니에요. 파일이 너무 짧아요.'],
    [/^The file is not a saved-game archive, or it is damaged/, () => '저장된 게임 파일이 아니거나 파일이 손상됐어요.'],
    [/^The archive is of an unknown kind/, () => '알 수 없는 형식의 파일이에요. 이 게임에서 내보낸 파일을 골라 주세요.'],
    [/^The archive is damaged: a bad size/, () => '파일이 손상됐어요. 크기 정보가 잘못됐어요.'],
    [/^The archive is cut short/, () => '파일이 중간에 끊겨 있어요. 내보낸 파일 전체를 다시 골라 주세요.'],
    [/^The archive holds (\S+) twice/, m => m[1] + ' 파일이 두 번 들어 있어요.'],
    [/^(\S+) in the archive is far larger than a save file/, m => m[1] + ' 파일이 저장 파일이라기에는 너무 커요.'],
    [/^(\S+) in the archive is damaged/, m => m[1] + ' 파일이 손상됐어요.'],
    [/^The archive holds no playerInfo\.dat/, () => 'playerInfo.dat 파일이 없어요. 저장된 게임 파일이 아니에요.'],
    [/^The imported files could not be stored/, () => '가져온 파일을 저장하지 못했어요. 다시 시도해 주세요.'],
  ];
  function importReason(why) {
    for (const [pattern, say] of IMPORT_REASONS) {
      const m = why.match(pattern);
      if (m) return say(m);
    }
    return '파일을 읽지 못했어요. 이 게임에서 내보낸 파일인지 확인해 주세요.';
  }

  async function importProfile(buffer) {
    const bytes = new Uint8Array(buffer);
    const p = M._malloc(Math.max(1, bytes.length));
    M.HEAPU8.set(bytes, p);
    const ok = M._cc_import_check(p, bytes.length);
    M._free(p);
    if (!ok) {
      const why = new TextDecoder().decode(M.HEAPU8.slice(M._cc_result(), M._cc_result() + M._cc_result_size()));
      console.warn('import refused: ' + why);
      showMessage('가져오지 못했어요. 지금의 기록은 그대로예요.\n' + importReason(why), 6000);
      return { ok: false, reason: why };
    }
    const files = {};
    for (const name of M.FS.readdir('/import')) if (name !== '.' && name !== '..') files[name] = M.FS.readFile('/import/' + name);
    if (!store.keeps) {
      showMessage('이 브라우저에서는 기록을 저장할 수 없어서 가져오지 못했어요.', 6000);
      return { ok: false, reason: 'no storage' };
    }
    state.stopped = true;   // the running game must not write its profile over the imported one
    try {
      await store.replaceProfile(SAVE_FILES, files);
    } catch (e) {
      stop(TEXT.superseded, false);
      return { ok: false, reason: String(e) };
    }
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
      if (hidden && store) store.persist();
      if (hidden && M && M._cc_services_leaving) M._cc_services_leaving();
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

  // --- one tab plays the profile at a time (Web Locks). A second tab says so and offers to
  // play here: it asks the playing tab (a BroadcastChannel message) to save and stop, which lets
  // go of the lock; a tab that does not answer (frozen in the background) has the lock taken
  // from it. The generation check in storage.js holds where there are no Web Locks.
  const LOCK = 'catcounter-profile';
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('catcounter') : null;
  let releaseLock = null;

  // Holds the lock from now until the page goes (or hands it over); false if another tab has it.
  function hold(options) {
    return new Promise((resolve, reject) => {
      navigator.locks.request(LOCK, options, lock => {
        if (!lock) { resolve(false); return undefined; }
        resolve(true);
        return new Promise(release => { releaseLock = release; });
      }).catch(e => {
        // Taken by a tab that asked to play and heard nothing from this one: stop at once.
        if (releaseLock) { releaseLock = null; handOver(false); } else reject(e);
      });
    });
  }

  async function takeProfile() {
    if (!navigator.locks || !navigator.locks.request) return;
    // A reload of this very tab may find the lock not yet let go by the page it replaces.
    const waited = new AbortController();
    const t = setTimeout(() => waited.abort(), 1500);
    try {
      if (await hold({ signal: waited.signal })) return;
    } catch (e) {
      if (e.name !== 'AbortError') { console.warn('no lock: ' + e); return; }
    } finally { clearTimeout(t); }
    $('status').textContent = TEXT.otherTab;
    $('loading').classList.add('waiting');
    await new Promise(resolve => offer(TEXT.playHere, resolve));
    $('action').hidden = true;
    $('loading').classList.remove('waiting');
    $('status').textContent = '불러오는 중…';
    if (channel) channel.postMessage({ type: 'play-here' });
    const patient = new AbortController();
    const t2 = setTimeout(() => patient.abort(), LIMITS.handOverMs);
    try {
      if (await hold({ signal: patient.signal })) return;
    } catch (e) { /* the other tab did not let go in time */ } finally { clearTimeout(t2); }
    console.warn('the other tab did not answer: taking the profile');
    await hold({ steal: true });
  }

  // Another tab plays from now: save (when asked nicely) and stop, then let go of the lock.
  async function handOver(save) {
    if (state.handedOver) return;
    state.handedOver = true;
    state.stopped = true;
    if (store) {
      if (save) await store.flush();
      store.frozen = true;
    }
    if (audio) audio.setHidden(true);
    const release = releaseLock;
    releaseLock = null;
    if (release) release();
    if (state.started) stop(TEXT.handedOver, false);
    else { $('status').textContent = TEXT.handedOver; document.addEventListener('pointerdown', () => location.reload(), { once: true }); }
  }
  if (channel) channel.onmessage = e => { if (e.data && e.data.type === 'play-here' && releaseLock) handOver(true); };

  // --- the services server, when one answers at the page's origin
  async function probeServices() {
    try {
      const res = await fetch('/healthz', { cache: 'no-store', signal: AbortSignal.timeout(LIMITS.servicesProbeMs) });
      if (res.status !== 200) return false;
      const body = await res.json();
      return body && body.status === 'ok';
    } catch (e) {
      return false;
    }
  }

  // A request of the game's online client (FetchTransport): sent with fetch, the answer handed
  // back to the program with cc_fetch_done. Nothing of it is logged: the token and a link code
  // travel in it.
  function servicesRequest(id, method, url, token, body, contentType, ifMatch, outlivesPage, timeoutMs) {
    const headers = {};
    if (token) headers['Authorization'] = 'Bearer ' + token;
    if (ifMatch) headers['If-Match'] = ifMatch;
    const init = { method, headers, cache: 'no-store', signal: AbortSignal.timeout(timeoutMs) };
    if (method !== 'GET' && method !== 'HEAD') {
      headers['Content-Type'] = contentType;
      init.body = body;
      // The last save as the tab goes away still arrives (keepalive holds at most 64 KiB).
      if (outlivesPage && body.length < 60000) init.keepalive = true;
    }
    const answer = (status, bytes, res) => {
      if (!M || !M._cc_fetch_done) return;
      const h = res ? [res.headers.get('Content-Type') || '', res.headers.get('ETag') || '', res.headers.get('Retry-After') || ''].join('\n') : '\n\n';
      const n = bytes ? bytes.length : 0;
      const ptr = M._malloc(Math.max(1, n));
      if (n) M.HEAPU8.set(bytes, ptr);
      const hl = M.lengthBytesUTF8(h) + 1, hp = M._malloc(hl);
      M.stringToUTF8(h, hp, hl);
      try { M._cc_fetch_done(id, status, ptr, n, hp); } finally { M._free(ptr); M._free(hp); }
    };
    fetch(url, init).then(res => res.arrayBuffer().then(b => answer(res.status, new Uint8Array(b), res)))
      .catch(() => answer(0, null, null));
  }

  // --- start
  async function boot() {
    if (typeof WebAssembly !== 'object') throw new Failure(TEXT.noWasm, 'no WebAssembly');
    // Everything the title needs starts downloading at once: the program (compiled as it
    // streams in), the assets, the regular face of the font (index.html asks for the runtime
    // script). build.json only sizes the progress bar. The bold face comes after the title.
    let done = 0, total = 0;
    const step = b => {
      done += b;
      if (total) progress(done, total, '불러오는 중… ' + Math.round(100 * Math.min(1, done / total)) + '%');
    };
    const wasm = fetchStreaming('catcounter.wasm', step);
    const compiled = wasm.then(res => (WebAssembly.compileStreaming && /^application\/wasm\b/.test(res.headers.get('Content-Type') || '')
      ? WebAssembly.compileStreaming(res) : res.arrayBuffer().then(b => WebAssembly.compile(b))))
      .catch(e => { throw e instanceof Failure ? e : new Failure(TEXT.runtime, 'compile: ' + e); });
    const mark = name => v => { state.marks[name] = performance.now(); return v; };
    compiled.then(mark('compiled'), () => {});
    const data = fetchStreaming('catcounter.data', step).then(r => r.arrayBuffer()).then(mark('data'));
    compiled.catch(() => {});
    data.catch(() => {});
    const fonts = limit(Promise.all([document.fonts.load('40px "Nanum Gothic"'), document.fonts.load('bold 40px "Nanum Gothic"')]),
                        LIMITS.fontsMs, '', 'the font')
      .catch(e => console.warn('the Korean font is not in: ' + e.message));
    const build = fetch('build.json').then(r => r.json());
    build.then(b => {
      total = b.files['catcounter.wasm'] + b.files['catcounter.data'];
      step(0);
    }).catch(e => console.warn('no sizes for the progress bar: ' + e));
    // The title's pictures decode once the assets are in while the program is still on its way
    // (a first visit on a slow network: a second or more), so the title's first frame finds them
    // ready. Not from the offline copy, which brings both at once (there the start itself goes
    // first; measured, decoding them early made it later), and a few at a time only until the
    // program is in; the painter reads the rest from the program's files, as any other picture. A list that does not match the package (a picture's bytes are
    // not an SVG's) is left alone the same way.
    const early = new Map();
    let programIn = false;
    compiled.then(() => { programIn = true; }, () => {});
    if (!navigator.serviceWorker || !navigator.serviceWorker.controller) Promise.all([build, data]).then(([b, bytes]) => {
      const list = (b.title || []).slice();
      const some = () => {
        for (let n = 0; n < 6 && list.length && !programIn; n++) {
          const [path, start, end] = list.shift();
          const svg = new Uint8Array(bytes, start, end - start);
          const head = String.fromCharCode(...svg.subarray(0, 5));
          if (head === '<svg ' || head === '<?xml') early.set(path, Painter.preload(svg, path));
        }
        if (list.length && !programIn) setTimeout(some, 0);
      };
      some();
    }).catch(() => {});

    // A services server at the page's origin turns the online account on (asked while the rest
    // downloads; a page served without one plays with the local account).
    const servicesOnline = probeServices();
    // The database opens while the lock is taken; the profile is read only once this tab has it.
    const opening = ProfileStore.open();
    opening.catch(() => {});
    await takeProfile();
    mark('lock')();
    // The stored profile, read while the rest downloads; without one the game plays, unkept.
    let notice = null;
    try {
      store = await limit(opening.then(s => s.read().then(() => s)), LIMITS.storageMs, TEXT.storageStuck, 'the stored profile');
    } catch (e) {
      notice = e instanceof Failure ? e.text : TEXT.noStorage;
      console.warn('no stored profile: ' + e.message);
      store = new ProfileStore(null);
    }
    store.onSuperseded = () => stop(TEXT.superseded, false);
    mark('storage')();

    let module, packageBytes;
    try {
      [module, packageBytes] = await Promise.all([compiled, data]);
    } catch (e) {
      throw e instanceof Failure ? e : new Failure(TEXT.runtime, 'compile: ' + e);
    }
    await fonts;
    mark('font')();
    audio = new GameAudio();
    audio.muted = query.has('mute');
    const args = [];
    if (await servicesOnline) args.push('--services', location.origin);
    for (const key of ['seed', 'scene']) if (query.get(key)) args.push('--' + key, query.get(key));
    if (state.held) args.push('--driver');

    const started = new Promise((resolve, reject) => {
      M = window.Module = {
        arguments: args,
        instantiateWasm: (imports, receive) => {
          WebAssembly.instantiate(module, imports).then(instance => receive(instance, module),
                                                        e => reject(new Failure(TEXT.runtime, 'instantiate: ' + e)));
          return {};
        },
        getPreloadedPackage: () => packageBytes,
        locateFile: p => p,
        print: t => console.log(t),
        printErr: t => console.warn(t),
        setStatus: () => {},
        preRun: [() => { mark('runtime')(); store.install(M.FS); }],
        postRun: [() => {
          mark('main')();
          state.started = true;
          $('loading').classList.add('done');
          resize();
          requestAnimationFrame(tick);
          resolve();
        }],
        onAbort: what => reject(new Failure(TEXT.runtime, 'abort: ' + what)),
        cc: {
          log: (level, text) => (level >= 3 ? console.error : level === 2 ? console.warn : console.log)(text),
          string: (id, text) => painter.string(id, text),
          stringsReset: () => painter.stringsReset(),
          paint: (cmds, count, r, g, b) => painter.paint(cmds, count, r, g, b),
          // 0: the options panel's "내보내기", 1: its "가져오기" (the file picker; a browser opens it
          // only shortly after a tap, and the button's click runs in the frame after the release).
          profile: kind => { if (kind === 0) exportProfile(); else $('importFile').click(); },
          request: servicesRequest,
          audio: {
            clip: (id, pcm, rate) => audio.clip(id, pcm, rate),
            op: (kind, source, clip, volume, loop) => audio.op(kind, source, clip, volume, loop),
            release: source => audio.release(source),
          },
        },
      };
      painter = new Painter(canvas, path => M.FS.readFile(path), early);
      painter.onFirstCompleteFrame = () => {
        state.firstFrameMs = performance.now();
        // What the title does not need comes once it is up, so it never competes with the
        // first load: the whole font, then the offline copy.
        loadWholeFont().finally(registerOfflineCopy);
      };
      // Pictures load asynchronously: paint again once a frame's are all in.
      setInterval(() => { if (painter.pending > 0) painter.redraw(); }, 100);
      wirePage();
      const s = document.createElement('script');
      s.src = 'catcounter.js';
      s.onerror = () => reject(new Failure(TEXT.download, 'catcounter.js'));
      document.body.appendChild(s);
    });
    await limit(started, LIMITS.runtimeMs, TEXT.runtime, 'the program\'s start');
    if (notice) showMessage(notice, 8000);
  }

  // The title is drawn with faces of just its own characters (index.html); every other text
  // needs the whole font's two faces, which come now. Once they are in, every text is measured
  // and painted again with them (the title's letters look the same: they are the same glyphs).
  function loadWholeFont() {
    const done = () => { state.fontsComplete = true; };
    if (typeof FontFace !== 'function') { done(); return Promise.resolve(); }
    const faces = [['NanumGothic.woff2', '400'], ['NanumGothicBold.woff2', '700']].map(([file, weight]) =>
      new FontFace('Nanum Gothic', 'url(' + file + ') format("woff2")', { weight, display: 'block' }));
    return limit(Promise.all(faces.map(f => f.load())), LIMITS.stallMs, '', 'the font').then(loaded => {
      for (const f of loaded) document.fonts.add(f);
      painter.fontsChanged();
    }, e => console.warn('the whole font is not in: ' + e.message)).finally(done);
  }

  function registerOfflineCopy() {
    $('icon').href = 'icon-192.png';
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch(e => console.warn('offline copy unavailable: ' + e));
    }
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
    // The test build only: the text a named object of the game shows ('' when none).
    objectText: name => (M && M._cc_object_text ? withString(name, p => M.UTF8ToString(M._cc_object_text(p))) : ''),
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

  boot().catch(e => (e instanceof Failure ? fail(e.text, e.message) : fail(TEXT.runtime, String(e && e.stack || e))));
})();
