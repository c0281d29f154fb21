/*
 * Keeps 32 layer names in one table built on first use, and turns names into indices and bit masks
 * by scanning it.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::array<std::string, 32>& Table() {
  static std::array<std::string, 32> table = [] {
    std::array<std::string, 32> t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    return t;
  }();
  return table;
}
}  // namespace

void Layers::Define(int index, std::string name) {
  if (index < 0 || index > 31) {
    Log::Error("Layers::Define: index {} for '{}' is outside 0..31", index, name);
    return;
  }
  Table()[static_cast<size_t>(index)] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
  auto& t = Table();
  // Unnamed slots are skipped, so an empty name gives -1 instead of the first free slot; among
  // duplicate names the lowest index wins.
  for (size_t i = 0; i < t.size(); ++i)
    if (!t[i].empty() && t[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& Layers::LayerToName(int index) {
  static const std::string kNone;
  return index >= 0 && index < 32 ? Table()[static_cast<size_t>(index)] : kNone;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    if (l < 0) {
      Log::Warning("Layers::GetMask: no layer named '{}'", n);
      continue;
    }
    // The shift is unsigned because layer 31 needs the top bit; "Water" and "UI" together give 16
    // | 32 = 48.
    mask |= 1u << l;
  }
  return mask;
}

}  // namespace engine
