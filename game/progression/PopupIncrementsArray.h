#pragma once
#include <cstdint>
#include <vector>

#include "engine/io/Record.h"

namespace game {

/// The offers of one progress level, as `IncrementType` numbers in display order.
struct IntArray {
  std::vector<int32_t> incrementTypes;
};
NRBF_RECORD(IntArray, "IntArray", incrementTypes);

/// The offer plan ("IncrementsPopup"): entry n lists the offers of progress level n.
struct PopupIncrementsArray {
  std::vector<IntArray> incrementsArray;
};
NRBF_RECORD(PopupIncrementsArray, "PopupIncrementsArray", incrementsArray);

}  // namespace game
