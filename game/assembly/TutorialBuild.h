#pragma once

namespace engine {
class RectTransform;
}

namespace game {

struct Board;
struct GearModeButtons;
class GearManager;
class TutorialManager;
class UpgradeButton;

/// Creates the tutorials' manager; before the board is laid out, so its cells can name the
/// tutorial's placing target.
TutorialManager& CreateTutorial();
/// Gives the tutorial its pointing hand and its instruction over "NEW GUN", above the rest of
/// `hud`, and its anchors on the turret board.
void BuildTutorialLook(TutorialManager& tutorial, engine::RectTransform& hud, const Board& board,
                       UpgradeButton& newGun);
/// Gives the gear tutorial its anchors on the machine (the first tray slot, the drive's holder),
/// its instructions, and the two mode buttons it locks.
void BuildGearTutorialLook(TutorialManager& tutorial, GearManager& gears, const GearModeButtons& buttons);

}  // namespace game
