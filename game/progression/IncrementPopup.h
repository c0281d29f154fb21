#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/progression/Increment.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

/// One card of the level-up screen. The first tap on any card of a screen takes that card's
/// upgrade for free (the progress level rises with it) and marks the other cards with the
/// advert mark; any later tap plays a rewarded advert that, when watched, raises the tapped
/// card's upgrade once more and closes the screen. Animates on real time (the game is paused
/// while the screen shows). Main thread only.
class IncrementPopup final : public engine::Behaviour {
 public:
  // Scene data.
  engine::Ref<engine::Text> nameTmp;
  engine::Ref<engine::Text> infoTmp;
  engine::Ref<engine::Text> levelTmp;
  engine::Ref<engine::Text> valueTmp;
  engine::Ref<engine::Image> incrementIcon;
  engine::Ref<engine::Image> upperSideColored;
  engine::Ref<engine::Image> iconBgColored;
  engine::Ref<engine::Image> rwBgColored;
  engine::Ref<engine::GameObject> claimedObject;
  engine::Ref<engine::GameObject> rwIcon;
  /// "FREE" on every card until the free pick is made.
  engine::Ref<engine::GameObject> freeMark;
  /// The advert mark's words, inked to read on the upgrade's colour.
  engine::Ref<engine::Text> rwText;

  // Run-time state.
  Increment* currentIncrement = nullptr;
  bool claimed = false;
  /// The free pick of the screen on show has been made (shared by every card).
  static bool isInitialClicked;

  static constexpr float kOpenSeconds = 0.5f;

  /// Shows `increment` on the card and makes it ready for the screen's first tap.
  void Initialize(Increment* increment);
  void OnClicked();
  /// After the free pick: the advert mark on this card when it was not the one taken.
  void UnlockRwIcons();

  /// The card's face for one upgrade: "LVL " + (level + 1) and the value it gives now.
  static std::string LevelText(const Increment& increment);
  static std::string ValueText(const Increment& increment);

 private:
  engine::Tween scaleTween_;
};

/// Builds one card under `parent` in the interface's look, `size` canvas units, and returns it.
IncrementPopup* CreateIncrementPopup(engine::RectTransform& parent, engine::Vec2 position, engine::Vec2 size);

}  // namespace game
