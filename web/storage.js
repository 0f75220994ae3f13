// The player's data directory (/data in the program's in-memory file system) kept in the
// browser's persistent storage (IndexedDB), byte for byte.
//   - ProfileStore.open(): the database, opened while the program downloads (it may never
//     answer: app.js gives it a time limit and plays without storage when it has none);
//   - read(), then install(FS) before the program starts: every stored file put back under /data;
//   - persist(): after every painted frame, the files that changed (or went) since the last
//     stored state are written in one IndexedDB transaction. A transaction is all or nothing, so
//     closing the tab at any moment loses at most the frames since the last one that completed
//     and never leaves a torn file or a profile mixed from two moments. The program writes
//     through temporaries and renames within a frame, so between frames /data holds only whole
//     files; leftovers of that pattern are never stored.
//   - the generation: a number stored beside the files, one more with every commit. A tab
//     writes only when the stored generation is still the one it loaded (or last wrote), checked
//     inside the writing transaction, so a tab never writes over a profile another tab stored
//     after it; it stops instead (onSuperseded). The one-tab lock (app.js) keeps this from
//     happening in a browser with Web Locks; this holds even without them.
//   - replaceProfile(names, files): an import, stored in one transaction in place of the profile.
'use strict';

const ProfileStore = (() => {
  const DB = 'catcounter', STORE = 'files', DIR = '/data';
  // A key no file can have (a file name never holds '/'), so an older page ignores it too.
  const GENERATION = '/generation';
  const isTemporary = name => name.includes('.tmp');
  const isFile = name => typeof name === 'string' && !name.includes('/') && !isTemporary(name);

  function same(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  class ProfileStore {
    // The database, or an error when the browser has none or refuses it.
    static open() {
      return new Promise((resolve, reject) => {
        if (typeof indexedDB === 'undefined' || !indexedDB) { reject(new Error('no IndexedDB')); return; }
        let req;
        try { req = indexedDB.open(DB, 1); } catch (e) { reject(e); return; }
        req.onupgradeneeded = () => req.result.createObjectStore(STORE);
        req.onsuccess = () => resolve(new ProfileStore(req.result));
        req.onerror = () => reject(req.error || new Error('IndexedDB refused'));
        req.onblocked = () => console.warn('the stored profile waits for another tab to close');
      });
    }

    // db null: a store that keeps nothing (the page plays without storage).
    constructor(db) {
      this.FS = null;
      this.db = db;
      this.entries = [];
      this.stored = new Map();   // name -> bytes as last committed
      this.generation = 0;       // the stored generation this tab's files are based on
      this.busy = false;
      this.again = false;
      this.frozen = false;       // after an import, a hand-over or a newer profile: nothing more is stored
      this.commits = 0;
      this.failed = null;
      this.onSuperseded = null;  // called once when another tab has stored a newer profile
    }

    get keeps() { return !!this.db; }

    // Every stored file and the generation (before the program starts).
    read() {
      if (!this.db) return Promise.resolve(0);
      return new Promise((resolve, reject) => {
        const out = [];
        const tx = this.db.transaction(STORE, 'readonly');
        const req = tx.objectStore(STORE).openCursor();
        req.onsuccess = () => {
          const c = req.result;
          if (!c) { this.entries = out; resolve(out.length); return; }
          if (c.key === GENERATION) this.generation = Number(c.value) || 0;
          else if (isFile(c.key)) out.push([c.key, new Uint8Array(c.value)]);
          c.continue();
        };
        req.onerror = () => reject(req.error);
      });
    }

    // The files read put under /data of the program's file system.
    install(fs) {
      this.FS = fs;
      try { fs.mkdir(DIR); } catch (e) { /* already there */ }
      for (const [name, bytes] of this.entries) {
        fs.writeFile(DIR + '/' + name, bytes);
        this.stored.set(name, bytes);
      }
      this.entries = [];
    }

    // The files under /data now.
    snapshot() {
      const now = new Map();
      for (const name of this.FS.readdir(DIR)) {
        if (name === '.' || name === '..' || isTemporary(name)) continue;
        const st = this.FS.stat(DIR + '/' + name);
        if (!this.FS.isFile(st.mode)) continue;
        now.set(name, this.FS.readFile(DIR + '/' + name));
      }
      return now;
    }

    superseded(found) {
      if (this.frozen) return;
      this.frozen = true;
      console.warn('another tab stored a newer profile (generation ' + found + ', this tab ' + this.generation + '): this tab stops');
      if (this.onSuperseded) this.onSuperseded();
    }

    persist() {
      if (!this.db || !this.FS || this.frozen) return;
      if (this.busy) { this.again = true; return; }
      const now = this.snapshot();
      const puts = [], dels = [];
      for (const [name, bytes] of now) if (!same(bytes, this.stored.get(name))) puts.push([name, bytes]);
      for (const name of this.stored.keys()) if (!now.has(name)) dels.push(name);
      if (!puts.length && !dels.length) return;
      this.busy = true;
      const tx = this.db.transaction(STORE, 'readwrite');
      const st = tx.objectStore(STORE);
      const next = this.generation + 1;
      let refused = null;
      const check = st.get(GENERATION);
      check.onsuccess = () => {
        const found = Number(check.result) || 0;
        if (found !== this.generation) { refused = found; tx.abort(); return; }
        for (const [name, bytes] of puts) st.put(bytes, name);
        for (const name of dels) st.delete(name);
        st.put(next, GENERATION);
      };
      tx.oncomplete = () => {
        for (const [name, bytes] of puts) this.stored.set(name, bytes);
        for (const name of dels) this.stored.delete(name);
        this.generation = next;
        this.busy = false;
        this.commits++;
        if (this.again) { this.again = false; this.persist(); }
      };
      tx.onerror = tx.onabort = () => {
        if (!this.busy) return;
        this.busy = false;
        this.again = false;
        if (refused !== null) { this.superseded(refused); return; }
        this.failed = String(tx.error);
        console.warn('the profile could not be stored: ' + this.failed);
      };
    }

    // Resolves once everything under /data is stored (or nothing more can be).
    flush() {
      return new Promise(resolve => {
        const check = () => {
          if (this.busy) return setTimeout(check, 10);
          this.persist();
          if (this.busy) return setTimeout(check, 10);
          resolve(this.commits);
        };
        check();
      });
    }

    // Every stored file, as IndexedDB holds it (tests compare them with the desktop's).
    async storedFiles() {
      const out = {};
      if (!this.db) return out;
      await new Promise((resolve, reject) => {
        const req = this.db.transaction(STORE, 'readonly').objectStore(STORE).openCursor();
        req.onsuccess = () => {
          const c = req.result;
          if (!c) { resolve(); return; }
          if (c.key !== GENERATION) out[c.key] = new Uint8Array(c.value);
          c.continue();
        };
        req.onerror = () => reject(req.error);
      });
      return out;
    }

    // The profile's files (saveNames) replaced by these ({name: bytes}) in one transaction, the
    // other stored files (the local game-services account, files set aside) kept; resolves
    // when stored. From then on the running game's files are no longer stored. Refused when
    // another tab has stored a newer profile since this one loaded.
    replaceProfile(saveNames, files) {
      this.frozen = true;
      if (!this.db) return Promise.reject(new Error('no storage'));
      return new Promise((resolve, reject) => {
        const tx = this.db.transaction(STORE, 'readwrite');
        const st = tx.objectStore(STORE);
        let refused = false;
        const check = st.get(GENERATION);
        check.onsuccess = () => {
          if ((Number(check.result) || 0) !== this.generation) { refused = true; tx.abort(); return; }
          for (const name of saveNames) st.delete(name);
          for (const [name, bytes] of Object.entries(files)) st.put(bytes, name);
          st.put(this.generation + 1, GENERATION);
        };
        tx.oncomplete = () => { this.generation++; resolve(); };
        tx.onerror = tx.onabort = () => {
          this.frozen = false;
          reject(refused ? new Error('newer profile') : tx.error);
        };
      });
    }
  }

  return ProfileStore;
})();
