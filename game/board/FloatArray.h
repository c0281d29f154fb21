#pragma once
#include <algorithm>
#include <vector>

#include "engine/io/Record.h"

namespace game {

/// A list of durations as tuning documents carry it: {"data": [d0, d1, ...]}.
struct FloatArray {
  std::vector<float> data;

  /// The entry at `index` clamped into the list; 0 for an empty list.
  float GetData(int index) const {
    if (data.empty()) return 0.0f;
    return data[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(data.size()) - 1))];
  }
};
NRBF_RECORD(FloatArray, "FloatArray", data);

}  // namespace game
