#pragma once
#include <filesystem>

#include "engine/io/RunFigures.h"

namespace autoplay {

/// The bot's turn on the level-up screen, through pointer taps: the free pick goes to the
/// lowest-level upgrade on offer, then the lowest of the others through a rewarded advert
/// when one is ready (once per screen), else the continue control. With `shotFolder` set it
/// first photographs the cards ("levelup.png", and "levelup-taken.png" after the
/// free pick). True while the screen is up (the turn is
/// taken), false when there is no screen.
bool TakeLevelUpCard(const std::filesystem::path& shotFolder);

/// The bot leaves a ready advert to the offline offer that waits for one (the offer looks for
/// an advert only every few seconds; the bot's other advert offers would always come first).
/// True while it holds back.
bool WaitForOfflineOffer();

/// Free picks the bot made, and rewarded second picks it asked an advert for (run summary).
extern const engine::RunFigure levelUpCardsTaken;
extern const engine::RunFigure levelUpAdvertPicks;

}  // namespace autoplay
