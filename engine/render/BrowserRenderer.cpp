#include "engine/render/BrowserRenderer.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include <fmt/core.h>

#include "engine/core/Log.h"
#include "engine/render/ArtSource.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// The DejaVu faces' line height (ascent + descent) per pixel of size, as the desktop's font
// library reports it, so layouts match the window build.
constexpr float kLineHeight = 1.164f;
constexpr float kAscent = 0.928f;
constexpr size_t kMaxCachedWidths = 4096;

// Our angles turn counter-clockwise on screen from +x with y down; the canvas's turn clockwise.
float CanvasAngle(float degrees) { return -degrees * kPi / 180.0f; }

}  // namespace

// --- the page side -------------------------------------------------------------------------
// One object on Module holds the canvas and its context; every call below draws through it.

// clang-format off
EM_JS(int, zb_open, (const char* id), {
  const canvas = document.getElementById(UTF8ToString(id));
  const ctx = canvas ? canvas.getContext("2d", {alpha: false}) : null;
  if (!ctx) return 0;
  Module.zc = {canvas: canvas, ctx: ctx, depth: 0, color: "", fonts: {}, art: [], artCanvases: 0};
  return 1;
});
// clang-format on

// Keeps the canvas's pixels at its page size times the device pixel ratio; writes the size.
// clang-format off
EM_JS(void, zb_fit, (float* size), {
  const c = Module.zc.canvas;
  const dpr = window.devicePixelRatio || 1;
  const rect = c.getBoundingClientRect();
  const w = Math.max(1, Math.round(rect.width * dpr)), h = Math.max(1, Math.round(rect.height * dpr));
  if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
  HEAPF32[size >> 2] = w;
  HEAPF32[(size >> 2) + 1] = h;
});
// clang-format on

// clang-format off
EM_JS(void, zb_begin, (float r, float g, float b), {
  const z = Module.zc, c = z.canvas, ctx = z.ctx;
  while (z.depth > 0) { ctx.restore(); z.depth--; }
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.fillStyle = "rgb(" + Math.round(r * 255) + "," + Math.round(g * 255) + "," + Math.round(b * 255) + ")";
  ctx.fillRect(0, 0, c.width, c.height);
  ctx.lineJoin = "miter";
  ctx.miterLimit = 4;
});
// clang-format on

// clang-format off
EM_JS(void, zb_transform, (float a, float b, float c, float d, float e, float f), {
  Module.zc.ctx.setTransform(a, b, c, d, e, f);
});
// clang-format on

// clang-format off
EM_JS(void, zb_color, (float r, float g, float b, float a), {
  const z = Module.zc;
  const s = "rgba(" + Math.round(r * 255) + "," + Math.round(g * 255) + "," + Math.round(b * 255) + "," + a + ")";
  z.color = s;
  z.ctx.fillStyle = s;
  z.ctx.strokeStyle = s;
});
// clang-format on

// clang-format off
EM_JS(void, zb_clip, (float x, float y, float w, float h), {
  const z = Module.zc, ctx = z.ctx;
  ctx.save();
  z.depth++;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.beginPath();
  ctx.rect(x, y, w, h);
  ctx.clip();
});
// clang-format on

// clang-format off
EM_JS(void, zb_unclip, (), {
  const z = Module.zc;
  if (z.depth > 0) { z.ctx.restore(); z.depth--; }
});
// clang-format on

// kind 0: fill the disc; 1: stroke the circle `width` wide; 2: a pie from `start` over `sweep`.
// clang-format off
EM_JS(void, zb_circle, (int kind, float x, float y, float r, float width, float start, float sweep), {
  const ctx = Module.zc.ctx;
  ctx.beginPath();
  if (kind === 2) {
    ctx.moveTo(x, y);
    // The flag makes a negative sweep run the other way; without it the arc would cover the rest
    // of the circle.
    ctx.arc(x, y, r, start, start + sweep, sweep < 0);
    ctx.closePath();
    ctx.fill();
  } else {
    ctx.arc(x, y, r, 0, 2 * Math.PI);
    if (kind === 0) { ctx.fill(); } else { ctx.lineWidth = width; ctx.stroke(); }
  }
});
// clang-format on

// A band between two radii, filled by the even-odd rule.
// clang-format off
EM_JS(void, zb_ring, (float x, float y, float inner, float outer), {
  const ctx = Module.zc.ctx;
  ctx.beginPath();
  ctx.arc(x, y, outer, 0, 2 * Math.PI);
  ctx.moveTo(x + inner, y);
  ctx.arc(x, y, inner, 0, 2 * Math.PI, true);
  ctx.fill("evenodd");
});
// clang-format on

// clang-format off
EM_JS(void, zb_arc, (float x, float y, float r, float width, float start, float sweep), {
  const ctx = Module.zc.ctx;
  ctx.beginPath();
  ctx.arc(x, y, r, start, start + sweep, sweep < 0);
  ctx.lineWidth = width;
  ctx.lineCap = "butt";
  ctx.stroke();
});
// clang-format on

// clang-format off
EM_JS(void, zb_rounded, (float x, float y, float w, float h, float r, float width), {
  const ctx = Module.zc.ctx;
  ctx.beginPath();
  ctx.moveTo(x + r, y);
  ctx.arcTo(x + w, y, x + w, y + h, r);
  ctx.arcTo(x + w, y + h, x, y + h, r);
  ctx.arcTo(x, y + h, x, y, r);
  ctx.arcTo(x, y, x + w, y, r);
  ctx.closePath();
  if (width > 0) { ctx.lineWidth = width; ctx.stroke(); } else { ctx.fill(); }
});
// clang-format on

// `n` points (x, y pairs of floats at `pts`); filled when width is 0, else stroked.
// clang-format off
EM_JS(void, zb_path, (const float* pts, int n, float width, int closed), {
  const ctx = Module.zc.ctx, base = pts >> 2;
  ctx.beginPath();
  ctx.moveTo(HEAPF32[base], HEAPF32[base + 1]);
  for (let i = 1; i < n; i++) ctx.lineTo(HEAPF32[base + 2 * i], HEAPF32[base + 2 * i + 1]);
  if (closed) ctx.closePath();
  if (width > 0) { ctx.lineWidth = width; ctx.lineCap = "butt"; ctx.stroke(); } else { ctx.fill(); }
});
// clang-format on

// The pie of a circle around the rect, clipped to the rect (in the current transform's frame).
// clang-format off
EM_JS(void, zb_radial_rect, (float x, float y, float w, float h, float start, float sweep), {
  const ctx = Module.zc.ctx;
  const cx = x + w / 2, cy = y + h / 2, r = Math.hypot(w, h);
  ctx.save();
  ctx.beginPath();
  ctx.rect(x, y, w, h);
  ctx.clip();
  ctx.beginPath();
  ctx.moveTo(cx, cy);
  ctx.arc(cx, cy, r, start, start + sweep, sweep < 0);
  ctx.closePath();
  ctx.fill();
  ctx.restore();
});
// clang-format on

// clang-format off
EM_JS(void, zb_font, (int px, int bold), {
  const z = Module.zc;
  const key = px * 2 + bold;
  let f = z.fonts[key];
  if (!f) { f = (bold ? "bold " : "") + px + "px ZandorSans, Verdana, sans-serif"; z.fonts[key] = f; }
  if (z.ctx.font !== f) z.ctx.font = f;
});
// clang-format on

// clang-format off
EM_JS(float, zb_measure, (const char* text, int len), {
  return Module.zc.ctx.measureText(UTF8ToString(text, len)).width;
});
// clang-format on

// Draws text with its baseline's left end at (x, y) in the current transform, in pixels scaled
// by 1/scale.
// clang-format off
EM_JS(void, zb_text, (const char* text, int len, float x, float y, float invScale, int pixelAligned), {
  const ctx = Module.zc.ctx;
  ctx.textBaseline = "alphabetic";
  ctx.textAlign = "left";
  if (pixelAligned) {
    // The font is already at its size in pixels, so only the position goes through the transform,
    // rounded to a whole pixel for sharp glyphs: x 10.3 at scale 1.5 is 15.45 and lands on 15.
    const m = ctx.getTransform();
    const sx = m.a * x + m.c * y + m.e, sy = m.b * x + m.d * y + m.f;
    ctx.setTransform(1, 0, 0, 1, Math.round(sx), Math.round(sy));
    ctx.fillText(UTF8ToString(text, len), 0, 0);
  } else {
    // Other text keeps the current transform; the scale takes back the enlargement already in the
    // font size.
    ctx.save();
    ctx.translate(x, y);
    ctx.scale(invScale, invScale);
    ctx.fillText(UTF8ToString(text, len), 0, 0);
    ctx.restore();
  }
});
// clang-format on

// --- art ---------------------------------------------------------------------------------------
// Each drawing becomes an image of its SVG text, which the browser rasterises itself; every size
// it is drawn at is rasterised once into a canvas of its own and copied from there. Loading an
// image takes a moment: until then the drawing is left out (no placeholder flashes by).

// `svg` is the drawing with its own width and height in pixels (w, h) on its root element.
// clang-format off
EM_JS(void, zb_art_add, (int id, const char* svgPtr, int len, float w, float h, const char* namePtr), {
  const name = UTF8ToString(namePtr);
  const z = Module.zc;
  const a = {state: 0, img: new Image(), w: w, h: h, sizes: new Map()};
  const url = URL.createObjectURL(new Blob([UTF8ToString(svgPtr, len)], {type: "image/svg+xml"}));
  a.img.onload = () => {
    URL.revokeObjectURL(url);
    if (!(a.w > 0 && a.h > 0)) { a.w = a.img.naturalWidth || 1; a.h = a.img.naturalHeight || 1; }
    a.state = 1;
  };
  a.img.onerror = () => {
    URL.revokeObjectURL(url);
    a.state = 2;
    console.warn("Art '" + name + "' could not be drawn: the browser cannot read its drawing");
  };
  a.img.src = url;
  z.art[id] = a;
});
// clang-format on

// Draws art `id` rasterised for `side` pixels (its longer side) into the box, keeping its
// proportions, centred; 1 when drawn, 0 while it loads, -1 when it cannot be drawn.
// clang-format off
EM_JS(int, zb_sprite, (int id, int side, float x, float y, float w, float h, float alpha), {
  const z = Module.zc, a = z.art[id];
  if (!a || a.state === 2) return -1;
  if (a.state === 0) return 0;
  let c = a.sizes.get(side);
  if (!c) {
    // Art that grows or shrinks passes through many sizes: the oldest go first.
    if (z.artCanvases >= 384) {
      for (const other of z.art) if (other) other.sizes.clear();
      z.artCanvases = 0;
    } else if (a.sizes.size >= 12) {
      a.sizes.delete(a.sizes.keys().next().value);
      z.artCanvases--;
    }
    const k = side / Math.max(a.w, a.h);
    c = document.createElement("canvas");
    c.width = Math.max(1, Math.round(a.w * k));
    c.height = Math.max(1, Math.round(a.h * k));
    c.getContext("2d").drawImage(a.img, 0, 0, c.width, c.height);
    a.sizes.set(side, c);
    z.artCanvases++;
  }
  const ctx = z.ctx;
  const k = Math.min(Math.abs(w) / c.width, Math.abs(h) / c.height);
  const dw = c.width * k, dh = c.height * k;
  ctx.globalAlpha = alpha;
  ctx.drawImage(c, x + w / 2 - dw / 2, y + h / 2 - dh / 2, dw, dh);
  ctx.globalAlpha = 1;
  return 1;
});
// clang-format on

// --- the renderer ----------------------------------------------------------------------------

std::unique_ptr<BrowserRenderer> BrowserRenderer::Create(const std::string& canvasId, std::string& error) {
  if (!zb_open(canvasId.c_str())) {
    error = "the page has no canvas '" + canvasId + "' with a 2D context";
    return nullptr;
  }
  return std::unique_ptr<BrowserRenderer>(new BrowserRenderer());
}

void BrowserRenderer::BeginFrame(Color clear) {
  ResetTransformStack();
  zb_begin(clear.r, clear.g, clear.b);
  sent_ = glm::mat3(1.0f);
  sentColor_ = Color(-1, -1, -1, -1);
  clipDepth_ = 0;
  calls_ = 0;
  art_ = placeholders_ = 0;
}

glm::vec2 BrowserRenderer::outputSize() const {
  float size[2] = {0, 0};
  // Besides measuring, this resizes the canvas if its page size changed. Assigning a canvas's
  // width or height wipes its pixels and resets its context, so ask between frames, not while
  // drawing.
  zb_fit(size);
  return {size[0], size[1]};
}

void BrowserRenderer::EndFrame() {
  while (clipDepth_ > 0) PopClip();
  lastCalls_ = calls_;
  lastArt_ = art_;
  lastPlaceholders_ = placeholders_;
}

bool BrowserRenderer::SaveScreenshot(const std::filesystem::path& path) {
  Log::Warning("Screenshot '{}' not written: in the browser, take it from the page", path.string());
  return false;
}

void BrowserRenderer::Use(Color color) {
  ++calls_;
  const glm::mat3& m = transform();
  if (m != sent_) {
    // glm indexes by column first, and an affine matrix's last row is fixed, so six values do: a
    // shift by (5, 7) arrives as e = 5, f = 7.
    zb_transform(m[0][0], m[0][1], m[1][0], m[1][1], m[2][0], m[2][1]);
    sent_ = m;
  }
  if (!(color == sentColor_)) {
    zb_color(color.r, color.g, color.b, std::clamp(color.a, 0.0f, 1.0f));
    sentColor_ = color;
  }
}

void BrowserRenderer::PushClip(Rect r) {
  // A negative size is an empty clip here, not a mirrored rect, so nothing shows until the pop.
  zb_clip(r.x, r.y, std::max(r.w, 0.0f), std::max(r.h, 0.0f));
  ++clipDepth_;
  // Restoring the canvas state brings back the transform and colour of before the clip.
  sent_ = glm::mat3(0.0f);
  sentColor_ = Color(-1, -1, -1, -1);
}

void BrowserRenderer::PopClip() {
  if (clipDepth_ == 0) {
    Log::Warning("Renderer::PopClip without a matching push");
    return;
  }
  zb_unclip();
  --clipDepth_;
  // The canvas is back at the values of the matching push, which may differ from those sent since;
  // a zero matrix forces a new send.
  sent_ = glm::mat3(0.0f);
  sentColor_ = Color(-1, -1, -1, -1);
}

void BrowserRenderer::FillCircle(glm::vec2 c, float r, Color color) {
  if (r <= 0.0f || color.a <= 0.0f) return;
  Use(color);
  zb_circle(0, c.x, c.y, r, 0, 0, 0);
}

void BrowserRenderer::DrawCircle(glm::vec2 c, float r, float thickness, Color color) {
  // The ring straddles r: r 10 with thickness 4 spans 8 to 12. With r 1 the inner radius is cut to
  // 0 and DrawRing fills a disc of radius 3.
  DrawRing(c, std::max(0.0f, r - thickness * 0.5f), r + thickness * 0.5f, color);
}

void BrowserRenderer::DrawRing(glm::vec2 c, float inner, float outer, Color color) {
  if (outer <= 0.0f || outer <= inner || color.a <= 0.0f) return;
  if (inner <= 0.0f) return FillCircle(c, outer, color);
  Use(color);
  zb_ring(c.x, c.y, inner, outer);
}

void BrowserRenderer::DrawArc(glm::vec2 c, float radius, float width, float start, float sweep, Color color) {
  if (radius <= 0.0f || width <= 0.0f || sweep == 0.0f || color.a <= 0.0f) return;
  sweep = std::clamp(sweep, -360.0f, 360.0f);
  Use(color);
  // CanvasAngle flips the sign: a sweep of 90 reaches the canvas as -pi/2, which zb_arc runs
  // anticlockwise.
  zb_arc(c.x, c.y, radius, width, CanvasAngle(start), CanvasAngle(sweep));
}

namespace {
// The same rect with a positive width and height, and its corner radius clamped.
Rect Normalised(Rect r, float& radius) {
  if (r.w < 0) r = {r.x + r.w, r.y, -r.w, r.h};
  if (r.h < 0) r = {r.x, r.y + r.h, r.w, -r.h};
  // Half the shorter side is the most two corners can share: 100 by 30 allows 15.
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
  return r;
}
}  // namespace

void BrowserRenderer::FillRoundedRect(Rect r, float radius, Color color) {
  if (r.w == 0.0f || r.h == 0.0f || color.a <= 0.0f) return;
  r = Normalised(r, radius);
  Use(color);
  zb_rounded(r.x, r.y, r.w, r.h, radius, 0);
}

void BrowserRenderer::DrawRoundedRect(Rect r, float radius, float thickness, Color color) {
  if (thickness <= 0.0f || color.a <= 0.0f) return;
  // A rect without width or height is still stroked, as a line, unlike in FillRoundedRect.
  r = Normalised(r, radius);
  Use(color);
  zb_rounded(r.x, r.y, r.w, r.h, radius, thickness);
}

void BrowserRenderer::FillPolygon(std::span<const glm::vec2> pts, Color color) {
  if (pts.size() < 3 || color.a <= 0.0f) return;
  Use(color);
  // glm::vec2 is two floats in a row, so the span reads as x, y pairs; width 0 selects the fill.
  zb_path(&pts[0].x, static_cast<int>(pts.size()), 0, 1);
}

void BrowserRenderer::DrawPolygon(std::span<const glm::vec2> pts, float thickness, Color color) {
  DrawPolyline(pts, thickness, color, true);
}

void BrowserRenderer::DrawLine(glm::vec2 a, glm::vec2 b, float width, Color color) {
  const glm::vec2 pts[2] = {a, b};
  DrawPolyline(pts, width, color, false);
}

void BrowserRenderer::DrawPolyline(std::span<const glm::vec2> pts, float width, Color color, bool closed) {
  if (pts.size() < 2 || width <= 0.0f || color.a <= 0.0f) return;
  Use(color);
  zb_path(&pts[0].x, static_cast<int>(pts.size()), width, closed ? 1 : 0);
}

void BrowserRenderer::FillRadial(Rect rect, RadialFill fill, Color color) {
  const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  if (amount <= 0.0f || rect.w == 0.0f || rect.h == 0.0f || color.a <= 0.0f) return;
  if (amount >= 1.0f) return FillRoundedRect(rect, 0.0f, color);
  float none = 0.0f;
  const Rect r = Normalised(rect, none);
  const float sweep = (fill.clockwise ? -360.0f : 360.0f) * amount;
  Use(color);
  // The pie's radius is the rect's full diagonal, 50 for 30 by 40, while the corners lie 25 from
  // the centre, so its arc never shows inside the clip.
  zb_radial_rect(r.x, r.y, r.w, r.h, CanvasAngle(fill.startDegrees), CanvasAngle(sweep));
}

void BrowserRenderer::FillRadial(glm::vec2 c, float radius, RadialFill fill, Color color) {
  const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  if (amount <= 0.0f || radius <= 0.0f || color.a <= 0.0f) return;
  if (amount >= 1.0f) return FillCircle(c, radius, color);
  // Clockwise is negative in our angles: amount 0.25 gives -90, which CanvasAngle turns into
  // +pi/2.
  const float sweep = (fill.clockwise ? -360.0f : 360.0f) * amount;
  Use(color);
  zb_circle(2, c.x, c.y, radius, 0, CanvasAngle(fill.startDegrees), CanvasAngle(sweep));
}

namespace {
int Pixels(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 512); }
}  // namespace

float BrowserRenderer::TextWidth(std::string_view text, int px, bool bold) {
  if (text.empty()) return 0.0f;
  key_.assign(text);
  // The null keeps text and size apart: without it "a1" at 6 px and "a" at 16 px would share a
  // key.
  key_.push_back('\0');
  key_.append(std::to_string(px));
  key_.push_back(bold ? 'b' : 'r');
  auto it = widths_.find(key_);
  if (it != widths_.end()) return it->second;
  // A full cache is dropped whole; widths still needed are measured again.
  if (widths_.size() >= kMaxCachedWidths) widths_.clear();
  zb_font(px, bold ? 1 : 0);
  const float w = zb_measure(text.data(), static_cast<int>(text.size()));
  widths_.emplace(key_, w);
  return w;
}

glm::vec2 BrowserRenderer::MeasureText(std::string_view text, float size, bool bold) {
  const float scale = std::max(transformScale(), 1e-6f);
  const int px = Pixels(size * scale);
  // Rounded up in whole pixels, then taken back to local units: size 16 at scale 1.5 is 24 px,
  // 27.9 high, so 28 / 1.5 = 18.7. Empty text has no width but keeps the line height.
  return glm::vec2(std::ceil(TextWidth(text, px, bold)), std::ceil(static_cast<float>(px) * kLineHeight)) / scale;
}

glm::vec2 BrowserRenderer::DrawText(std::string_view text, glm::vec2 pos, const TextStyle& style) {
  const float scale = std::max(transformScale(), 1e-6f);
  const glm::vec2 extent = MeasureText(text, style.size, style.bold);
  if (text.empty() || style.color.a <= 0.0f) return extent;
  const float ax = style.align == TextAlign::Center ? 0.5f : style.align == TextAlign::Right ? 1.0f : 0.0f;
  const float ay = style.valign == TextVAlign::Middle ? 0.5f : style.valign == TextVAlign::Bottom ? 1.0f : 0.0f;
  const glm::vec2 tl = pos - glm::vec2(extent.x * ax, extent.y * ay);
  const glm::mat3& m = transform();
  const bool upright = m[0][1] == 0.0f && m[1][0] == 0.0f && m[0][0] > 0.0f && m[1][1] > 0.0f;
  Use(style.color);
  zb_font(Pixels(style.size * scale), style.bold ? 1 : 0);
  zb_text(text.data(), static_cast<int>(text.size()), tl.x, tl.y + kAscent * style.size, 1.0f / scale, upright ? 1 : 0);
  // Drawing upright text moved the canvas's transform; it is sent again before the next shape.
  if (upright) sent_ = glm::mat3(0.0f);
  return extent;
}

namespace {
// The number in attribute `name` of the drawing's root element `tag`, or 0.
float Attribute(std::string_view tag, std::string_view name, int index = 0) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    // A whole attribute name: not the end of another (stroke-width).
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    size_t p = at + name.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
    const std::string value(tag.substr(p + 1, tag.find(tag[p], p + 1) - p - 1));
    const char* c = value.c_str();
    float v = 0;
    for (int i = 0; i <= index; ++i) {
      char* end = nullptr;
      v = std::strtof(c, &end);
      if (end == c) return 0;
      c = end;
      while (*c == ',' || std::isspace(static_cast<unsigned char>(*c))) ++c;
    }
    return v;
  }
  return 0;
}

// The drawing's own size, as the desktop's loader takes it: its width and height, else its view
// box, which then become its width and height (an image without them would have the browser's
// default size).
void Sized(std::string& svg, float& w, float& h) {
  w = h = 0;
  const size_t open = svg.find("<svg");
  if (open == std::string::npos) return;
  const size_t close = svg.find('>', open);
  const std::string_view tag = std::string_view(svg).substr(open, close == std::string::npos ? close : close - open);
  w = Attribute(tag, "width");
  h = Attribute(tag, "height");
  if (w > 0 && h > 0) return;
  w = Attribute(tag, "viewBox", 2);
  h = Attribute(tag, "viewBox", 3);
  if (w > 0 && h > 0) svg.insert(open + 4, fmt::format(" width=\"{}\" height=\"{}\"", w, h));
}

// The pixel size a drawing is rasterised at for a box of `px` pixels: the size itself when small,
// else rounded up to an eighth of its power of two, so art that grows or shrinks is rasterised
// at a few sizes only and always copied down a little, never blown up.
int ArtSide(float px) {
  const int exact = std::max(4, static_cast<int>(std::ceil(px)));
  if (exact <= 32) return exact;
  int step = 4;
  while (step * 16 <= exact) step *= 2;
  return (exact + step - 1) / step * step;
}
}  // namespace

void BrowserRenderer::DrawSprite(std::string_view name, Rect r, Color tint) {
  if (tint.a <= 0.0f) return;
  key_.assign(name);
  auto it = artIds_.find(key_);
  if (it == artIds_.end()) {
    int id = -1;
    if (std::optional<std::string> svg = ArtSource::Svg(name)) {
      id = nextArtId_++;
      float w = 0, h = 0;
      Sized(*svg, w, h);
      zb_art_add(id, svg->data(), static_cast<int>(svg->size()), w, h, key_.c_str());
    } else {
      ++withoutArt_;  // the placeholder says so in the log, as on the desktop
    }
    it = artIds_.emplace(key_, id).first;
  }
  if (it->second >= 0) {
    const float px = std::max(std::fabs(r.w), std::fabs(r.h)) * transformScale();
    Use(tint);
    const int drawn = zb_sprite(it->second, ArtSide(px), r.x, r.y, r.w, r.h, std::clamp(tint.a, 0.0f, 1.0f));
    if (drawn >= 0) {
      art_ += drawn;
      return;
    }
  }
  ++placeholders_;
  DrawPlaceholderSprite(name, r, tint);
}

}  // namespace engine
