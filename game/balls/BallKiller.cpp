/*
 * Collects the balls that touch it and keeps the pile of dollar bills on the field. While the
 * second part is locked, Collect pays a ball's value into coins and level progress, drops bills
 * and returns the ball to its pool; once it is open, a ball is only measured against the record.
 * createdDollars runs from the oldest bill to the newest, and dollarPositions.pos follows that
 * order but lags behind until the next save. Bills leave from the front, past the cap or when
 * money is spent, and both ways go through RemoveOldest, which also loosens bills that may have
 * lost their support.
 */
#include "game/balls/BallKiller.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/RunFigures.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "game/balls/BallNew.h"
#include "game/balls/DollarBillController.h"
#include "game/balls/DollarGain.h"
#include "game/balls/FieldPool.h"
#include "game/balls/FieldStats.h"
#include "game/board/TurretManager.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/Utility.h"
#include "game/offers/PromptsManager.h"
#include "game/progression/LevelLoader.h"
#include "game/progression/LevelUpProgressManager.h"

namespace game {

namespace {
DollarBillController* BillOf(const engine::Ref<engine::GameObject>& ref) {
  return ref ? ref->GetComponent<DollarBillController>() : nullptr;
}
}  // namespace

bool BallKiller::SecondPartUnlocked() { return LevelLoader::Instance && LevelLoader::Instance->secondPartUnlocked; }

void BallKiller::OnCreate() {
  ballKillerData = SaveSystem::LoadData<BallKillerData>("BallKillerData").value_or(BallKillerData{});
  UpdateHighScore();
}

void BallKiller::OnStart() {
  dollarPositions = SaveSystem::LoadData<DollarPositions>("DollarPositions").value_or(DollarPositions{});
  // The pile never holds more than its cap in play; a file that lists more is not restored past it.
  if (dollarPositions.pos.Count() > maxDollarBillAmount) {
    engine::Log::Warning("BallKiller: DollarPositions lists {} bills; {} are restored", dollarPositions.pos.Count(),
                         maxDollarBillAmount);
    dollarPositions.pos.items.resize(maxDollarBillAmount);
  }
  for (const Vec2D& p : dollarPositions.pos)
    if (auto* bill = SpawnPooled(PooleableObject::DollarBill, {p.x, p.y, 0})) createdDollars.emplace_back(bill);
  RecycleOldestBills();  // a pile saved before the cap held may be far larger
  if (EventManager::Instance)
    spentSubscription = EventManager::Instance->OnMoneySpent.Connect(
        [this](double initial, double used) { OnCoinsUsed(initial, used); });
  OnMapChanged();
  StartRoutine(PeriodicSave());
}

void BallKiller::OnDestroyed() { spentSubscription.Reset(); }

void BallKiller::OnLateFrame() { countOfDollars = static_cast<int>(createdDollars.size()); }

engine::Routine BallKiller::PeriodicSave() {
  co_await engine::Seconds{5.0f};
  for (;;) {
    SaveAllPositionData();
    co_await engine::Seconds{4.0f};
  }
}

void BallKiller::SaveAllPositionData() {
  dollarPositions.pos.Clear();
  // References whose bill is gone are skipped, so the saved list can be shorter than
  // createdDollars.
  for (auto& bill : createdDollars)
    if (bill) dollarPositions.pos.Add(Vec2D(bill->transform().position()));
  SaveSystem::SaveData(dollarPositions, "DollarPositions");
}

void BallKiller::OnMapChanged() {
  const bool locked = !SecondPartUnlocked();
  for (auto* t : dollarTexts)
    if (t) t->SetActive(locked);
}

void BallKiller::ResetBallKillerData() {
  ballKillerData = BallKillerData{};
  SaveSystem::SaveData(ballKillerData, "BallKillerData");
  UpdateHighScore();
}

void BallKiller::UpdateHighScore() {
  if (!highScore) return;
  highScore->SetText(ballKillerData.highScore > 0 ? "BEST " + Utility::FormatBigNumbers(ballKillerData.highScore, true)
                                                  : std::string());
}

void BallKiller::CheckHighScore(double newValue) {
  // The negated comparison also turns away a NaN value, which would otherwise end up in the file.
  if (!(newValue > ballKillerData.highScore)) return;
  ballKillerData.highScore = newValue;
  SaveSystem::SaveData(ballKillerData, "BallKillerData");
  UpdateHighScore();
  if (highScore) engine::Tweens::PunchScale(highScore->transform(), engine::Vec3(0.25f), 0.3f);
}

void BallKiller::OnTriggerContact(engine::Collider2D* other) {
  if (other) Collect(other->gameObject());
}

void BallKiller::Collect(engine::GameObject& other) {
  // The tag is tested on the object that was touched, while the BallNew may sit on one of its
  // parents.
  BallNew* ball = other.GetComponentInParent<BallNew>();
  GameManager* gm = GameManager::Instance;
  if (SecondPartUnlocked()) {
    if (other.CompareTag("Ball") && ball) CheckHighScore(ball->DollarValue() * (gm ? gm->ballInflation() : 1.0));
    return;
  }
  if (!other.CompareTag("Ball")) return;
  if (!ball) {
    // A special ball pays nothing here.
    engine::Destroy(&other);
    return;
  }
  const bool doubleIncome = PromptsManager::doubleIncomePowerActive;
  const double amount = ball->DollarValue() * (gm ? gm->inflation() : 1.0) * (doubleIncome ? 2 : 1);
  // The factors take the power-ups back out of the reported income. With both active, a ball worth
  // 100 before doubling pays 200 but is reported as 200 * 0.5 * 0.5 = 50.
  if (TurretManager::Instance)
    TurretManager::Instance->AddBallIncome(amount * (doubleIncome ? 0.5 : 1) *
                                           (PromptsManager::doubleFireRatePowerActive ? 0.5 : 1));
  if (gm) gm->SetCoins(gm->Coins() + amount);
  engine::RunFigures::Add(FieldStats::ballsCollected);
  engine::RunFigures::Add(FieldStats::totalEarned, amount);
  if (AnalyticsManager::Instance)
    AnalyticsManager::Instance->CustomTransaction("ball_to_money", amount, gm ? gm->Coins() : 0);
  // Position, velocity and spin are read while the ball is still on the field: the gain text and
  // the bills start from them, and the ball goes back to its pool last.
  const engine::Vec3 at = ball->transform().position();
  if (auto* go = SpawnPooled(PooleableObject::DollarGain, at))
    if (auto* gain = go->GetComponent<DollarGain>()) {
      gain->income = amount;
      gain->Initialize();
    }
  if (LevelUpProgressManager::Instance) LevelUpProgressManager::Instance->UpdateProgress(amount);
  const engine::Vec2 v = ball->rb2d ? ball->rb2d->velocity() : engine::Vec2{0, 0};
  const float spin = ball->rb2d ? ball->rb2d->angularVelocity() : 0.0f;
  HandleDollarCreation(at, amount, v, spin);
  ball->ReturnToPool();
}

void BallKiller::HandleDollarCreation(engine::Vec3 point, double dollarValue, engine::Vec2 velocity, float spin) {
  // The record is raised first, so the bill count below is measured against a record at least as
  // high as this value.
  CheckHighScore(dollarValue);
  const int n = GetDollarCreateAmount(dollarValue);
  for (int i = 0; i < n; ++i) {
    engine::GameObject* bill = SpawnPooled(PooleableObject::DollarBill, point);
    if (!bill) break;
    if (auto* rb = bill->GetComponent<engine::Rigidbody2D>()) {
      // The bills inherit the ball's motion; the random sideways part keeps them from all
      // following one path.
      rb->SetVelocity(velocity + engine::Vec2{engine::Random::Range(-1.0f, 1.0f), 0.0f});
      rb->SetAngularVelocity(spin);
    }
    createdDollars.emplace_back(bill);
  }
  RecycleOldestBills();
}

void BallKiller::RecycleOldestBills() {
  // Popping bills as money is spent does not keep up with the bills each ball brings, so the
  // pile would grow without end and the frame with it: past the cap the oldest go back.
  const size_t cap = static_cast<size_t>(maxDollarBillAmount);
  if (createdDollars.size() <= cap) return;
  const size_t extra = createdDollars.size() - cap;
  // The saved positions run in the same order; they are rewritten at the next periodic save.
  auto& saved = dollarPositions.pos.items;
  // Bills made since the last save are not in the saved list yet, so the erase is limited to what
  // the list holds.
  saved.erase(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(std::min(extra, saved.size())));
  ++dollarPositions.pos.version;
  RemoveOldest(extra, false);
}

void BallKiller::RemoveOldest(size_t n, bool popped) {
  // Off the list before anything is returned, so that what a return sets off never finds them.
  std::vector<engine::Ref<engine::GameObject>> leaving = std::move(leaving_);
  leaving.assign(std::make_move_iterator(createdDollars.begin()),
                 std::make_move_iterator(createdDollars.begin() + static_cast<std::ptrdiff_t>(n)));
  createdDollars.erase(createdDollars.begin(), createdDollars.begin() + static_cast<std::ptrdiff_t>(n));
  gone_.clear();
  for (auto& ref : leaving) {
    engine::GameObject* bill = ref.get();
    if (!bill) continue;
    const engine::Vec3 at = bill->transform().position();
    // The place is noted before the bill goes back to its pool, because LoosenAbove searches
    // around these points afterwards.
    gone_.emplace_back(at.x, at.y);
    if (popped) SpawnPooled(PooleableObject::PopVfx, at);
    DespawnPooled(PooleableObject::DollarBill, bill);
  }
  leaving.clear();
  leaving_ = std::move(leaving);  // kept, so that the pile's turnover allocates nothing
  LoosenAbove();
}

void BallKiller::LoosenAbove() {
  // A bill lies on what is under or beside it: one whose centre is within two half-diagonals of
  // a bill that went, and not below it, may have rested on it, and so may the bills on those.
  constexpr float kReach = 0.62f, kReachSq = kReach * kReach, kBelow = 0.1f;
  // Works in waves: the entries from first up to end are the current wave, and each bill loosened
  // adds its own place for the next one. The list grows inside the loop, so it is read by index,
  // not by iterator. The loop ends after a wave that adds nothing, which relies on Loosen making
  // settled() false; otherwise the same bills would be added again and again.
  for (size_t first = 0; first < gone_.size();) {
    const size_t end = gone_.size();
    for (auto& ref : createdDollars) {
      DollarBillController* bill = BillOf(ref);
      if (!bill || !bill->settled()) continue;
      const engine::Vec3 p = ref->transform().position();
      for (size_t i = first; i < end; ++i) {
        const engine::Vec2 d{p.x - gone_[i].x, p.y - gone_[i].y};
        // The offset runs from the removed bill to this one. An offset of (0.3, 0.5) gives 0.09 +
        // 0.25 = 0.34, under 0.62 squared = 0.3844, so the bill is loosened; (0.3, -0.2) lies too
        // far below and is left alone.
        if (d.y > -kBelow && d.x * d.x + d.y * d.y < kReachSq) {
          bill->Loosen();
          gone_.emplace_back(p.x, p.y);
          break;
        }
      }
    }
    first = end;
  }
}

void BallKiller::LoosenPile() {
  for (auto& ref : createdDollars)
    if (DollarBillController* bill = BillOf(ref)) bill->Loosen();
}

size_t BallKiller::SettledBills() const {
  size_t n = 0;
  for (auto& ref : createdDollars)
    if (DollarBillController* bill = BillOf(ref)) n += bill->settled();
  return n;
}

// Turns a value into a number of bills relative to the record. Below a tenth of the record there
// are none; from there up to three times the record the count rises evenly from the minimum to the
// maximum. With a record of 1000 and the default counts, 100 gives 1 bill, and 1000 gives 900 /
// 2900 * 9 + 1 = 3.79, rounded to 4.
int BallKiller::GetDollarCreateAmount(double dollarValue) {
  const double h = ballKillerData.highScore;
  const double low = h / minMaxBallValueToDollarValueRatio;
  if (dollarValue < low) return 0;
  const double span = h * highScoreMultiply - low;
  // With a record of 0 both ends of the range are 0, and dividing by the span would fail.
  if (span == 0) return 1;
  const float t = std::clamp(static_cast<float>((dollarValue - low) / span), 0.0f, 1.0f);
  const float a =
      t * static_cast<float>(maxDollarCreateCount - minDollarCreateCount) + static_cast<float>(minDollarCreateCount);
  if (static_cast<int>(createdDollars.size()) > maxDollarBillAmount)
    OnCoinsUsed(GameManager::Instance ? GameManager::Instance->Coins() : 0, dollarValue * 0.5);
  return static_cast<int>(std::nearbyint(a));  // halves go to the even neighbour
}

void BallKiller::OnCoinsUsed(double initialAmount, double useAmount) {
  // The initial amount is the divisor below, so zero has to leave here.
  if (initialAmount == 0 || useAmount == 0) return;
  const int bills = static_cast<int>(createdDollars.size());
  const float share = std::clamp(static_cast<float>(useAmount / initialAmount), 0.0f, 1.0f);
  // Any spending takes at least one bill and spending everything takes them all. With 101 bills,
  // using half the coins removes 0.5 * 100 + 1 = 51.
  int k = static_cast<int>(share * static_cast<float>(bills - 1) + 1.0f);
  // The same k is cut from the front of both lists, so neither may be shorter than k. An empty
  // pile gives 0 and nothing happens.
  k = std::min({k, bills, dollarPositions.pos.Count()});
  if (k <= 0) return;
  dollarPositions.pos.items.erase(dollarPositions.pos.items.begin(), dollarPositions.pos.items.begin() + k);
  ++dollarPositions.pos.version;
  SaveSystem::SaveData(dollarPositions, "DollarPositions");
  RemoveOldest(static_cast<size_t>(k), true);
}

}  // namespace game
