#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A frame shows a few hundred texts at most; money and prices change all the time, so a bigger
// cache only fills with values never shown again and holds the window's memory up.
constexpr size_t kMaxCachedTexts = 512;
constexpr size_t kMaxCachedTextBytes = size_t{12} << 20;
constexpr int kMaxFontPixels = 512;

SDL_Color ToSdl(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// A direction at `degrees` in the renderer's frame (y down, angles counter-clockwise on screen).
glm::vec2 Dir(float degrees) {
  const float r = glm::radians(degrees);
  return {std::cos(r), -std::sin(r)};
}

struct TextEntry {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  size_t bytes = 0;
};

}  // namespace

FontFiles FontFiles::In(const std::filesystem::path& folder) {
  return {folder / "DejaVuSans.ttf", folder / "DejaVuSans-Bold.ttf"};
}

struct SdlRenderer::Impl {
  SdlRenderer* owner = nullptr;
  SDL_Renderer* sdl = nullptr;
  FontFiles files;
  std::map<std::pair<int, bool>, TTF_Font*> fonts;

  // The batch: triangles waiting for one SDL_RenderGeometry call.
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  SDL_Texture* batchTexture = nullptr;
  bool batchBlends = false;

  // Text textures, most recently used first.
  using Lru = std::list<std::pair<std::string, TextEntry>>;
  Lru lru;
  std::unordered_map<std::string, Lru::iterator> byKey;
  size_t cacheBytes = 0;

  std::vector<SDL_Rect> clips;
  std::vector<glm::vec2> scratch;
  std::vector<glm::vec2> scratch2;
  std::vector<glm::vec2> path;

  ~Impl() {
    for (auto& [key, e] : lru) SDL_DestroyTexture(e.texture);
    for (auto& [key, f] : fonts) TTF_CloseFont(f);
  }

  // --- batching ----------------------------------------------------------------------
  void Flush() {
    if (!indices.empty()) {
      if (!batchTexture) SDL_SetRenderDrawBlendMode(sdl, batchBlends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_RenderGeometry(sdl, batchTexture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                         static_cast<int>(indices.size()));
    }
    verts.clear();
    indices.clear();
  }
  void UseTexture(SDL_Texture* t, bool blends = true) {
    if (t != batchTexture || (!t && blends != batchBlends)) {
      Flush();
      batchTexture = t;
      batchBlends = blends;
    }
  }
  // Untextured shapes: opaque ones go without blending, which the software renderer fills fastest.
  void UseColor(SDL_Color c) { UseTexture(nullptr, c.a < 255); }
  int Vertex(glm::vec2 local, SDL_Color c, glm::vec2 uv = {0, 0}) {
    const glm::vec2 s = owner->ToScreen(local);
    verts.push_back(SDL_Vertex{{s.x, s.y}, c, {uv.x, uv.y}});
    return static_cast<int>(verts.size()) - 1;
  }
  void Tri(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }

  // Enough segments for a smooth edge at the circle's size on screen.
  int Segments(float radius, float sweepDegrees = 360.0f) const {
    const float px = radius * owner->transformScale();
    const int full = std::clamp(static_cast<int>(px * 0.6f) + 10, 12, 160);
    return std::max(2, static_cast<int>(std::ceil(full * std::fabs(sweepDegrees) / 360.0f)));
  }

  void Fan(glm::vec2 center, std::span<const glm::vec2> rim, SDL_Color c, bool closed) {
    UseColor(c);
    const int mid = Vertex(center, c);
    const int first = static_cast<int>(verts.size());
    for (auto p : rim) Vertex(p, c);
    const int n = static_cast<int>(rim.size());
    for (int i = 0; i + 1 < n; ++i) Tri(mid, first + i, first + i + 1);
    if (closed && n > 2) Tri(mid, first + n - 1, first);
  }

  // A band between two paths with the same number of points.
  void Band(std::span<const glm::vec2> outer, std::span<const glm::vec2> inner, SDL_Color c, bool closed) {
    UseColor(c);
    const int n = static_cast<int>(outer.size());
    if (n < 2) return;
    const int first = static_cast<int>(verts.size());
    for (int i = 0; i < n; ++i) {
      Vertex(outer[static_cast<size_t>(i)], c);
      Vertex(inner[static_cast<size_t>(i)], c);
    }
    const int segs = closed ? n : n - 1;
    for (int i = 0; i < segs; ++i) {
      const int a = first + 2 * i, b = first + 2 * ((i + 1) % n);
      Tri(a, a + 1, b);
      Tri(b, a + 1, b + 1);
    }
  }

  void ArcPoints(std::vector<glm::vec2>& out, glm::vec2 c, float r, float start, float sweep, int segs) {
    for (int i = 0; i <= segs; ++i) out.push_back(c + r * Dir(start + sweep * static_cast<float>(i) / segs));
  }

  // A stroke along `pts` with mitred joins (limited, so sharp corners do not spike).
  void Stroke(std::span<const glm::vec2> pts, float width, SDL_Color c, bool closed) {
    const size_t n = pts.size();
    if (n < 2 || width <= 0.0f) return;
    std::vector<glm::vec2>& outer = scratch;
    std::vector<glm::vec2>& inner = scratch2;
    outer.clear();
    inner.clear();
    const float h = width * 0.5f;
    auto normal = [](glm::vec2 a, glm::vec2 b) {
      glm::vec2 d = b - a;
      float len = glm::length(d);
      return len > 1e-9f ? glm::vec2(-d.y, d.x) / len : glm::vec2(0.0f);
    };
    for (size_t i = 0; i < n; ++i) {
      const bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
      glm::vec2 nPrev = hasPrev ? normal(pts[(i + n - 1) % n], pts[i]) : glm::vec2(0.0f);
      glm::vec2 nNext = hasNext ? normal(pts[i], pts[(i + 1) % n]) : glm::vec2(0.0f);
      if (!hasPrev) nPrev = nNext;
      if (!hasNext) nNext = nPrev;
      glm::vec2 m = nPrev + nNext;
      float ml = glm::length(m);
      glm::vec2 offset;
      if (ml < 1e-6f) {
        offset = nNext * h;
      } else {
        m /= ml;
        const float cosHalf = std::max(glm::dot(m, nNext), 0.25f);  // miter limit 4
        offset = m * (h / cosHalf);
      }
      outer.push_back(pts[i] + offset);
      inner.push_back(pts[i] - offset);
    }
    Band(outer, inner, c, closed);
  }

  void RoundedRectPath(std::vector<glm::vec2>& out, Rect r, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(std::fabs(r.w), std::fabs(r.h)) * 0.5f);
    if (radius <= 0.0f) {
      out.insert(out.end(), {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}});
      return;
    }
    const int segs = std::max(2, Segments(radius, 90.0f));
    // Corners in screen order (y down): top-right, bottom-right, bottom-left, top-left.
    const glm::vec2 tr(r.x + r.w - radius, r.y + radius), br(r.x + r.w - radius, r.y + r.h - radius),
        bl(r.x + radius, r.y + r.h - radius), tl(r.x + radius, r.y + radius);
    ArcPoints(out, tl, radius, 180.0f, -90.0f, segs);
    ArcPoints(out, tr, radius, 90.0f, -90.0f, segs);
    ArcPoints(out, br, radius, 0.0f, -90.0f, segs);
    ArcPoints(out, bl, radius, -90.0f, -90.0f, segs);
  }

  // --- text --------------------------------------------------------------------------
  TTF_Font* Font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    if (fonts.size() >= 48) {
      // Many sizes in play (a zoom): start over rather than hold every size open.
      Flush();
      for (auto& [k, f] : fonts) TTF_CloseFont(f);
      fonts.clear();
    }
    TTF_Font* f = TTF_OpenFont((bold ? files.bold : files.regular).string().c_str(), px);
    if (!f) {
      Log::Error("Font '{}' could not be opened at {} px: {}", (bold ? files.bold : files.regular).string(), px,
                 TTF_GetError());
      return nullptr;
    }
    fonts[key] = f;
    return f;
  }

  static int Pixels(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxFontPixels); }

  const TextEntry* Text(std::string_view text, int px, bool bold) {
    std::string key;
    key.reserve(text.size() + 8);
    key.append(text).push_back('\0');
    key.append(std::to_string(px)).push_back(bold ? 'b' : 'r');
    auto it = byKey.find(key);
    if (it != byKey.end()) {
      lru.splice(lru.begin(), lru, it->second);
      return &it->second->second;
    }
    TTF_Font* font = Font(px, bold);
    if (!font) return nullptr;
    TextEntry e;
    const std::string s(text);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) {
      Log::Warning("Text '{}' could not be rendered: {}", s, TTF_GetError());
      return nullptr;
    }
    e.w = surf->w;
    e.h = surf->h;
    e.texture = SDL_CreateTextureFromSurface(sdl, surf);
    SDL_FreeSurface(surf);
    if (!e.texture) {
      Log::Warning("Text texture could not be created: {}", SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.bytes = static_cast<size_t>(e.w) * static_cast<size_t>(e.h) * 4;
    lru.emplace_front(key, e);
    byKey[key] = lru.begin();
    cacheBytes += e.bytes;
    Evict();
    return &lru.front().second;
  }

  void Evict() {
    while (lru.size() > 1 && (lru.size() > kMaxCachedTexts || cacheBytes > kMaxCachedTextBytes)) {
      auto& [key, e] = lru.back();
      if (e.texture == batchTexture) Flush();
      SDL_DestroyTexture(e.texture);
      cacheBytes -= e.bytes;
      byKey.erase(key);
      lru.pop_back();
    }
  }

  glm::vec2 Measure(std::string_view text, float size, bool bold) {
    const float scale = std::max(owner->transformScale(), 1e-6f);
    const int px = Pixels(size * scale);
    TTF_Font* font = Font(px, bold);
    if (!font) return {0, 0};
    int w = 0;
    if (!text.empty()) {
      if (const TextEntry* e = Text(text, px, bold)) w = e->w;
    }
    return glm::vec2(static_cast<float>(w), static_cast<float>(TTF_FontHeight(font))) / scale;
  }

  void SetClip() {
    Flush();
    SDL_RenderSetClipRect(sdl, clips.empty() ? nullptr : &clips.back());
  }
};

std::unique_ptr<SdlRenderer> SdlRenderer::Create(SDL_Renderer* sdl, const FontFiles& fonts, std::string& error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("the font library could not start: ") + TTF_GetError();
    return nullptr;
  }
  for (const auto& f : {fonts.regular, fonts.bold}) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(f, ec)) {
      error = "font file '" + f.string() + "' is missing (install fonts-dejavu-core)";
      return nullptr;
    }
  }
  auto impl = std::make_unique<Impl>();
  impl->sdl = sdl;
  impl->files = fonts;
  std::unique_ptr<SdlRenderer> r(new SdlRenderer(std::move(impl)));
  if (!r->impl_->Font(32, true) || !r->impl_->Font(32, false)) {
    error = "font files '" + fonts.regular.string() + "' and '" + fonts.bold.string() + "' could not be opened";
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  return r;
}

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->owner = this; }
SdlRenderer::~SdlRenderer() = default;

size_t SdlRenderer::cachedTexts() const { return impl_->lru.size(); }

void SdlRenderer::BeginFrame(Color clear) {
  ResetTransformStack();
  impl_->verts.clear();
  impl_->indices.clear();
  impl_->clips.clear();
  SDL_RenderSetClipRect(impl_->sdl, nullptr);
  const SDL_Color c = ToSdl(clear);
  SDL_SetRenderDrawColor(impl_->sdl, c.r, c.g, c.b, c.a);
  SDL_RenderClear(impl_->sdl);
}

void SdlRenderer::EndFrame() {
  impl_->Flush();
  SDL_RenderPresent(impl_->sdl);
}

glm::vec2 SdlRenderer::outputSize() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(impl_->sdl, &w, &h) != 0) return {0, 0};
  return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& path) {
  impl_->Flush();
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(impl_->sdl, &w, &h) != 0 || w <= 0 || h <= 0) {
    Log::Error("Screenshot '{}' not written: the target has no pixels", path.string());
    return false;
  }
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!surf) {
    Log::Error("Screenshot '{}' not written: {}", path.string(), SDL_GetError());
    return false;
  }
  bool ok = SDL_RenderReadPixels(impl_->sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, surf->pixels, surf->pitch) == 0;
  if (ok) {
    // The target's alpha is not meaningful; a screenshot is opaque.
    auto* px = static_cast<Uint8*>(surf->pixels);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[y * surf->pitch + x * 4 + 3] = 255;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    ok = IMG_SavePNG(surf, path.string().c_str()) == 0;
  }
  if (!ok) Log::Error("Screenshot '{}' not written: {}", path.string(), SDL_GetError());
  SDL_FreeSurface(surf);
  return ok;
}

void SdlRenderer::PushClip(Rect r) {
  SDL_Rect rect{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                static_cast<int>(std::ceil(std::max(r.w, 0.0f))), static_cast<int>(std::ceil(std::max(r.h, 0.0f)))};
  if (!impl_->clips.empty()) {
    SDL_Rect both;
    if (!SDL_IntersectRect(&rect, &impl_->clips.back(), &both)) both = {rect.x, rect.y, 0, 0};
    rect = both;
  }
  impl_->clips.push_back(rect);
  impl_->SetClip();
}

void SdlRenderer::PopClip() {
  if (impl_->clips.empty()) {
    Log::Warning("Renderer::PopClip without a matching push");
    return;
  }
  impl_->clips.pop_back();
  impl_->SetClip();
}

void SdlRenderer::FillCircle(glm::vec2 c, float r, Color color) {
  if (r <= 0.0f || color.a <= 0.0f) return;
  auto& pts = impl_->scratch;
  pts.clear();
  const int segs = impl_->Segments(r);
  for (int i = 0; i < segs; ++i) pts.push_back(c + r * Dir(360.0f * static_cast<float>(i) / segs));
  impl_->Fan(c, pts, ToSdl(color), true);
}

void SdlRenderer::DrawCircle(glm::vec2 c, float r, float thickness, Color color) {
  DrawRing(c, std::max(0.0f, r - thickness * 0.5f), r + thickness * 0.5f, color);
}

void SdlRenderer::DrawRing(glm::vec2 c, float inner, float outer, Color color) {
  if (outer <= 0.0f || outer <= inner || color.a <= 0.0f) return;
  if (inner <= 0.0f) return FillCircle(c, outer, color);
  const int segs = impl_->Segments(outer);
  auto& o = impl_->scratch;
  auto& i = impl_->scratch2;
  o.clear();
  i.clear();
  for (int k = 0; k < segs; ++k) {
    const glm::vec2 d = Dir(360.0f * static_cast<float>(k) / segs);
    o.push_back(c + outer * d);
    i.push_back(c + inner * d);
  }
  impl_->Band(o, i, ToSdl(color), true);
}

void SdlRenderer::DrawArc(glm::vec2 c, float radius, float width, float start, float sweep, Color color) {
  if (radius <= 0.0f || width <= 0.0f || sweep == 0.0f || color.a <= 0.0f) return;
  sweep = std::clamp(sweep, -360.0f, 360.0f);
  const int segs = impl_->Segments(radius, sweep);
  const float ro = radius + width * 0.5f, ri = std::max(0.0f, radius - width * 0.5f);
  auto& o = impl_->scratch;
  auto& i = impl_->scratch2;
  o.clear();
  i.clear();
  for (int k = 0; k <= segs; ++k) {
    const glm::vec2 d = Dir(start + sweep * static_cast<float>(k) / segs);
    o.push_back(c + ro * d);
    i.push_back(c + ri * d);
  }
  impl_->Band(o, i, ToSdl(color), false);
}

void SdlRenderer::FillRoundedRect(Rect r, float radius, Color color) {
  if (r.w == 0.0f || r.h == 0.0f || color.a <= 0.0f) return;
  auto& pts = impl_->scratch2;
  pts.clear();
  impl_->RoundedRectPath(pts, r, radius);
  impl_->Fan(r.center(), pts, ToSdl(color), true);
}

void SdlRenderer::DrawRoundedRect(Rect r, float radius, float thickness, Color color) {
  if (thickness <= 0.0f || color.a <= 0.0f) return;
  auto& pts = impl_->path;
  pts.clear();
  impl_->RoundedRectPath(pts, r, radius);
  impl_->Stroke(pts, thickness, ToSdl(color), true);
}

void SdlRenderer::FillPolygon(std::span<const glm::vec2> pts, Color color) {
  if (pts.size() < 3 || color.a <= 0.0f) return;
  const SDL_Color c = ToSdl(color);
  impl_->UseColor(c);
  const int first = static_cast<int>(impl_->verts.size());
  for (auto p : pts) impl_->Vertex(p, c);
  for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) impl_->Tri(first, first + i, first + i + 1);
}

void SdlRenderer::DrawPolygon(std::span<const glm::vec2> pts, float thickness, Color color) {
  if (color.a <= 0.0f) return;
  impl_->Stroke(pts, thickness, ToSdl(color), true);
}

void SdlRenderer::DrawLine(glm::vec2 a, glm::vec2 b, float width, Color color) {
  const glm::vec2 pts[2] = {a, b};
  DrawPolyline(pts, width, color, false);
}

void SdlRenderer::DrawPolyline(std::span<const glm::vec2> pts, float width, Color color, bool closed) {
  if (color.a <= 0.0f) return;
  impl_->Stroke(pts, width, ToSdl(color), closed);
}

void SdlRenderer::FillRadial(Rect r, RadialFill fill, Color color) {
  const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  if (amount <= 0.0f || r.w == 0.0f || r.h == 0.0f || color.a <= 0.0f) return;
  const glm::vec2 c = r.center();
  const float hw = std::fabs(r.w) * 0.5f, hh = std::fabs(r.h) * 0.5f;
  // Where the ray from the centre at `deg` leaves the rectangle.
  auto edge = [&](float deg) {
    const glm::vec2 d = Dir(deg);
    const float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
    const float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  const float sweep = (fill.clockwise ? -360.0f : 360.0f) * amount;
  // Straight edges between the start, every corner inside the sweep and the end.
  std::vector<float> stops{0.0f};
  const float cornerDeg = glm::degrees(std::atan2(hh, hw));
  for (float corner : {cornerDeg, 180.0f - cornerDeg, 180.0f + cornerDeg, 360.0f - cornerDeg}) {
    float rel = std::fmod((corner - fill.startDegrees) * (fill.clockwise ? -1.0f : 1.0f), 360.0f);
    if (rel < 0.0f) rel += 360.0f;
    if (rel > 0.0f && rel < std::fabs(sweep)) stops.push_back(rel);
  }
  stops.push_back(std::fabs(sweep));
  std::sort(stops.begin(), stops.end());
  auto& pts = impl_->scratch;
  pts.clear();
  const float sign = fill.clockwise ? -1.0f : 1.0f;
  for (float s : stops) pts.push_back(edge(fill.startDegrees + sign * s));
  impl_->Fan(c, pts, ToSdl(color), amount >= 1.0f);
}

void SdlRenderer::FillRadial(glm::vec2 c, float radius, RadialFill fill, Color color) {
  const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  if (amount <= 0.0f || radius <= 0.0f || color.a <= 0.0f) return;
  if (amount >= 1.0f) return FillCircle(c, radius, color);
  const float sweep = (fill.clockwise ? -360.0f : 360.0f) * amount;
  auto& pts = impl_->scratch;
  pts.clear();
  impl_->ArcPoints(pts, c, radius, fill.startDegrees, sweep, impl_->Segments(radius, sweep));
  impl_->Fan(c, pts, ToSdl(color), false);
}

glm::vec2 SdlRenderer::MeasureText(std::string_view text, float size, bool bold) {
  return impl_->Measure(text, size, bold);
}

glm::vec2 SdlRenderer::DrawText(std::string_view text, glm::vec2 pos, const TextStyle& style) {
  const float scale = std::max(transformScale(), 1e-6f);
  const int px = Impl::Pixels(style.size * scale);
  TTF_Font* font = impl_->Font(px, style.bold);
  if (!font) return {0, 0};
  const float lineH = static_cast<float>(TTF_FontHeight(font)) / scale;
  const TextEntry* e = text.empty() ? nullptr : impl_->Text(text, px, style.bold);
  const glm::vec2 extent(e ? static_cast<float>(e->w) / scale : 0.0f, lineH);
  if (!e || style.color.a <= 0.0f) return extent;

  const float ax = style.align == TextAlign::Center ? 0.5f : style.align == TextAlign::Right ? 1.0f : 0.0f;
  const float ay = style.valign == TextVAlign::Middle ? 0.5f : style.valign == TextVAlign::Bottom ? 1.0f : 0.0f;
  const glm::vec2 tl = pos - glm::vec2(extent.x * ax, extent.y * ay);
  const float h = static_cast<float>(e->h) / scale;
  glm::vec2 corners[4] = {ToScreen(tl), ToScreen(tl + glm::vec2(extent.x, 0)), ToScreen(tl + glm::vec2(extent.x, h)),
                          ToScreen(tl + glm::vec2(0, h))};
  const glm::mat3& m = transform();
  if (m[0][1] == 0.0f && m[1][0] == 0.0f && m[0][0] > 0.0f && m[1][1] > 0.0f) {
    // Upright text lands on whole pixels at its own size, so glyphs stay crisp.
    const glm::vec2 o(std::round(corners[0].x), std::round(corners[0].y));
    const float w = static_cast<float>(e->w), hh = static_cast<float>(e->h);
    corners[0] = o;
    corners[1] = o + glm::vec2(w, 0);
    corners[2] = o + glm::vec2(w, hh);
    corners[3] = o + glm::vec2(0, hh);
  }
  impl_->UseTexture(e->texture);
  const SDL_Color c = ToSdl(style.color);
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const int first = static_cast<int>(impl_->verts.size());
  for (int i = 0; i < 4; ++i)
    impl_->verts.push_back(SDL_Vertex{{corners[i].x, corners[i].y}, c, {uv[i].x, uv[i].y}});
  impl_->Tri(first, first + 1, first + 2);
  impl_->Tri(first, first + 2, first + 3);
  return extent;
}

void SdlRenderer::DrawSprite(std::string_view name, Rect r, Color tint) {
  const glm::vec2 c = r.center();
  const float hw = r.w * 0.5f, hh = r.h * 0.5f;
  switch (SpriteShapeFor(name)) {
    case SpriteShape::Circle: {
      const float rad = std::min(std::fabs(hw), std::fabs(hh));
      FillCircle(c, rad, tint);
      DrawCircle(c, rad * 0.8f, rad * 0.12f, Color::Lerp(tint, Color::Black(), 0.25f).WithAlpha(tint.a));
      break;
    }
    case SpriteShape::Diamond: {
      const glm::vec2 pts[4] = {{c.x, c.y - hh}, {c.x + hw, c.y}, {c.x, c.y + hh}, {c.x - hw, c.y}};
      FillPolygon(pts, tint);
      break;
    }
    case SpriteShape::Triangle: {
      const glm::vec2 pts[3] = {{c.x - hw, c.y - hh}, {c.x + hw, c.y}, {c.x - hw, c.y + hh}};
      FillPolygon(pts, tint);
      break;
    }
    case SpriteShape::RoundedBox:
      FillRoundedRect(r, std::min(std::fabs(r.w), std::fabs(r.h)) * 0.2f, tint);
      break;
  }
}

}  // namespace engine
