#pragma once

namespace autoplay {

/// The bot's gear play, one gesture per call, through pointer input: it goes to the machine
/// when there is something to do there (a gear to buy, place or merge, a row to open, an
/// advert offer to take), does it, and goes back to the turrets. True when it acted or is
/// waiting for the machine (in gear mode, or during the glide); false leaves the turn to the
/// turret play.
bool PlayGears();

}  // namespace autoplay
