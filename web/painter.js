// Paints the game's frames into the page's canvas with Canvas 2D: the command list that the
// program builds each frame (src/platform/web/CanvasDrawList.h), with the letterbox of the
// 1080 x 1920 reference screen into the canvas. Pictures are the game's SVG files, rasterised
// by the browser at about the size they are shown (in steps of an eighth of an octave, so an
// animated scale reuses a few rasters) and tinted once per colour; texts are drawn in Nanum
// Gothic with the desktop's wrapping rule.
'use strict';

const Painter = (() => {
  const STRIDE = 17;
  const REF_W = 1080, REF_H = 1920;
  const KEEP_FRAMES = 240;          // a raster not drawn for this long is dropped
  const FONT = '"Nanum Gothic", NanumGothic, sans-serif';

  class Painter {
    constructor(canvas, readFile) {
      this.canvas = canvas;
      this.ctx = canvas.getContext('2d', { alpha: false });
      this.readFile = readFile;     // path -> Uint8Array (the program's file system)
      this.strings = new Map();     // id -> text or picture path
      this.pictures = new Map();    // id -> { img, ready, failed }
      this.rasters = new Map();     // key -> { canvas, used }
      this.frame = 0;
      this.box = { scale: 1, x: 0, y: 0 };
      this.pending = 0;             // pictures wanted by the last frame and not yet ready
      this.framesPainted = 0;
      this.completeFrames = 0;      // frames painted with every picture ready
      this.onFirstCompleteFrame = null;
      this.field = null;            // the focused input field's box in CSS pixels, or null
      this.last = null;
    }

    string(id, text) { this.strings.set(id, text); }
    stringsReset() { this.strings.clear(); }

    // The letterbox for a canvas of w x h device pixels inside the given insets.
    layout(w, h, insets) {
      const iw = Math.max(1, w - insets.left - insets.right), ih = Math.max(1, h - insets.top - insets.bottom);
      const scale = Math.min(iw / REF_W, ih / REF_H);
      this.box = { scale, x: insets.left + (iw - REF_W * scale) / 2, y: insets.top + (ih - REF_H * scale) / 2 };
    }
    // Device pixels of the canvas to reference pixels.
    toReference(px, py) { return [(px - this.box.x) / this.box.scale, (py - this.box.y) / this.box.scale]; }

    picture(id) {
      let p = this.pictures.get(id);
      if (p) return p;
      p = { img: new Image(), ready: false, failed: false };
      this.pictures.set(id, p);
      const path = this.strings.get(id);
      try {
        const bytes = this.readFile(path);
        const url = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
        p.img.onload = () => { p.ready = true; URL.revokeObjectURL(url); };
        p.img.onerror = () => { p.failed = true; URL.revokeObjectURL(url); console.warn('picture does not load: ' + path); };
        p.img.src = url;
      } catch (e) {
        p.failed = true;
        console.warn('picture missing: ' + path);
      }
      return p;
    }

    // A raster of the picture near the wanted device size, tinted when the colour is not white.
    raster(id, w, h, r, g, b) {
      const bucket = v => Math.max(1, Math.min(4096, Math.ceil(Math.pow(2, Math.ceil(Math.log2(Math.max(v, 1)) * 8) / 8))));
      const bw = bucket(w), bh = bucket(h);
      const tint = r < 0.999 || g < 0.999 || b < 0.999;
      const key = id + ':' + bw + 'x' + bh + (tint ? ':' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) : '');
      let e = this.rasters.get(key);
      if (!e) {
        const p = this.picture(id);
        if (!p.ready) { if (!p.failed) this.pending++; return null; }
        const c = document.createElement('canvas');
        c.width = bw; c.height = bh;
        const x = c.getContext('2d');
        x.drawImage(p.img, 0, 0, bw, bh);
        if (tint) {
          // Multiply the colour in, then keep the picture's own alpha.
          x.globalCompositeOperation = 'multiply';
          x.fillStyle = `rgb(${r * 255},${g * 255},${b * 255})`;
          x.fillRect(0, 0, bw, bh);
          x.globalCompositeOperation = 'destination-in';
          x.drawImage(p.img, 0, 0, bw, bh);
        }
        e = { canvas: c, used: 0 };
        this.rasters.set(key, e);
      }
      e.used = this.frame;
      return e.canvas;
    }

    paint(cmds, count, bgR, bgG, bgB) {
      this.last = { cmds: cmds.slice(0, count * STRIDE), count, bg: [bgR, bgG, bgB] };
      this.redraw();
    }

    // Paints the last frame again (after a resize, or once its pictures have loaded).
    redraw() {
      if (!this.last) return;
      const { cmds, count, bg } = this.last;
      const ctx = this.ctx, s = this.box.scale, ox = this.box.x, oy = this.box.y;
      this.frame++;
      this.pending = 0;
      this.field = null;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
      ctx.save();
      ctx.beginPath();
      ctx.rect(ox, oy, REF_W * s, REF_H * s);
      ctx.clip();
      ctx.fillStyle = rgb(bg[0], bg[1], bg[2]);
      ctx.fillRect(ox, oy, REF_W * s, REF_H * s);
      for (let i = 0; i < count; i++) {
        const o = i * STRIDE;
        const op = cmds[o];
        const a = cmds[o + 1], b = cmds[o + 2], c = cmds[o + 3], d = cmds[o + 4];
        const tx = cmds[o + 5], ty = cmds[o + 6], w = cmds[o + 7], h = cmds[o + 8];
        const alpha = cmds[o + 12];
        if (!(alpha > 0)) continue;
        // Box space (origin at the centre, y up) to device pixels, drawn with y down.
        ctx.setTransform(s * a, s * c, -s * b, -s * d, s * tx + ox, s * ty + oy);
        ctx.globalAlpha = Math.min(1, alpha);
        const r = cmds[o + 9], g = cmds[o + 10], bl = cmds[o + 11];
        if (op === 1) this.drawPicture(ctx, cmds, o, w, h, r, g, bl, Math.hypot(s * a, s * c), Math.hypot(s * b, s * d));
        else if (op === 2) { ctx.fillStyle = rgb(r, g, bl); ctx.fillRect(-w / 2, -h / 2, w, h); }
        else if (op === 3) this.drawLabel(ctx, this.strings.get(cmds[o + 13]) || '', cmds[o + 14], cmds[o + 15], cmds[o + 16], w, h, rgb(r, g, bl));
        else if (op === 4) this.field = this.fieldBox(cmds, o, s, ox, oy);
      }
      ctx.restore();
      if (this.frame % 60 === 0) {
        for (const [k, e] of this.rasters) if (this.frame - e.used > KEEP_FRAMES) this.rasters.delete(k);
      }
      this.framesPainted++;
      if (this.pending === 0) {
        this.completeFrames++;
        if (this.completeFrames === 1 && this.onFirstCompleteFrame) this.onFirstCompleteFrame();
      }
    }

    drawPicture(ctx, cmds, o, w, h, r, g, b, sx, sy) {
      const id = cmds[o + 13], method = cmds[o + 14], amount = cmds[o + 15];
      if (method >= 0) {
        if (!(amount > 0)) return;
        ctx.save();
        ctx.beginPath();
        const t = Math.min(1, amount);
        if (method === 0) ctx.rect(-w / 2, -h / 2, w * t, h);                 // from the left
        else if (method === 1) ctx.rect(-w / 2, h / 2 - h * t, w, h * t);     // from the bottom
        else {                                                                  // clockwise from twelve
          const rad = Math.hypot(w, h);
          ctx.moveTo(0, 0);
          ctx.arc(0, 0, rad, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * t, false);
          ctx.closePath();
        }
        ctx.clip();
      }
      if (id === 0) {
        ctx.fillStyle = rgb(r, g, b);
        ctx.fillRect(-w / 2, -h / 2, w, h);
      } else {
        const img = this.raster(id, Math.abs(w * sx), Math.abs(h * sy), r, g, b);
        if (img) ctx.drawImage(img, -w / 2, -h / 2, w, h);
      }
      if (method >= 0) ctx.restore();
    }

    // Texts are centred vertically in their box, aligned left / centre / right, and wrap at the
    // box width when the box is wider than 200 px and the text wider than the box.
    drawLabel(ctx, text, size, style, pad, w, h, color) {
      if (!text || !(size > 0)) return;
      const bold = (style & 1) === 1, align = style >> 1;
      ctx.font = (bold ? 'bold ' : '') + size + 'px ' + FONT;
      ctx.fillStyle = color;
      ctx.textBaseline = 'middle';
      const inner = w - 2 * pad;
      const lines = [];
      for (const line of text.split('\n')) {
        if (inner >= 200 && ctx.measureText(line).width > inner) lines.push(...wrap(ctx, line, inner));
        else lines.push(line);
      }
      const lh = size * 1.2;
      let y = -lh * (lines.length - 1) / 2;
      ctx.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
      const x = align === 0 ? -w / 2 + pad : align === 2 ? w / 2 - pad : 0;
      for (const line of lines) { ctx.fillText(line, x, y); y += lh; }
    }

    fieldBox(cmds, o, s, ox, oy) {
      const a = cmds[o + 1], d = cmds[o + 4], tx = cmds[o + 5], ty = cmds[o + 6], w = cmds[o + 7], h = cmds[o + 8];
      const dpr = this.canvas.width / Math.max(1, this.canvas.clientWidth);
      const cw = Math.abs(a * w) * s, ch = Math.abs(d * h) * s;
      return {
        x: (s * tx + ox - cw / 2) / dpr, y: (s * ty + oy - ch / 2) / dpr, w: cw / dpr, h: ch / dpr,
        fontPx: cmds[o + 14] * Math.abs(d) * s / dpr, text: this.strings.get(cmds[o + 13]) || '',
      };
    }
  }

  function rgb(r, g, b) { return `rgb(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)})`; }

  // Words where there are spaces, else characters (Korean lines may have long runs).
  function wrap(ctx, line, width) {
    const out = [];
    let cur = '';
    const tokens = line.split(/(\s+)/);
    for (const tok of tokens) {
      const next = cur + tok;
      if (ctx.measureText(next).width <= width || cur === '') {
        if (ctx.measureText(tok).width > width) {
          for (const ch of tok) {
            if (ctx.measureText(cur + ch).width > width && cur) { out.push(cur); cur = ''; }
            cur += ch;
          }
        } else cur = next;
      } else {
        out.push(cur.trimEnd());
        cur = tok.trimStart();
      }
    }
    if (cur) out.push(cur);
    return out;
  }

  return Painter;
})();
