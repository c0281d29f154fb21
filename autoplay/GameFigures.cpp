#include "autoplay/GameFigures.h"

#include <string>

#include <fmt/format.h>

#include "autoplay/BallAirtime.h"
#include "autoplay/AutoplayLevelUp.h"
#include "autoplay/StageWatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/io/RunFigures.h"
#include "engine/io/RunStats.h"
#include "game/assembly/FieldProbes.h"
#include "game/balls/BallDropperNew.h"
#include "game/balls/BallKiller.h"
#include "game/balls/FieldStats.h"
#include "game/balls/MultiplyObstacle.h"
#include "game/balls/SpecialBall.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/board/MergePlace.h"
#include "game/board/TurretManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/gears/GearManager.h"
#include "game/gears/GearUnlockableArea.h"
#include "game/look/GameSounds.h"
#include "game/look/Juice.h"
#include "game/offers/AdManager.h"
#include "game/offers/OfflineManager.h"
#include "game/offers/OneMorePromptsManager.h"
#include "game/offers/PromptsManager.h"
#include "game/progression/LevelLoader.h"
#include "game/progression/LevelUpProgressManager.h"
#include "game/progression/TutorialManager.h"
#include "game/turrets/Turret.h"
#include "platform/LocalMediationSdk.h"
#include "platform/Services.h"

namespace autoplay {
// The figures read the game's own types throughout.
using namespace game;
using engine::RunFigures;
using engine::RunStats;

namespace {

void SaveFigures() {
  // Asked when the run's summary is written, right after the exit save has set off: that save
  // counts too.
  RunStats::Register("savesCommitted", [] {
    SaveSystem::WaitForSaves();
    return RunStats::Value(SaveSystem::CommittedSaves());
  });
  RunStats::Register("saveCommitsFailed", [] { return RunStats::Value(SaveSystem::FailedSaves()); });
  RunStats::Register("staleTempFilesRemoved", [] { return RunStats::Value(SaveSystem::StaleFilesRemoved()); });
  // Rewarded turrets that found every slot full: kept until room appeared, none dropped.
  RunStats::Register("rewardTurretsKept", [] {
    return RunStats::Value(int64_t{TurretManager::Instance ? TurretManager::Instance->rewardTurretsKept : 0});
  });
  RunStats::Register("rewardTurretsWaiting", [] {
    return RunStats::Value(
        static_cast<int64_t>(TurretManager::Instance ? TurretManager::Instance->pendingTurrets.data.size() : 0));
  });
  // Beside the save figures: the other half of "nothing bad from the data folders".
  RunStats::Register("contentDocumentsRefused",
                     [] { return RunStats::Value(int64_t{engine::Engine::Current().resources().refusedCount()}); });
}

void AirtimeFigures() {
  RunStats::Register(BallAirtime::longestSeconds);
  RunStats::Register(BallAirtime::stuckBalls);
}

void ProgressionFigures() {
  RunStats::Register("progressLevel", [] {
    return RunStats::Value(
        int64_t{LevelUpProgressManager::Instance ? LevelUpProgressManager::Instance->GetProgressLevel() : 0});
  });
  RunStats::Register(LevelUpProgressManager::screensOpened);
  for (int i = 0; i < kIncrementTypeCount; ++i) {
    const auto type = static_cast<IncrementType>(i);
    RunStats::Register("upgrade" + std::string(ToString(type)), [type] {
      const Increment* inc = LevelUpProgressManager::Instance ? LevelUpProgressManager::Instance->Find(type) : nullptr;
      return RunStats::Value(int64_t{inc ? inc->level : 0});
    });
  }
  RunStats::Register("dropSeconds", [] {
    return RunStats::Value(BallDropperNew::Instance ? BallDropperNew::Instance->frequency() : 0.0);
  });
  RunStats::Register(levelUpCardsTaken);
  RunStats::Register(levelUpAdvertPicks);
  RunStats::Register(OfflineManager::moneyPaid);
  // What eight hours away would pay now, by the offline offer's own reckoning; 0 when it would
  // offer nothing. Only once the next turret's price is fixed: the estimate reads the price, and
  // reading a price that is not fixed yet would fix it, so that watching a run would change it.
  RunStats::Register("offlineRewardFor8Hours", [] {
    TurretManager* tm = TurretManager::Instance;
    OfflineManager* offline = OfflineManager::Instance;
    LevelUpProgressManager* progress = LevelUpProgressManager::Instance;
    if (!tm || !offline || !progress || tm->lastTurretPrice.level != tm->turretGoWrapped.createdTurretCount)
      return RunStats::Value(0.0);
    const auto offer =
        OfflineManager::ComputeOffer(8 * 60, offline->offlineData, tm->GetEstimatedIncomePerSecond(false),
                                     progress->GetIncrementValue(IncrementType::OfflineIncome));
    return RunStats::Value(offer ? offer->reward : 0.0);
  });
}

void PromptFigures() {
  RunStats::Register(PromptsManager::boostsTaken);
  RunStats::Register(PromptsManager::boostSeconds);
  RunStats::Register(OneMorePromptsManager::offersShown);
  RunStats::Register(OneMorePromptsManager::offersTaken);
}

void TutorialFigures() {
  RunStats::Register("tutorialState", [] {
    return RunStats::Value(
        int64_t{TutorialManager::Instance ? static_cast<int>(TutorialManager::Instance->state) : -1});
  });
  RunStats::Register("tutorialOver", [] {
    return RunStats::Value(TutorialManager::Instance && TutorialManager::Instance->IsTutorialOver());
  });
  RunStats::Register("gearTutorialState", [] {
    return RunStats::Value(
        int64_t{TutorialManager::Instance ? static_cast<int>(TutorialManager::Instance->gearStates) : -1});
  });
}

void GearFigures() {
  RunStats::Register(GearManager::gearsBought);
  RunStats::Register(GearManager::gearMerges);
  RunStats::Register("highestGearLevel", [] {
    return RunStats::Value(int64_t{GearManager::Instance ? GearManager::Instance->GetHighest() : 0});
  });
  RunStats::Register("turningGears", [] {
    return RunStats::Value(int64_t{GearManager::Instance ? GearManager::Instance->TurningGears() : 0});
  });
  RunStats::Register("dollarValueIncrease", [] {
    return RunStats::Value(GearManager::Instance ? GearManager::Instance->dollarValueIncrease : 0.0);
  });
  RunStats::Register("gearRowsOpened", [] {
    int64_t n = 0;
    for (GearUnlockableArea* a : engine::FindAll<GearUnlockableArea>()) n += a->area.isOpen ? 1 : 0;
    return RunStats::Value(n);
  });
  RunStats::Register(GearManager::gearModeSeconds);
  RunStats::Register("meanPipeBallValue", [] {
    const double balls = RunFigures::Get(GearManager::pipeBalls);
    return RunStats::Value(balls ? RunFigures::Get(GearManager::pipeValueSum) / balls : 0.0);
  });
}

void StageFigures() {
  RunStats::Register("map",
                     [] { return RunStats::Value(int64_t{GameManager::Instance ? GameManager::Instance->map : 0}); });
  RunStats::Register("stage", [] {
    return RunStats::Value(std::string(
        LevelLoader::Instance && LevelLoader::Instance->mapState == MapState::Destruct ? "Destruct" : "Growth"));
  });
  // The stage as a number, for the rows: 0 growth, 1 destruct.
  RunStats::Register("mapState", [] {
    return RunStats::Value(int64_t{LevelLoader::Instance && LevelLoader::Instance->mapState == MapState::Destruct});
  });
  RunStats::Register("highestMap", [] {
    return RunStats::Value(int64_t{GameManager::Instance ? GameManager::Instance->maxUnlockedMap : 0});
  });
  RunStats::Register(StageWatcher::firstBlastSecond);
  RunStats::Register("newMapSeconds", [] {
    std::string out;
    if (auto* watcher = engine::FindFirst<StageWatcher>())
      for (double s : watcher->newMapSeconds()) out += (out.empty() ? "" : " ") + fmt::format("{:.0f}", s);
    return RunStats::Value(out);
  });
  RunStats::Register(SpecialBall::burstCount);
  RunStats::Register(MultiplyObstacle::hits);
}

}  // namespace

void RegisterGameFigures() {
  FieldProbes::atCollector = [](engine::GameObject& collector) { collector.AddComponent<BallAirtime>(); };
  FieldProbes::atStages = &StageWatcher::Ensure;
  SaveFigures();
  AirtimeFigures();
  RunStats::Register(FieldStats::ballsMade);
  RunStats::Register(FieldStats::ballsCollected);
  RunStats::Register(FieldStats::ballHits);
  for (size_t type = 1; type < 5; ++type) RunStats::Register(FieldStats::specialShots(type));
  RunStats::Register("coins",
                     [] { return RunStats::Value(GameManager::Instance ? GameManager::Instance->Coins() : 0.0); });
  RunStats::Register(FieldStats::totalEarned);
  RunStats::Register(FieldStats::valueEscaped);
  // The board as the player sees it: every cell (locked "-", open "o", or the level of the
  // turret standing on it) and every slot's token, so that two runs can be compared.
  RunStats::Register("board", [] {
    std::string out;
    if (auto* grid = engine::FindFirst<GridHelper>())
      for (Cell* c : grid->cells) {
        out += c->data.name + ":";
        if (!c->data.isUnlocked) out += "-";
        else if (!c->data.isOccupied) out += "o";
        else if (Turret* t = c->occupyingTurret.get()) out += std::to_string(t->turretData.Level());
        else out += "missing";
        out += " ";
      }
    out += "|";
    for (MergePlace* s : engine::FindAll<MergePlace>())
      out += " " + (s->isMysteryBox ? std::string("box") : std::to_string(s->data.level));
    return RunStats::Value(out);
  });
  RunStats::Register("highestTurretLevel", [] {
    return RunStats::Value(int64_t{TurretManager::Instance ? TurretManager::Instance->GetHighest() : 0});
  });
  RunStats::Register(Juice::bursts);
  RunStats::Register(Juice::coinFlights);
  RunStats::Register(Juice::lifts);
  RunStats::Register(GameSounds::played);
  RunStats::Register(AdManager::rewardsPaid);
  // Real seconds the game stood paused under full-screen adverts; game time does not count them.
  RunStats::Register("advertPausedSeconds", [] {
    const platform::LocalMediationSdk* mediation = platform::Services::LocalMediation();
    return RunStats::Value(mediation ? mediation->advertPausedSeconds() : 0.0);
  });
  // The player's clock: every second a player sits through, the game's own, the adverts' (which
  // pause it) and the popups' and level-up screens' (which stop its time scale). Hours of play
  // are counted on it, as a player counts them.
  RunStats::Register("playerSeconds", [] {
    const engine::Engine* engine = engine::Engine::TryCurrent();
    return RunStats::Value(engine ? engine->unscaledTime() : 0.0);
  });
  // The price the button shows. GetPrice would fix the next price at the moment of the reading,
  // so that watching a run would change it.
  RunStats::Register("nextTurretPrice", [] {
    return RunStats::Value(TurretManager::Instance ? TurretManager::Instance->lastTurretPrice.value : 0.0);
  });
  ProgressionFigures();
  RunStats::Register("highScore", [] {
    auto* killer = engine::FindFirst<BallKiller>();
    return RunStats::Value(killer ? killer->ballKillerData.highScore : 0.0);
  });
  // The pile, and how much of it lies settled out of the simulation.
  RunStats::Register("billsOnField", [] {
    auto* killer = engine::FindFirst<BallKiller>();
    return RunStats::Value(static_cast<int64_t>(killer ? killer->createdDollars.size() : 0));
  });
  RunStats::Register("billsSettled", [] {
    auto* killer = engine::FindFirst<BallKiller>();
    return RunStats::Value(static_cast<int64_t>(killer ? killer->SettledBills() : 0));
  });
  PromptFigures();
  TutorialFigures();
  GearFigures();
  StageFigures();
}

}  // namespace autoplay
