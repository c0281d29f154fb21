/*
 * Carries a ball's value through the field and derives its size, colour, outline, collider width
 * and label from it. A pooled ball gets its value from Initialize and enters play through
 * InitialPipeHit, while InitializeForLoad puts a saved ball in play directly. OnShot hands hits to
 * CalculateDollarValue: growth hits replace the value, and destruct hits also pay for the
 * difference and return the ball to its pool at zero. Changes go through SetDollarValue, so the
 * look follows the value. The threshold tables are static and shared between balls.
 */
#include "game/balls/BallNew.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/io/RunFigures.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/balls/BallHitTimer.h"
#include "game/balls/DollarValueDestruct.h"
#include "game/balls/FieldPool.h"
#include "game/balls/FieldStats.h"
#include "game/board/TurretManager.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/GameManager.h"
#include "game/core/HapticManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/Utility.h"
#include "game/offers/PromptsManager.h"
#include "game/progression/LevelLoader.h"
#include "game/progression/LevelUpProgressManager.h"
#include "game/turrets/ChainLightning.h"

namespace game {

double BallNew::maxDollarValueForScale = 100000;
IceValues BallNew::iceValues;
DataArray<double> BallNew::ballShapeChangeValues;
DataArray<double> BallNew::materialLevelSpaces;
bool BallNew::tablesLoaded = false;
// The shared ball tables, loaded once per world.
static engine::StaticReset resetBallNew([] {
  BallNew::maxDollarValueForScale = 100000;
  BallNew::iceValues = {};
  BallNew::ballShapeChangeValues = {};
  BallNew::materialLevelSpaces = {};
  BallNew::tablesLoaded = false;
});

namespace {
template <class T>
void ReadDocument(const char* key, T& out) {
  const std::string text = RemoteConfigManager::GetJsonString(key);
  if (text.empty()) return;
  // Parsed into a separate object, so that a document failing halfway cannot leave the defaults
  // partly overwritten.
  T parsed{};
  std::string error;
  if (engine::JsonRead(text, parsed, &error)) out = std::move(parsed);
  else engine::Log::Error("{} does not parse, defaults kept: {}", key, error);
}

MapState CurrentStage() { return LevelLoader::Instance ? LevelLoader::Instance->mapState : MapState::Growth; }

// Counts the thresholds, from the first, that the value exceeds.
int StepIndex(const std::vector<double>& thresholds, double value) {
  int n = 0;
  for (double t : thresholds) {
    // Stops at the first threshold not exceeded, so the list has to be in ascending order. With
    // 10, 100 and 1000, a value of 100 gives 1 and 101 gives 2.
    if (!(value > t)) break;
    ++n;
  }
  return n;
}

// Rises steeply at first: t = 0.1 already gives about 0.45, so balls of low value still differ in
// size.
float DefaultCurve(float t) { return std::pow(t, 0.35f); }
}  // namespace

void BallNew::LoadSharedTables() {
  if (tablesLoaded) return;
  // Set before reading, so a document that is absent or does not parse is not tried again for
  // every new ball.
  tablesLoaded = true;
  maxDollarValueForScale = RemoteConfigManager::GetDouble("MaxDollarValueOnMaxBallScale", 100000);
  ReadDocument("IceValues", iceValues);
  ReadDocument("BallShapeChangeValues", ballShapeChangeValues);
  ReadDocument("BallMaterialChangeValues", materialLevelSpaces);
}

void BallNew::OnCreate() {
  LoadSharedTables();
  // Kept because a stun lowers maxSpeed and needs the normal limit to return to.
  orginalMaxSpeed = maxSpeed;
  if (!curve) curve = &DefaultCurve;
}

void BallNew::OnActivate() {
  // Taken from the pool: riding the pipe until the bounce point puts it in play.
  gameObject().SetTag("BallInitial");
  destructionStarted = false;
  // A ball returned while stunned still has its limit cut to a sixth, since ReturnToPool stops the
  // routine that would restore it. Taking the larger of the two repairs that and keeps a limit set
  // higher.
  maxSpeed = std::max(maxSpeed, orginalMaxSpeed);
  if (destructionMeshRenderer) destructionMeshRenderer->gameObject().SetActive(false);
}

void BallNew::SetDollarValue(double value) {
  dollarValue = value;
  DollarValueChange();
}

void BallNew::Initialize(double value) {
  SetDollarValue(value);
  if (rb2d) {
    rb2d->SetVelocity({0, 0});
    rb2d->SetAngularVelocity(0);
  }
  gameObject().SetLayer(engine::Layers::NameToLayer("BallBouncePoint"));
  if (frostEffect) frostEffect->SetActive(false);
  isStunned = false;
  stunTimer = 0;
  // The speed limit stays off until InitialPipeHit puts the ball in play.
  canClampSpeed = false;
}

void BallNew::InitializeForLoad(const BallSave& save) {
  const int layer = engine::Layers::NameToLayer(save.layerMaskName.str());
  // Checked before anything is applied, so a bad entry just sends the ball back to its pool.
  // Missing velocity or a non-finite spin does not reject the entry; either becomes zero below.
  if (layer < 0 || !std::isfinite(save.value) || !save.position) {
    engine::Log::Error("BallNew: cannot rebuild a saved ball (layer \"{}\", value {})", save.layerMaskName.str(),
                       save.value);
    ReturnToPool();
    return;
  }
  SetDollarValue(save.value);
  transform().SetPosition({save.position->x, save.position->y, 0});
  if (rb2d) {
    rb2d->SetIsKinematic(false);
    rb2d->SetGravityScale(gravity);
    rb2d->SetDrag(drag);
    rb2d->SetMass(mass);
    rb2d->SetVelocity(save.velocity ? engine::Vec2{save.velocity->x, save.velocity->y} : engine::Vec2{0, 0});
    rb2d->SetAngularVelocity(std::isfinite(save.angularVelocity) ? save.angularVelocity : 0.0f);
  }
  gameObject().SetLayer(layer);
  // Balls are saved by this tag, so a rebuilt one needs it to be found at the next save and
  // accepted by the collector.
  gameObject().SetTag("Ball");
  if (frostEffect) frostEffect->SetActive(false);
  isStunned = false;
  stunTimer = 0;
  canClampSpeed = true;
}

BallSave BallNew::GetSaveData() const {
  BallSave s;
  GetSaveData(s);
  return s;
}

void BallNew::GetSaveData(BallSave& s) const {
  s.value = dollarValue;
  const engine::Vec3 p = transform().position();
  s.position = Vec2D(p.x, p.y);
  const engine::Vec2 v = rb2d ? rb2d->velocity() : engine::Vec2{0, 0};
  s.velocity = Vec2D(v.x, v.y);
  s.angularVelocity = rb2d ? rb2d->angularVelocity() : 0.0f;
  const std::string& layer = engine::Layers::LayerToName(gameObject().layer());
  // One text object per ball, as a fresh record has: kept only while no other record shares it.
  if (s.layerMaskName.instance().use_count() != 1 || !(s.layerMaskName == std::string_view(layer)))
    s.layerMaskName = layer;
}

void BallNew::OnFactoryCreate() {
  // InitialPipeHit and InitializeForLoad switch this off again when they set gravity, drag and
  // mass.
  if (rb2d) rb2d->SetIsKinematic(true);
}

void BallNew::InitialPipeHit() {
  canClampSpeed = true;
  if (rb2d) {
    rb2d->SetIsKinematic(false);
    rb2d->SetGravityScale(gravity);
    rb2d->SetDrag(drag);
    rb2d->SetMass(mass);
  }
  GiveRandomSpin();
  gameObject().SetLayer(engine::Layers::NameToLayer("Ball"));
  // The new tag ends the pipe phase: BallBouncePoint ignores the ball from now on, while
  // BallKiller and the dropper's save begin to see it.
  gameObject().SetTag("Ball");
}

void BallNew::GiveRandomSpin() {
  if (rb2d) rb2d->SetAngularVelocity(static_cast<float>(engine::Random::Range(-360, 360)));
}

bool BallNew::IsBallOnDestructSide() const { return transform().position().y < -15.0f; }

void BallNew::AddExternalForce(engine::Vec2 force) {
  if (rb2d) rb2d->AddForce(force, engine::ForceMode2D::Impulse);
}

void BallNew::OnMultiplierHit(float multiply) { CalculateDollarValue(0, multiply, false, TurretType::Default); }

void BallNew::ReturnToPool() {
  flashing = false;
  isStunned = false;
  stunTimer = 0;
  // A stun routine left running would go on acting on the ball after its next use had begun.
  StopAllRoutines();
  DespawnPooled(pooleableType, &gameObject());
}

void BallNew::OnPhysicsStep() {
  if (canClampSpeed && rb2d) {
    const engine::Vec2 v = rb2d->velocity();
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // Both components are scaled alike, so the direction is kept. With a limit of 25, a velocity
    // of (30, 40) has speed 50 and becomes (15, 20).
    if (speed > maxSpeed && speed > 0) rb2d->SetVelocity(v * (maxSpeed / speed));
  }
  // A ball this far down is given up: its value is counted as escaped and no money is paid.
  if (transform().position().y < -40.0f) {
    if (GameManager* gm = GameManager::Instance)
      engine::RunFigures::Add(FieldStats::valueEscaped, dollarValue * gm->inflation());
    ReturnToPool();
  }
}

void BallNew::OnLateFrame() {
  // DollarValueChange leaves the colour alone during a flash, so the colour for the current value
  // is put in here once the flash ends.
  if (flashing && (flashTimer -= engine::Time::deltaTime()) <= 0) {
    flashing = false;
    if (meshRenderer) meshRenderer->fillColor = BodyColor();
  }
  // The body spins; its value label is drawn upright (TextLabel::upright), so it is not turned
  // back every frame.
}

// The push is worked out from the motion before the hit but applied after the value change,
// because a destruct hit may have returned the ball by then. Negative damage asks for a clone
// instead: the value stays as it is and no push is applied.
void BallNew::OnShot(engine::Vec3 position, float dmg, float multiplier, BulletType bulletType, bool isDestruct,
                     TurretType turretType) {
  if (!gameObject().activeInHierarchy()) return;
  engine::RunFigures::Add(FieldStats::ballHits);
  const engine::Vec3 here = transform().position();
  engine::Vec2 d{position.x - here.x, position.y - here.y};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // A hit at the very centre has no direction, and dividing by its length would blow up. The zero
  // vector leaves upHelperForce as the only push.
  d = len < 0.00001f ? engine::Vec2{0, 0} : d / len;
  const float r = engine::Random::Range(0.9f, 1.1f);
  const engine::Vec2 velocity = rb2d ? rb2d->velocity() : engine::Vec2{0, 0};
  // The direction runs from the ball to the hit point, so the minus signs push the ball away from
  // it.
  engine::Vec2 push{bulletForceX * -d.x, bulletForceY * -d.y};
  // A push the way the ball already moves is halved, so hits steer more than they speed up.
  if (push.x * velocity.x >= 0) push.x *= 0.5f;
  // Zero counts as moving the same way, so a ball at rest along an axis also gets half the push
  // there.
  if (push.y * velocity.y >= 0) push.y *= 0.5f;
  collisionForce = push * r;

  if (dmg < 0) {
    Clone();
  } else {
    CalculateDollarValue(dmg, multiplier, isDestruct, turretType);
    if (!gameObject().activeInHierarchy()) return;  // a destruct hit may have popped it
    AddExternalForce(collisionForce + upHelperForce);
  }

  // Vibration pacing: quick series of hits climb in frequency.
  const bool inStage = isDestruct == (CurrentStage() == MapState::Destruct);
  const bool normalMode = !GameManager::Instance || GameManager::Instance->gameMode == GameMode::normal;
  // Called even when no vibration is wanted, so that the shared pacing still advances with the
  // hit.
  BallHitTimer::OnHit(normalMode && inStage);

  switch (bulletType) {
    case BulletType::Stun:
      // The running routine reads stunTimer every frame, so clearing it restarts the stun time.
      // Starting a second routine would divide maxSpeed by 6 once more.
      if (isStunned) stunTimer = 0;
      else StartStun();
      break;
    case BulletType::Lightning:
      if (ChainLightning::Instance) ChainLightning::Instance->ActivatePower();
      break;
    case BulletType::Clone: Clone(); break;
    default: break;
  }
  if (gameObject().activeInHierarchy() && meshRenderer) {
    // A timer rather than a routine: hits are frequent and a routine costs an allocation each.
    flashing = true;
    flashTimer = hitRoutineTime;
    meshRenderer->fillColor = hitMaterial;
  }
}

void BallNew::CalculateDollarValue(float dmg, float multiplier, bool isDestruct, TurretType turretType) {
  if (!isDestruct) {
    SetDollarValue(BallValueRule::Growth(dollarValue, dmg, multiplier, static_cast<int>(turretType)));
    return;
  }
  engine::Log::Debug("is destruct");
  const double u = dollarValue;
  // The first destruct hit fixes the colour steps for the rest of this use of the ball; OnActivate
  // clears the flag for the next one.
  if (!destructionStarted) {
    destructionStarted = true;
    destructionStartValue = u;
    if (destructionMeshRenderer) destructionMeshRenderer->gameObject().SetActive(true);
    destructionMaterialChangeValues[0] = 0.75 * u;
    destructionMaterialChangeValues[1] = 0.5 * u;
    destructionMaterialChangeValues[2] = 0.25 * u;
  }
  const double next = BallValueRule::Destruct(u, dmg, multiplier, TurretManager::damageMultiplier);
  SetDollarValue(next);
  if (destructionMeshRenderer) {
    if (next > destructionMaterialChangeValues[0]) {
      destructionMeshRenderer->gameObject().SetActive(false);
    } else {
      destructionMeshRenderer->gameObject().SetActive(true);
      int index = 0;
      // Finds the last step still above the new value. A start of 100 gives steps 75, 50 and 25,
      // so 40 left selects index 1 and 10 left selects index 2; above 75 the overlay stays hidden.
      for (int i = 0; i < 3; ++i)
        if (destructionMaterialChangeValues[i] > next) index = i;
      if (!destructionMaterials.empty())
        destructionMeshRenderer->fillColor = destructionMaterials[static_cast<size_t>(
            std::min<int>(index, static_cast<int>(destructionMaterials.size()) - 1))];
    }
  }
  // Paid before the ball can be returned, because the payout text uses this ball's position and
  // body.
  GainDollarFromDestruct(u - next);
  if (next <= 0) {
    const engine::Vec3 p = transform().position();
    SpawnPooled(PooleableObject::PopSound, p);
    SpawnPooled(PooleableObject::PopVfx, p);
    ReturnToPool();
  }
}

void BallNew::GainDollarFromDestruct(double damageDone) {
  GameManager* gm = GameManager::Instance;
  const bool destructStage = CurrentStage() == MapState::Destruct;
  // Outside the destruct stage baseInflation multiplies the payout as well. With baseInflation 2,
  // inflation 3 and no doubled income, 10 points of damage pay 60, against 30 in the destruct
  // stage.
  const double k = destructStage ? 1.0 : (gm ? gm->baseInflation : 1.0);
  const double inflation = gm ? gm->inflation() : 1.0;
  const double gained = k * inflation * (PromptsManager::doubleIncomePowerActive ? 2 : 1) * damageDone;
  if (TurretManager::Instance)
    TurretManager::Instance->AddBallIncome(gained * (PromptsManager::doubleIncomePowerActive ? 0.5 : 1) *
                                           (PromptsManager::doubleFireRatePowerActive ? 0.5 : 1));
  if (gm) gm->SetCoins(gm->Coins() + gained);
  engine::RunFigures::Add(FieldStats::totalEarned, gained);
  if (LevelUpProgressManager::Instance) LevelUpProgressManager::Instance->UpdateProgress(gained);
  if (AnalyticsManager::Instance)
    AnalyticsManager::Instance->CustomTransaction("kill_ball_to_money", gained, gm ? gm->Coins() : 0);
  if (gained > 0 && destructStage) {
    if (auto* go = SpawnPooled(PooleableObject::DollarValue, transform().position()))
      if (auto* text = go->GetComponent<DollarValueDestruct>()) text->Initialize(gained, rb2d);
  }
}

void BallNew::Clone() {
  // Taken from the pool before this ball is touched, so that a failed spawn leaves its motion as
  // it was.
  auto* go = SpawnPooled(pooleableType, transform().position());
  BallNew* clone = go ? go->GetComponent<BallNew>() : nullptr;
  if (!clone) {
    engine::Log::Warning("BallNew: no ball to clone into");
    return;
  }
  const engine::Vec2 v = rb2d ? rb2d->velocity() : engine::Vec2{0, 0};
  const float w = rb2d ? rb2d->angularVelocity() : 0.0f;
  if (rb2d) {
    rb2d->SetVelocity({0, 0});
    rb2d->SetAngularVelocity(0);
  }
  clone->Initialize(dollarValue);
  if (clone->rb2d) {
    // The clone's body starts where this ball's was; negating the old motion leaves both still.
    clone->rb2d->SetVelocity(v - v);
    clone->rb2d->SetAngularVelocity(w - w);
  }
  // Initialize has just put the clone on the pipe's layer with its speed limit off, so this has to
  // follow it. It also has to come before the kicks, which need a body that is no longer kinematic
  // and has its mass set.
  clone->InitialPipeHit();
  const float f = bulletForceX;
  auto kick = [](BallNew& ball, engine::Vec2 impulse) {
    if (!ball.rb2d) return;
    ball.rb2d->AddForce(impulse, engine::ForceMode2D::Impulse);
    ball.rb2d->AddTorque(impulse.x >= 0 ? -0.5f : 0.5f, engine::ForceMode2D::Impulse);
  };
  // The two impulses mirror each other so the balls part: with a force of 4 the clone gets (1, 4)
  // and this ball (-1, 4).
  kick(*clone, {0.25f * f, f});
  kick(*this, {-0.25f * f, f});
  GiveRandomSpin();
}

void BallNew::StartStun() {
  isStunned = true;
  stunTimer = 0;
  SpawnPooled(PooleableObject::StunStartVfx, transform().position(), transform().rotation());
  // The ball slows because OnPhysicsStep enforces this lower limit; its velocity is not changed
  // here.
  maxSpeed /= 6.0f;
  if (frostEffect) {
    frostEffect->SetActive(true);
    frostEffect->transform().SetLocalScale(engine::Vec3(0.0f));
    // A shell still shrinking from an earlier stun would work against the new tween, and its
    // completion would hide the shell again.
    frostTween.Kill();
    frostTween = engine::Tweens::Scale(frostEffect->transform(), 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
  }
  StartRoutine(StunRoutine());
}

engine::Routine BallNew::StunRoutine() {
  while (stunTimer < iceValues.stunTime) {
    if (rb2d) rb2d->SetAngularVelocity(std::clamp(rb2d->angularVelocity(), -30.0f, 30.0f));
    stunTimer += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  stunTimer = 0;
  SpawnPooled(PooleableObject::StunEndVfx, transform().position(), transform().rotation());
  if (frostEffect) {
    frostTween.Kill();
    engine::GameObject* shell = frostEffect;
    frostTween =
        engine::Tweens::Scale(shell->transform(), 0.0f, 0.25f).SetEase(engine::Ease::InBack).OnComplete([shell] {
          shell->SetActive(false);
        });
  }
  isStunned = false;
  maxSpeed = orginalMaxSpeed;
}

int BallNew::MaterialIndex() const { return StepIndex(materialLevelSpaces.data, dollarValue); }

engine::Color BallNew::BodyColor() const {
  if (valueMaterials.empty()) return engine::Color::White();
  // There can be more thresholds than colours, so the index is capped: with 3 colours, index 5
  // uses the third.
  return valueMaterials[static_cast<size_t>(
      std::min<int>(MaterialIndex(), static_cast<int>(valueMaterials.size()) - 1))];
}

float BallNew::GetScaleValue() const {
  if (pooleableType == PooleableObject::DigiBall) return minScale;
  const double span = maxDollarValueForScale - 1;
  // Maps a value of 1 to 0 and maxDollarValueForScale to 1. With a maximum of 100000, a value of
  // 50000.5 gives 0.5, which DefaultCurve lifts to about 0.78.
  const float t = span > 0 ? static_cast<float>((std::min(dollarValue, maxDollarValueForScale) - 1) / span) : 1.0f;
  // A value below 1 makes t negative, and raising that to a fractional power would give NaN.
  const float c = curve ? curve(std::max(t, 0.0f)) : t;
  return minScale + (maxScale - minScale) * std::clamp(c, 0.0f, 1.0f);
}

std::string BallNew::RichValueText(const std::string& s) {
  std::string out;
  RichValueText(s, out);
  return out;
}

void BallNew::RichValueText(const std::string& s, std::string& out) {
  out.assign(s);
  if (s.empty()) return;
  const char last = s.back();
  // Text ending in a digit has no suffix to shrink. For "1.5K" the size markup goes in just before
  // the K, so the digits keep their full size.
  if (last >= '0' && last <= '9') return;
  out.insert(out.size() - 1, "<size=70%>");
}

void BallNew::DollarValueChange() {
  const float scale = GetScaleValue();
  transform().SetLocalScale(engine::Vec3(scale, scale, scale));
  if (meshRenderer && !flashing) meshRenderer->fillColor = BodyColor();
  if (meshRenderer && !valueMeshes.empty()) {
    const int i =
        std::min<int>(StepIndex(ballShapeChangeValues.data, dollarValue), static_cast<int>(valueMeshes.size()) - 1);
    meshRenderer->outlineWidth = valueMeshes[static_cast<size_t>(i)];
  }
  const double inflation = GameManager::Instance ? GameManager::Instance->ballInflation() : 1.0;
  // Inflation enters only the text; dollarValue itself stays uninflated, and the payout applies
  // its own factor.
  const std::string s = Utility::FormatBigNumbers(dollarValue * inflation, false);
  // Half a unit for each character, up to 1.5: "12" gives a width of 1, and three or more
  // characters give 1.5.
  if (boxCollider2D) boxCollider2D->SetSize({std::min(0.5f * static_cast<float>(s.size()), 1.5f), 1.0f});
  stringValue = s;
  if (valueText) {
    // Every hit changes the value: its markup is made in a buffer kept from ball to ball.
    thread_local std::string rich;
    RichValueText(s, rich);
    valueText->SetText(rich);
  }
}

}  // namespace game
