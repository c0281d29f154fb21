/*
 * Runs a ball that shots wear down and that offers a rewarded advert when it bursts. OnStart
 * settles the hit points from the remote document and the stored toughness; OnFactoryCreate holds
 * the body still until OnPipeHit hands it to physics and turns on the speed limit. An accepted
 * shot goes through OnShot, which pushes the body, takes a hit point, redraws through ShowDamage
 * and ends in Burst or a short flash. Burst stores the toughness that a later ball's OnStart
 * reads.
 */
#include "game/balls/SpecialBall.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/RunFigures.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/balls/BallHitTimer.h"
#include "game/board/TurretManager.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/GameManager.h"
#include "game/core/HapticManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/UIManager.h"
#include "game/core/Utility.h"
#include "game/offers/AdManager.h"

namespace game {

const engine::RunFigure SpecialBall::burstCount{"specialBallsBurst"};

namespace {
constexpr int kRingSegments = 48;
}

// Pays only for health really removed: with 0.5 left and dmg 1, the result is incomePerDmg times
// 0.5.
float BallInfo::ReduceHealth(float dmg) {
  const float before = currentHealth;
  currentHealth = std::max(currentHealth - dmg, 0.0f);
  return incomePerDmg * (before - currentHealth);
}

void SpecialBall::OnActivate() { gameObject().SetTag("BallInitial"); }

void SpecialBall::OnStart() {
  const std::string text = RemoteConfigManager::GetJsonString("SpecialBall");
  // Parsing fills a copy, so a document that fails half-way leaves ballInfo untouched.
  BallInfo parsed = ballInfo;
  std::string error;
  if (!text.empty()) {
    if (engine::JsonRead(text, parsed, &error)) {
      ballInfo.maxHealth = parsed.maxHealth;
      ballInfo.currentHealth = parsed.currentHealth;
      ballInfo.giveMinutesIncome = parsed.giveMinutesIncome;
    } else {
      engine::Log::Error("SpecialBall does not parse, the template's numbers stay: {}", error);
    }
  }
  // The key holds extra hit points, not a count of bursts: two bursts store 6, so a maximum of 20
  // becomes 26.
  ballInfo.maxHealth += static_cast<float>(engine::Preferences::GetInt(SpecialBallKilledKey, 0));
  ballInfo.currentHealth = ballInfo.maxHealth;
  if (meshRenderer) meshRenderer->fillColor = ballInfo.material;
  ShowDamage();
}

void SpecialBall::OnFactoryCreate() {
  if (rb2d) rb2d->SetIsKinematic(true);
}

void SpecialBall::OnPipeHit() {
  canClampSpeed = true;
  if (rb2d) {
    rb2d->SetIsKinematic(false);
    rb2d->SetGravityScale(gravity);
    rb2d->SetDrag(drag);
    rb2d->SetMass(mass);
  }
  gameObject().SetLayer(engine::Layers::NameToLayer("Ball"));
  gameObject().SetTag("Ball");
}

void SpecialBall::OnPhysicsStep() {
  if (canClampSpeed && rb2d) {
    const engine::Vec2 v = rb2d->velocity();
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // Shortens the velocity to maxSpeed and keeps its direction: (12, 9) has length 15, so at a
    // limit of 9 it becomes (7.2, 5.4).
    if (speed > maxSpeed && speed > 0) rb2d->SetVelocity(v * (maxSpeed / speed));
  }
  // A ball that falls out of the board goes without Burst: no offer, no count, no added toughness.
  if (transform().position().y < -40.0f) engine::Destroy(&gameObject());
}

void SpecialBall::OnLateFrame() {
  if (flashTimer_ > 0 && (flashTimer_ -= engine::Time::deltaTime()) <= 0 && meshRenderer)
    meshRenderer->fillColor = ballInfo.material;
  // The ring and the count stay upright while the body spins.
  for (engine::Component* upright :
       {static_cast<engine::Component*>(disc), static_cast<engine::Component*>(healthText)})
    if (upright) upright->transform().SetRotation(engine::Quat(1, 0, 0, 0));
}

float SpecialBall::RingDegrees() const { return std::clamp(1.0f - ballInfo.HealthPercantage(), 0.0f, 1.0f) * 360.0f; }

void SpecialBall::ShowDamage() {
  if (disc) {
    // Clockwise from the top, as far as the damage taken.
    const float degrees = RingDegrees();
    // The segment count grows with the arc: 90 degrees gives 12 segments and 13 points. The
    // minimum of 1 keeps the division by n below valid.
    const int n = std::max(1, static_cast<int>(std::ceil(kRingSegments * degrees / 360.0f)));
    disc->points.clear();
    disc->points.reserve(kRingSegments + 1);  // the whole ring, once
    if (degrees > 0)
      for (int i = 0; i <= n; ++i) {
        const float a = glm::radians(90.0f - degrees * static_cast<float>(i) / static_cast<float>(n));
        disc->points.push_back({discRadius * std::cos(a), discRadius * std::sin(a)});
      }
  }
  if (healthText) healthText->SetText(fmt::format("{:g}", std::ceil(ballInfo.currentHealth)));
  const float p = ballInfo.HealthPercantage();
  // Stage -1 matches no index and so hides all three visuals, as at p = 0.9; p = 0.5 shows visual
  // 1 and p = 0.2 visual 2.
  const int stage = (p > 0.66f && p < 0.75f) ? 0 : (p > 0.33f && p < 0.66f) ? 1 : (p < 0.33f) ? 2 : -1;
  for (int i = 0; i < 3; ++i)
    if (engine::GameObject* v = hitVisuals[static_cast<size_t>(i)].get()) v->SetActive(i == stage);
}

void SpecialBall::OnShot(engine::Vec3 position, float, float, BulletType, bool, TurretType) {
  // A shot that lands after the last hit point is gone is dropped, so one ball cannot burst twice.
  if (!gameObject().activeInHierarchy() || ballInfo.currentHealth <= 0) return;
  // Knock-back as a ball's.
  const engine::Vec3 here = transform().position();
  engine::Vec2 d{position.x - here.x, position.y - here.y};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // A shot at the ball's very centre has no direction; a zero vector avoids dividing by almost
  // nothing and leaves only upHelperForce.
  d = len < 0.00001f ? engine::Vec2{0, 0} : d / len;
  const float r = engine::Random::Range(0.9f, 1.1f);
  const engine::Vec2 velocity = rb2d ? rb2d->velocity() : engine::Vec2{0, 0};
  engine::Vec2 push{bulletForceX * -d.x, bulletForceY * -d.y};
  // On each axis the push keeps its full strength only against the motion. For a ball moving
  // right, a shot from the right pushes with -1.5, while one from the left is halved from 1.5 to
  // 0.75.
  if (push.x * velocity.x >= 0) push.x *= 0.5f;
  if (push.y * velocity.y >= 0) push.y *= 0.5f;
  collisionForce = push * r;
  if (rb2d) rb2d->AddForce(collisionForce + upHelperForce, engine::ForceMode2D::Impulse);

  // Vibration pacing as a ball's, in every mode and stage.
  BallHitTimer::OnHit(true);

  // One hit point per hit, whatever the shot's damage.
  ballInfo.ReduceHealth(1);
  ShowDamage();
  if (ballInfo.currentHealth <= 0) {
    Burst();
    return;
  }
  if (meshRenderer) {
    meshRenderer->fillColor = hitMaterial;
    flashTimer_ = hitRoutineTime;
  }
}

void SpecialBall::Burst() {
  engine::RunFigures::Add(burstCount);
  // Stored before the offer opens, so the next ball is tougher whether or not the player takes the
  // advert.
  engine::Preferences::SetInt(SpecialBallKilledKey,
                              engine::Preferences::GetInt(SpecialBallKilledKey, 0) + kToughnessPerBurst);
  engine::Preferences::Save();
  const double income = TurretManager::Instance ? TurretManager::Instance->GetEstimatedIncomePerSecond(true) : 0.0;
  // Income per second times 60 times minutes: 10 a second for 5 minutes is 3000 before rounding.
  const double price = TurretManager::RoundPrice(income * 60 * ballInfo.giveMinutesIncome);
  popUpInfo.extraInfo = "GET $" + Utility::FormatBigNumbers(price, true);
  if (engine::GameObject* fx = vfx.get()) {
    // The effect leaves the ball's hierarchy first, or it would be destroyed along with the ball
    // below; its own delayed Destroy removes it.
    fx->transform().SetParent(nullptr, true);
    fx->SetActive(true);
    if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
    engine::Destroy(fx, 1.5f);
  }
  if (UIManager::Instance) {
    // The callbacks hold the price by value and nothing of the ball, which is already being
    // destroyed when the player answers.
    UIManager::Instance->OpenPopup(
        popUpInfo,
        [price] {
          if (!AdManager::Instance) return;
          AdManager::Instance->ShowRewardedVideo({reward_id, [price] {
                                                    GameManager* gm = GameManager::Instance;
                                                    if (!gm) return;
                                                    gm->SetCoins(gm->Coins() + price);
                                                    if (AnalyticsManager::Instance)
                                                      AnalyticsManager::Instance->CustomTransaction(reward_id, price,
                                                                                                    gm->Coins());
                                                  }});
        },
        [] {}, reward_id, 1.0f, -1, "No thanks", std::nullopt, TurretType::Default, 0);
  }
  engine::Destroy(&gameObject());
}

}  // namespace game
