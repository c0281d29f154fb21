#pragma once
#include "engine/core/Behaviour.h"

namespace game {

enum class PanelNames : int { MainMenu = 0, InGame = 1, GameWin = 2, GameLose = 3, LoadingScreen = 4 };

/// Panels, the popup slot and screen transitions. Only the members that the game state calls
/// exist so far; they do nothing until the panels are built.
class UIManager final : public engine::Behaviour {
 public:
  static UIManager* Instance;

  /// Input to panels is refused while a scene loads.
  bool canCheckForInput = true;

  void UpdateCoinsText() {}
  void OpenPanel(PanelNames) {}
  void ClosePanel(PanelNames) {}
  void CloseAllPanels() {}
  void OpenScene() {}
  void CloseScene() {}

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
