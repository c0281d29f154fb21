/*
 * Polls the map's inflation each frame and rewrites the label when the number differs.
 */
#include "game/look/InflationLabel.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextLabel.h"
#include "game/core/GameManager.h"
#include "game/core/Utility.h"

namespace game {

void InflationLabel::OnFrame() {
  if (!GameManager::Instance) return;
  const double value = GameManager::Instance->inflation();
  // Skips the text formatting and component lookup on unchanged frames.
  if (value == shown_) return;
  shown_ = value;
  if (auto* label = GetComponent<engine::TextLabel>())
    label->SetText("$ x " + Utility::FormatBigNumbers(value) + " INFLATION");
}

}  // namespace game
