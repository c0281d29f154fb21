#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

/// The level-up bar in the top bar: its fill is the bar's ratio, its label "LVL " + (level + 1).
/// Follows the level-up manager's changes from its first frame on. Main thread only.
class PelkoProgressBar final : public engine::Behaviour {
 public:
  // Scene data.
  engine::Ref<engine::Image> progressFill;
  engine::Ref<engine::Text> levelText;

  /// Redraws from the level-up manager; costs no allocation unless the level changed.
  void UpdateProgress();

  void OnStart() override;
  void OnDestroyed() override;

 private:
  engine::Subscription changed_;
  int shownLevel_ = -1;
};

/// Builds the bar under `parent` (the top bar), `size` canvas units, anchored at its left
/// edge's middle at `position`, and returns it.
PelkoProgressBar* CreatePelkoProgressBar(engine::RectTransform& parent, engine::Vec2 position, engine::Vec2 size);

}  // namespace game
