/*
 * Plays one money pop-up from Initialize to its return to the pool. The income sets the size and
 * the text, then a two-part sequence rises while fading in and rises again while fading out. Each
 * part lasts d seconds, and completion despawns the object.
 */
#include "game/balls/DollarGain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/TextLabel.h"
#include "game/balls/FieldPool.h"
#include "game/balls/MoneyPopups.h"
#include "game/core/Utility.h"

namespace game {

void DollarGain::Initialize() {
  // Grows linearly and stops at 300: an income of 150 gives 2, 300 or more gives 3.
  const float scale = income < 0 ? 1.0f : 1.0f + 2.0f * static_cast<float>(std::min(income, 300.0)) / 300.0f;
  transform().SetLocalScale(engine::Vec3(scale));
  // A sequence left from an earlier use would otherwise keep moving this object and could despawn
  // it early.
  sequence.Kill();
  const engine::Color green{0.2f, 0.9f, 0.3f, 0.0f};
  if (text) {
    MoneyPopups::Show(text, transform().position(), income, "<size=70%>$<size=100%>");
    text->color = green;
  }
  const bool big = pooleableObject == PooleableObject::DollarGain;
  const float d = big ? 0.5f : 0.35f;
  const float e = big ? 0.25f : 0.2f;
  sequence = engine::Tweens::NewSequence();
  sequence.Append(engine::Tweens::Move(transform(), {0, d, 0}, d).SetRelative().SetEase(engine::Ease::OutBack));
  engine::TextLabel* label = text;
  auto fade = [label](float from, float to, float duration) {
    return engine::Tweens::Value(from, to, duration,
                                 [label](float a) {
                                   if (label) label->color = label->color.WithAlpha(a);
                                 })
        .SetTarget(label);
  };
  sequence.Join(fade(0.0f, 1.0f, d).SetEase(engine::Ease::Linear));
  sequence.Append(fade(1.0f, 0.0f, d).SetEase(engine::Ease::InBack));
  // Join runs beside the fade-out appended just before, so the order of these calls matters.
  sequence.Join(engine::Tweens::Move(transform(), {0, e, 0}, d).SetRelative().SetEase(engine::Ease::InBack));
  sequence.OnComplete([this] { DespawnPooled(pooleableObject, &gameObject()); });
}

}  // namespace game
