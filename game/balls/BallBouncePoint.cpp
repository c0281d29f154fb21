/*
 * Reacts to contact with a ball tagged "BallInitial" by tilting this object and calling the ball's
 * pipe-hit method.
 */
#include "game/balls/BallBouncePoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision2D.h"
#include "game/balls/BallNew.h"
#include "game/balls/SpecialBall.h"

namespace game {

void BallBouncePoint::OnStart() { initialRotation = transform().angleZ(); }

void BallBouncePoint::OnContact(const engine::Collision2D& collision) {
  if (collision.gameObject) Touch(*collision.gameObject);
}

void BallBouncePoint::Touch(engine::GameObject& other) {
  if (!other.CompareTag("BallInitial")) return;
  // The range is centred on the angle stored at start, so repeated hits never add up to a drift.
  transform().SetAngleZ(engine::Random::Range(initialRotation - randomRotation, initialRotation + randomRotation));
  if (auto* special = other.GetComponentInParent<SpecialBall>()) special->OnPipeHit();
  else if (auto* ball = other.GetComponentInParent<BallNew>()) ball->InitialPipeHit();
}

}  // namespace game
