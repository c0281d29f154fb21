#include "game/balls/MoneyPopups.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/TextLabel.h"
#include "game/core/Utility.h"

namespace game {
namespace {

struct Lead {
  engine::TextLabel* label = nullptr;
  engine::Vec3 at{0.0f};
  double amount = 0, born = -1e9;
  std::string_view prefix;
};
// The labels shown now, oldest first in ring order. Pop-ups are pooled and live at least a
// second, longer than a lead may take new amounts, so a label here is never a recycled one
// while it can still be joined.
std::array<Lead, MoneyPopups::kMostShown> leads;
size_t next = 0;
// The leads point into the current world's pool: a new world starts with none.
const engine::StaticReset kReset([] {
  leads = {};
  next = 0;
});

}  // namespace

void MoneyPopups::Show(engine::TextLabel* label, engine::Vec3 at, double amount, std::string_view prefix) {
  if (!label) return;
  const double now = engine::Time::time();
  for (Lead& l : leads) {
    if (!l.label || l.prefix != prefix || now - l.born > kJoinSeconds) continue;
    if (std::fabs(l.at.x - at.x) > kJoinX || std::fabs(l.at.y - at.y) > kJoinY) continue;
    l.amount += amount;
    l.label->SetText(std::string(prefix) + Utility::FormatBigNumbers(l.amount, false));
    label->SetEnabled(false);
    return;
  }
  // The oldest shown label gives its place to the new one.
  Lead& slot = leads[next];
  next = (next + 1) % leads.size();
  // (A label older than the shortest pop-up's life may already be another pop-up's.)
  if (slot.label && slot.label != label && now - slot.born < kShortestLife) slot.label->SetEnabled(false);
  slot = {label, at, amount, now, prefix};
  label->SetEnabled(true);
  label->SetText(std::string(prefix) + Utility::FormatBigNumbers(amount, false));
}

}  // namespace game
