/*
 * Multiplies the value of a ball that strikes the bumper and answers with a punch and a colour
 * flash. A contact goes from OnContact to Touch, which filters the object, counts the hit and
 * hands the ball the factor. Touch also starts the flash timer, which OnLateFrame runs down before
 * it restores the resting colour.
 */
#include "game/balls/MultiplyObstacle.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/io/RunFigures.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/balls/BallNew.h"

namespace game {

const engine::RunFigure MultiplyObstacle::hits{"multiplierHits"};

void MultiplyObstacle::Initialize(const Multiplier& multiplier) {
  data = multiplier;
  if (label) label->SetText(fmt::format("x{:g}", data.GetMultiplyAmount()));
}

void MultiplyObstacle::OnContact(const engine::Collision2D& collision) {
  if (collision.gameObject) Touch(*collision.gameObject);
}

void MultiplyObstacle::Touch(engine::GameObject& other) {
  if (!other.CompareTag("Ball")) return;
  // Special balls carry no value: they pass unchanged and the bumper stays still.
  BallNew* ball = other.GetComponentInParent<BallNew>();
  if (!ball) return;
  engine::RunFigures::Add(hits);
  ball->OnMultiplierHit(data.GetMultiplyAmount());
  if (visual) {
    // The punch still running is ended first, so two hits within 0.1 s do not scale the same
    // transform at once.
    punch_.Kill(true);
    punch_ = engine::Tweens::PunchScale(*visual, engine::Vec3(0.25f), hitRoutineTime, 10, 1.0f);
  }
  if (meshRenderer) {
    meshRenderer->fillColor = hitMaterials;
    flashTimer_ = hitRoutineTime;
  }
}

void MultiplyObstacle::OnLateFrame() {
  if (flashTimer_ <= 0) return;
  if ((flashTimer_ -= engine::Time::deltaTime()) <= 0 && meshRenderer) meshRenderer->fillColor = defaultMaterials;
}

}  // namespace game
