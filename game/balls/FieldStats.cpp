/*
 * Holds the field's run counters and registers the reset that zeroes them all.
 */
#include "game/balls/FieldStats.h"

#include "engine/core/Statics.h"

namespace game {

int64_t FieldStats::ballsMade = 0;
int64_t FieldStats::ballsCollected = 0;
std::array<int64_t, 5> FieldStats::specialShots{};
double FieldStats::totalEarned = 0;
int64_t FieldStats::ballHits = 0;
double FieldStats::valueEscaped = 0;
// A counter added above needs its own line here, or its figure carries over into the next run.
static engine::StaticReset resetFieldStats([] {
  FieldStats::ballsMade = 0;
  FieldStats::ballsCollected = 0;
  FieldStats::specialShots = {};
  FieldStats::totalEarned = 0;
  FieldStats::ballHits = 0;
  FieldStats::valueEscaped = 0;
});

}  // namespace game
