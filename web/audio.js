// The game's sound through WebAudio, with the desktop's rules (src/platform/sdl/SdlAudio.h):
// every audio source has a voice of its own (volume, loop at play, pause, resume, stop);
// one-shots overlap and belong to their source (stop and pause reach them too); pause-all holds
// every voice and resume-all lets go of all but the sources paused on their own. The clips are
// the program's synthesised PCM, sent once each.
//
// Browsers start sound only from a tap: until the first one, what plays is remembered (a
// looping tune starts when the tap comes; one-shots before it are not heard). A hidden tab is
// silent until it comes back.
'use strict';

const GameAudio = (() => {
  const K = { Play: 0, PlayOneShot: 1, Stop: 2, Pause: 3, Resume: 4, SetVolume: 5, SetLoop: 6, PauseAll: 7, ResumeAll: 8 };
  const MAX_VOICES = 32;   // as the desktop mixer's channels: past this a one-shot is dropped

  class GameAudio {
    constructor() {
      this.ctx = null;
      this.pcm = new Map();       // clip id -> { data: Float32Array, rate }
      this.buffers = new Map();   // clip id -> AudioBuffer
      this.sources = new Map();   // source id -> { volume, loop, paused, own: voice|null, wanted: {clip, loop}|null }
      this.voices = new Set();
      this.allPaused = false;
      this.hidden = false;
      this.muted = false;
    }

    get unlocked() { return !!this.ctx && this.ctx.state === 'running'; }

    // From a user gesture: make (or wake) the audio context and start what should be sounding.
    unlock() {
      if (this.muted) return;
      try {
        if (!this.ctx) {
          const AC = window.AudioContext || window.webkitAudioContext;
          if (!AC) return;
          this.ctx = new AC();
        }
        if (this.ctx.state !== 'running' && !this.hidden) this.ctx.resume();
      } catch (e) {
        console.warn('no sound: ' + e);
        return;
      }
      for (const [id, s] of this.sources)
        if (s.wanted && !s.own) this.startVoice(id, s, s.wanted.clip, s.volume, s.wanted.loop, true);
    }

    setHidden(hidden) {
      this.hidden = hidden;
      if (!this.ctx) return;
      if (hidden) this.ctx.suspend();
      else this.ctx.resume();
    }

    // A clip's PCM. A tune may come after its source was told to play it: it starts now.
    clip(id, int16, rate) {
      const data = new Float32Array(int16.length);
      for (let i = 0; i < int16.length; i++) data[i] = int16[i] / 32768;
      this.pcm.set(id, { data, rate });
      if (!this.unlocked) return;
      for (const [sid, s] of this.sources)
        if (s.wanted && s.wanted.clip === id && !s.own) this.startVoice(sid, s, id, s.volume, s.wanted.loop, true);
    }

    buffer(id) {
      let b = this.buffers.get(id);
      if (b || !this.ctx) return b;
      const p = this.pcm.get(id);
      if (!p) return null;
      b = this.ctx.createBuffer(1, Math.max(1, p.data.length), p.rate);
      b.copyToChannel(p.data, 0);
      this.buffers.set(id, b);
      return b;
    }

    source(id) {
      let s = this.sources.get(id);
      if (!s) { s = { volume: 1, loop: false, paused: false, own: null, wanted: null }; this.sources.set(id, s); }
      return s;
    }

    held(s) { return this.allPaused || s.paused; }

    applyGain(v) { v.gain.gain.value = v.held ? 0 : v.volume; v.node.playbackRate.value = v.held ? 0 : 1; }

    startVoice(id, s, clip, volume, loop, own) {
      const b = clip ? this.buffer(clip) : null;
      if (!b || !this.ctx) return null;
      if (own && s.own) this.stopVoice(s.own);
      if (!own && this.voices.size >= MAX_VOICES) return null;
      const node = this.ctx.createBufferSource();
      node.buffer = b;
      node.loop = loop;
      const gain = this.ctx.createGain();
      node.connect(gain).connect(this.ctx.destination);
      const v = { node, gain, volume, held: this.held(s), source: id, own };
      this.applyGain(v);
      node.onended = () => { this.voices.delete(v); if (s.own === v) { s.own = null; if (!s.wanted || !s.wanted.loop) s.wanted = null; } };
      node.start();
      this.voices.add(v);
      if (own) s.own = v;
      return v;
    }

    stopVoice(v) {
      try { v.node.onended = null; v.node.stop(); } catch (e) { /* already ended */ }
      v.node.disconnect();
      this.voices.delete(v);
    }

    voicesOf(id) { return [...this.voices].filter(v => v.source === id); }

    op(kind, id, clip, volume, loop) {
      const s = kind === K.PauseAll || kind === K.ResumeAll ? null : this.source(id);
      switch (kind) {
        case K.Play:
          s.volume = volume; s.loop = loop; s.paused = false;
          s.wanted = { clip, loop };
          if (this.unlocked) this.startVoice(id, s, clip, volume, loop, true);
          break;
        case K.PlayOneShot:
          if (this.unlocked) this.startVoice(id, s, clip, volume, false, false);
          break;
        case K.Stop:
          for (const v of this.voicesOf(id)) this.stopVoice(v);
          s.own = null; s.wanted = null; s.paused = false;
          break;
        case K.Pause:
          s.paused = true;
          for (const v of this.voicesOf(id)) { v.held = true; this.applyGain(v); }
          break;
        case K.Resume:
          s.paused = false;
          if (!this.allPaused) for (const v of this.voicesOf(id)) { v.held = false; this.applyGain(v); }
          break;
        case K.SetVolume:
          s.volume = volume;
          if (s.own) { s.own.volume = volume; this.applyGain(s.own); }
          break;
        case K.SetLoop:
          s.loop = loop;   // from the next play, as on the desktop
          break;
        case K.PauseAll:
          this.allPaused = true;
          for (const v of this.voices) { v.held = true; this.applyGain(v); }
          break;
        case K.ResumeAll:
          this.allPaused = false;
          for (const v of this.voices) {
            const src = this.sources.get(v.source);
            if (!src || !src.paused) { v.held = false; this.applyGain(v); }
          }
          break;
      }
    }

    release(id) {
      const s = this.sources.get(id);
      if (s && s.own) this.stopVoice(s.own);   // one-shots ring out
      for (const v of this.voicesOf(id)) v.source = -1;
      this.sources.delete(id);
    }

    // Voices sounding now (tests read it).
    playing() { let n = 0; for (const v of this.voices) n += v.held ? 0 : 1; return n; }
  }

  return GameAudio;
})();
