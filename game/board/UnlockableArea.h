#pragma once
#include <optional>
#include <string>

#include "engine/io/Record.h"

namespace game {

/// A saved open flag of one locked area, a binary data file in the data folder's root.
struct UnlockableArea {
  bool isOpen = false;

  static std::optional<UnlockableArea> Load(const std::string& name);
  static void Save(const UnlockableArea& data, const std::string& name);
};
NRBF_RECORD(UnlockableArea, "UnlockableArea", isOpen);

}  // namespace game
