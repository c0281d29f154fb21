/*
 * Boots the game through its own scenes, then queues a press and release at the centre of the
 * feedback button and checks that the SDK form opens with the level number filled in. Going
 * through the input queue, not a direct call, also covers the button's place on the screen and its
 * wiring.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/assembly/GameScenes.h"
#include "sdk/services/FeedbackReportController.h"
#include "sdk/services/FeedbackReportPanel.h"
#include "sdk/services/ZandorSDKUIManager.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

TEST(FeedbackButton, APressInTheGameSceneOpensTheSdkFormWithTheLevel) {
  engine::testing::World world(testing::GameDef());
  GameScenes::Register();
  world.engine().LoadFirstScene(GameScenes::kBootScene);
  world.StepSeconds(3.0f);  // the field loads and the SDK finds its test group
  ASSERT_EQ(engine::SceneManager::activeSceneName(), "Dev");
  engine::GameObject* button = engine::GameObject::Find("FeedbackButton");
  ASSERT_NE(button, nullptr);
  auto* ui = Zandor::ZandorSDKUIManager::Instance();
  ASSERT_NE(ui, nullptr);
  auto* form = ui->FindPanel<Zandor::FeedbackReportPanel>();
  // The form has to start closed, or the check after the press would pass without the button doing
  // anything.
  ASSERT_FALSE(form->gameObject().activeSelf());

  const engine::Vec2 at = button->GetComponent<engine::RectTransform>()->screenRect().center();
  engine::Input::QueuePointer(at, true);
  engine::Input::QueuePointer(at, false);
  world.Step(3);
  EXPECT_TRUE(form->gameObject().activeSelf());
  EXPECT_EQ(Zandor::FeedbackReportController::Instance()->levelNumber, "1");
}

}  // namespace
}  // namespace game
