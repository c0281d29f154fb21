#pragma once
#include <cstdint>
#include <string>
#include <initializer_list>
#include <string_view>

namespace engine {

/// The named layer table (32 layers) and layer masks. Layers 0 "Default", 1 "TransparentFX",
/// 2 "Ignore Raycast", 4 "Water" and 5 "UI" exist from the start; the game names the others
/// with Define at start-up. Main thread only.
struct Layers {
  /// Names layer `index` (8..31 for the game's own); an index outside 0..31 logs and is ignored.
  static void Define(int index, std::string name);
  /// The index of `name`, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// The name of `index`, or "" when it has none.
  static const std::string& LayerToName(int index);
  /// A mask with the bit of every named layer set; unknown names are skipped (logged).
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t kAll = 0xFFFFFFFFu;
};

}  // namespace engine
