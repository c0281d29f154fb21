#pragma once

namespace engine {
class RectTransform;
}

namespace game {

/// Adds the "report a problem" button to the left of the money in `hud`'s top bar: it asks the SDK to
/// open its feedback form with the current level (the SDK opens it only when feedback is on and
/// the cooldown has passed).
void AddFeedbackButton(engine::RectTransform& hud);

}  // namespace game
