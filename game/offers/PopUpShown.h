#pragma once
#include <cstdint>

#include "engine/io/Record.h"

namespace game {

/// Which one-more offers a map and stage has seen: the levels whose popup was shown and the
/// levels whose free turret was taken.
struct PopUpShown {
  engine::List<int32_t> isShownList;
  engine::List<int32_t> isAcceptedList;
};
NRBF_RECORD(PopUpShown, "PopUpShown", isShownList, isAcceptedList);

}  // namespace game
