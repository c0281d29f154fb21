/*
 * Keeps the level-up bar's fill and label in step with the level-up manager. OnStart connects
 * UpdateProgress to the manager's change event and then calls it once itself, so the bar is right
 * before the first change arrives; OnDestroyed drops that connection. CreatePelkoProgressBar
 * builds the widgets and hands the fill and the label to the component.
 */
#include "game/progression/PelkoProgressBar.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuild.h"
#include "game/core/UiStyle.h"
#include "game/progression/LevelUpProgressManager.h"

namespace game {

void PelkoProgressBar::OnStart() {
  if (LevelUpProgressManager* m = LevelUpProgressManager::Instance)
    changed_ = m->levelProgressChangedEvent.Connect([this] { UpdateProgress(); });
  UpdateProgress();
}

void PelkoProgressBar::OnDestroyed() { changed_.Reset(); }

void PelkoProgressBar::UpdateProgress() {
  LevelUpProgressManager* m = LevelUpProgressManager::Instance;
  if (!m) return;
  if (progressFill) progressFill->fillAmount = std::clamp(m->GetProgressRatio(), 0.0f, 1.0f);
  const int level = m->GetProgressLevel();
  // shownLevel_ starts at -1, so level 0 still writes "LVL 1" on the first call. It moves only
  // together with the label, so a missing label does not use up a change.
  if (levelText && level != shownLevel_) {
    shownLevel_ = level;
    levelText->SetText("LVL " + std::to_string(level + 1));
  }
}

PelkoProgressBar* CreatePelkoProgressBar(engine::RectTransform& parent, engine::Vec2 position, engine::Vec2 size) {
  using engine::Image;
  engine::RectTransform* root = engine::CreateUIObject("LevelUpBar", &parent.transform());
  root->Pin({0.0f, 0.5f}, position, size);
  root->pivot = {0.0f, 0.5f};
  auto* bar = root->gameObject().AddComponent<PelkoProgressBar>();
  const float h = size.y;
  Image* track = ui::Fill(ui::Stretched("Track", root), UiStyle::kPanel, Image::Shape::RoundedRect, h / 2);
  track->raycastTarget = false;
  // The 6 taken off the radius matches the 6 passed to Stretched: at height 40 the track's corners
  // are 20 and the fill's 14.
  Image* fill = ui::Fill(ui::Stretched("Fill", root, 6), UiStyle::kGreen, Image::Shape::RoundedRect, h / 2 - 6);
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  bar->progressFill = fill;
  bar->levelText = ui::Label(ui::Stretched("Level", root), "LVL 1", UiStyle::kLabelSize, UiStyle::kText);
  return bar;
}

}  // namespace game
