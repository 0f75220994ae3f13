// The player's data directory (/data in the program's in-memory file system) kept in the
// browser's persistent storage (IndexedDB), byte for byte.
//   - load(): before the program starts, every stored file is put back under /data;
//   - persist(): after every painted frame, the files that changed (or went) since the last
//     stored state are written in one IndexedDB transaction. A transaction is all or nothing, so
//     closing the tab at any moment loses at most the frames since the last one that completed
//     and never leaves a torn file or a profile mixed from two moments. The program writes
//     through temporaries and renames within a frame, so between frames /data holds only whole
//     files; leftovers of that pattern are never stored.
//   - replaceProfile(names, files): an import, stored in one transaction in place of the profile.
'use strict';

const ProfileStore = (() => {
  const DB = 'catcounter', STORE = 'files', DIR = '/data';
  const isTemporary = name => name.includes('.tmp');

  function open() {
    return new Promise((resolve, reject) => {
      const req = indexedDB.open(DB, 1);
      req.onupgradeneeded = () => req.result.createObjectStore(STORE);
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
  }

  function same(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  class ProfileStore {
    constructor(fs) {
      this.FS = fs;
      this.db = null;
      this.stored = new Map();   // name -> bytes as last committed
      this.busy = false;
      this.again = false;
      this.frozen = false;       // after an import: nothing more of the old profile is stored
      this.commits = 0;
      this.failed = null;
    }

    async load() {
      this.db = await open();
      const entries = await new Promise((resolve, reject) => {
        const out = [];
        const tx = this.db.transaction(STORE, 'readonly');
        const req = tx.objectStore(STORE).openCursor();
        req.onsuccess = () => {
          const c = req.result;
          if (c) { out.push([c.key, new Uint8Array(c.value)]); c.continue(); } else resolve(out);
        };
        req.onerror = () => reject(req.error);
      });
      try { this.FS.mkdir(DIR); } catch (e) { /* already there */ }
      for (const [name, bytes] of entries) {
        if (typeof name !== 'string' || name.includes('/') || isTemporary(name)) continue;
        this.FS.writeFile(DIR + '/' + name, bytes);
        this.stored.set(name, bytes);
      }
      return entries.length;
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

    persist() {
      if (!this.db || this.frozen) return;
      if (this.busy) { this.again = true; return; }
      const now = this.snapshot();
      const puts = [], dels = [];
      for (const [name, bytes] of now) if (!same(bytes, this.stored.get(name))) puts.push([name, bytes]);
      for (const name of this.stored.keys()) if (!now.has(name)) dels.push(name);
      if (!puts.length && !dels.length) return;
      this.busy = true;
      const tx = this.db.transaction(STORE, 'readwrite');
      const st = tx.objectStore(STORE);
      for (const [name, bytes] of puts) st.put(bytes, name);
      for (const name of dels) st.delete(name);
      tx.oncomplete = () => {
        for (const [name, bytes] of puts) this.stored.set(name, bytes);
        for (const name of dels) this.stored.delete(name);
        this.busy = false;
        this.commits++;
        if (this.again) { this.again = false; this.persist(); }
      };
      tx.onerror = tx.onabort = () => {
        this.busy = false;
        this.failed = String(tx.error);
        console.warn('the profile could not be stored: ' + this.failed);
      };
    }

    // Resolves once everything under /data is stored.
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
      await new Promise((resolve, reject) => {
        const req = this.db.transaction(STORE, 'readonly').objectStore(STORE).openCursor();
        req.onsuccess = () => {
          const c = req.result;
          if (c) { out[c.key] = new Uint8Array(c.value); c.continue(); } else resolve();
        };
        req.onerror = () => reject(req.error);
      });
      return out;
    }

    // The profile's files (saveNames) replaced by these ({name: bytes}) in one transaction, the
    // other stored files (the local game-services account, files set aside) kept; resolves
    // when stored. From then on the running game's files are no longer stored.
    replaceProfile(saveNames, files) {
      this.frozen = true;
      return new Promise((resolve, reject) => {
        const tx = this.db.transaction(STORE, 'readwrite');
        const st = tx.objectStore(STORE);
        for (const name of saveNames) st.delete(name);
        for (const [name, bytes] of Object.entries(files)) st.put(bytes, name);
        tx.oncomplete = () => resolve();
        tx.onerror = tx.onabort = () => { this.frozen = false; reject(tx.error); };
      });
    }
  }

  return ProfileStore;
})();
