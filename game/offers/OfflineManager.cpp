/*
 * Turns the minutes away into a money offer and sees it through to payment. OnStart reads the
 * minutes once and starts OfflineRoutine, which waits for the turret economy, has ComputeOffer
 * price the stay, waits for a rewarded advert and then opens the popup. Both popup answers end in
 * Pay: declining reaches it directly through GiveIncome, accepting goes through AdManager and pays
 * when the video succeeds. ComputeOffer works from its arguments alone and touches no manager
 * state, so the amount can be checked without a running scene.
 */
#include "game/offers/OfflineManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/io/RunFigures.h"
#include "game/board/TurretManager.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/Singleton.h"
#include "game/core/UIManager.h"
#include "game/core/UiStyle.h"
#include "game/core/Utility.h"
#include "game/offers/AdManager.h"
#include "game/progression/LevelUpProgressManager.h"

namespace game {

OfflineManager* OfflineManager::Instance = nullptr;
const engine::RunFigure OfflineManager::moneyPaid{"offlineMoneyPaid", engine::RunFigure::Kind::Amount};
// The instance.
static engine::StaticReset resetOfflineManager([] { OfflineManager::Instance = nullptr; });

namespace {
// Ten years: a last-seen stamp further back than that is not a time this game was played.
constexpr int kImplausibleMinutes = 10 * 365 * 24 * 60;

// Written as a negated comparison so that NaN is refused along with zero and negative amounts;
// infinity needs the second test. A bad amount would otherwise spoil the coin balance for good.
void Pay(double income) {
  if (!(income > 0) || !std::isfinite(income)) return;
  if (GameManager* gm = GameManager::Instance) gm->SetCoins(gm->Coins() + income);
  engine::RunFigures::Add(OfflineManager::moneyPaid, income);
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->OfflineIncomeEarned(income);
}
}  // namespace

OfflineData OfflineData::Load() {
  OfflineData data;
  const std::string text = RemoteConfigManager::GetJsonString("OfflineData");
  std::string error;
  if (text.empty()) {
    engine::Log::Warning("OfflineData: no document, the defaults stand");
  } else if (!engine::JsonRead(text, data, &error)) {
    engine::Log::Error("OfflineData: {}; the defaults stand", error);
    // A failed read may have filled some fields already, so the defaults are restored as a whole.
    data = {};
  }
  return data;
}

std::optional<OfflineOffer> OfflineManager::ComputeOffer(int minutesAway, const OfflineData& data,
                                                         double incomePerSecond, double offlineUpgrade) {
  // A clock set back, or a stamp from the future, reads as time away below zero.
  if (minutesAway < 0) {
    engine::Log::Warning("Offline: the last-seen time lies {} minutes ahead of the clock; no offer", -minutesAway);
    return std::nullopt;
  }
  if (minutesAway > kImplausibleMinutes) {
    engine::Log::Warning("Offline: {} minutes away is not a stamp this game wrote; no offer", minutesAway);
    return std::nullopt;
  }
  const int minimum = data.minimumMinutesSpent;
  const int maximum = data.maximumMinutesSpent;
  // Equal limits switch offers off without a log entry. They must be caught before the taper
  // below, which divides by maximum - minimum.
  if (minimum == maximum || minutesAway < minimum) return std::nullopt;
  if (data.minuteIncomePerMinutesSpentOff <= 0 || maximum < minimum) {
    engine::Log::Error("Offline: OfflineData divisor {} and minutes {}..{} make no offer",
                       data.minuteIncomePerMinutesSpentOff, minimum, maximum);
    return std::nullopt;
  }
  // Zero minutes get this far only when the configured minimum is zero or less, and then count as
  // one. Longer stays are cut to the maximum.
  const int m = minutesAway < 1 ? 1 : std::min(minutesAway, maximum);
  const double incomePerMinute = incomePerSecond * 60.0;
  engine::Log::Debug("income per minute: {}", incomePerMinute);
  const double base =
      TurretManager::RoundPrice(incomePerMinute * m / static_cast<double>(data.minuteIncomePerMinutesSpentOff));
  // The upgrade value is a plain factor, so an upgrade of 0 brings the reward to 0 and no offer is
  // made.
  double reward = base * offlineUpgrade;
  // The rate falls in a straight line from full at the minimum to half at the maximum. With limits
  // 5 and 480, a stay of 5 minutes gives t = 0 and factor 1, 240 minutes give about 0.49 and 0.75,
  // and 480 or more give 1 and 0.5. The factor applies to the whole stay, not just to its later
  // minutes.
  const float t = static_cast<float>(m - minimum) / static_cast<float>(maximum - minimum);
  const float factor = t < 0 ? 1.0f : 1.0f - 0.5f * std::min(t, 1.0f);
  reward *= factor;
  engine::Log::Debug("offline reward: {}", reward);
  // Also refuses a reward that is not a number: no popup offers $NaN or $0.
  if (!(reward >= kMinimumReward) || !std::isfinite(reward)) return std::nullopt;
  OfflineOffer offer;
  offer.reward = reward;
  offer.noThanks = reward / 3;
  offer.extraInfo = "GET $" + Utility::FormatBigNumbers(reward, /*showUpTo10k=*/true);
  offer.noThanksText = "Get only $" + Utility::FormatBigNumbers(std::floor(offer.noThanks));
  return offer;
}

void OfflineManager::OnCreate() {
  offlineData = OfflineData::Load();
  if (!ClaimFirstInstance(Instance, this)) return;
  // An empty offerText marks a popup nobody has configured; a look set beforehand is kept
  // untouched.
  if (popUpInfo.offerText.empty()) {
    popUpInfo.iconSprite = "offline_coin";
    popUpInfo.offerText = "WELCOME BACK!";
    // The amount above the button is what the video pays; a multiplier on the button read as if
    // it tripled that amount again.
    popUpInfo.claimText = "CLAIM";
    popUpInfo.bg = UiStyle::kPanel;
    popUpInfo.upperSide = UiStyle::kGold;
    popUpInfo.upperSideShadow = UiStyle::kInk;
  }
}

void OfflineManager::OnStart() {
  if (Instance != this) return;
  OfflinePopupCheck();
}

void OfflineManager::OnDestroyed() { ReleaseInstance(Instance, this); }

void OfflineManager::OfflinePopupCheck() {
  // The minutes are read once and passed by value, so moving the last-seen stamp later cannot
  // change the stay being priced.
  const int minutes = GameManager::Instance ? GameManager::Instance->GetMinutesOffline() : 0;
  StartRoutine(OfflineRoutine(minutes));
}

// Ordinary short stays end here quietly, before any waiting. The test mirrors the one in
// ComputeOffer, so the two must change together.
engine::Routine OfflineManager::OfflineRoutine(int minutesAway) {
  // Stamps that make no sense are told apart (and logged) by ComputeOffer.
  if (minutesAway >= 0 && minutesAway <= kImplausibleMinutes &&
      (offlineData.minimumMinutesSpent == offlineData.maximumMinutesSpent ||
       minutesAway < offlineData.minimumMinutesSpent))
    co_return;
  // The estimate needs the turret economy of the game scene.
  while (!TurretManager::Instance) co_await engine::NextFrame{};
  TurretManager* tm = TurretManager::Instance;
  // Without a LevelUpProgressManager the factor is 0, which ends in no offer.
  const double upgrade = LevelUpProgressManager::Instance
                             ? LevelUpProgressManager::Instance->GetIncrementValue(IncrementType::OfflineIncome)
                             : 0.0;
  offer = ComputeOffer(minutesAway, offlineData, tm->GetEstimatedIncomePerSecond(false), upgrade);
  if (!offer) co_return;
  engine::Log::Info("Offline: {} minutes away, offering {}", minutesAway, offer->extraInfo);
  // This comes before the waits below, so a player who quits before an advert is ready does not
  // get the same absence offered again at the next launch.
  if (GameManager::Instance) GameManager::Instance->SaveLastUpdateCall();
  // After this fixed pause the routine polls until AdManager exists and reports a video ready.
  // With no advert it stays in that loop, and IsOfferWaiting remains true.
  co_await engine::RealSeconds{kFirstWaitSeconds};
  while (!(AdManager::Instance && AdManager::Instance->IsRewardedAvailable())) co_await engine::Seconds{kRetrySeconds};
  popUpInfo.extraInfo = offer->extraInfo;
  // The popup callbacks capture these copies, so they do not depend on `offer` or on this object
  // still being there when a button is pressed.
  const double reward = offer->reward;
  const double noThanks = offer->noThanks;
  offerOpened = true;
  if (UIManager* ui = UIManager::Instance)
    ui->OpenPopup(
        popUpInfo,
        [reward] {
          if (Instance) Instance->GiveMultipliedIncome(reward);
        },
        [noThanks] {
          if (Instance) Instance->GiveIncome(noThanks);
        },
        rewardId, 0, -1, offer->noThanksText, std::nullopt, TurretType::Default, 0);
}

void OfflineManager::GiveIncome(double income) { Pay(income); }

// Despite the name nothing is multiplied here: `income` is already the full reward. Availability
// is asked again because the video may be gone by the time the button is pressed. The reward
// captures only the amount, so it can pay even after this manager is destroyed.
void OfflineManager::GiveMultipliedIncome(double income) {
  AdManager* ads = AdManager::Instance;
  if (!ads || !ads->IsRewardedAvailable()) return;
  ads->ShowRewardedVideo(Reward(rewardId, [income] { Pay(income); }));
}

}  // namespace game
