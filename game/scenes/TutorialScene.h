#pragma once

namespace engine {
class RectTransform;
}

namespace game {

struct Board;
class TutorialManager;
class UpgradeButton;

/// Creates the tutorials' manager; before the board is laid out, so its cells can name the
/// tutorial's placing target.
TutorialManager& CreateTutorial();
/// Gives the tutorial its pointing hand and its instruction over "NEW GUN", above the rest of
/// `hud`, and its anchors on the turret board.
void BuildTutorialLook(TutorialManager& tutorial, engine::RectTransform& hud, const Board& board,
                       UpgradeButton& newGun);
/// Adds the tutorials' states to the run summary.
void RegisterTutorialStats();

}  // namespace game
