#pragma once
#include <string>

#include "engine/io/Record.h"

namespace game {

/// A one-time offer that opens after some seconds of game time. Saved under `fileName`; only
/// `isPromptShown` is read back, so the counter restarts at every launch.
struct Prompt {
  float promptPopupTime = 0;
  float timer = 0;
  bool isPromptShown = false;
  std::string fileName;
};
NRBF_RECORD(Prompt, "Prompt", promptPopupTime, timer, isPromptShown, fileName);

}  // namespace game
