/*
 * Holds one process-wide callback from sprite name to SVG text; with none set, a lookup gives
 * nullopt.
 */
#include "engine/render/ArtSource.h"

#include "engine/core/Statics.h"

namespace engine {
namespace {
ArtSource::Source& Current() {
  // Built on first use, so it is ready even during static initialisation.
  static ArtSource::Source source;
  return source;
}
const StaticReset kReset([] { Current() = {}; });
}  // namespace

void ArtSource::Set(Source source) { Current() = std::move(source); }
std::optional<std::string> ArtSource::Svg(std::string_view name) { return Current() ? Current()(name) : std::nullopt; }
bool ArtSource::isSet() { return static_cast<bool>(Current()); }

}  // namespace engine
