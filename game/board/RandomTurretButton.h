#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"
#include "game/board/WeightedRandom.h"
#include "game/core/GameTypes.h"
#include "game/turrets/Icons.h"

namespace engine {
class RectTransform;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class TurretManager;

/// The offer of each stage, kept while the other stage is in view; level -1 keeps nothing.
struct RandomTurretTime {
  int g_level = -1;
  int d_level = -1;
  float g_timer = 0;
  float d_timer = 0;
};

/// A turret of a randomly drawn level for a rewarded advert. The offer is redrawn every
/// `waitTimeBeforeNextReward` seconds (a radial timer shows what is left) and after each reward,
/// kept per stage, and highlighted when it comes close to the player's best turret.
class RandomTurretButton final : public engine::Behaviour {
 public:
  // Scene data.
  engine::Ref<engine::GameObject> rwUnloaded;
  engine::Ref<engine::GameObject> rwLoaded;
  engine::Ref<engine::Image> timerImage;
  engine::Ref<engine::Image> turretIcon;
  engine::Color normalColorBlock = engine::Color::White();
  engine::Color highColorBlock = engine::Color::White();
  engine::Color additionColor = engine::Color::White();
  engine::Color multiplicationColor = engine::Color::White();
  Icons icons;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> digiText;
  engine::Ref<TurretManager> turretManager;
  engine::Ref<engine::Button> button;
  RandomTurretTime randomTurretTime;

  // Run-time.
  float timer = 3.4028235e38f;
  float waitTimeBeforeNextReward = 30;
  TurretType lastTurretType = TurretType::Default;
  int turretLevel = 0;
  WeightedRandom weightedRandom;
  /// Whether the attention animation plays (the offer is highlighted).
  bool highlighted = false;

  void Reset(bool isMapChange);
  void UpdateInteractable(bool isMergeAreaFree);
  void OnButtonClicked();
  void UpdateRwLoading();
  int GetRandomLevel();
  void UpdateVisual();
  void ResetTurretToMinLevelForMap(int map);

  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void StartAttention();
  void StopAttention();
  engine::Tween attention_;
  engine::Subscription loadedSubscription_;
  engine::Subscription mapSubscription_;
};

/// Builds the random-turret button under `parent` (a canvas element) at the bottom left, with
/// its icon, level and digit labels, the radial timer and the advert-ready and loading marks.
/// Hand its `button` to MergeArea::randomTurretButton so that it follows the free slots.
RandomTurretButton* CreateRandomTurretButton(engine::RectTransform* parent);

}  // namespace game
