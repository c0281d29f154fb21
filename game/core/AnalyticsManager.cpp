/*
 * Builds named analytics events from game moments and hands them to a replaceable process-wide
 * sink, which by default forwards to the publisher SDK. Most methods shape a name and parameters
 * and pass them to Send; the money methods go through CustomTransaction, which reuses its storage
 * because it runs so often. Map numbers come from two places: map() is the loader's stage index
 * plus one, while PlainMap is GameManager's own zero-based map. Game state is read through
 * GameManager's instance at the moment of the call, so a caller must update that state before
 * reporting. Signals from EventManager are connected in OnStart and dropped in OnDestroyed.
 */
#include "game/core/AnalyticsManager.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "sdk/config/ZandorFirebaseManager.h"
#include "sdk/core/ZandorSDK.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ShellLinks.h"
#include "game/core/Singleton.h"

namespace game {

AnalyticsManager* AnalyticsManager::Instance = nullptr;
// The instance.
static engine::StaticReset resetAnalyticsManager([] { AnalyticsManager::Instance = nullptr; });

namespace {
// The SDK's logger takes numbers as doubles: every integer the game reports is far below 2^53.
AnalyticsSink SdkSink() {
  return {[](const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
            auto* firebase = Zandor::FirebaseIntegration::ZandorFirebaseManager::TryInstance();
            if (!firebase) return;  // the SDK is not up yet: like its own logger, drop the event
            // Written over from event to event (one goes out per collected ball), so that the
            // parameters' texts keep their buffers.
            thread_local platform::EventParams params;
            params.resize(parameters.size());
            // Each slot is rewritten in full, since it may still hold the name and value type of
            // an earlier event.
            for (size_t i = 0; i < parameters.size(); ++i) {
              const AnalyticsParameter& p = parameters[i];
              platform::EventParam& out = params[i];
              out.key.assign(p.name);
              // Integers and doubles both leave as doubles, so 5 becomes 5.0. Past these two tests
              // the value must be text: if the slot already holds text its buffer is reused,
              // otherwise the number in it is replaced by a new string.
              if (auto* n = std::get_if<int64_t>(&p.value)) out.value = static_cast<double>(*n);
              else if (auto* d = std::get_if<double>(&p.value)) out.value = *d;
              else if (auto* text = std::get_if<std::string>(&out.value)) text->assign(std::get<std::string>(p.value));
              else out.value = std::get<std::string>(p.value);
            }
            firebase->LogEvent(name, &params);
          },
          [](int levelID, const std::string& levelName, const std::string& currentProgress) {
            Zandor::ZandorSDK::Tracking::TrackLevelComplete(levelID, levelName, currentProgress);
          }};
}

// Wiring, not game state: it is kept across worlds.
AnalyticsSink& Sink() {
  // Built on first use, so a call to SetSink or an early event does not depend on the order in
  // which statics are initialised.
  static AnalyticsSink sink = SdkSink();
  return sink;
}
// Zero-based, unlike AnalyticsManager::map(); a missing GameManager also gives 0.
int64_t PlainMap() { return GameManager::Instance ? GameManager::Instance->map : 0; }
double CoinsNow() { return GameManager::Instance ? GameManager::Instance->Coins() : 0.0; }
// Matches exact totals, so a counter has to rise one at a time to hit each milestone.
bool OneOf(int total, std::initializer_list<int> milestones) {
  return std::find(milestones.begin(), milestones.end(), total) != milestones.end();
}
}  // namespace

void AnalyticsManager::SetSink(AnalyticsSink sink) { Sink() = std::move(sink); }
void AnalyticsManager::ResetSink() { Sink() = SdkSink(); }

// Without a stage index link the stage counts as 0, which reports map 1.
int AnalyticsManager::map() const {
  auto* stageIndex = ShellLinks::Get().stageIndex;
  return (stageIndex ? stageIndex() : 0) + 1;
}

void AnalyticsManager::Send(const std::string& name, std::vector<AnalyticsParameter> parameters) {
  // Calling an empty std::function would throw, so the test is what lets a sink leave this
  // function unset.
  if (Sink().logEvent) Sink().logEvent(name, parameters);
}

void AnalyticsManager::LevelCompleted(int oldLevel) {
  Send("level_completed", {{"level", int64_t{oldLevel}}, {"map", PlainMap()}});
}

// Callers give spending as a negative amount, and the total is the balance after the movement.
void AnalyticsManager::CustomTransaction(std::string_view source, double amount, double total) {
  // Sent for every collected ball: the event's name and parameters are kept and written over.
  static const std::string kName = "custom_transaction";
  // The fixed order of these three slots is what the indices below rely on. Slot 0 is only ever
  // assigned text, so the std::get on it cannot throw.
  thread_local std::vector<AnalyticsParameter> parameters{{"source", std::string()}, {"amount", 0.0}, {"total", 0.0}};
  std::get<std::string>(parameters[0].value).assign(source);
  parameters[1].value = amount;
  parameters[2].value = total;
  // Bypasses Send, whose by-value parameter would copy the kept vector on every call.
  if (Sink().logEvent) Sink().logEvent(kName, parameters);
}

void AnalyticsManager::FullscreenAdsWatched(int total) {
  // Totals of 3, 5, 7 and 10 report; a total of 4 or 11 sends nothing.
  if (OneOf(total, {3, 5, 7, 10})) Send("fullscreen_ads_watched", {{"total", int64_t{total}}, {"map", PlainMap()}});
}

void AnalyticsManager::RewardedAdsWatched(int total) {
  if (OneOf(total, {1, 2, 3, 5})) Send("rewarded_ads_watched", {{"total", int64_t{total}}, {"map", PlainMap()}});
}

void AnalyticsManager::PlayTransaction() {
  auto* gm = GameManager::Instance;
  // GameManager calls this after each counted second, so it reports every two minutes of play: 240
  // seconds gives minute 4.
  if (!gm || gm->totalSecondsPlayed % 120 != 0) return;
  // totalCoinsSpent is kept as a positive sum and negated here, in line with the negative amounts
  // of single spends.
  Send("play_transaction", {{"minute", int64_t{gm->totalSecondsPlayed / 60}},
                            {"balance", gm->Coins()},
                            {"total_earn", gm->totalCoinsEarned},
                            {"total_spend", -gm->totalCoinsSpent}});
}

void AnalyticsManager::TimeSpentEvent() {
  auto* gm = GameManager::Instance;
  // Reports every five minutes of play; at 600 seconds play_transaction goes out as well.
  if (!gm || gm->totalSecondsPlayed % 300 != 0) return;
  Send("time_spent", {{"time_spent", int64_t{gm->totalSecondsPlayed}}, {"map", PlainMap()}});
}

void AnalyticsManager::GoToMap(int from, int to) {
  // Both ends are shifted to count from one, but the map parameter is not: going from 0 to 1
  // reports from 1 and to 2.
  Send("go_to_map", {{"from", int64_t{from + 1}}, {"to", int64_t{to + 1}}, {"map", PlainMap()}});
}

void AnalyticsManager::TurretLevelStart(int turretLevel) {
  Send("turret_level_start", {{"turret_level", int64_t{turretLevel}}, {"map", PlainMap()}});
}

// GameManager passes its level before raising it, then calls TurretLevelStart with the new one: a
// step from 10 to 15 reports 10 completed and 15 started.
void AnalyticsManager::TurretLevelCompleted(int oldTurretLevel) {
  Send("turret_level_completed", {{"turret_level", int64_t{oldTurretLevel}}, {"map", PlainMap()}});
}

void AnalyticsManager::OnIncrementalLevelUp(int progressLevel) {
  // One level-up feeds both halves of the sink: the event log and the separate progression
  // tracking.
  Send("progress_level_up", {{"progress_level", int64_t{progressLevel}}, {"map", PlainMap()}});
  if (Sink().trackLevelComplete) Sink().trackLevelComplete(progressLevel, "", "");
}

void AnalyticsManager::IncrementalLevelChose(const std::vector<std::string>& options, const std::string& chosen) {
  // Missing options become empty text, so the event has the same four parameters even when fewer
  // than three were offered.
  auto option = [&](size_t i) { return i < options.size() ? options[i] : std::string(); };
  Send("progress_offers", {{"option1", option(0)}, {"option2", option(1)}, {"option3", option(2)}, {"chosen", chosen}});
}

void AnalyticsManager::OnMaxGearChange(int level) {
  Send("max_gear_change", {{"gear_level", int64_t{level}}, {"map", PlainMap()}});
}

void AnalyticsManager::RewardedEvent(RewardState state, const std::string& /*rewardName*/) {
  switch (state) {
    case RewardState::claimTapped: return Send("reward_popup_claim_tapped", {});
    case RewardState::offered: return Send("reward_popup_shown", {});
    case RewardState::noThanks: return Send("reward_popup_no_thanks", {});
    case RewardState::impression: return Send("rw_impression", {});
    case RewardState::skipped: return Send("rw_skipped", {});
    case RewardState::successful: return Send("rw_successful", {});
    case RewardState::failed: return Send("rw_failed", {});
  }
}

void AnalyticsManager::OfflineIncomeEarned(double offlineEarning) {
  CustomTransaction("offline", offlineEarning, CoinsNow());
}

void AnalyticsManager::AreaUnlock(int /*gameAreaLevel*/, double coinsSpent) {
  // An area that cost nothing is no money movement and is not reported; a cost of 50 goes out as
  // -50.
  if (coinsSpent != 0) CustomTransaction("pin_unlock", -coinsSpent, CoinsNow());
}

void AnalyticsManager::IncrementalChanged(const std::string& /*incrementalName*/, int /*newLevelOfIncremental*/,
                                          double coinsSpentForIncremental) {
  if (coinsSpentForIncremental != 0) CustomTransaction("upgrade", -coinsSpentForIncremental, CoinsNow());
}

void AnalyticsManager::NextMapUnlocked(double price) {
  // Read once, so that the completed and the started map stay one apart: with the stage index at
  // 3, map 3 is reported completed and map 4 started. This fits a stage index that has already
  // moved on.
  const int reported = map();
  LevelCompleted(reported - 1);
  if (EventManager::Instance) EventManager::Instance->OnLevelStart.Raise(reported);
  CustomTransaction("next_map_unlock", -price, CoinsNow());
}

void AnalyticsManager::OnSecondPipeUnlocked(double price) {
  CustomTransaction("unlock_second_pipe", price, CoinsNow());
}

void AnalyticsManager::OnLevelStart(int /*level*/) {
  auto* gm = GameManager::Instance;
  // The remembered number lives in GameManager, which stores it in the player record, so it
  // outlasts a restart.
  if (gm && map() != gm->lastStartEventSentLevel) gm->lastStartEventSentLevel = map();
}

void AnalyticsManager::OnCreate() { ClaimFirstInstance(Instance, this); }

void AnalyticsManager::OnStart() {
  // A duplicate must not subscribe, or signals would be handled twice. If there is no EventManager
  // yet, nothing is connected and no later attempt is made.
  if (Instance != this || !EventManager::Instance) return;
  auto& events = *EventManager::Instance;
  subscriptions_.push_back(events.OnLevelStart.Connect([this](int level) { OnLevelStart(level); }));
  subscriptions_.push_back(events.OnTutorialOver.Connect([this] { OnTutorialOver(); }));
  subscriptions_.push_back(events.OnGearTutorialOver.Connect([this] { OnGearTutorialOver(); }));
}

void AnalyticsManager::OnDestroyed() {
  // The connected lambdas capture this, so the connections must not outlive the object.
  subscriptions_.clear();
  ReleaseInstance(Instance, this);
}

}  // namespace game
