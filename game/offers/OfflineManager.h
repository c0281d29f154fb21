#pragma once
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/io/RunFigures.h"
#include "game/offers/OfflineData.h"
#include "game/core/PopUpInfo.h"

namespace game {

/// What a stay away is worth: the full offer (paid by a rewarded advert) and the third paid
/// when the player declines.
struct OfflineOffer {
  double reward = 0;
  double noThanks = 0;
  /// "GET $" + the reward, and "Get only $" + the third: the popup's two texts.
  std::string extraInfo;
  std::string noThanksText;
};

/// Offers money for the time the game was closed, once per launch: the minutes since the
/// previous run's last-seen stamp, the estimated income per minute and the OfflineIncome
/// upgrade make the amount, tapering to half per minute towards the cap. The offer opens in the
/// popup slot once a rewarded advert can be shown; the last-seen stamp moves on as soon as the
/// offer is made, so one absence is offered once. The first instance is `Instance` and
/// survives scene loads. Main thread only.
class OfflineManager final : public engine::Behaviour {
 public:
  static OfflineManager* Instance;
  /// Offline money paid in this world (for the run summary).
  static const engine::RunFigure moneyPaid;
  /// The smallest reward worth a popup.
  static constexpr double kMinimumReward = 100;
  static constexpr float kFirstWaitSeconds = 2;
  static constexpr float kRetrySeconds = 2;
  static constexpr const char* rewardId = "offline_income";

  OfflineData offlineData;
  /// The popup's look; `extraInfo` is filled with the offer.
  PopUpInfo popUpInfo;
  /// The offer of this launch, once computed.
  std::optional<OfflineOffer> offer;
  /// The offer has been handed to the popup slot.
  bool offerOpened = false;

  /// An offer is made and waits for a rewarded advert to be ready.
  bool IsOfferWaiting() const { return offer && !offerOpened; }

  /// The offer for `minutesAway` at `incomePerSecond` with the upgrade value `offlineUpgrade`,
  /// or none (too short, a reward under kMinimumReward, or input that makes no sense: logged).
  static std::optional<OfflineOffer> ComputeOffer(int minutesAway, const OfflineData& data, double incomePerSecond,
                                                  double offlineUpgrade);

  /// Reads the minutes away and starts the offline routine with them.
  void OfflinePopupCheck();
  /// Pays `income` at once (the decline's third).
  void GiveIncome(double income);
  /// Pays `income` after a rewarded advert; nothing without one.
  void GiveMultipliedIncome(double income);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  engine::Routine OfflineRoutine(int minutesAway);
};

}  // namespace game
