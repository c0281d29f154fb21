#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/render/ArtSource.h"

namespace engine {
namespace {

// A frame shows a few hundred texts at most; money and prices change all the time, so a bigger
// cache only fills with values never shown again and holds the window's memory up.
constexpr size_t kMaxCachedTexts = 512;
constexpr size_t kMaxCachedTextBytes = size_t{12} << 20;
constexpr int kMaxFontPixels = 512;
constexpr float kFringePixels = 1.0f;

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

// Text up to this pixel size is drawn glyph by glyph from an atlas, so labels whose text changes
// every frame cost no texture per string; larger (titles) keeps one texture per string.
constexpr int kMaxAtlasPixels = 96;
// The pages kept between frames, by their pixels; the least recently drawn go first. Two
// seconds of late-game play draw from about 3.5 MB of them.
constexpr size_t kMaxAtlasBytes = size_t{6} << 20;

// Atlas sizes: exact up to 24 px, then in steps of 2 and 4 px; text between steps is drawn from
// the nearest page slightly scaled, so that labels scaled smoothly do not open a page per pixel.
int AtlasPixels(int px) { return px <= 24 ? px : px <= 48 ? (px + 1) / 2 * 2 : (px + 2) / 4 * 4; }
// A page holds at most about 80 glyphs of its size (digits, capitals and signs with room to
// spare); it starts with room for about 16 and grows as glyphs come.
int AtlasSide(int px) { return std::clamp((px * 9 + 63) / 64 * 64, 128, 1024); }
int AtlasStartSide(int px) { return std::clamp((px * 4 + 63) / 64 * 64, 64, AtlasSide(px)); }

struct Glyph {
  SDL_Rect src{0, 0, 0, 0};  // empty for a glyph without pixels (a space)
  int advance = 0;
  // Where the plain glyph's top-left stands in src: a rim widens the glyph on every side.
  int padX = 0, padY = 0;
};

Uint32 Pack(SDL_Color c) { return (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b; }

// The glyphs of one font size and weight, packed in rows into one texture.
struct GlyphPage {
  SDL_Texture* texture = nullptr;
  int side = 0, maxSide = 0;
  int penX = 0, penY = 0, rowH = 0;
  // What the glyphs are rendered as: the letters in `ink` (unless `fill` is off) over their rim
  // `rim` pixels wide in `rimInk` (none when 0). The plain white page is tinted when drawn; a
  // page in the text's own colours is copied untinted, the software renderer's fastest blit,
  // and draws an outlined text in one pass.
  int px = 0;
  bool bold = true;
  int rim = 0;
  bool fill = true;
  SDL_Color ink{255, 255, 255, 255};
  SDL_Color rimInk{0, 0, 0, 0};
  std::unordered_map<uint32_t, Glyph> glyphs;
  unsigned lastFrame = 0;
};

// The next code point of UTF-8 text (a bad byte reads as U+FFFD and moves one byte on).
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = len == 1 ? b : b & (0x7F >> len);
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
  i += static_cast<size_t>(len);
  return cp;
}

// In how many frames in a row something to draw (a text colour, a drawing at a size, a circle)
// has been asked for, so that only what holds still earns a texture of its own: counted over all
// frames, the colours of a fade and the sizes of a scale-in that recur with every pop-up earned
// one each, two glyph pages a frame made and dropped again. A fixed
// table: what changes every frame (a fading colour) neither allocates nor piles up; a key that
// lands on a taken slot starts it over.
class Sightings {
 public:
  // Counts `key` in `frame`; the frames in a row it has been seen in, this one included.
  int See(uint64_t key, unsigned frame) {
    Slot& s = slots_[key % kSlots];
    if (s.key != key) {
      s = Slot{key, frame, 1};
    } else if (s.last != frame) {
      s.streak = s.last + 1 == frame ? s.streak + 1 : 1;
      s.last = frame;
    }
    return s.streak;
  }
  void Forget(uint64_t key) {
    if (Slot& s = slots_[key % kSlots]; s.key == key) s = Slot{};
  }

 private:
  struct Slot {
    uint64_t key = 0;
    unsigned last = 0;
    int streak = 0;
  };
  static constexpr size_t kSlots = 1021;  // prime: keys that differ in a few bits spread
  std::array<Slot, kSlots> slots_{};
};

// FNV-1a over bytes, then over more.
uint64_t Hash(std::string_view bytes, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}
uint64_t Hash(uint64_t value, uint64_t h = 1469598103934665603ull) {
  for (int i = 0; i < 8; ++i) h = (h ^ ((value >> (8 * i)) & 0xFF)) * 1099511628211ull;
  return h;
}

}  // namespace

struct ArtEntry {
  SDL_Texture* texture = nullptr;  // null: the name has no art (or it failed to load)
  int w = 0, h = 0;
  unsigned lastFrame = 0;  // the frame it was last drawn in
  bool exact = false;      // rasterised at the size it is drawn, not at a power of two
};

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
  int geometryCalls = 0, geometryCallsLastFrame = 0;
  glm::vec2 viewSize{0.0f};  // of the band frames draw into, set as each frame begins

  // Text textures, most recently used first.
  using Lru = std::list<std::pair<std::string, TextEntry>>;
  Lru lru;
  std::unordered_map<std::string, Lru::iterator> byKey;
  size_t cacheBytes = 0;

  // By pixel size, weight, rim, whether the letters are filled and the colours.
  using PageKey = std::tuple<int, bool, int, bool, Uint32, Uint32>;
  std::map<PageKey, GlyphPage> pages;
  // Colours waiting for a page of their own.
  Sightings sightings;
  static uint64_t KeyHash(const PageKey& k) {
    const auto& [px, bold, rim, fill, ink, rimInk] = k;
    return Hash((uint64_t{ink} << 32) | rimInk, Hash((uint64_t(px) << 16) | (uint64_t(rim) << 2) | (bold << 1) | fill));
  }
  unsigned frame = 0;
  std::map<std::tuple<int, bool, int>, TTF_Font*> rimFonts;
  std::unordered_map<std::string, ArtEntry> art;
  size_t artBytes = 0;

  std::vector<SDL_Rect> clips;
  float maxAspect = 0.0f;
  bool antialias = true;
  // Faded strokes cost the software renderer four times a plain one: only on request.
  bool fringes = false;
  std::vector<glm::vec2> fringeScratch;
  std::vector<glm::vec2> scratch;
  std::vector<glm::vec2> scratch2;
  std::vector<glm::vec2> path;

  ~Impl() {
    for (auto& [key, e] : lru) SDL_DestroyTexture(e.texture);
    for (auto& [key, p] : pages) SDL_DestroyTexture(p.texture);
    for (auto& twins : discs)
      for (SDL_Texture* t : twins)
        if (t) SDL_DestroyTexture(t);
    for (SDL_Texture* t : inkPages) SDL_DestroyTexture(t);
    for (auto& [key, a] : art)
      if (a.texture) SDL_DestroyTexture(a.texture);
    if (white) SDL_DestroyTexture(white);
    for (auto& [key, f] : fonts) TTF_CloseFont(f);
    for (auto& [key, f] : rimFonts) TTF_CloseFont(f);
  }

  // --- batching ----------------------------------------------------------------------
  void Flush() {
    if (!indices.empty()) {
      if (!batchTexture) SDL_SetRenderDrawBlendMode(sdl, batchBlends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_RenderGeometry(sdl, batchTexture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                         static_cast<int>(indices.size()));
      ++geometryCalls;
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
  // SDL's software renderer builds a texture's blit anew (a heap allocation) whenever its draws
  // switch between tinted and plain or between faded and opaque. A texture keeps the mode it
  // has once been drawn in, where the difference cannot be seen: a plain draw of a texture that
  // has been tinted is tinted by 254 of 255 in blue, an opaque draw of one that has been faded is
  // faded by 1 of 255. The mode rides on the texture itself.
  SDL_Color Steady(SDL_Color c) const {
    if (!batchTexture) return c;
    auto mode = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(batchTexture));
    const uintptr_t before = mode;
    if (c.r != 255 || c.g != 255 || c.b != 255) mode |= 1u;
    else if (mode & 1u) c.b = 254;
    if (c.a != 255) mode |= 2u;
    else if (mode & 2u) c.a = 254;
    if (mode != before) SDL_SetTextureUserData(batchTexture, reinterpret_cast<void*>(mode));
    return c;
  }
  // Untextured shapes: opaque ones go without blending, which the software renderer fills fastest.
  // Blended ones are drawn from a white texture: the software renderer fills a blended triangle
  // through a surface made for it (four heap allocations a triangle), but blends a textured one
  // in place.
  void UseColor(SDL_Color c) { UseSolid(c.a < 255); }
  void UseSolid(bool blends) {
    if (blends && White()) {
      UseTexture(white);
    } else {
      UseTexture(nullptr, blends);
    }
  }
  SDL_Texture* white = nullptr;
  SDL_Texture* White() {
    if (white) return white;
    const std::vector<Uint32> pixels(64, 0xFFFFFFFFu);
    white = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    if (!white) return nullptr;
    SDL_UpdateTexture(white, nullptr, pixels.data(), 8 * 4);
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    return white;
  }
  // Every colour on the white texture is tinted and faded, if only by 1 of 255, so that its
  // blit keeps one mode (see Steady).
  static SDL_Color OnWhite(SDL_Color c) {
    if (c.r == 255 && c.g == 255 && c.b == 255) c.b = 254;
    if (c.a == 255) c.a = 254;
    return c;
  }
  int Vertex(glm::vec2 local, SDL_Color c, glm::vec2 uv = {0, 0}) {
    if (batchTexture && batchTexture == white) c = OnWhite(c);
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

  // Anti-aliasing: every filled edge gets a fringe one screen pixel wide that fades from the
  // shape's colour to clear, so edges read smooth without multisampling (the software renderer
  // has none). Vertices `first..first+n-1` are the edge, already on screen; `away` says, for each,
  // which vertex it points away from.
  void Fringe(int first, int n, const std::function<glm::vec2(int)>& from, SDL_Color c, bool closed) {
    if (n < 2) return;
    SDL_Color clear = c;
    clear.a = 0;
    const int outer = static_cast<int>(verts.size());
    for (int i = 0; i < n; ++i) {
      const SDL_FPoint e = verts[static_cast<size_t>(first + i)].position;
      glm::vec2 d = glm::vec2(e.x, e.y) - from(i);
      const float len = glm::length(d);
      d = len > 1e-4f ? d / len : glm::vec2(0.0f);
      verts.push_back(SDL_Vertex{{e.x + d.x * kFringePixels, e.y + d.y * kFringePixels}, clear, {0, 0}});
    }
    const int segs = closed ? n : n - 1;
    for (int i = 0; i < segs; ++i) {
      const int j = (i + 1) % n;
      Tri(first + i, outer + i, first + j);
      Tri(first + j, outer + i, outer + j);
    }
  }
  glm::vec2 ScreenOf(int v) const {
    const SDL_FPoint p = verts[static_cast<size_t>(v)].position;
    return {p.x, p.y};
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
  // `soft` fades both sides over a pixel even while fringes are off (rings and arcs that change
  // every frame, too few to cost what fringes on every stroke did).
  void Band(std::span<const glm::vec2> outer, std::span<const glm::vec2> inner, SDL_Color c, bool closed,
            bool soft = false) {
    soft = soft || fringes;
    UseSolid(c.a < 255 || soft);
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
    if (!soft) return;
    // Both sides fade outwards, each away from its partner on the other side.
    const int o = static_cast<int>(verts.size());
    for (int i = 0; i < n; ++i) verts.push_back(verts[static_cast<size_t>(first + 2 * i)]);
    Fringe(
        o, n, [&](int i) { return ScreenOf(first + 2 * i + 1); }, c, closed);
    const int in = static_cast<int>(verts.size());
    for (int i = 0; i < n; ++i) verts.push_back(verts[static_cast<size_t>(first + 2 * i + 1)]);
    Fringe(
        in, n, [&](int i) { return ScreenOf(first + 2 * i); }, c, closed);
  }

  void ArcPoints(std::vector<glm::vec2>& out, glm::vec2 c, float r, float start, float sweep, int segs) {
    for (int i = 0; i <= segs; ++i) out.push_back(c + r * Dir(start + sweep * static_cast<float>(i) / segs));
  }

  // A stroke along `pts` with mitred joins (limited, so sharp corners do not spike). Smooth, its
  // sides fade out as a pixel-wide box filter would see them: a stroke of a pixel or more is a
  // solid core with a pixel of fade across each side, a thinner one a ridge as strong as its
  // width, so a hairline stays as light as it is thin.
  void Stroke(std::span<const glm::vec2> pts, float width, SDL_Color c, bool closed) {
    const size_t n = pts.size();
    if (n < 2 || width <= 0.0f) return;
    // Each point's offset to the stroke's side for a half width of one unit.
    std::vector<glm::vec2>& miter = scratch;
    miter.clear();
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
      const float ml = glm::length(m);
      if (ml < 1e-6f) {
        miter.push_back(nNext);
      } else {
        m /= ml;
        miter.push_back(m / std::max(glm::dot(m, nNext), 0.25f));  // miter limit 4
      }
    }
    // Rows across the stroke: their offsets (in units of the miter) and how opaque each is.
    struct Row {
      float offset, alpha;
    };
    Row rows[4];
    int nRows = 0;
    const float k = std::max(owner->transformScale(), 1e-6f), px = width * k;
    if (!antialias) {
      rows[nRows++] = {width * 0.5f, 1.0f};
      rows[nRows++] = {-width * 0.5f, 1.0f};
    } else if (px < kFringePixels) {
      const float edge = kFringePixels / k;
      rows[nRows++] = {edge, 0.0f};
      rows[nRows++] = {0.0f, px / kFringePixels};
      rows[nRows++] = {-edge, 0.0f};
    } else {
      const float core = (px - kFringePixels) * 0.5f / k, edge = (px + kFringePixels) * 0.5f / k;
      rows[nRows++] = {edge, 0.0f};
      rows[nRows++] = {core, 1.0f};
      rows[nRows++] = {-core, 1.0f};
      rows[nRows++] = {-edge, 0.0f};
    }
    UseSolid(c.a < 255 || antialias);
    const int first = static_cast<int>(verts.size());
    for (size_t i = 0; i < n; ++i)
      for (int r = 0; r < nRows; ++r) {
        SDL_Color rc = c;
        rc.a = static_cast<Uint8>(std::lround(static_cast<float>(c.a) * rows[r].alpha));
        Vertex(pts[i] + miter[i] * rows[r].offset, rc);
      }
    const int segs = static_cast<int>(closed ? n : n - 1);
    for (int s = 0; s < segs; ++s) {
      const int a = first + s * nRows, b = first + ((s + 1) % static_cast<int>(n)) * nRows;
      for (int r = 0; r + 1 < nRows; ++r) {
        Tri(a + r, a + r + 1, b + r);
        Tri(b + r, a + r + 1, b + r + 1);
      }
    }
  }

  void RoundedRectPath(std::vector<glm::vec2>& out, Rect r, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(std::fabs(r.w), std::fabs(r.h)) * 0.5f);
    if (radius <= 0.0f) {
      out.insert(out.end(), {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}});
      return;
    }
    // A corner a few pixels round shows no facets: the software renderer pays per triangle.
    const float px = radius * owner->transformScale();
    const int segs = px < 2.5f ? 1 : px < 6.0f ? 2 : std::max(2, Segments(radius, 90.0f));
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

  // The glyph of `cp` in the page of (px, bold), rendered into the page on first use.
  const Glyph* GlyphOf(GlyphPage& page, TTF_Font* font, uint32_t cp) {
    auto it = page.glyphs.find(cp);
    if (it != page.glyphs.end()) return &it->second;
    Glyph g;
    const Uint16 ch = cp > 0xFFFF ? Uint16{0xFFFD} : static_cast<Uint16>(cp);
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    if (TTF_GlyphMetrics(font, ch, &minx, &maxx, &miny, &maxy, &g.advance) != 0) g.advance = 0;
    SDL_Surface* surf = GlyphSurface(font, ch, page.ink);
    if (page.rim > 0) {
      TTF_Font* rimFont = RimFont(page.px, page.bold, page.rim);
      SDL_Surface* rimmed = rimFont ? GlyphSurface(rimFont, ch, page.rimInk) : nullptr;
      if (rimmed && surf) {
        g.padX = (rimmed->w - surf->w) / 2;
        g.padY = (rimmed->h - surf->h) / 2;
        if (page.fill) {
          SDL_SetSurfaceBlendMode(surf, SDL_BLENDMODE_BLEND);
          SDL_Rect at{g.padX, g.padY, surf->w, surf->h};
          SDL_BlitSurface(surf, nullptr, rimmed, &at);
        }
      }
      if (surf) SDL_FreeSurface(surf);
      surf = rimmed;
    }
    if (surf && surf->w > 0 && surf->h > 0 && surf->w <= page.maxSide && surf->h <= page.maxSide) {
      if (page.penX + surf->w > page.side) {
        page.penX = 0;
        page.penY += page.rowH + 1;
        page.rowH = 0;
      }
      if (!page.texture || page.penY + surf->h > page.side || surf->w > page.side) {
        // Full: the page doubles up to its largest, a full largest one starts over; its glyphs
        // come back as they are drawn. Most pages (a price in its colours) hold a few digits.
        int side = page.texture ? std::min(page.side * 2, page.maxSide) : page.side;
        while (side < page.maxSide && (surf->w > side || surf->h > side)) side = std::min(side * 2, page.maxSide);
        if (page.texture) {
          Flush();
          if (side != page.side) {
            SDL_DestroyTexture(page.texture);
            page.texture = nullptr;
          }
        }
        page.side = side;
        page.glyphs.clear();
        page.penX = page.penY = page.rowH = 0;
        if (!page.texture) {
          page.texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
          if (page.texture) SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
        }
        // A fresh texture's pixels are undefined, a full one's are old glyphs: clear it.
        std::vector<Uint32> zeros(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        if (page.texture) SDL_UpdateTexture(page.texture, nullptr, zeros.data(), side * 4);
      }
      if (page.texture) {
        g.src = {page.penX, page.penY, surf->w, surf->h};
        if (page.texture == batchTexture) Flush();
        SDL_UpdateTexture(page.texture, &g.src, surf->pixels, surf->pitch);
        page.penX += surf->w + 1;
        page.rowH = std::max(page.rowH, surf->h);
      }
    }
    if (surf) SDL_FreeSurface(surf);
    return &page.glyphs.emplace(cp, g).first->second;
  }

  static bool UsesAtlas(int px) { return px <= kMaxAtlasPixels; }

  SDL_Surface* GlyphSurface(TTF_Font* font, Uint16 ch, SDL_Color ink) {
    SDL_Surface* raw = TTF_RenderGlyph_Blended(font, ch, ink);
    SDL_Surface* surf = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    return surf;
  }

  // Whether text in (fill, rim) at this size has been drawn in enough frames to earn a page in
  // its own colours: a colour that changes every frame (a fade between two colours) would open
  // a page a frame, so it stays on the tinted pages. The first frame (a screenshot's only one)
  // has everything in its own colours.
  bool Bakes(int px, bool bold, int rim, SDL_Color fill, SDL_Color rimInk) {
    const PageKey key{px, bold, rim, true, Pack(fill) | 0xFF000000u, Pack(rimInk)};
    if (pages.count(key)) return true;
    return sightings.See(KeyHash(key), frame) >= 3 || frame <= 1;
  }

  // The art of `name` rasterised for a box of `px` screen pixels (its longer side), or null.
  // Art drawn at one size again and again (tiles, icons) is rasterised at that size, so that it
  // is copied unscaled, the software renderer's fastest blit; at other sizes (art that grows or
  // shrinks) the power of two above is scaled.
  Sightings artSightings;
  // The key of a drawing at a size, built in place: a frame's look-ups allocate nothing.
  std::string artKey;
  void ArtKey(std::string_view name, char kind, int px) {
    artKey.assign(name);
    artKey += kind;
    char digits[12];
    artKey.append(digits, std::to_chars(digits, digits + sizeof digits, px).ptr);
  }
  const ArtEntry* ArtFor(std::string_view name, float px) {
    if (!ArtSource::isSet()) return nullptr;
    const int exact = std::max(4, static_cast<int>(std::lround(px)));
    ArtKey(name, '=', exact);
    if (auto it = art.find(artKey); it != art.end() && it->second.texture) {
      it->second.lastFrame = frame;
      return &it->second;
    }
    // Drawn at this size in a few frames: rasterised at it; else the power of two above, scaled.
    // Big art (a card's shadow) waits until its size has held for six frames in a row: a card
    // scaling in stands two or three frames at some of its sizes, each a large drawing (7 ms at
    // 700 px, 1.6 MB).
    const uint64_t seen = Hash(artKey);
    const bool big = exact > kSettledArtPixels;
    int side = exact;
    if ((artSightings.See(seen, frame) >= (big ? 6 : 3) || frame <= 1) && exact <= 1024) {
      artSightings.Forget(seen);
    } else {
      // At most 512: a 1024 drawing (a card's shadow while the card scales in) cost 14 ms to
      // make and 3 MB to keep, and went out of the budget again before the next card.
      side = 16;
      while (side < 512 && side < px) side *= 2;
      ArtKey(name, '@', side);
    }
    auto it = art.find(artKey);
    if (it != art.end()) {
      it->second.lastFrame = frame;
      return it->second.texture ? &it->second : nullptr;
    }
    const std::string key = artKey;
    if (art.size() >= kMaxArt || artBytes > kMaxArtBytes) TrimArt();
    ArtEntry e;
    e.exact = side == exact;
    if (std::optional<std::string> svg = ArtSource::Svg(name)) {
      SDL_RWops* rw = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
      // Sized by the longer side; the other follows the drawing's own shape.
      SDL_Surface* probe = rw ? IMG_LoadSVG_RW(rw) : nullptr;
      if (rw) SDL_RWclose(rw);
      if (probe && probe->w > 0 && probe->h > 0) {
        const float k = static_cast<float>(side) / static_cast<float>(std::max(probe->w, probe->h));
        const int w = std::max(1, static_cast<int>(std::lround(probe->w * k)));
        const int h = std::max(1, static_cast<int>(std::lround(probe->h * k)));
        rw = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
        SDL_Surface* surf = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (surf) {
          e.texture = SDL_CreateTextureFromSurface(sdl, surf);
          e.w = surf->w;
          e.h = surf->h;
          artBytes += static_cast<size_t>(e.w) * static_cast<size_t>(e.h) * 4;
          if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
          SDL_FreeSurface(surf);
        }
      }
      if (probe) SDL_FreeSurface(probe);
      if (!e.texture) Log::Warning("Art '{}' could not be drawn: {}", std::string(name), IMG_GetError());
    }
    e.lastFrame = frame;
    auto& slot = art[key] = e;
    return slot.texture ? &slot : nullptr;
  }

  // Art over its budget loses what was drawn least recently, down to three quarters of it; what
  // this frame draws stays (two seconds of late-game play draw from well under 1 MB of art). Dropping all of it at once made the next frame rasterise every
  // drawing on screen again, the longest frame a window showed.
  static constexpr size_t kMaxArt = 512;
  static constexpr int kSettledArtPixels = 256;
  static constexpr size_t kMaxArtBytes = size_t{6} << 20;
  std::vector<std::pair<unsigned, std::string>> artByAge;
  void TrimArt() {
    Flush();
    artByAge.clear();
    for (const auto& [k, a] : art)
      if (a.lastFrame != frame) artByAge.emplace_back(a.lastFrame, k);
    std::sort(artByAge.begin(), artByAge.end());
    for (const auto& [age, k] : artByAge) {
      if (art.size() < kMaxArt * 3 / 4 && artBytes <= kMaxArtBytes * 3 / 4) break;
      auto it = art.find(k);
      if (it->second.texture) {
        artBytes -= static_cast<size_t>(it->second.w) * static_cast<size_t>(it->second.h) * 4;
        SDL_DestroyTexture(it->second.texture);
      }
      art.erase(it);
    }
  }

  // White discs with a one-pixel soft edge at power-of-two sizes (8 to 512 texels), made on first
  // use; the software renderer samples without filtering, so the one nearest the drawn size keeps
  // its edge smooth.
  // A disc copied at its own size (`unscaled`) comes from a twin of the same pixels: SDL's
  // software renderer rebuilds a texture's blit (a heap allocation) whenever its copies switch
  // between scaled and unscaled, and circles cross a disc's own size all the time.
  SDL_Texture* discs[2][8] = {};
  static int DiscSide(float px) {
    int side = 8;
    while (side < 1024 && side < px * 0.85f) side *= 2;
    return side;
  }
  SDL_Texture* Disc(float px, bool unscaled = false) {
    const int side = DiscSide(px);
    int level = 0;
    while ((8 << level) < side) ++level;
    SDL_Texture*& t = discs[unscaled][level];
    if (!t) t = MakeDisc(side, {255, 255, 255, 255});
    return t;
  }
  // A disc `side` texels wide (its rim one texel in from the border) in `ink`.
  SDL_Texture* MakeDisc(int side, SDL_Color ink) {
    std::vector<Uint32> pixels(static_cast<size_t>(side) * static_cast<size_t>(side));
    const float c = static_cast<float>(side) * 0.5f, radius = c - 1.0f;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
        const float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f) * static_cast<float>(ink.a);
        pixels[static_cast<size_t>(y * side + x)] =
            (static_cast<Uint32>(std::lround(a)) << 24) | (Pack(ink) & 0xFFFFFFu);
      }
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), side * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }
  // Discs and rings in the colours and sizes that circles are drawn in again and again (balls,
  // shadows, outlines): made at the size they are drawn, smooth on both rims, so that they are
  // copied neither scaled nor tinted, the software renderer's fastest blit. A shape earns one
  // after a few frames (at once in the first frame), so a circle that fades or grows is drawn
  // as before.
  // Shapes stand in rows on shared pages, so that circles drawn one after another (a ball's
  // shadow, body and rim; a burst of sparks) go to SDL as one batch.
  struct InkShape {
    SDL_Texture* texture = nullptr;  // its page
    SDL_Rect at{0, 0, 0, 0};         // its square on the page
    int side = 0;
  };
  using InkKey = std::tuple<int, int, Uint32>;  // outer and inner radius in quarter pixels, ink
  std::map<InkKey, InkShape> inkShapes;
  Sightings inkSightings;
  static constexpr int kInkPage = 512;
  std::vector<SDL_Texture*> inkPages;
  int inkPenX = 0, inkPenY = 0, inkRowH = 0;
  size_t inkBytes = 0;
  static constexpr size_t kMaxInkBytes = size_t{8} << 20;
  // A free square of `side` texels on the last page, or on a new one; over the budget every
  // page goes and the shapes come back as they are drawn.
  SDL_Texture* InkPlace(int side, SDL_Rect& at) {
    if (inkPenX + side > kInkPage) {
      inkPenX = 0;
      inkPenY += inkRowH;
      inkRowH = 0;
    }
    if (inkPages.empty() || inkPenY + side > kInkPage) {
      constexpr size_t kPageBytes = size_t{kInkPage} * kInkPage * 4;
      if (inkBytes + kPageBytes > kMaxInkBytes) {
        Flush();
        for (SDL_Texture* t : inkPages) SDL_DestroyTexture(t);
        inkPages.clear();
        inkShapes.clear();
        inkBytes = 0;
      }
      SDL_Texture* page = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kInkPage, kInkPage);
      if (!page) return nullptr;
      SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
      inkPages.push_back(page);
      inkBytes += kPageBytes;
      inkPenX = inkPenY = inkRowH = 0;
    }
    at = {inkPenX, inkPenY, side, side};
    inkPenX += side;
    inkRowH = std::max(inkRowH, side);
    return inkPages.back();
  }
  const InkShape* InkRing(float outerPx, float innerPx, SDL_Color ink) {
    const int side = 2 * static_cast<int>(std::ceil(outerPx)) + 2;
    if (side > 320 || outerPx <= 0.5f) return nullptr;
    const InkKey key{static_cast<int>(std::lround(outerPx * 4)),
                     static_cast<int>(std::lround(std::max(innerPx, 0.0f) * 4)), Pack(ink)};
    if (auto it = inkShapes.find(key); it != inkShapes.end()) return &it->second;
    const uint64_t seen = Hash(std::get<2>(key), Hash((uint64_t(std::get<0>(key)) << 32) | uint32_t(std::get<1>(key))));
    if (inkSightings.See(seen, frame) < 3 && frame > 1) return nullptr;
    inkSightings.Forget(seen);
    SDL_Rect at;
    SDL_Texture* page = InkPlace(side, at);
    if (!page) return nullptr;
    const float outer = static_cast<float>(std::get<0>(key)) / 4, inner = static_cast<float>(std::get<1>(key)) / 4;
    std::vector<Uint32> pixels(static_cast<size_t>(side) * static_cast<size_t>(side));
    const float c = static_cast<float>(side) * 0.5f;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
        float a = std::clamp(outer - d + 0.5f, 0.0f, 1.0f);
        if (inner > 0) a *= std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
        pixels[static_cast<size_t>(y * side + x)] =
            (static_cast<Uint32>(std::lround(a * static_cast<float>(ink.a))) << 24) | (Pack(ink) & 0xFFFFFFu);
      }
    SDL_UpdateTexture(page, &at, pixels.data(), side * 4);
    return &(inkShapes[key] = InkShape{page, at, side});
  }
  // Draws `shape` centred on `centerPx` (screen pixels) on whole pixels: a plain copy.
  void DrawInk(const InkShape& shape, glm::vec2 centerPx) {
    UseTexture(shape.texture);
    const float half = static_cast<float>(shape.side) * 0.5f;
    ScreenQuad(glm::round(centerPx - half), glm::vec2(static_cast<float>(shape.side)), shape.at, kInkPage, 0,
               SDL_Color{255, 255, 255, 255});
  }

  // The face of (px, bold) drawing only the outline `rim` pixels wide around each glyph (a font
  // of its own: the outline is a setting of the open font).
  TTF_Font* RimFont(int px, bool bold, int rim) {
    const auto key = std::make_tuple(px, bold, rim);
    if (auto it = rimFonts.find(key); it != rimFonts.end()) return it->second;
    if (rimFonts.size() >= 24) {
      Flush();
      for (auto& [k, f] : rimFonts) TTF_CloseFont(f);
      rimFonts.clear();
    }
    TTF_Font* f = TTF_OpenFont((bold ? files.bold : files.regular).string().c_str(), px);
    if (f) TTF_SetFontOutline(f, rim);
    return rimFonts[key] = f;
  }

  // The plain white page of (px, bold) by default; else the page of letters in `ink` (or none)
  // over a rim in `rimInk`.
  GlyphPage& Page(int px, bool bold, int rim = 0, bool fill = true, SDL_Color ink = {255, 255, 255, 255},
                  SDL_Color rimInk = {0, 0, 0, 0}) {
    ink.a = 255;
    if (rim <= 0) rimInk = {0, 0, 0, 0};
    const PageKey key{px, bold, rim, fill, Pack(ink), Pack(rimInk)};
    auto it = pages.find(key);
    if (it != pages.end()) {
      it->second.lastFrame = frame;
      return it->second;
    }
    sightings.Forget(KeyHash(key));
    GlyphPage& page = pages[key];
    page.lastFrame = frame;
    page.side = AtlasStartSide(px + 2 * rim);
    page.maxSide = AtlasSide(px + 2 * rim);
    page.px = px;
    page.bold = bold;
    page.rim = rim;
    page.fill = fill;
    page.ink = ink;
    page.rimInk = rimInk;
    return page;
  }

  int AtlasWidth(std::string_view text, int px, bool bold, TTF_Font* font) {
    GlyphPage& page = Page(px, bold);
    int w = 0;
    for (size_t i = 0; i < text.size();) w += GlyphOf(page, font, NextCodePoint(text, i))->advance;
    return w;
  }

  glm::vec2 Measure(std::string_view text, float size, bool bold) {
    const float scale = std::max(owner->transformScale(), 1e-6f);
    const int px = Pixels(size * scale);
    TTF_Font* font = Font(px, bold);
    if (!font) return {0, 0};
    int w = 0;
    if (!text.empty()) {
      if (UsesAtlas(px)) {
        const int apx = AtlasPixels(px);
        if (TTF_Font* af = Font(apx, bold))
          w = static_cast<int>(std::lround(AtlasWidth(text, apx, bold, af) * static_cast<float>(px) / apx));
      } else if (const TextEntry* e = Text(text, px, bold)) w = e->w;
    }
    return glm::vec2(static_cast<float>(w), static_cast<float>(TTF_FontHeight(font))) / scale;
  }

  // One textured quad from `src` of the current texture to the local rectangle at `tl`.
  void Quad(glm::vec2 tl, glm::vec2 size, SDL_Rect src, glm::vec2 texSize, SDL_Color c, bool snap) {
    c = Steady(c);
    glm::vec2 corners[4] = {owner->ToScreen(tl), owner->ToScreen(tl + glm::vec2(size.x, 0)), owner->ToScreen(tl + size),
                            owner->ToScreen(tl + glm::vec2(0, size.y))};
    if (snap) {
      const glm::vec2 o(std::round(corners[0].x), std::round(corners[0].y));
      const float w = static_cast<float>(src.w), h = static_cast<float>(src.h);
      corners[0] = o;
      corners[1] = o + glm::vec2(w, 0);
      corners[2] = o + glm::vec2(w, h);
      corners[3] = o + glm::vec2(0, h);
    }
    const float u0 = static_cast<float>(src.x) / texSize.x, v0 = static_cast<float>(src.y) / texSize.y;
    const float u1 = static_cast<float>(src.x + src.w) / texSize.x, v1 = static_cast<float>(src.y + src.h) / texSize.y;
    glm::vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    EmitQuad(corners, uv, c);
  }

  // The four corners (screen pixels, in order round the quad) and their texture coordinates.
  // SDL's software renderer copies a scaled quad that crosses the target's edge through a
  // surface made for that one copy (four heap allocations each time): an upright quad is cut to
  // the view here instead, and one wholly outside it is left out.
  void EmitQuad(glm::vec2 (&p)[4], glm::vec2 (&uv)[4], SDL_Color c) {
    const bool upright = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    if (upright && p[1].x != p[0].x && p[3].y != p[0].y) {
      const float lx = std::min(p[0].x, p[1].x), hx = std::max(p[0].x, p[1].x);
      const float ly = std::min(p[0].y, p[3].y), hy = std::max(p[0].y, p[3].y);
      if (hx <= 0.0f || hy <= 0.0f || lx >= viewSize.x || ly >= viewSize.y) return;
      if (lx < 0.0f || ly < 0.0f || hx > viewSize.x || hy > viewSize.y) {
        const glm::vec2 o = p[0];
        const float du = (uv[1].x - uv[0].x) / (p[1].x - o.x), dv = (uv[3].y - uv[0].y) / (p[3].y - o.y);
        for (int i = 0; i < 4; ++i) {
          p[i] = glm::clamp(p[i], glm::vec2(0.0f), viewSize);
          uv[i] = {uv[0].x + (p[i].x - o.x) * du, uv[0].y + (p[i].y - o.y) * dv};
        }
      }
    }
    const int first = static_cast<int>(verts.size());
    for (int i = 0; i < 4; ++i) verts.push_back(SDL_Vertex{{p[i].x, p[i].y}, c, {uv[i].x, uv[i].y}});
    Tri(first, first + 1, first + 2);
    // SDL's software renderer copies a rectangle whose texture runs mirrored or turned (a bill
    // lying upside down) through a rotated copy, nine heap allocations each: such a quad goes
    // as two triangles it cannot pair, kept apart by an empty one.
    const bool turned = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    const bool straight = upright && (uv[1].x > uv[0].x) == (p[1].x > p[0].x) && (uv[3].y > uv[0].y) == (p[3].y > p[0].y);
    if ((upright || turned) && !straight) Tri(first, first, first);
    Tri(first, first + 2, first + 3);
  }

  // Text from the atlas, its top-left at local `tl`; `offsetPx` shifts it in screen pixels.
  // Text from `page` (its glyphs' advances from the plain page of `font`), its top-left at local
  // `tl`, each glyph copied in `c`.
  void AtlasDraw(std::string_view text, glm::vec2 tl, GlyphPage& page, TTF_Font* font, float scale, SDL_Color c,
                 bool snap) {
    GlyphPage* plain = page.rim > 0 ? &Page(page.px, page.bold) : &page;
    float pen = 0;
    for (size_t i = 0; i < text.size();) {
      const uint32_t cp = NextCodePoint(text, i);
      const Glyph* g = GlyphOf(page, font, cp);
      const int advance = plain == &page ? g->advance : GlyphOf(*plain, font, cp)->advance;
      if (g->src.w > 0 && page.texture) {
        UseTexture(page.texture);
        const glm::vec2 pad(static_cast<float>(g->padX), static_cast<float>(g->padY));
        Quad(tl + glm::vec2(pen, 0) - pad / scale,
             glm::vec2(static_cast<float>(g->src.w), static_cast<float>(g->src.h)) / scale, g->src,
             glm::vec2(static_cast<float>(page.side)), c, snap);
      }
      pen += static_cast<float>(advance) / scale;
    }
  }

  // Many sizes in play (labels scaled up and down): between frames, while no page is in use,
  // the pages drawn least recently go until the rest fit the budget.
  void TrimPages() {
    ++frame;
    auto bytes = [](const GlyphPage& p) { return p.texture ? size_t(p.side) * size_t(p.side) * 4 : 0; };
    size_t total = 0;
    for (auto& [key, p] : pages) total += bytes(p);
    while (total > kMaxAtlasBytes) {
      auto oldest = std::min_element(pages.begin(), pages.end(), [](const auto& a, const auto& b) {
        return a.second.lastFrame < b.second.lastFrame;
      });
      total -= bytes(oldest->second);
      SDL_DestroyTexture(oldest->second.texture);
      pages.erase(oldest);
    }
  }

  // Whether the transform only moves, turns and scales evenly (a circle stays a circle).
  bool Similar() const {
    const glm::mat3& m = owner->transform();
    const glm::vec2 x(m[0][0], m[0][1]), y(m[1][0], m[1][1]);
    const float lx = glm::dot(x, x), ly = glm::dot(y, y);
    return std::fabs(lx - ly) <= 1e-4f * std::max(lx, ly) && std::fabs(glm::dot(x, y)) <= 1e-4f * std::max(lx, ly);
  }

  // A textured quad given in screen pixels, axis-aligned, from `src` of a texture `texW` by
  // `texH` texels (square when `texH` is 0).
  void ScreenQuad(glm::vec2 lo, glm::vec2 size, SDL_Rect src, int texW, int texH, SDL_Color c) {
    c = Steady(c);
    const float sw = static_cast<float>(texW), sh = static_cast<float>(texH > 0 ? texH : texW);
    const float u0 = static_cast<float>(src.x) / sw, v0 = static_cast<float>(src.y) / sh;
    const float u1 = static_cast<float>(src.x + src.w) / sw, v1 = static_cast<float>(src.y + src.h) / sh;
    glm::vec2 p[4] = {lo, lo + glm::vec2(size.x, 0), lo + size, lo + glm::vec2(0, size.y)};
    glm::vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    EmitQuad(p, uv, c);
  }

  // Whether the transform keeps axes (no turn, no shear): rectangles stay rectangles.
  bool Upright() const {
    const glm::mat3& m = owner->transform();
    return m[0][1] == 0.0f && m[1][0] == 0.0f;
  }

  // A rectangle in whole screen pixels straight into the target: the software renderer fills
  // it row by row (an opaque one as plain stores), far faster than rasterising two triangles.
  void ScreenRect(int x0, int y0, int x1, int y1, SDL_Color c) {
    if (x1 <= x0 || y1 <= y0) return;
    Flush();
    SDL_SetRenderDrawBlendMode(sdl, c.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRect(sdl, &rect);
  }

  // A rounded rectangle from `lo` to `hi` in screen pixels, its corners `radiusPx` round: edges
  // on whole pixels, the body as rectangles that tile it without overlap (so a see-through one
  // blends once everywhere) and each corner a quarter of the smooth disc texture.
  void ScreenRoundedRect(glm::vec2 lo, glm::vec2 hi, float radiusPx, SDL_Color c) {
    const int x0 = static_cast<int>(std::lround(lo.x)), y0 = static_cast<int>(std::lround(lo.y));
    const int x1 = static_cast<int>(std::lround(hi.x)), y1 = static_cast<int>(std::lround(hi.y));
    const int rr = std::clamp(static_cast<int>(std::lround(radiusPx)), 0, std::min(x1 - x0, y1 - y0) / 2);
    const int side = DiscSide(2.0f * static_cast<float>(rr));
    const int half = side / 2, edge = 1;  // the disc's rim stands one texel in from the border
    SDL_Texture* disc = rr >= 1 ? Disc(2.0f * static_cast<float>(rr), rr == half - edge) : nullptr;
    if (!disc) return ScreenRect(x0, y0, x1, y1, c);
    ScreenRect(x0 + rr, y0, x1 - rr, y1, c);
    ScreenRect(x0, y0 + rr, x0 + rr, y1 - rr, c);
    ScreenRect(x1 - rr, y0 + rr, x1, y1 - rr, c);
    UseTexture(disc);
    const SDL_Rect corners[4] = {{edge, edge, half - edge, half - edge},
                                 {half, edge, half - edge, half - edge},
                                 {half, half, half - edge, half - edge},
                                 {edge, half, half - edge, half - edge}};
    const int at[4][2] = {{x0, y0}, {x1 - rr, y0}, {x1 - rr, y1 - rr}, {x0, y1 - rr}};
    for (int k = 0; k < 4; ++k)
      ScreenQuad({static_cast<float>(at[k][0]), static_cast<float>(at[k][1])}, glm::vec2(static_cast<float>(rr)),
                 corners[k], side, 0, c);
  }

  // An upright rounded rectangle's outline on whole pixels: straight sides as rectangles, each
  // corner a quarter of a smooth ring texture. False when the ring has no texture yet.
  bool ScreenRoundedOutline(Rect r, float radius, float thickness, SDL_Color c) {
    const float k = owner->transformScale();
    glm::vec2 lo = owner->ToScreen({r.x, r.y}), hi = owner->ToScreen({r.x + r.w, r.y + r.h});
    std::tie(lo, hi) = std::make_pair(glm::min(lo, hi), glm::max(lo, hi));
    const int t = std::max(1, static_cast<int>(std::lround(thickness * k)));
    const float rad = std::clamp(radius, 0.0f, std::min(std::fabs(r.w), std::fabs(r.h)) * 0.5f) * k;
    const int x0 = static_cast<int>(std::lround(lo.x - 0.5f * static_cast<float>(t)));
    const int y0 = static_cast<int>(std::lround(lo.y - 0.5f * static_cast<float>(t)));
    const int x1 = static_cast<int>(std::lround(hi.x + 0.5f * static_cast<float>(t)));
    const int y1 = static_cast<int>(std::lround(hi.y + 0.5f * static_cast<float>(t)));
    const int ro =
        std::min(static_cast<int>(std::lround(rad + 0.5f * static_cast<float>(t))), std::min(x1 - x0, y1 - y0) / 2);
    if (ro < 1) {
      ScreenRect(x0, y0, x1, y0 + t, c);
      ScreenRect(x0, y1 - t, x1, y1, c);
      ScreenRect(x0, y0 + t, x0 + t, y1 - t, c);
      ScreenRect(x1 - t, y0 + t, x1, y1 - t, c);
      return true;
    }
    const InkShape* ring = InkRing(static_cast<float>(ro), static_cast<float>(std::max(ro - t, 0)), c);
    if (!ring) return false;
    ScreenRect(x0 + ro, y0, x1 - ro, y0 + t, c);
    ScreenRect(x0 + ro, y1 - t, x1 - ro, y1, c);
    ScreenRect(x0, y0 + ro, x0 + t, y1 - ro, c);
    ScreenRect(x1 - t, y0 + ro, x1, y1 - ro, c);
    UseTexture(ring->texture);
    const int half = ring->side / 2, edge = 1;  // the ring's centre stands on texel `half`
    const int ox = ring->at.x, oy = ring->at.y;
    const SDL_Rect corners[4] = {{ox + edge, oy + edge, ro, ro},
                                 {ox + half, oy + edge, ro, ro},
                                 {ox + half, oy + half, ro, ro},
                                 {ox + edge, oy + half, ro, ro}};
    const int at[4][2] = {{x0, y0}, {x1 - ro, y0}, {x1 - ro, y1 - ro}, {x0, y1 - ro}};
    for (int q = 0; q < 4; ++q)
      ScreenQuad({static_cast<float>(at[q][0]), static_cast<float>(at[q][1])}, glm::vec2(static_cast<float>(ro)),
                 corners[q], kInkPage, 0, SDL_Color{255, 255, 255, 255});
    return true;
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
#if defined(__GLIBC__)
  // Texture pixels are large blocks that come and go (art, glyph pages and shapes over their
  // budgets). glibc raises its threshold for mapping a block on its own to the largest block
  // freed, after which such blocks land on the heap, where freed ones stay resident and the
  // window's memory only grows: a fixed threshold gives each back when its texture goes.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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

void SdlRenderer::SetAntialiasing(bool on) { impl_->antialias = on; }

void SdlRenderer::SetMaxAspect(float widthOverHeight) { impl_->maxAspect = std::max(0.0f, widthOverHeight); }

Rect SdlRenderer::viewport() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(impl_->sdl, &w, &h) != 0) return {};
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (impl_->maxAspect <= 0.0f || fh <= 0.0f || fw <= fh * impl_->maxAspect) return {0, 0, fw, fh};
  const float band = std::round(fh * impl_->maxAspect);
  return {std::floor((fw - band) * 0.5f), 0, band, fh};
}

void SdlRenderer::BeginFrame(Color clear) {
  ResetTransformStack();
  impl_->TrimPages();
  impl_->verts.clear();
  impl_->indices.clear();
  impl_->clips.clear();
  SDL_RenderSetClipRect(impl_->sdl, nullptr);
  const Rect band = viewport();
  impl_->viewSize = {band.w, band.h};
  const SDL_Rect vp{static_cast<int>(band.x), static_cast<int>(band.y), static_cast<int>(band.w),
                    static_cast<int>(band.h)};
  SDL_RenderSetViewport(impl_->sdl, nullptr);
  const SDL_Color c = ToSdl(clear);
  if (band.x > 0) {
    // The bars beside a pillarboxed frame: darker than the field, so the game's edge reads.
    SDL_SetRenderDrawColor(impl_->sdl, c.r / 3, c.g / 3, c.b / 3, 255);
    SDL_RenderClear(impl_->sdl);
    SDL_RenderSetViewport(impl_->sdl, &vp);
    SDL_SetRenderDrawColor(impl_->sdl, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(impl_->sdl, nullptr);
    return;
  }
  SDL_SetRenderDrawColor(impl_->sdl, c.r, c.g, c.b, c.a);
  SDL_RenderClear(impl_->sdl);
}

void SdlRenderer::EndFrame() {
  impl_->Flush();
  impl_->geometryCallsLastFrame = impl_->geometryCalls;
  impl_->geometryCalls = 0;
  SDL_RenderPresent(impl_->sdl);
}

glm::vec2 SdlRenderer::outputSize() const {
  const Rect band = viewport();
  return {band.w, band.h};
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& path) {
  impl_->Flush();
  const glm::vec2 size = outputSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (w <= 0 || h <= 0) {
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
  const float px = 2.0f * r * transformScale();
  // Faint and large discs (a range) show no stair-steps, and blending their whole square would
  // cost more than their fan.
  if (impl_->antialias && px <= 160.0f && color.a >= 0.3f) {
    // A disc in the circle's own colour and size, or the white disc nearest its size tinted:
    // one blended quad. A disc looks the same turned, so it is drawn upright on screen, a plain
    // copy (a turned one would be sampled texel by texel).
    const bool similar = impl_->Similar();
    if (const auto* inked = similar ? impl_->InkRing(px * 0.5f, 0, ToSdl(color)) : nullptr) {
      impl_->DrawInk(*inked, ToScreen(c));
      return;
    }
    // The texture's disc fills it less a margin of one texel on each side.
    const int side = Impl::DiscSide(px);
    const float k = static_cast<float>(side) / static_cast<float>(side - 2);
    const float half = r * k * transformScale();
    // SDL copies a quad whose whole pixels match the texture's unscaled.
    const bool unscaled = similar && static_cast<int>(2.0f * half) == side;
    if (SDL_Texture* disc = impl_->Disc(px, unscaled)) {
      impl_->UseTexture(disc);
      if (similar) {
        impl_->ScreenQuad(ToScreen(c) - glm::vec2(half), glm::vec2(2.0f * half), {0, 0, side, side}, side, 0,
                          ToSdl(color));
        return;
      }
      const glm::vec2 h(r * k, r * k);
      impl_->Quad(c - h, 2.0f * h, SDL_Rect{0, 0, side, side}, {side, side}, ToSdl(color), false);
      return;
    }
  }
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
  // A ring drawn again and again (an outline) from its own smooth texture.
  if (impl_->antialias && impl_->Similar()) {
    const float k = transformScale();
    if (const auto* inked = impl_->InkRing(outer * k, inner * k, ToSdl(color))) {
      impl_->DrawInk(*inked, ToScreen(c));
      return;
    }
  }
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
  impl_->Band(o, i, ToSdl(color), true, impl_->antialias);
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
  impl_->Band(o, i, ToSdl(color), false, impl_->antialias);
}

void SdlRenderer::FillRoundedRect(Rect r, float radius, Color color) {
  if (r.w == 0.0f || r.h == 0.0f || color.a <= 0.0f) return;
  if (r.w < 0) r = {r.x + r.w, r.y, -r.w, r.h};
  if (r.h < 0) r = {r.x, r.y + r.h, r.w, -r.h};
  const float rad = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
  if (impl_->antialias && impl_->Upright()) {
    const glm::vec2 a = ToScreen({r.x, r.y}), b = ToScreen({r.x + r.w, r.y + r.h});
    impl_->ScreenRoundedRect(glm::min(a, b), glm::max(a, b), rad * transformScale(), ToSdl(color));
    return;
  }
  auto& pts = impl_->scratch2;
  pts.clear();
  impl_->RoundedRectPath(pts, r, radius);
  impl_->Fan(r.center(), pts, ToSdl(color), true);
}

void SdlRenderer::DrawRoundedRect(Rect r, float radius, float thickness, Color color) {
  if (thickness <= 0.0f || color.a <= 0.0f) return;
  if (impl_->antialias && impl_->Upright() && impl_->ScreenRoundedOutline(r, radius, thickness, ToSdl(color))) return;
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
  const bool atlas = Impl::UsesAtlas(px);
  const int apx = AtlasPixels(px);
  TTF_Font* atlasFont = atlas ? impl_->Font(apx, style.bold) : nullptr;
  if (atlas && !atlasFont) return {0, 0};
  // The atlas page's glyphs drawn at the asked size: `q` scales them (1 for exact sizes).
  const float q = static_cast<float>(px) / static_cast<float>(apx);
  const TextEntry* e = text.empty() || atlas ? nullptr : impl_->Text(text, px, style.bold);
  const float width =
      atlas ? static_cast<float>(text.empty() ? 0 : impl_->AtlasWidth(text, apx, style.bold, atlasFont)) * q / scale
      : e   ? static_cast<float>(e->w) / scale
            : 0.0f;
  const glm::vec2 extent(width, lineH);
  if ((!atlas && !e) || text.empty() || style.color.a <= 0.0f) return extent;

  const float ax = style.align == TextAlign::Center ? 0.5f : style.align == TextAlign::Right ? 1.0f : 0.0f;
  const float ay = style.valign == TextVAlign::Middle ? 0.5f : style.valign == TextVAlign::Bottom ? 1.0f : 0.0f;
  const glm::vec2 tl = pos - glm::vec2(extent.x * ax, extent.y * ay);
  const glm::mat3& m = transform();
  // Upright text lands on whole pixels at its own size, so glyphs stay crisp.
  const bool snap = m[0][1] == 0.0f && m[1][0] == 0.0f && m[0][0] > 0.0f && m[1][1] > 0.0f;
  const SDL_Color c = ToSdl(style.color);
  // The rim: the glyphs in the outline colour a little off in the four diagonals, under the text.
  const float rim = std::clamp(std::round(static_cast<float>(px) / 22.0f), 1.0f, 3.0f);
  const glm::vec2 rims[4] = {{-rim, -rim}, {rim, -rim}, {rim, rim}, {-rim, rim}};
  const bool outlined = style.outline.a > 0.0f;
  if (atlas) {
    const bool crisp = snap && apx == px;
    const int rimPx = outlined ? static_cast<int>(rim) : 0;
    const SDL_Color rimInk = ToSdl(style.outline), fade{255, 255, 255, c.a};
    if (impl_->Bakes(apx, style.bold, rimPx, c, rimInk)) {
      GlyphPage& page = impl_->Page(apx, style.bold, rimPx, true, c, rimInk);
      impl_->AtlasDraw(text, tl, page, atlasFont, scale / q, fade, crisp);
      return extent;
    }
    // Colours new or changing: the rim tinted from a page of white rims alone, the letters
    // tinted over it. (A page of rims in their own colour opened a page a frame for an outline
    // that fades.)
    if (outlined)
      impl_->AtlasDraw(text, tl, impl_->Page(apx, style.bold, rimPx, false, {255, 255, 255, 255}, {255, 255, 255, 255}),
                       atlasFont, scale / q, rimInk, crisp);
    impl_->AtlasDraw(text, tl, impl_->Page(apx, style.bold), atlasFont, scale / q, c, crisp);
    return extent;
  }
  impl_->UseTexture(e->texture);
  const SDL_Rect src{0, 0, e->w, e->h};
  const glm::vec2 size(static_cast<float>(e->w) / scale, static_cast<float>(e->h) / scale);
  if (outlined)
    for (glm::vec2 o : rims) impl_->Quad(tl + o / scale, size, src, {src.w, src.h}, ToSdl(style.outline), snap);
  impl_->Quad(tl, size, src, {src.w, src.h}, c, snap);
  return extent;
}

size_t SdlRenderer::cachedArt() const { return impl_->art.size(); }

int SdlRenderer::geometryCallsLastFrame() const { return impl_->geometryCallsLastFrame; }

SdlRenderer::TextureBytes SdlRenderer::textureBytesByKind() const {
  TextureBytes b;
  for (const auto& [key, p] : impl_->pages)
    if (p.texture) b.glyphs += static_cast<size_t>(p.side) * static_cast<size_t>(p.side) * 4;
  b.art = impl_->artBytes;
  b.shapes = impl_->inkBytes;
  b.texts = impl_->cacheBytes;
  return b;
}

size_t SdlRenderer::textureBytes() const {
  const TextureBytes b = textureBytesByKind();
  return b.art + b.glyphs + b.shapes + b.texts;
}

void SdlRenderer::DrawSprite(std::string_view name, Rect r, Color tint) {
  if (tint.a <= 0.0f) return;
  const float scale = transformScale();
  if (const ArtEntry* a = impl_->ArtFor(name, std::max(std::fabs(r.w), std::fabs(r.h)) * scale)) {
    // The drawing keeps its proportions inside the box, centred.
    const float k = std::min(std::fabs(r.w) / static_cast<float>(a->w), std::fabs(r.h) / static_cast<float>(a->h));
    const glm::vec2 size(static_cast<float>(a->w) * k, static_cast<float>(a->h) * k);
    impl_->UseTexture(a->texture);
    const Uint8 alpha = static_cast<Uint8>(std::lround(std::clamp(tint.a, 0.0f, 1.0f) * 255.0f));
    const glm::mat3& m = transform();
    if (a->exact && m[0][1] == 0.0f && m[1][0] == 0.0f && m[0][0] > 0.0f && m[1][1] > 0.0f) {
      // Art made at its size lands on whole pixels at exactly that size: an unscaled copy
      // always, where a box a fraction off would switch the texture's blit to scaling now and
      // then (SDL's software renderer rebuilds it, a heap allocation, at every switch).
      const glm::vec2 texels(static_cast<float>(a->w), static_cast<float>(a->h));
      impl_->ScreenQuad(glm::round(ToScreen(r.center()) - texels * 0.5f), texels, SDL_Rect{0, 0, a->w, a->h}, a->w,
                        a->h, SDL_Color{255, 255, 255, alpha});
      return;
    }
    impl_->Quad(r.center() - size * 0.5f, size, SDL_Rect{0, 0, a->w, a->h}, {a->w, a->h},
                SDL_Color{255, 255, 255, alpha}, false);
    return;
  }
  DrawPlaceholderSprite(name, r, tint);
}

}  // namespace engine
