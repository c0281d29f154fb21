#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/io/RunFigures.h"
#include "game/core/GameTypes.h"
#include "game/core/PopUpInfo.h"
#include "game/offers/PopUpShown.h"
#include "game/turrets/Icons.h"
#include "game/turrets/TurretData.h"

namespace game {

class PermaButtonHelper;
class TurretManager;

/// The one-more-gun offer: when a new top turret level stands alone on the board, a free turret
/// one level below it, first in a popup and, once declined, on a permanent button until taken.
/// Each level is offered once per map and stage (saved as "OneMoreGun", "d_OneMoreGun" in the
/// destruct stage). Main thread only.
class OneMorePromptsManager final : public engine::Behaviour {
 public:
  static constexpr const char* ONE_MORE_GUN_FILENAME = "OneMoreGun";
  /// The digit turrets' stat tables, for the damage the popup shows.
  static TurretDataInfoWrapper additionTurretData;
  static TurretDataInfoWrapper multiplicationTurretData;
  /// One-more popups opened and free turrets taken in this world (for the run summary).
  static const engine::RunFigure offersShown;
  static const engine::RunFigure offersTaken;

  PopUpInfo oneMoreGunInfo;
  engine::Ref<PermaButtonHelper> oneMoreGunPermaButton;
  Icons icons;
  engine::Ref<TurretManager> turretManager;
  PopUpShown popUpShownOneMoreGun;
  int lastGunLevel = 0;
  TurretType lastGunType = TurretType::Default;

  void OnCreate() override;
  void OnStart() override;

  /// Offers a turret of `gunLevel` and `turretType`; true when the popup was newly opened.
  bool OnOneMoreGun(int gunLevel, TurretType turretType);
  /// The permanent button and the popup's claim: a free turret for a rewarded advert.
  void OneMoreGunPermaButton();
  /// Shows the permanent button for `level` with the turret's icon.
  void OnMoreGunNotAccepted(int level, TurretType type);

 private:
  void Load();
  void Save() const;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
