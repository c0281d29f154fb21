/*
 * Counts draw calls by kind and, while recording, lists them instead of producing pixels. The
 * drawing methods here funnel into Record, which adds the screen position and the clip in force.
 * BeginFrame empties the counts, calls and clips, so results describe the frame begun last.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
size_t CodePoints(std::string_view s) {
  // Continuation bytes (10xxxxxx) do not start a character.
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
// Mean of the corners, not the centre of area; an empty span returns zero to avoid dividing by
// zero.
glm::vec2 Centroid(std::span<const glm::vec2> pts) {
  glm::vec2 sum(0.0f);
  for (auto p : pts) sum += p;
  return pts.empty() ? sum : sum / static_cast<float>(pts.size());
}
}  // namespace

void NullRenderer::BeginFrame(Color) {
  ResetTransformStack();
  std::fill(std::begin(counts_), std::end(counts_), 0);
  calls_.clear();
  clips_.clear();
}

bool NullRenderer::SaveScreenshot(const std::filesystem::path& path) {
  Log::Warning("Screenshot '{}' not written: the headless renderer has no pixels", path.string());
  return false;
}

void NullRenderer::PushClip(Rect r) { clips_.push_back(r); }
void NullRenderer::PopClip() {
  if (clips_.empty()) {
    Log::Warning("Renderer::PopClip without a matching push");
    return;
  }
  clips_.pop_back();
}

void NullRenderer::FillPolygon(std::span<const glm::vec2> pts, Color color) {
  if (pts.size() >= 3) Record(DrawKind::FillPolygon, Centroid(pts), color);
}
void NullRenderer::DrawPolygon(std::span<const glm::vec2> pts, float, Color color) {
  if (pts.size() >= 2) Record(DrawKind::DrawPolygon, Centroid(pts), color);
}
// Reported at its first point rather than the mean; fewer than two points are not counted.
void NullRenderer::DrawPolyline(std::span<const glm::vec2> pts, float, Color color, bool) {
  if (pts.size() >= 2) Record(DrawKind::Polyline, pts[0], color);
}

glm::vec2 NullRenderer::MeasureText(std::string_view text, float size, bool bold) {
  // Close to the bold sans face's mean advance and line height, so layouts look alike.
  const float advance = bold ? 0.62f : 0.56f;
  // Five characters at size 20 in bold give 5 * 0.62 * 20 = 62 wide and ceil(23.4) = 24 high.
  return {static_cast<float>(CodePoints(text)) * advance * size, std::ceil(size * 1.17f)};
}

glm::vec2 NullRenderer::DrawText(std::string_view text, glm::vec2 pos, const TextStyle& style) {
  Record(DrawKind::Text, pos, style.color, text);
  return MeasureText(text, style.size, style.bold);
}

void NullRenderer::DrawSprite(std::string_view name, Rect rect, Color tint) {
  Record(DrawKind::Sprite, rect.center(), tint, name);
}

int NullRenderer::total() const {
  int n = 0;
  for (int c : counts_) n += c;
  return n;
}

void NullRenderer::Record(DrawKind kind, glm::vec2 at, Color color, std::string_view text) {
  // Counting goes on with recording off. A recorded call holds just the innermost clip, as pushed,
  // not intersected with outer ones.
  ++counts_[static_cast<size_t>(kind)];
  if (recording_)
    calls_.push_back(
        {kind, ToScreen(at), color, std::string(text), !clips_.empty(), clips_.empty() ? Rect{} : clips_.back()});
}

}  // namespace engine
