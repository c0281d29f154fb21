#include "autoplay/AutoplayStages.h"

#include <cmath>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Engine.h"
#include "engine/io/RunFigures.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/balls/FieldStats.h"
#include "game/balls/SpecialBall.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/board/TurretManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/offers/AdManager.h"
#include "game/progression/LevelLoader.h"

namespace autoplay {
// The bot reads and drives the game's own types throughout.
using namespace game;

namespace {

// Turrets standing on growth cells before the bot pays for the second stage.
constexpr int kTurretsBeforeBlast = 6;
// Seconds a stage is played before the bot weighs leaving it.
constexpr double kTrialSeconds = 90;
// Money kept back at BLAST, as a share of its price, for the second stage's first turret.
constexpr double kReserveShare = 0.25;
// BLAST waits until the growth stage earns its price in this many seconds, so that a windfall
// (a burst special ball, a lucky multiplier) does not buy it before the board is ready.
constexpr double kBlastPaybackSeconds = 90;
// Coins that many times BLAST's price buy it whatever the board earns now: no windfall is that big,
// and a board that cannot grow further (full, nothing to merge) would otherwise wait forever.
constexpr double kBlastPurse = 4;
// Once a full growth board earns BLAST (and its reserve) in this many seconds, the bot stops
// buying and saves for it, as a player does once the next step is in sight: otherwise every coin
// goes into turrets whose price follows the income, and BLAST waits for a windfall.
constexpr double kBlastSavingSeconds = 150;
// The bot saves for the next map once the stage in view earns it in this many seconds: a player
// stops buying when the next map is a few minutes off, not twenty.
constexpr double kSavingSeconds = 300;
// Once the second stage is open every ball falls through both stages, whichever is in view, so
// the stage in view only says which board the bot buys for. It goes down while the balls leave
// the destruct stage carrying more than its turrets took from them, and up once they take nearly
// all: then only bigger balls from the growth board pay more.
constexpr double kGrowthBoundShare = 0.25;
// A visit up to the growth board ends once its best turret has not risen for this long, even
// while the destruct board takes nearly everything that falls: a growth board that can grow no
// further (its turrets at the top level) would otherwise hold the bot buying turrets at ever
// higher prices for hours.
constexpr double kGrowthVisitSeconds = 300;
// Seconds between two presses of the stage controls.
constexpr double kPressSeconds = 3;
// Income is judged over the last minute of the stage in view, not since the stage began: early
// minutes earn little, and the board as it stands now is what pays for the next step.
constexpr double kRecentSeconds = 60;
constexpr double kSampleSeconds = 5;

struct FlowSample {
  double seconds, earned, escaped;
};

// Money gained on the map in play, in its own currency: the change of the coins plus what was
// spent, counted from the map's arrival. The run's earned total adds every map into one sum, in
// which a later map's small sums are lost to the digits of an earlier map's (the coins start again
// at 0 on every other map), so a bot judging by it would see a new map earn nothing.
class MapGains {
 public:
  void Restart() {
    total_ = 0;
    lastCoins_ = Coins();
    spent_ = 0;
    escapedAtStart_ = engine::RunFigures::Get(FieldStats::valueEscaped);
  }
  void Track() {
    EventManager* events = EventManager::Instance;
    if (events != events_) {
      events_ = events;
      // Coins never go below 0: a price taken from less than it only spends what there was.
      spentHeard_ = events ? events->OnMoneySpent.Connect(
                                 [this](double had, double spent) { spent_ += std::min(had, spent); })
                           : engine::Subscription{};
    }
    const double coins = Coins();
    total_ += std::max(0.0, coins - lastCoins_ + spent_);
    lastCoins_ = coins;
    spent_ = 0;
  }
  double Earned() const { return total_; }
  double Escaped() const { return engine::RunFigures::Get(FieldStats::valueEscaped) - escapedAtStart_; }

 private:
  static double Coins() { return GameManager::Instance ? GameManager::Instance->Coins() : 0.0; }
  double total_ = 0, lastCoins_ = 0, spent_ = 0, escapedAtStart_ = 0;
  const void* events_ = nullptr;
  engine::Subscription spentHeard_;
};
MapGains g_gains;

// Money earned and money that escaped unpaid over the last minute (or since the samples began).
class RecentFlow {
 public:
  void Clear() { samples_.clear(); }
  void Sample(double now) {
    if (samples_.empty() || now - samples_.back().seconds >= kSampleSeconds)
      samples_.push_back({now, g_gains.Earned(), g_gains.Escaped()});
    while (samples_.size() > 1 && now - samples_[1].seconds >= kRecentSeconds) samples_.pop_front();
  }
  double Earned() const { return g_gains.Earned() - samples_.front().earned; }
  double Escaped() const { return g_gains.Escaped() - samples_.front().escaped; }
  double EarnedPerSecond(double now) const {
    const double span = now - samples_.front().seconds;
    return span > 0 ? Earned() / span : 0;
  }

 private:
  std::deque<FlowSample> samples_;
};

struct StageRates {
  int map = -1;
  MapState stage = MapState::Growth;
  double enteredAt = 0;
  double mapEnteredAt = 0;
  int highest = -1;        // the best turret in the stage in view
  double highestRoseAt = 0;
  double pressedAt = -1e9;
  RecentFlow stageFlow;  // in this stage, for BLAST and saving
  RecentFlow mapFlow;    // on this map, whichever stage is in view
  bool saving = false;
};
StageRates g_rates;

struct ShotsTaken {
  bool blast = false, destruct = false, special = false;
};
ShotsTaken g_shots;
// The bot's stage bookkeeping and photographs of this run.
static engine::StaticReset resetStageRates([] {
  g_rates = {};
  g_gains = {};
  g_shots = {};
});

bool Pressable(const engine::Ref<engine::GameObject>& control, engine::Vec2& at) {
  engine::GameObject* go = control.get();
  if (!go || !go->activeInHierarchy()) return false;
  auto* rt = go->GetComponent<engine::RectTransform>();
  if (!rt) return false;
  at = rt->screenRect().center();
  return true;
}

bool GrowthBoardFull() {
  auto* grid = engine::FindFirst<GridHelper>();
  if (!grid) return false;
  // Full enough: every cell that money buys is open, and most carry a turret.
  int turrets = 0;
  for (Cell* c : grid->cells) {
    if (c->data.IsDestruct()) continue;
    if (!c->data.isUnlocked && !c->data.isFree) return false;
    turrets += c->data.isUnlocked && c->data.isOccupied ? 1 : 0;
  }
  return turrets >= kTurretsBeforeBlast;
}

// Once the map earns the next map within a few minutes, the bot saves for it instead of buying
// turrets whose price would only push it further off. The map's earnings count, whichever stage
// is in view: judged by the stage alone, every trip between the stages would start the judging
// over, and the turrets bought meanwhile keep the coins from ever adding up.
void SaveForNextMap(const LevelLoader& loader, double now, double coins) {
  const double recent = g_rates.mapFlow.EarnedPerSecond(now);
  if (loader.price > 0 && now - g_rates.mapEnteredAt >= kTrialSeconds && recent * kSavingSeconds >= loader.price &&
      coins < loader.price)
    g_rates.saving = true;
}

bool GrowthStoodStill(double now) {
  return now - g_rates.enteredAt >= kGrowthVisitSeconds && now - g_rates.highestRoseAt >= kGrowthVisitSeconds;
}

}  // namespace

bool PlayStages(void (*tap)(engine::Vec2)) {
  LevelLoader* loader = LevelLoader::Instance;
  GameManager* gm = GameManager::Instance;
  if (!loader || !gm || gm->gameMode != GameMode::normal) return false;
  if (auto* rig = engine::FindFirst<engine::CameraRig>(); rig && rig->isBlending()) return true;
  const double now = engine::Time::unscaledTime();
  const bool newMap = g_rates.map != gm->map;
  if (newMap) {
    g_rates.map = gm->map;
    g_rates.mapFlow.Clear();
    g_rates.mapEnteredAt = now;
    g_gains.Restart();
  }
  g_gains.Track();
  if (newMap || g_rates.stage != loader->mapState) {
    g_rates.stage = loader->mapState;
    g_rates.enteredAt = now;
    g_rates.stageFlow.Clear();
  }
  if (const int highest = TurretManager::Instance ? TurretManager::Instance->GetHighest() : 0;
      highest > g_rates.highest || now == g_rates.enteredAt) {
    g_rates.highest = highest;
    g_rates.highestRoseAt = now;
  }
  g_rates.stageFlow.Sample(now);
  g_rates.mapFlow.Sample(now);
  const double played = now - g_rates.enteredAt;
  const double recent = g_rates.stageFlow.EarnedPerSecond(now);
  const double coins = gm->Coins();
  g_rates.saving = false;

  engine::Vec2 at;
  auto press = [&](const engine::Ref<engine::GameObject>& control, const char* what) {
    if (!Pressable(control, at)) return false;
    engine::Log::Info("[Autoplay] {} on map {} after {:.0f} s", what, gm->map, now);
    tap(at);
    g_rates.pressedAt = now;
    return true;
  };
  // A press starts a change that takes a moment; one press does.
  if (now - g_rates.pressedAt < kPressSeconds) return false;
  const RecentFlow& flow = g_rates.mapFlow;
  if (loader->mapState == MapState::Growth) {
    if (!loader->secondPartUnlocked) {
      const double target = loader->secondPartPrice * (1 + kReserveShare);
      if (!GrowthBoardFull()) return false;
      if (coins < target) {
        g_rates.saving = played >= kRecentSeconds && recent * kBlastSavingSeconds >= target;
        return false;
      }
      const bool ready =
          recent * kBlastPaybackSeconds >= loader->secondPartPrice || coins >= kBlastPurse * loader->secondPartPrice;
      return ready && press(loader->nextLevelCanBeOpened, "BLAST");
    }
    // Down again once the destruct board lets more through than it takes, or as soon as the next
    // map can be paid (its control is down there).
    const bool mapPaid = loader->price > 0 && coins >= loader->price;
    SaveForNextMap(*loader, now, coins);
    return ((played >= kTrialSeconds && flow.Escaped() > flow.Earned()) || GrowthStoodStill(now) || mapPaid) &&
           press(loader->nextMapButton, "down");
  }
  if (press(loader->nextLevelCanBeOpened, "next map") || press(loader->nextMapButton, "next map")) return true;
  SaveForNextMap(*loader, now, coins);
  return played >= kTrialSeconds && flow.Escaped() < kGrowthBoundShare * flow.Earned() &&
         press(loader->previousMapButton, "back up");
}

bool SavingForStage() { return g_rates.saving; }

bool SpecialBallOnScreen(const SpecialBall& ball) {
  // The gear board, a window or an advert would be the picture instead of the field.
  if (engine::Engine::Current().paused()) return false;
  if (!ball.gameObject().activeInHierarchy()) return false;
  if (GameManager::Instance && GameManager::Instance->gameMode != GameMode::normal) return false;
  if (UIManager* ui = UIManager::Instance; ui && (ui->isPopUpOpen || ui->isSkillOpen)) return false;
  if (AdManager::Instance && AdManager::Instance->IsFullScreenAdShowing()) return false;
  if (auto* rig = engine::FindFirst<engine::CameraRig>(); rig && rig->isBlending()) return false;
  // Inside the 11.25 x 20 view, clear of the top bar and the bottom controls.
  const engine::Vec3 at = ball.transform().position() - engine::Camera::main().position();
  return std::abs(at.x) < 5.0f && at.y > -6.0f && at.y < 7.0f;
}

void TakeStageShots(const std::filesystem::path& folder) {
  LevelLoader* loader = LevelLoader::Instance;
  if (folder.empty() || !loader) return;
  auto& render = engine::Engine::Current().GetSystem<engine::RenderSystem>();
  auto* rig = engine::FindFirst<engine::CameraRig>();
  const bool settled = !rig || !rig->isBlending();
  engine::GameObject* blast = loader->nextLevelCanBeOpened.get();
  if (!g_shots.blast && settled && blast && blast->activeInHierarchy() && loader->mapState == MapState::Growth) {
    g_shots.blast = true;
    render.RequestScreenshot(folder / "blast.png");
  }
  if (!g_shots.destruct && settled && loader->mapState == MapState::Destruct &&
      engine::Camera::main().position().y < -22.0f) {
    g_shots.destruct = true;
    render.RequestScreenshot(folder / "destruct.png");
  }
  if (!g_shots.special)
    for (SpecialBall* ball : engine::FindAll<SpecialBall>()) {
      const float ring = ball->RingDegrees();
      if (ring >= 120 && ring < 360 && SpecialBallOnScreen(*ball)) {
        g_shots.special = true;
        render.RequestScreenshot(folder / "special.png");
        break;
      }
    }
}

}  // namespace autoplay
