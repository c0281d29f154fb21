/*
 * Builds a round button with a "?" caption under the given HUD and connects its click to the SDK's
 * feedback panel.
 */
#include "game/look/FeedbackButton.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/UiStyle.h"
#include "sdk/core/ZandorSDK.h"

namespace game {

void AddFeedbackButton(engine::RectTransform& hud) {
  engine::RectTransform* button = engine::CreateUIObject("FeedbackButton", &hud.transform());
  // In the top bar, between the money and the options control (the level-up bar holds the left).
  button->Pin({1, 1}, {-UiStyle::kTopBarRightOfMoney, -35}, {110, 110});
  auto* face = button->gameObject().AddComponent<engine::Image>();
  face->shape = engine::Image::Shape::Circle;
  face->color = UiStyle::kPanelLight;
  engine::RectTransform* caption = engine::CreateUIObject("Label", &button->transform());
  // The caption fills the button, so its text needs no position of its own.
  caption->Stretch();
  auto* text = caption->gameObject().AddComponent<engine::Text>();
  text->SetText("?");
  text->fontSize = UiStyle::kBodySize;
  text->color = UiStyle::kText;
  // The level is read at each click, so the panel gets the current one, or 0 when there is no
  // GameManager. The lambda captures nothing, so it depends on no object's lifetime.
  button->gameObject().AddComponent<engine::Button>()->onClick.ConnectForever([] {
    const int level = GameManager::Instance ? GameManager::Instance->level : 0;
    Zandor::ZandorSDK::Feedback::DisplayFeedbackPanel(std::to_string(level));
  });
}

}  // namespace game
