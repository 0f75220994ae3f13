// Paints the game's frames into the page's canvas with Canvas 2D: the command list that the
// program builds each frame (src/platform/web/CanvasDrawList.h), with the letterbox of the
// 1080 x 1920 reference screen into the canvas. Pictures are the game's SVG files, rasterised
// by the browser at about the size they are shown (in steps of an eighth of an octave, so an
// animated scale reuses a few rasters) and tinted once per colour; texts are drawn in Nanum
// Gothic with the desktop's wrapping rule. Like the desktop's compositor, a frame redraws only
// where it can differ from the one before.
'use strict';

const Painter = (() => {
  const STRIDE = 17;
  const REF_W = 1080, REF_H = 1920;
  const KEEP_FRAMES = 240;          // a raster not drawn for this long is dropped
  const TILE = 60;                  // reference pixels a side of the tiles a frame is redrawn by
  const FONT = '"Nanum Gothic", NanumGothic, sans-serif';
  const PART_MIN_REACH = 1.5;       // a raster this many views wide or high is rasterised in part

  class Painter {
    // early: pictures the page began to decode before the program ran (Painter.preload), by path.
    constructor(canvas, readFile, early = new Map()) {
      this.canvas = canvas;
      this.ctx = canvas.getContext('2d', { alpha: false });
      this.readFile = readFile;     // path -> Uint8Array (the program's file system)
      this.early = early;
      this.strings = new Map();     // id -> text or picture path
      this.pictures = new Map();    // id -> { img, ready, failed }
      this.rasters = new Map();     // key -> { canvas, used }
      this.frame = 0;
      this.box = { scale: 1, x: 0, y: 0 };
      this.view = { x0: 0, y0: 0, x1: REF_W, y1: REF_H };   // device pixels the world is drawn in
      this.pending = 0;             // pictures wanted by the last frame and not yet ready
      this.framesPainted = 0;
      this.completeFrames = 0;      // frames painted with every picture ready
      this.onFirstCompleteFrame = null;
      this.field = null;            // the focused input field's box in CSS pixels, or null
      this.last = null;             // the last frame: its commands, background and boxes
      this.full = true;             // the next frame is painted whole (nothing on the canvas yet)
      this.widths = new Map();      // measured text widths
      this.dirtyShare = 1;          // share of the canvas the last paint redrew
      this.layers = [];             // canvases of the fading groups' layers, by depth
    }

    string(id, text) { this.strings.set(id, text); }
    // A face of the font came in: texts are measured and painted again.
    fontsChanged() {
      this.widths.clear();
      if (this.last) this.last.boxes = null;
      this.full = true;
      this.redraw();
    }
    stringsReset() { this.strings.clear(); this.full = true; }

    // Where the reference screen goes on a canvas of w x h device pixels inside the given insets,
    // and how much of the world around it the canvas shows: the game's own fit (ScreenView) when
    // it is given as [scale, x, y, left, top, right, bottom] (the view in reference pixels), else
    // the reference screen alone.
    layout(w, h, insets, fit) {
      if (fit) {
        const [scale, x, y, l, t, r, b] = fit;
        this.box = { scale, x, y };
        this.view = { x0: x + l * scale, y0: y + t * scale, x1: x + r * scale, y1: y + b * scale };
      } else {
        const iw = Math.max(1, w - insets.left - insets.right), ih = Math.max(1, h - insets.top - insets.bottom);
        const scale = Math.min(iw / REF_W, ih / REF_H);
        this.box = { scale, x: insets.left + (iw - REF_W * scale) / 2, y: insets.top + (ih - REF_H * scale) / 2 };
        this.view = { x0: this.box.x, y0: this.box.y, x1: this.box.x + REF_W * scale, y1: this.box.y + REF_H * scale };
      }
      if (this.last) this.last.boxes = null;
      this.full = true;
    }
    // Device pixels of the canvas to reference pixels.
    toReference(px, py) { return [(px - this.box.x) / this.box.scale, (py - this.box.y) / this.box.scale]; }

    picture(id) {
      let p = this.pictures.get(id);
      if (p) return p;
      const path = this.strings.get(id);
      p = this.early.get(path);
      if (p) this.early.delete(path);
      if (!p || p.failed) {
        try {
          p = load(this.readFile(path), path);
        } catch (e) {
          p = { img: null, ready: false, failed: true };
          console.warn('picture missing: ' + path);
        }
      }
      this.pictures.set(id, p);
      return p;
    }

    // Starts decoding a picture from its file's bytes (the title's, while the program downloads).
    static preload(bytes, path) { return Object.assign(load(bytes, path), { early: true }); }

    // A raster of the picture near the wanted device size, tinted when the colour is not white.
    raster(id, w, h, r, g, b) {
      const { key, bw, bh, tint } = rasterKey(id, w, h, r, g, b);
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
        e = { canvas: c, used: 0, opaque: undefined };
        this.rasters.set(key, e);
      }
      e.used = this.frame;
      return e.canvas;
    }

    paint(cmds, count, bgR, bgG, bgB) {
      const prev = this.last;
      this.last = { cmds: cmds.slice(0, count * STRIDE), count, bg: [bgR, bgG, bgB], boxes: null };
      if (!prev || this.full || prev.bg.join() !== this.last.bg.join()) this.redraw();
      else this.render(this.dirtyRects(prev, this.last));
    }

    // Paints the last frame again, whole (after a resize, or once its pictures have loaded).
    redraw() {
      if (!this.last) return;
      this.full = false;
      this.render(null);
    }

    // Device-pixel boxes of the frame's commands (a text's box widened by what it may overflow).
    boxesOf(frame) {
      if (frame.boxes) return frame.boxes;
      const { cmds, count } = frame, s = this.box.scale, ox = this.box.x, oy = this.box.y;
      const boxes = new Float32Array(count * 4);
      for (let i = 0; i < count; i++) {
        const o = i * STRIDE;
        let hw = cmds[o + 7] / 2, hh = cmds[o + 8] / 2;
        if (cmds[o] === 3) {
          const size = cmds[o + 14], text = this.strings.get(cmds[o + 13]) || '';
          const lines = text.split('\n').length;
          hw = Math.max(hw, this.textWidth(text, size, cmds[o + 15]) + cmds[o + 16]);
          hh = Math.max(hh, lines * size * 0.6 + size * 0.4);
        }
        const a = s * cmds[o + 1], b = s * cmds[o + 2], c = s * cmds[o + 3], d = s * cmds[o + 4];
        const ex = Math.abs(a) * hw + Math.abs(b) * hh, ey = Math.abs(c) * hw + Math.abs(d) * hh;
        const cx = s * cmds[o + 5] + ox, cy = s * cmds[o + 6] + oy;
        boxes[4 * i] = cx - ex - 2; boxes[4 * i + 1] = cy - ey - 2; boxes[4 * i + 2] = cx + ex + 2; boxes[4 * i + 3] = cy + ey + 2;
      }
      frame.boxes = boxes;
      return boxes;
    }

    textWidth(text, size, style) {
      const key = style + '|' + size + '|' + text;
      let w = this.widths.get(key);
      if (w === undefined) {
        this.ctx.font = ((style & 1) ? 'bold ' : '') + size + 'px ' + FONT;
        w = 0;
        for (const line of text.split('\n')) w = Math.max(w, this.ctx.measureText(line).width);
        if (this.widths.size > 8192) this.widths.clear();
        this.widths.set(key, w);
      }
      return w;
    }

    // Where this frame can differ from the last: the boxes of the commands that are not the
    // same at the same place in the order, old and new, gathered into tiles and merged into
    // rows of runs. A pixel outside them is covered by the same commands in the same order.
    dirtyRects(prev, next) {
      const pb = this.boxesOf(prev), nb = this.boxesOf(next);
      const n = Math.max(prev.count, next.count);
      // Whole device pixels, so a tile's edge never blends the old frame with the new.
      const tw = Math.max(8, Math.round(TILE * this.box.scale)), th = tw;
      const cols = Math.ceil(this.canvas.width / tw), rows = Math.ceil(this.canvas.height / th);
      const tiles = new Uint8Array(cols * rows);
      let any = false;
      let covers = [];
      // A tile of a change at place i that lies wholly under an unchanged opaque picture drawn
      // after it (the cats behind a dialog's panel) shows nothing new.
      const underCover = (i, x, y) => {
        for (const c of covers)
          if (c.at > i && x * tw >= c.x0 && y * th >= c.y0 && (x + 1) * tw <= c.x1 && (y + 1) * th <= c.y1) return true;
        return false;
      };
      const mark = (bx, i) => {
        const x0 = Math.max(0, Math.floor(bx[4 * i] / tw)), x1 = Math.min(cols - 1, Math.floor(bx[4 * i + 2] / tw));
        const y0 = Math.max(0, Math.floor(bx[4 * i + 1] / th)), y1 = Math.min(rows - 1, Math.floor(bx[4 * i + 3] / th));
        for (let y = y0; y <= y1; y++)
          for (let x = x0; x <= x1; x++)
            if (!tiles[y * cols + x] && !underCover(i, x, y)) { tiles[y * cols + x] = 1; any = true; }
      };
      const same = new Uint8Array(n);
      for (let i = 0; i < n; i++) {
        let eq = i < prev.count && i < next.count;
        if (eq) {
          const o = i * STRIDE;
          for (let k = 0; k < STRIDE; k++) if (prev.cmds[o + k] !== next.cmds[o + k]) { eq = false; break; }
        }
        same[i] = eq ? 1 : 0;
      }
      covers = this.coversOf(prev, next, same);
      for (let i = 0; i < n; i++) {
        if (same[i]) continue;
        if (i < prev.count) mark(pb, i);
        if (i < next.count) mark(nb, i);
      }
      const rects = [];
      if (!any) return rects;
      for (let y = 0; y < rows; y++) {
        for (let x = 0; x < cols; x++) {
          if (!tiles[y * cols + x]) continue;
          let e = x;
          while (e + 1 < cols && tiles[y * cols + e + 1]) e++;
          // The last column and row of tiles are cut at the canvas's edges.
          rects.push([x * tw, y * th, Math.min(this.canvas.width, (e + 1) * tw), Math.min(this.canvas.height, (y + 1) * th)]);
          x = e;
        }
      }
      return rects;
    }

    // The unchanged commands that hide what lies below them: pictures and plain boxes at full
    // strength, upright, in no fading group's layer in either frame, with the device pixels they
    // are sure to cover opaquely (a picture's raster is read once for where it is opaque).
    coversOf(prev, next, same) {
      const covers = [];
      const depthOf = frame => {
        const d = new Uint8Array(frame.count);
        let depth = 0;
        for (let i = 0; i < frame.count; i++) {
          const op = frame.cmds[i * STRIDE];
          if (op === 6) depth = Math.max(0, depth - 1);
          d[i] = depth > 0 || op === 5 || op === 6 ? 1 : 0;
          if (op === 5) depth++;
        }
        return d;
      };
      let pd = null, nd = null;
      const s = this.box.scale, ox = this.box.x, oy = this.box.y, cmds = next.cmds;
      for (let i = 0; i < same.length; i++) {
        if (!same[i]) continue;
        const o = i * STRIDE, op = cmds[o];
        if (op !== 1 && op !== 2) continue;
        const a = cmds[o + 1], b = cmds[o + 2], c = cmds[o + 3], d = cmds[o + 4];
        if (b !== 0 || c !== 0 || !(cmds[o + 12] >= 1)) continue;
        if (op === 1 && cmds[o + 14] >= 0) continue;   // a filled share: clipped
        if (!pd) { pd = depthOf(prev); nd = depthOf(next); }
        if (pd[i] || nd[i]) continue;
        const w = cmds[o + 7], h = cmds[o + 8];
        let u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (op === 1 && cmds[o + 13] !== 0) {
          const { key } = rasterKey(cmds[o + 13], Math.abs(w * s * a), Math.abs(h * s * d), cmds[o + 9], cmds[o + 10], cmds[o + 11]);
          const e = this.rasters.get(key);
          const q = e && this.opaqueOf(e);
          if (!q) continue;
          [u0, v0, u1, v1] = q;
        }
        // Box space (origin at the centre, y up) to device pixels, as render draws it.
        const X = u => s * a * (-w / 2 + u * w) + s * cmds[o + 5] + ox;
        const Y = v => -s * d * (-h / 2 + v * h) + s * cmds[o + 6] + oy;
        const xa = X(u0), xb = X(u1), ya = Y(v0), yb = Y(v1);
        // Two device pixels in from each side: no filtered edge is counted on.
        const x0 = Math.ceil(Math.min(xa, xb)) + 2, x1 = Math.floor(Math.max(xa, xb)) - 2;
        const y0 = Math.ceil(Math.min(ya, yb)) + 2, y1 = Math.floor(Math.max(ya, yb)) - 2;
        if (x1 > x0 && y1 > y0) covers.push({ at: i, x0, y0, x1, y1 });
      }
      return covers;
    }

    // Where a raster is wholly opaque, as shares of its size [u0, v0, u1, v1] (one texel in from
    // each side), or null: the largest such rectangle, found once per raster.
    opaqueOf(e) {
      if (e.opaque !== undefined) return e.opaque;
      e.opaque = null;
      const c = e.canvas, w = c.width, h = c.height;
      let data;
      try { data = c.getContext('2d').getImageData(0, 0, w, h).data; } catch (err) { return null; }
      const run = new Int32Array(w + 1), stack = new Int32Array(w + 1);
      let best = 0, rect = null;
      for (let y = 0; y < h; y++) {
        for (let x = 0; x < w; x++) run[x] = data[4 * (y * w + x) + 3] === 255 ? run[x] + 1 : 0;
        let top = 0;
        for (let x = 0; x <= w; x++) {
          const hx = x < w ? run[x] : 0;
          while (top > 0 && run[stack[top - 1]] >= hx) {
            const k = stack[--top], left = top > 0 ? stack[top - 1] + 1 : 0, area = run[k] * (x - left);
            if (area > best) { best = area; rect = [left, y - run[k] + 1, x, y + 1]; }
          }
          if (x < w) stack[top++] = x;
        }
      }
      if (rect && rect[2] - rect[0] > 2 && rect[3] - rect[1] > 2)
        e.opaque = [(rect[0] + 1) / w, (rect[1] + 1) / h, (rect[2] - 1) / w, (rect[3] - 1) / h];
      return e.opaque;
    }

    // Paints the frame inside the rectangles (device pixels), or whole when they are null.
    render(rects) {
      if (rects && rects.length === 0) { this.dirtyShare = 0; this.countFrame(); return; }
      const { cmds, count, bg } = this.last;
      let ctx = this.ctx;
      const s = this.box.scale, ox = this.box.x, oy = this.box.y;
      const open = [];              // the contexts under the layers being drawn
      this.frame++;
      this.pending = 0;
      this.field = null;
      this.dirtyShare = 1;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.save();
      let boxes = null, ux0 = 0, uy0 = 0, ux1 = 0, uy1 = 0;
      if (rects) {
        boxes = this.boxesOf(this.last);
        ux0 = Infinity; uy0 = Infinity; ux1 = -Infinity; uy1 = -Infinity;
        let area = 0;
        ctx.beginPath();
        for (const [x0, y0, x1, y1] of rects) {
          ctx.rect(x0, y0, x1 - x0, y1 - y0);
          ux0 = Math.min(ux0, x0); uy0 = Math.min(uy0, y0); ux1 = Math.max(ux1, x1); uy1 = Math.max(uy1, y1);
          area += (x1 - x0) * (y1 - y0);
        }
        ctx.clip();
        this.dirtyShare = area / (this.canvas.width * this.canvas.height);
      }
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
      ctx.beginPath();
      const v = this.view;
      ctx.rect(v.x0, v.y0, v.x1 - v.x0, v.y1 - v.y0);
      ctx.clip();
      ctx.fillStyle = rgb(bg[0], bg[1], bg[2]);
      ctx.fillRect(v.x0, v.y0, v.x1 - v.x0, v.y1 - v.y0);
      for (let i = 0; i < count; i++) {
        const o = i * STRIDE;
        const op = cmds[o];
        if (op === 4) { this.field = this.fieldBox(cmds, o, s, ox, oy); continue; }
        if (op === 5) { open.push(ctx); ctx = this.layerContext(open.length - 1); continue; }
        if (op === 6) {
          if (!open.length) continue;
          // The layer laid over what is below at its alpha, inside the frame's clip.
          const layer = ctx.canvas;
          ctx = open.pop();
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          ctx.globalAlpha = Math.min(1, Math.max(0, cmds[o + 13]));
          ctx.drawImage(layer, 0, 0);
          continue;
        }
        const alpha = cmds[o + 12];
        if (!(alpha > 0)) continue;
        if (boxes && (boxes[4 * i + 2] < ux0 || boxes[4 * i] > ux1 || boxes[4 * i + 3] < uy0 || boxes[4 * i + 1] > uy1)) continue;
        const a = cmds[o + 1], b = cmds[o + 2], c = cmds[o + 3], d = cmds[o + 4];
        const tx = cmds[o + 5], ty = cmds[o + 6], w = cmds[o + 7], h = cmds[o + 8];
        // Box space (origin at the centre, y up) to device pixels, drawn with y down.
        ctx.setTransform(s * a, s * c, -s * b, -s * d, s * tx + ox, s * ty + oy);
        ctx.globalAlpha = Math.min(1, alpha);
        const r = cmds[o + 9], g = cmds[o + 10], bl = cmds[o + 11];
        if (op === 1) this.drawPicture(ctx, cmds, o, w, h, r, g, bl, Math.hypot(s * a, s * c), Math.hypot(s * b, s * d));
        else if (op === 2) { ctx.fillStyle = rgb(r, g, bl); ctx.fillRect(-w / 2, -h / 2, w, h); }
        else if (op === 3) this.drawLabel(ctx, this.strings.get(cmds[o + 13]) || '', cmds[o + 14], cmds[o + 15], cmds[o + 16], w, h, rgb(r, g, bl));
      }
      if (open.length) ctx = open[0];
      ctx.restore();
      if (this.frame % 60 === 0) {
        for (const [k, e] of this.rasters) if (this.frame - e.used > KEEP_FRAMES) this.rasters.delete(k);
      }
      // A picture still loading is drawn by a whole repaint once it is in.
      if (this.pending > 0) this.full = true;
      this.countFrame();
    }

    // A cleared, transparent canvas the size of the page's for the layer at this depth (a fading
    // group drawn at full strength, then laid over the frame at the group's alpha).
    layerContext(depth) {
      let c = this.layers[depth];
      if (!c) { c = document.createElement('canvas'); this.layers[depth] = c; }
      if (c.width !== this.canvas.width || c.height !== this.canvas.height) {
        c.width = this.canvas.width; c.height = this.canvas.height;
      }
      const x = c.getContext('2d');
      x.setTransform(1, 0, 0, 1, 0, 0);
      x.globalAlpha = 1;
      x.clearRect(0, 0, c.width, c.height);
      return x;
    }

    countFrame() {
      this.framesPainted++;
      if (this.pending === 0 && !this.full) {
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
        const part = method < 0 ? this.visiblePart(cmds, o, w, h) : null;
        if (part) {
          const img = this.rasterPart(id, r, g, b, part);
          if (img) { ctx.setTransform(1, 0, 0, 1, 0, 0); ctx.drawImage(img, part.x0, part.y0); }
        } else {
          const img = this.raster(id, Math.abs(w * sx), Math.abs(h * sy), r, g, b);
          if (img) ctx.drawImage(img, -w / 2, -h / 2, w, h);
        }
      }
      if (method >= 0) ctx.restore();
    }

    // A picture that reaches far beyond the view (the art that continues the screen past the
    // reference one is several screens wide on a phone) is rasterised only where the view shows
    // it, at the device pixels it covers, and drawn as it is: a whole raster several screens
    // wide, scaled into every repainted region, made a phone's frames ten times dearer. The part
    // is the picture's box in device pixels ({ left, top, w, h }) and the whole device pixels of
    // it inside the view ({ x0, y0, x1, y1 }); null for a picture that is turned, flipped, or
    // not much larger than the view, which are drawn from a whole raster as before.
    visiblePart(cmds, o, w, h) {
      const a = cmds[o + 1], b = cmds[o + 2], c = cmds[o + 3], d = cmds[o + 4];
      if (b !== 0 || c !== 0 || !(a > 0) || !(d < 0)) return null;
      const s = this.box.scale, v = this.view;
      const dw = s * a * w, dh = -s * d * h;
      if (dw < PART_MIN_REACH * (v.x1 - v.x0) && dh < PART_MIN_REACH * (v.y1 - v.y0)) return null;
      const left = s * cmds[o + 5] + this.box.x - dw / 2, top = s * cmds[o + 6] + this.box.y - dh / 2;
      const x0 = Math.floor(Math.max(left, v.x0)) - 1, x1 = Math.ceil(Math.min(left + dw, v.x1)) + 1;
      const y0 = Math.floor(Math.max(top, v.y0)) - 1, y1 = Math.ceil(Math.min(top + dh, v.y1)) + 1;
      if (x1 <= x0 || y1 <= y0) return null;
      return { left, top, w: dw, h: dh, x0, y0, x1, y1 };
    }

    // The raster of a part of a picture (see visiblePart). One part is kept for each picture and
    // tint, made again only when the picture's place or size changes or the view needs pixels
    // outside it (the continuation art holds still).
    rasterPart(id, r, g, b, part) {
      const tint = r < 0.999 || g < 0.999 || b < 0.999;
      const q = v => Math.round(v * 16);
      const place = [q(part.left), q(part.top), q(part.w), q(part.h)].join();
      const pkey = id + '#part' + (tint ? ':' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) : '');
      let e = this.rasters.get(pkey);
      if (!e || e.place !== place || part.x0 < e.x0 || part.y0 < e.y0 || part.x1 > e.x1 || part.y1 > e.y1) {
        const p = this.picture(id);
        if (!p.ready) { if (!p.failed) this.pending++; return null; }
        const c = document.createElement('canvas');
        c.width = part.x1 - part.x0; c.height = part.y1 - part.y0;
        const x = c.getContext('2d');
        const dx = part.left - part.x0, dy = part.top - part.y0;
        x.drawImage(p.img, dx, dy, part.w, part.h);
        if (tint) {
          x.globalCompositeOperation = 'multiply';
          x.fillStyle = `rgb(${r * 255},${g * 255},${b * 255})`;
          x.fillRect(0, 0, c.width, c.height);
          x.globalCompositeOperation = 'destination-in';
          x.drawImage(p.img, dx, dy, part.w, part.h);
        }
        e = { canvas: c, used: 0, opaque: null, place, x0: part.x0, y0: part.y0, x1: part.x1, y1: part.y1 };
        this.rasters.set(pkey, e);
      }
      e.used = this.frame;
      // The kept part may be larger than this one asks: drawn from its own corner.
      part.x0 = e.x0; part.y0 = e.y0;
      return e.canvas;
    }

    // Texts are centred vertically in their box, aligned left / centre / right, and wrap at the
    // box width when the box is wider than 200 px and the text wider than the box. An input
    // field's line (style 8, a hint 16) never wraps: it is cut at the box's inner edges and a
    // line too long for them shows its end (a hint its start).
    drawLabel(ctx, text, size, style, pad, w, h, color) {
      if (!text || !(size > 0)) return;
      const bold = (style & 1) === 1, align = (style >> 1) & 3;
      ctx.font = (bold ? 'bold ' : '') + size + 'px ' + FONT;
      ctx.fillStyle = color;
      ctx.textBaseline = 'middle';
      const inner = w - 2 * pad;
      if (style & 24) {
        const caretRoom = Math.max(2, size * 0.07) + size * 0.08;
        const room = Math.max(0, inner - caretRoom);
        const long = ctx.measureText(text).width > room;
        ctx.save();
        ctx.beginPath();
        ctx.rect(-w / 2 + pad, -h / 2, room, h);
        ctx.clip();
        ctx.textAlign = long && (style & 8) ? 'right' : 'left';
        ctx.fillText(text, long && (style & 8) ? -w / 2 + pad + room : -w / 2 + pad, 0);
        ctx.restore();
        return;
      }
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
        fontPx: cmds[o + 14] * Math.abs(d) * s / dpr, text: this.strings.get(cmds[o + 13]) || '', limit: cmds[o + 15],
      };
    }
  }

  // A picture decoding from its file's bytes: { img, ready, failed }. A data: URL, not a blob:
  // one (which loads through the browser's blob store): the title's sixty-odd pictures decode a
  // quarter of a second sooner on a slow phone.
  function load(bytes, path) {
    const p = { img: new Image(), ready: false, failed: false };
    p.img.onload = () => { p.ready = true; };
    p.img.onerror = () => { p.failed = true; console.warn('picture does not load: ' + path); };
    p.img.src = 'data:image/svg+xml;base64,' + base64(stretchable(bytes));
    return p;
  }

  // A picture fills the box it is drawn into, whatever the box's shape, as on the desktop
  // (whose rasteriser scales the two axes apart). An SVG with a viewBox keeps its aspect by
  // default, and engines differ in whether drawImage honours that (Firefox does, Chromium and
  // WebKit stretch), so every picture says preserveAspectRatio="none" on its root unless it
  // asks for something itself.
  // Only the file's start is read as text (the root element is there), the rest goes on as bytes.
  function stretchable(bytes) {
    const head = new TextDecoder().decode(bytes.subarray(0, 4096));
    const root = head.match(/<svg\b[^>]*>/);
    if (!root || /\spreserveAspectRatio\s*=/.test(root[0])) return [bytes];
    const at = new TextEncoder().encode(head.slice(0, root.index + 4)).length;   // bytes up to and with '<svg'
    return [bytes.subarray(0, at), ' preserveAspectRatio="none"', bytes.subarray(at)];
  }

  // Base64 of the parts (strings of Latin-1 text and byte arrays), in chunks the argument list takes.
  function base64(parts) {
    let bin = '';
    for (const part of parts) {
      if (typeof part === 'string') { bin += part; continue; }
      for (let i = 0; i < part.length; i += 8192) bin += String.fromCharCode.apply(null, part.subarray(i, i + 8192));
    }
    return btoa(bin);
  }

  // The raster of a picture for a shown size: the size in steps of an eighth of an octave, and
  // the tint when the colour is not white.
  function rasterKey(id, w, h, r, g, b) {
    const bucket = v => Math.max(1, Math.min(4096, Math.ceil(Math.pow(2, Math.ceil(Math.log2(Math.max(v, 1)) * 8) / 8))));
    const bw = bucket(w), bh = bucket(h);
    const tint = r < 0.999 || g < 0.999 || b < 0.999;
    const key = id + ':' + bw + 'x' + bh + (tint ? ':' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) : '');
    return { key, bw, bh, tint };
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
