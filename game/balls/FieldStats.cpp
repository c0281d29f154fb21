/*
 * Defines the field's run figures, each built with its name, with the two money totals marked as
 * Amount.
 */
#include "engine/io/RunFigures.h"
#include "game/balls/FieldStats.h"

namespace game {

using engine::RunFigure;

const RunFigure FieldStats::ballsMade{"ballsMade"};
const RunFigure FieldStats::ballsCollected{"ballsCollected"};
const RunFigure FieldStats::totalEarned{"totalEarned", RunFigure::Kind::Amount};
const RunFigure FieldStats::ballHits{"ballHits"};
const RunFigure FieldStats::valueEscaped{"valueEscaped", RunFigure::Kind::Amount};

namespace {
// The order is the lookup key: bullet type 1 reads the first entry.
const RunFigure kSpecialShots[] = {RunFigure{"specialShotsClone"}, RunFigure{"specialShotsRicochet"},
                                   RunFigure{"specialShotsLightning"}, RunFigure{"specialShotsStun"}};
}  // namespace

// Unchecked: type 0 would wrap the unsigned index.
const RunFigure& FieldStats::specialShots(size_t type) { return kSpecialShots[type - 1]; }

}  // namespace game
