#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

/// A permanent offer button with an icon and a level badge.
class PermaButtonHelper final : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Text> levelText;
  /// The object holding the level text.
  engine::Ref<engine::GameObject> level;

  /// Icon = `sprite`, level text = `progressLevel` + 1, level shown.
  void UpdateIcon(const std::string& sprite, int progressLevel);
};

/// Shows a permanent button's advert mark while a rewarded advert is ready and its waiting mark
/// while none is, refreshed when the button appears and whenever adverts load; the face is
/// greyed while no advert is ready.
class PermaButtonAdChecker final : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> adImage, loadingImage;
  /// The button's face, greyed while no advert is ready.
  engine::Ref<engine::Image> face;

  void OnStart() override;
  void OnActivate() override;
  void Refresh();

 private:
  engine::Subscription loaded_;
};

/// Marks the one-more button among the permanent buttons.
class PermaButtonIsOneMore final : public engine::Behaviour {};

/// The column of permanent buttons at the right edge: after every frame the active ones stand
/// one under another from the top, closing up when one leaves; the gap is 22 units when more
/// than two are active, else 15.
class PermaButtonsPositionHelper final : public engine::Behaviour {
 public:
  static inline const engine::Vec2 moreThanThreeSpacing{0, 22};
  static inline const engine::Vec2 lessThanThreeSpacing{0, 15};
  /// The column's buttons, top first.
  std::vector<engine::Ref<engine::GameObject>> permaButtons;
  /// The spacing applied after the last frame.
  engine::Vec2 spacing = lessThanThreeSpacing;

  void OnLateFrame() override;
};

}  // namespace game
