/*
 * Keeps the permanent offer buttons current: their icon and level, their advert or waiting mark,
 * and their place in the column. The marks change on events, while the column is laid out anew
 * each late frame from the buttons active at that moment.
 */
#include "game/offers/PermaButtonHelper.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UiStyle.h"
#include "game/offers/AdManager.h"

namespace game {

void PermaButtonHelper::UpdateIcon(const std::string& sprite, int progressLevel) {
  if (iconImage) iconImage->sprite = sprite;
  if (levelText) levelText->SetText(std::to_string(progressLevel + 1));
  if (level) level->SetActive(true);
}

void PermaButtonAdChecker::OnStart() {
  if (AdManager::Instance) loaded_ = AdManager::Instance->OnRewardedLoadEvent.Connect([this] { Refresh(); });
  // Also sets the first look when there is no ad manager to listen to.
  Refresh();
}

void PermaButtonAdChecker::OnActivate() { Refresh(); }

void PermaButtonAdChecker::Refresh() {
  const bool ready = AdManager::Instance && AdManager::Instance->IsRewardedAvailable();
  if (adImage && adImage->activeSelf() != ready) adImage->SetActive(ready);
  if (loadingImage && loadingImage->activeSelf() == ready) loadingImage->SetActive(!ready);
  if (face) face->color = face->color.WithAlpha(ready ? 1.0f : 0.45f);
}

void PermaButtonsPositionHelper::OnLateFrame() {
  int active = 0;
  for (const auto& b : permaButtons) active += b && b->activeInHierarchy() ? 1 : 0;
  spacing = active > 2 ? moreThanThreeSpacing : lessThanThreeSpacing;
  float y = 0;
  for (const auto& b : permaButtons) {
    if (!b || !b->activeInHierarchy()) continue;
    auto* rt = b->GetComponent<engine::RectTransform>();
    if (!rt) continue;
    if (rt->anchoredPosition.y != -y) rt->anchoredPosition = {rt->anchoredPosition.x, -y};
    // The height counts after scaling: below a button 100 high at scale 0.5, with a gap of 15, the
    // next stands at -65.
    y += rt->sizeDelta.y * rt->transform().localScale().y + spacing.y;
  }
}

}  // namespace game
