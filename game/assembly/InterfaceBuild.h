#pragma once

namespace game {

class UIManager;

/// Builds the game's screen-space interface (top bar with money, options drawer, the five
/// panels, the popup container, the level-up screen, the curtain and the banner placeholder) in
/// the current scene, and returns its manager.
UIManager* CreateUIManager();

}  // namespace game
