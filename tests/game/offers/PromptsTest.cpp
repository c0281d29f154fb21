/*
 * Checks when boosts and one-more offers are shown, paid for and remembered, with a fake ad
 * service that reports readiness on demand, lists the rewarded ids asked for and pays when told
 * to. Most tests build one manager by hand on top of the fixture's scene, step time and read the
 * reward id of the open window, the buttons and the saved records. The boost flag is static and so
 * shared by all managers. Saves are waited for before a record is read back or a manager is made
 * anew. The last test loads the game's own scenes instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assembly/InterfaceBuild.h"
#include "game/board/TurretManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "game/offers/OneMorePromptsManager.h"
#include "game/offers/PermaButtonHelper.h"
#include "game/offers/PopUp.h"
#include "game/offers/PromptsManager.h"
#include "game/assembly/GameScenes.h"
#include "tests/game/FakeAds.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

// The interface, the game's ad manager with adverts the test controls, and the game state.
class PromptsTest : public testing::GameTest {
 protected:
  testing::FakeAds ads;
  UIManager* ui = nullptr;

  void SetUp() override {
    GameTest::SetUp();
    engine::EventSystem::SetScreenSize({1080, 1920});
    // The fake is in place before the ad manager is created, so the manager never meets another
    // service.
    ads.Install();
    engine::SceneManager::Register("Empty", [] {});
    world.engine().LoadFirstScene("Empty");
    ui = CreateUIManager();
    engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
    StartGame();
    Step(3);  // the game scene has loaded: what a test makes now stays
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Dev");
  }

  // Gives an empty string when nothing is open, so an id left over in a closed window is not
  // mistaken for a live offer.
  std::string OpenRewardId() const {
    PopUp* p = ui->popUpParent->GetComponentInChildren<PopUp>(true);
    return ui->isPopUpOpen && p ? p->rewardId : std::string();
  }

  // The 150 height is part of the arithmetic in the column test.
  static engine::GameObject* Button(const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>()->sizeDelta = {150, 150};
    return go;
  }
};

TEST_F(PromptsTest, TheIncomePromptOpensOnTheFirstTickPastItsTimeWithThePointerUp) {
  auto* prompts = engine::GameObject::Create("PromptsManager")->AddComponent<PromptsManager>();
  prompts->permaIncomeButton = Button("PermaIncome");
  Step();
  // Stops just before the prompt is due, to show that it does not come early.
  StepSeconds(129.5f);
  EXPECT_EQ(OpenRewardId(), "");
  // The player keeps a finger on the screen through the due tick: the prompt waits.
  engine::Input::QueuePointer({500, 900}, true, 150);
  engine::Input::QueuePointer({500, 900}, false);
  // The press lasts 150 frames, or 2.5 s, so after 2.4 s the finger is still down although the due
  // time has passed.
  StepSeconds(2.4f);
  EXPECT_EQ(OpenRewardId(), "");
  // Waiting must not use up the one showing, so the flag stays false until the window really
  // opens.
  EXPECT_FALSE(prompts->doubleIncomePrompt.isPromptShown);
  // The press ends within the first tenth of a second, and the rest leaves room for a full
  // one-second tick with the pointer up.
  StepSeconds(1.2f);
  Step(40);  // the window pops in
  EXPECT_EQ(OpenRewardId(), "double_income_popup");
  EXPECT_TRUE(prompts->doubleIncomePrompt.isPromptShown);
  // Shown once per install: the record says so.
  SaveSystem::WaitForSaves();
  auto saved = SaveSystem::LoadData<Prompt>("DoubleIncomePrompt");
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->isPromptShown);
}

TEST_F(PromptsTest, ABoostRunsItsNextDurationEachTimeAndThenWaitsOnItsButton) {
  struct Case {
    std::vector<float> durations;
    // Each activation takes the next duration and the last one repeats: 60 and 120 give 60, 120,
    // 120. An empty list falls back to 30 seconds.
    std::vector<int> lengths;  // seconds each activation stays on
  } cases[] = {{{60, 120}, {60, 120, 120}}, {{}, {30, 30}}};
  for (const Case& c : cases) {
    // A plain local, not a component, so no frame drives it: each direct call to
    // CheckAndShowPrompts stands for one second.
    PromptsManager prompts;
    // The first case runs for 300 ticks, well past the time the income prompt is due, so the
    // prompt is marked as shown to keep it out of the count.
    prompts.doubleIncomePrompt.isPromptShown = true;
    prompts.doubleIncomePowerUp.timers.data = c.durations;
    for (int expected : c.lengths) {
      prompts.doubleIncomePowerUp.isActive = true;
      int on = 0;
      // The limit of 500 ends the loop if a boost never switches itself off.
      for (int tick = 0; tick < 500 && prompts.doubleIncomePowerUp.isActive; ++tick) {
        prompts.CheckAndShowPrompts();
        on += PromptsManager::doubleIncomePowerActive ? 1 : 0;
      }
      EXPECT_EQ(on, expected);
      // The flag drops on the tick after the boost ended.
      prompts.CheckAndShowPrompts();
      EXPECT_FALSE(PromptsManager::doubleIncomePowerActive);
    }
  }
}

TEST_F(PromptsTest, AdvertPaysTheBoostAndTheCountdownStandsInForTheButton) {
  auto* prompts = engine::GameObject::Create("PromptsManager")->AddComponent<PromptsManager>();
  engine::GameObject* button = Button("PermaIncome");
  engine::GameObject* countdown = Button("IncomeTime");
  prompts->permaIncomeButton = button;
  prompts->incomeCountdown = countdown;
  prompts->incomeTimeLeft = engine::GameObject::Create("Time", &countdown->transform())->AddComponent<engine::Text>();
  // Keeps the timed prompt from opening, so the advert request can come only from the explicit
  // calls below.
  prompts->doubleIncomePrompt.isPromptShown = true;
  Step();
  prompts->ActivateDoubleIncome();
  EXPECT_TRUE(ads.rewardedShown.empty());  // no advert ready: nothing happens
  ads.rewardedReady = true;
  prompts->ActivateDoubleIncome();
  // Being asked for is not being paid: the boost waits for CompleteRewarded.
  ASSERT_EQ(ads.rewardedShown, std::vector<std::string>{"double_income_popup"});
  ads.CompleteRewarded();
  // Two one-second ticks fit in here, which takes the countdown from 60 to 58.
  StepSeconds(2.1f);
  EXPECT_TRUE(PromptsManager::doubleIncomePowerActive);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_TRUE(countdown->activeSelf());
  // The shipped durations start at 60 s.
  EXPECT_EQ(prompts->incomeTimeLeft->text(), "0:58");
  // Brings the total to 61.1 s: 60 for the boost and one more tick, on which the flag drops and
  // the button returns.
  StepSeconds(59);
  EXPECT_FALSE(PromptsManager::doubleIncomePowerActive);
  EXPECT_TRUE(button->activeSelf());
  EXPECT_FALSE(countdown->activeSelf());
}

class OneMoreTest : public PromptsTest {
 protected:
  // Builds a manager with its button and runs a frame so that it can start up. The button begins
  // hidden, so finding it active later means the manager showed it. A second call plays the part
  // of a new launch.
  OneMorePromptsManager* Make() {
    auto* m = engine::GameObject::Create("OneMore")->AddComponent<OneMorePromptsManager>();
    engine::GameObject* go = Button("PermaOneMore");
    auto* helper = go->AddComponent<PermaButtonHelper>();
    engine::GameObject* level = engine::GameObject::Create("Level", &go->transform());
    helper->levelText = level->AddComponent<engine::Text>();
    helper->level = level;
    go->SetActive(false);
    m->oneMoreGunPermaButton = helper;
    Step();
    return m;
  }
};

TEST_F(OneMoreTest, EachLevelIsOfferedOnceAndADeclineLeavesItsButtonAcrossARestart) {
  OneMorePromptsManager* m = Make();
  // The level counts from zero, so 3 is shown on the button as "4".
  EXPECT_TRUE(m->OnOneMoreGun(3, TurretType::Default));
  StepSeconds(1.8f);  // it opens after a second
  EXPECT_EQ(OpenRewardId(), "one_more_gun");
  // The same level is refused the second time, and the return value tells the caller so.
  EXPECT_FALSE(m->OnOneMoreGun(3, TurretType::Default));
  PopUp* popUp = ui->popUpParent->GetComponentInChildren<PopUp>(true);
  popUp->OnNoThanksClick();
  PermaButtonHelper* button = m->oneMoreGunPermaButton.get();
  EXPECT_TRUE(button->gameObject().activeSelf());
  EXPECT_EQ(button->levelText->text(), "4");

  // The next launch finds the declined level and shows its button again.
  engine::Destroy(&m->gameObject());
  engine::Destroy(&button->gameObject());
  Step();
  SaveSystem::WaitForSaves();
  OneMorePromptsManager* again = Make();
  EXPECT_TRUE(again->oneMoreGunPermaButton->gameObject().activeSelf());
  EXPECT_EQ(again->oneMoreGunPermaButton->levelText->text(), "4");
  EXPECT_EQ(again->lastGunLevel, 3);
}

TEST_F(OneMoreTest, AClaimWithoutRoomForAFreeTurretShowsTheButtonInsteadOfAnAdvert) {
  OneMorePromptsManager* m = Make();
  // No turret manager, so no room: the advert is never asked for.
  ads.rewardedReady = true;
  // Counted from zero, so the button reads "6".
  m->lastGunLevel = 5;
  m->OneMoreGunPermaButton();
  EXPECT_TRUE(ads.rewardedShown.empty());
  EXPECT_TRUE(m->oneMoreGunPermaButton->gameObject().activeSelf());
  EXPECT_EQ(m->oneMoreGunPermaButton->levelText->text(), "6");
}

TEST_F(PromptsTest, TheColumnClosesUpAndWidensItsGapPastTwoButtons) {
  auto* column = engine::GameObject::Create("Column")->AddComponent<PermaButtonsPositionHelper>();
  std::vector<engine::GameObject*> buttons;
  for (int i = 0; i < 4; ++i) {
    buttons.push_back(Button("B"));
    column->permaButtons.emplace_back(buttons.back());
  }
  Step();
  EXPECT_EQ(column->spacing.y, 22);
  // Four visible buttons use the wide gap: the last sits three steps of 150 + 22 down, at -516.
  EXPECT_EQ(buttons[3]->GetComponent<engine::RectTransform>()->anchoredPosition.y, -3 * (150 + 22));
  buttons[0]->SetActive(false);
  buttons[2]->SetActive(false);
  Step();
  EXPECT_EQ(column->spacing.y, 15);
  // With the first and third hidden, two remain and the gap is 15. The second button moves up to 0
  // and the fourth takes the next place, at -165.
  EXPECT_EQ(buttons[1]->GetComponent<engine::RectTransform>()->anchoredPosition.y, 0);
  EXPECT_EQ(buttons[3]->GetComponent<engine::RectTransform>()->anchoredPosition.y, -(150 + 15));
}

// The game scene itself builds the boosts and hands the one-more offer to the economy.
TEST(PromptsScene, TheGameSceneWiresTheBoostsAndTheOneMoreOffer) {
  // Builds its own world instead of using the fixture, so the managers come from the scenes and
  // not from test code.
  engine::testing::World world(testing::GameDef());
  GameScenes::Register();
  world.engine().LoadFirstScene(GameScenes::kBootScene);
  world.Step(4);
  ASSERT_NE(engine::FindFirst<PromptsManager>(), nullptr);
  ASSERT_NE(TurretManager::Instance, nullptr);
  EXPECT_NE(TurretManager::Instance->oneMorePromptsManager.get(), nullptr);
  auto* column = engine::FindFirst<PermaButtonsPositionHelper>();
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->permaButtons.size(), 5u);
  // The game manager is destroyed while the world still runs. One frame completes that, and the
  // wait keeps a save from still being written when the world is torn down.
  if (GameManager::Instance) engine::Destroy(&GameManager::Instance->gameObject());
  world.Step();
  SaveSystem::WaitForSaves();
}

}  // namespace
}  // namespace game
