#pragma once
#include <algorithm>
#include <vector>

#include "engine/io/Record.h"

namespace game {

/// The {"data": [...]} wrapper that lets a list be a whole data file.
template <class T>
struct DataArray {
  std::vector<T> data;

  /// The element at `index` clamped into the array; the array must not be empty.
  const T& Get(int index) const {
    const int last = static_cast<int>(data.size()) - 1;
    return data[static_cast<size_t>(std::clamp(index, 0, last))];
  }
  void Add(T value) { data.push_back(std::move(value)); }
  void Clear() { data.clear(); }
};
template <class T>
NRBF_RECORD(DataArray<T>, engine::NrbfGenericName<T>("DataArray"), data);

}  // namespace game
