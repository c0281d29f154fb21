/*
 * Runs the interface manager inside a started game and checks its popups, level-up screen, panels,
 * money text, option drawer, curtain and level-end flow. Boot creates the interface, installs
 * recording hooks, starts the managers and steps until the game scene has loaded. Tests then act
 * through direct calls, queued taps or raised events, and read the result from the objects on
 * screen. Popups and the level-up screen compete for one slot and stop game time while they show,
 * so many checks read the time scale along with the visible state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assembly/InterfaceBuild.h"
#include "game/core/HapticManager.h"
#include "game/core/SoundManager.h"
#include "game/core/UIManager.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

using testing::GameTest;

// At namespace scope so that the hooks given to UIManager need no captures and hold no pointer to
// a fixture. SetUp resets both values, or one test's drag or count would leak into the next.
bool g_moving = false;
int g_popUpsClosed = 0;

class UIManagerTest : public GameTest {
 protected:
  UIManager* ui = nullptr;
  GameManager* gm = nullptr;
  // Filled by the popUp callback, so an entry means that a popup came up, not merely that it was
  // requested.
  std::vector<PopUpOpening> shown;

  void SetUp() override {
    GameTest::SetUp();
    g_moving = false;
    g_popUpsClosed = 0;
    // Set before Boot so that the interface is created against a known screen size.
    engine::EventSystem::SetScreenSize({1080, 1920});
    Boot();
  }

  // The first scene as the game builds it: the interface, then the managers.
  void Boot() {
    // Boot runs a second time after a restart, so it drops the old records and replaces ui and gm,
    // which belonged to the run that ended.
    shown.clear();
    ui = CreateUIManager();
    ui->popUp = [this](const PopUpOpening& o) { shown.push_back(o); };
    UIManager::SetTurretMovingTest([] { return g_moving; });
    UIManager::SetPopUpClosedHook([] { ++g_popUpsClosed; });
    engine::GameObject::Create("HapticManager")->AddComponent<HapticManager>();
    gm = &StartGame();
    Step(3);  // the game scene loads
  }

  static PopUpInfo Info(const std::string& text) {
    PopUpInfo info;
    info.offerText = text;
    return info;
  }
  // The caller owns the counter behind `declined`; the callback keeps only the pointer, so the
  // counter must outlive the request. The reward id is built from the text: "One more gun" gives
  // "reward_One more gun".
  void Request(const std::string& text, int* declined, float delay = 0) {
    ui->OpenPopup(
        Info(text), [] {}, [declined] { ++*declined; }, "reward_" + text, delay, 3, "No thanks", std::nullopt,
        TurretType::Default, 0);
  }

  // Presses and releases the primary pointer over the middle of `rect`.
  void Tap(engine::GameObject* go) {
    // The pointer works in screen coordinates, so the target is the centre of the screen rectangle
    // and not the anchored position.
    engine::Rect r = go->GetComponent<engine::RectTransform>()->screenRect();
    engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    engine::Input::QueuePointer(at, true, 2);
    engine::Input::QueuePointer(at, false);
    // The press and release are only queued above; these frames deliver them, so the control has
    // reacted when Tap returns.
    Step(4);
  }

  // In anchored units, like kCurtainRest, so the two compare directly whatever the screen size.
  float CurtainX() const { return ui->sceneTransitionRectTransform->anchoredPosition.x; }
};

TEST_F(UIManagerTest, OneSlotForPopupsAndTheLevelUpScreenWithGameTimeStopped) {
  int declinedA = 0, declinedB = 0, declinedC = 0;
  Request("Double income", &declinedA);
  Request("One more gun", &declinedB);  // same frame
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].info.offerText, "Double income");
  EXPECT_EQ(shown[0].rewardId, "reward_Double income");
  EXPECT_EQ(shown[0].lvl, 3);
  // A taken slot is not a refusal: the first request's decline callback stays uncalled while its
  // popup is up.
  EXPECT_EQ(declinedA, 0);
  EXPECT_EQ(declinedB, 1) << "the second request is declined at once";
  EXPECT_TRUE(engine::Log::Contains("Double income pop up"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(ui->popUpParent->activeSelf());

  // A refused offer whose decline closes "its" popup leaves the one on screen alone.
  ui->OpenPopup(
      Info("Fire rate"), [] {}, [this] { ui->ClosePopup(); });
  EXPECT_TRUE(ui->isPopUpOpen);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The close hook stays silent too: it reports a popup that really closed, and none did.
  EXPECT_EQ(g_popUpsClosed, 0);

  StepSeconds(2);
  EXPECT_EQ(shown.size(), 1u) << "the declined offers never show";
  ui->ClosePopup();
  // Closing undoes all that opening did: the slot is free, time runs, the parent is hidden and the
  // hook is called once.
  EXPECT_FALSE(ui->isPopUpOpen);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(ui->popUpParent->activeSelf());
  EXPECT_EQ(g_popUpsClosed, 1);

  ui->OpenIncrementalPopup({"DropSpeed", "Clone", "Lightning"});
  Request("During level-up", &declinedC);
  EXPECT_EQ(declinedC, 1);
  EXPECT_EQ(shown.size(), 1u);
  // The level-up screen holds the slot without setting this flag, so the flag alone does not tell
  // whether a popup may open.
  EXPECT_FALSE(ui->isPopUpOpen);

  // The short form takes the slot too and shows at once with the default decline text.
  ui->CloseIncrementalPopup();
  ui->OpenPopup(
      Info("Offline"), [] {}, [] {});
  ASSERT_EQ(shown.size(), 2u);
  // Request passes "No thanks" with a small t, so the capital T shows that this text is the
  // default of the short form.
  EXPECT_EQ(shown[1].noThanksText, "No Thanks");
  EXPECT_FALSE(shown[1].color.has_value());
  Request("Late", &declinedC);
  // One decline came from the request during the level-up screen, the second from this one.
  EXPECT_EQ(declinedC, 2);
}

TEST_F(UIManagerTest, APopupWaitsForItsDelayAndForTheDragToEnd) {
  int declined = 0;
  g_moving = true;
  Request("Mystery box", &declined, 1.0f);
  EXPECT_TRUE(ui->isPopUpOpen) << "the slot is taken while it waits";
  StepSeconds(0.9f);
  // The drag is lifted just short of the one-second delay, so for this frame the delay alone holds
  // the popup back.
  g_moving = false;
  Step();
  EXPECT_TRUE(shown.empty()) << "not before its delay";
  g_moving = true;
  // Now about 1.4 seconds have passed and the delay is over, so only the drag holds it back.
  StepSeconds(0.5f);
  EXPECT_TRUE(shown.empty()) << "not while dragging";
  // Taking the slot does not stop game time; that happens when the popup comes up.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  g_moving = false;
  Step();
  ASSERT_EQ(shown.size(), 1u) << "the first frame after the drag";
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  ui->ClosePopup();

  // Closed before it came up, it never comes up.
  Request("Cancelled", &declined, 1.0f);
  // Closing a waiting popup frees the slot and drops the request without running its decline
  // callback, hence the zero at the end.
  ui->ClosePopup();
  StepSeconds(2);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(declined, 0);
}

TEST_F(UIManagerTest, LevelUpScreenDrivesItsCardsAndReportsTheChoice) {
  std::vector<std::string> initialised;
  int unlocked = 0;
  for (int i = 0; i < 3; ++i)
    ui->popups.push_back({[&](const std::string& id) { initialised.push_back(id); }, [&] { ++unlocked; }});
  ui->OpenIncrementalPopup({"DropSpeed", "Clone"});  // fewer offers than cards
  // Offers go to cards by position, so with two offers the third card is left alone.
  EXPECT_EQ(initialised, (std::vector<std::string>{"DropSpeed", "Clone"}));
  initialised.clear();
  ui->CloseIncrementalPopup();

  ui->OpenIncrementalPopup({"DropSpeed", "Clone", "Lightning"});
  EXPECT_EQ(initialised, (std::vector<std::string>{"DropSpeed", "Clone", "Lightning"}));
  EXPECT_TRUE(ui->isSkillOpen);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(ui->levelUpPopupScreen->activeSelf());
  // The way out stays hidden until a card has been chosen.
  EXPECT_FALSE(ui->incrementalContinue->activeSelf());

  // Emptied so that the count below covers only what the choice sends.
  sent.clear();
  ui->ShowIncrementalContinue("Clone");
  EXPECT_TRUE(ui->incrementalContinue->activeSelf());
  // One choice unlocks all three cards, not just the chosen one.
  EXPECT_EQ(unlocked, 3);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "progress_offers");
  // The order counts in this comparison: the offers as they were passed in, then the choice.
  EXPECT_EQ(sent[0].parameters, (std::vector<AnalyticsParameter>{{"option1", std::string("DropSpeed")},
                                                                 {"option2", std::string("Clone")},
                                                                 {"option3", std::string("Lightning")},
                                                                 {"chosen", std::string("Clone")}}));

  // The continue control closes the screen; time runs again.
  Tap(ui->incrementalContinue.get());
  EXPECT_FALSE(ui->isSkillOpen);
  EXPECT_FALSE(ui->levelUpPopupScreen->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(UIManagerTest, PanelsOpenCloseAndRunTheirSetUp) {
  EXPECT_TRUE(ui->IsPanelOpen(PanelNames::MainMenu)) << "after the game scene loaded";
  EXPECT_FALSE(ui->IsPanelOpen(PanelNames::LoadingScreen));
  int setups = 0;
  // Counts set-up runs, which tells a real opening from a call that found the panel already
  // active.
  ui->UIPanelsDictionary[PanelNames::InGame].UIPanelSetup.push_back([&] { ++setups; });

  ui->OpenPanel(PanelNames::InGame);
  ui->OpenPanel(PanelNames::InGame);  // already active: no set-up
  EXPECT_EQ(setups, 1);
  // Without the closing flag a panel opens beside those already showing.
  EXPECT_TRUE(ui->IsPanelOpen(PanelNames::MainMenu));
  ui->OpenPanel(PanelNames::InGame, false);  // the two-argument form always runs it
  EXPECT_EQ(setups, 2);

  // The list form closes everything outside the list and opens all of its members together.
  ui->OpenPanel({PanelNames::GameLose, PanelNames::LoadingScreen}, true);
  EXPECT_FALSE(ui->IsPanelOpen(PanelNames::MainMenu));
  EXPECT_FALSE(ui->IsPanelOpen(PanelNames::InGame));
  EXPECT_TRUE(ui->IsPanelOpen(PanelNames::GameLose));
  EXPECT_TRUE(ui->IsPanelOpen(PanelNames::LoadingScreen));

  ui->OpenPanel(PanelNames::MainMenu, true, 0.5f);
  EXPECT_FALSE(ui->IsPanelOpen(PanelNames::GameLose)) << "others close at once";
  // During the delay neither the old panels nor the new one shows.
  EXPECT_FALSE(ui->IsPanelOpen(PanelNames::MainMenu));
  StepSeconds(0.6f);
  EXPECT_TRUE(ui->IsPanelOpen(PanelNames::MainMenu));

  // With the entry gone, the panel has to be looked up before the others are closed, or a bad name
  // would leave the screen empty.
  ui->UIPanelsDictionary.erase(PanelNames::GameWin);
  ui->OpenPanel(PanelNames::GameWin, true);
  EXPECT_TRUE(engine::Log::Contains("No value for key: GameWin exists"));
  EXPECT_TRUE(ui->IsPanelOpen(PanelNames::MainMenu)) << "a missing panel changes nothing";
  // Closing a missing panel has to be harmless as well; there is no state to check, only that the
  // call returns.
  ui->ClosePanel(PanelNames::GameWin);
}

TEST_F(UIManagerTest, MoneyTextFollowsCoinsAndTheIconTheCurrency) {
  struct Case {
    double coins;
    const char* text;
  };
  // 1500 / 1000 gives 1.5K, 1.25 million rounds up to 1.3M, and a negative amount shows as 0.
  const Case cases[] = {{0, "0"}, {42, "42"}, {1500, "1.5K"}, {1250000, "1.3M"}, {-5, "0"}, {2.5e18, "2.5S"}};
  for (const Case& c : cases) {
    gm->SetCoins(c.coins);
    EXPECT_EQ(ui->coinText->text(), c.text) << c.coins;
  }
  // Money waiting to be collected refreshes the counter too.
  gm->SetCoins(10);
  // Overwritten by hand so that only a refresh can bring "10" back. The 5 waiting coins trigger it
  // but are not added to the text.
  ui->coinText->SetText("stale");
  gm->SetAccumulatedCoin(5);
  EXPECT_EQ(ui->coinText->text(), "10");

  EXPECT_EQ(ui->currencyImage->sprite, "coin") << "no currencies set up: the default icon stays";
  // Two entries serve three maps here: maps 0 and 1 show the note, map 2 the diamond.
  gm->currencies = {CurrencyTypes::Note, CurrencyTypes::Diamond};
  gm->icons = {{CurrencyTypes::Note, "note"}, {CurrencyTypes::Diamond, "diamond"}};
  gm->GoToNextMap(nullptr);  // map 1 shares map 0's currency
  EXPECT_EQ(ui->currencyImage->sprite, "note");
  gm->GoToNextMap(nullptr);
  EXPECT_EQ(ui->currencyImage->sprite, "diamond");
}

TEST_F(UIManagerTest, SwitchesInTheDrawerFlipAndPersistThePreferences) {
  auto* switchSound = engine::GameObject::Create("Switch")->AddComponent<engine::AudioSource>(0.3f);
  auto* sounds = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  sounds->sounds[SoundTrigger::Switch] = switchSound;
  EXPECT_FALSE(ui->optionsContent->activeSelf());

  Tap(&ui->optionsContainer->gameObject());
  // Gives the drawer time to finish sliding before its height is compared.
  StepSeconds(0.5f);
  EXPECT_TRUE(ui->isOptionsOpen);
  EXPECT_TRUE(ui->bgDarkButton->activeSelf());
  EXPECT_NEAR(ui->optionsContainer->sizeDelta.y, UIManager::kDrawerOpenHeight, 0.01f);
  EXPECT_EQ(ui->Sound->sprite, "sound_on");

  // Cleared so that the single entry expected below can come only from the tap on the sound
  // switch.
  engine::Haptics::ClearPlayed();
  Tap(&ui->Sound->gameObject());
  EXPECT_FALSE(gm->SoundOn());
  EXPECT_EQ(engine::Preferences::GetInt("SoundOn", 1), 0);
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_EQ(ui->Sound->sprite, "sound_off");
  // The source counts as playing although the listener was paused by the same tap, so this shows
  // the call was made, not that it is heard.
  EXPECT_TRUE(switchSound->isPlaying());
  ASSERT_EQ(engine::Haptics::played().size(), 1u);
  EXPECT_EQ(engine::Haptics::played()[0].preset, engine::HapticPreset::SoftImpact);

  Tap(&ui->Vibration->gameObject());
  EXPECT_FALSE(gm->VibrationOn());
  EXPECT_FALSE(engine::Haptics::enabled());
  EXPECT_EQ(ui->Vibration->sprite, "vibration_off");
  EXPECT_EQ(engine::Haptics::played().size(), 1u) << "vibration is off by the time the switch would buzz";

  Tap(ui->bgDarkButton.get());  // the backdrop closes the drawer
  StepSeconds(0.5f);
  EXPECT_FALSE(ui->isOptionsOpen);
  EXPECT_FALSE(ui->bgDarkButton->activeSelf());
  EXPECT_NEAR(ui->optionsContainer->sizeDelta.y, UIManager::kDrawerClosedHeight, 0.01f);

  // A new run shows and applies what was stored.
  engine::Destroy(&gm->gameObject());
  // This frame lets a requested save start and the wait lets it reach the disk. Restarting sooner
  // could bring back the old settings.
  Step();
  SaveSystem::WaitForSaves();
  world.Restart();
  Boot();
  EXPECT_EQ(ui->Sound->sprite, "sound_off");
  EXPECT_EQ(ui->Vibration->sprite, "vibration_off");
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_FALSE(engine::Haptics::enabled());
}

TEST_F(UIManagerTest, CurtainMovesOnRealTimeAndARunningMoveFinishesFirst) {
  EXPECT_EQ(CurtainX(), UIManager::kCurtainRest);
  engine::Time::SetTimeScale(0);  // popups stop game time; the curtain still runs
  ui->ApplyTransition();
  // Halfway through the pass: the curtain starts at rest on the right, is near zero after 0.75
  // seconds and is put back at rest once it has crossed.
  StepSeconds(0.75f);
  EXPECT_NEAR(CurtainX(), 0, 15) << "across the screen";
  ui->ApplyTransition();  // the old move ends at once, the new one starts from the right
  EXPECT_EQ(CurtainX(), UIManager::kCurtainRest);
  StepSeconds(0.3f);
  // After 0.3 seconds the new move is still right of centre. The old one, 1.05 seconds in, would
  // already be on the left.
  EXPECT_GT(CurtainX(), 0);
  // 0.3 + 1.3 is 1.6 seconds, just enough for one full pass.
  StepSeconds(1.3f);
  EXPECT_EQ(CurtainX(), UIManager::kCurtainRest) << "back at rest after both moves";

  ui->ApplyReverseTransition();
  // The reverse move mirrors the first: it starts and ends at the negative rest position.
  EXPECT_EQ(CurtainX(), -UIManager::kCurtainRest);
  StepSeconds(0.75f);
  EXPECT_NEAR(CurtainX(), 0, 15);
  StepSeconds(1.0f);
  EXPECT_EQ(CurtainX(), -UIManager::kCurtainRest);
}

TEST_F(UIManagerTest, TheCurtainRestsOffScreenAndCoversItHalfWay) {
  // Phones taller than the reference keep the full width; the curtain must still cover them.
  for (engine::Vec2 screen : {engine::Vec2{1080, 1920}, engine::Vec2{1080, 2400}, engine::Vec2{720, 1280}}) {
    engine::EventSystem::SetScreenSize(screen);
    // Asked for anew each time, because both the screen size and the curtain's position change
    // inside the loop.
    auto rect = [&] { return ui->sceneTransitionRectTransform->screenRect(); };
    for (float rest : {UIManager::kCurtainRest, -UIManager::kCurtainRest}) {
      ui->sceneTransitionRectTransform->anchoredPosition.x = rest;
      engine::Rect r = rect();
      // Off screen means wholly past the right edge or wholly before the left one, with half a
      // pixel allowed for rounding.
      EXPECT_TRUE(r.x >= screen.x - 0.5f || r.x + r.w <= 0.5f) << "at " << rest << " on " << screen.y;
    }
    ui->sceneTransitionRectTransform->anchoredPosition.x = 0;
    engine::Rect r = rect();
    EXPECT_LE(r.x, 0.5f);
    // With the left edge at or before 0 and the right edge at or past the screen width, no strip
    // stays uncovered at the sides.
    EXPECT_GE(r.x + r.w, screen.x - 0.5f);
    EXPECT_LE(r.y, 0.0f);
    EXPECT_GE(r.y + r.h, screen.y);
  }
}

TEST_F(UIManagerTest, LevelEndDeclineCollectsOnceAndReloadsBehindTheCurtain) {
  // A Ref turns false once its object is destroyed, which is how the test sees the old scene go; a
  // plain pointer could not show that.
  engine::Ref<engine::GameObject> oldScene = engine::GameObject::Find("DevRoot");
  ASSERT_TRUE(oldScene);
  gm->SetCoins(100);
  gm->SetAccumulatedCoin(40);
  ui->OpenPanel(PanelNames::GameWin, true);
  ui->OnNoThanksClicked();
  ui->OnNoThanksClicked();  // a second tap while the scene closes does nothing
  // 100 held plus 40 waiting makes 140, and the waiting amount is emptied in the same step.
  EXPECT_EQ(gm->Coins(), 140);
  EXPECT_EQ(gm->multipliedCoin, 40);
  EXPECT_EQ(gm->AccumulatedCoin(), 0);
  // Input goes off with the first tap and is on again once the scene has been reloaded.
  EXPECT_FALSE(ui->canCheckForInput);

  StepSeconds(0.9f);
  EXPECT_TRUE(oldScene) << "the scene stays until the curtain covers the screen";
  // 2.5 seconds in total cover the way in, the reload and the way out.
  StepSeconds(1.6f);
  EXPECT_FALSE(oldScene) << "the game scene was loaded again";
  EXPECT_EQ(CurtainX(), UIManager::kCurtainRest);
  EXPECT_TRUE(ui->IsPanelOpen(PanelNames::MainMenu));
  EXPECT_FALSE(ui->IsPanelOpen(PanelNames::GameWin));
  EXPECT_TRUE(ui->canCheckForInput);
  // The reload neither collects again nor loses the coins.
  EXPECT_EQ(gm->Coins(), 140);
}

TEST_F(UIManagerTest, LevelEventsSwitchPanelsAndReplayTheirAnimationsOnce) {
  std::map<std::string, int> played;
  // Each animation is replaced by a counter under its id, so a replay shows up as a number above
  // one.
  for (const char* id : {"GameWonOpen", "GameLoseOpen", "GameWonClose", "GameLoseClose"})
    ui->tweenAnimations[id] = [&played, id] { ++played[id]; };
  EventManager& events = *EventManager::Instance;

  events.OnLevelStart.Raise(0);
  EXPECT_FALSE(ui->IsPanelOpen(PanelNames::MainMenu));

  events.OnLevelLose.Raise(0);
  events.OnLevelLose.Raise(0);
  EXPECT_TRUE(ui->IsPanelOpen(PanelNames::GameLose));
  // The second event finds the panel already open, so its opening animation is not played again.
  EXPECT_EQ(played["GameLoseOpen"], 1);

  // Switched off by hand so that only the win event can account for the true value below.
  ui->canCheckForInput = false;
  events.OnLevelWon.Raise(0);
  EXPECT_TRUE(ui->IsPanelOpen(PanelNames::GameWin));
  EXPECT_FALSE(ui->IsPanelOpen(PanelNames::GameLose));
  EXPECT_EQ(played["GameWonOpen"], 1);
  EXPECT_TRUE(ui->canCheckForInput) << "the win panel arms the level-end button";

  events.OnLevelRestart.Raise();
  EXPECT_EQ(played["GameWonClose"], 1);
  // The win closed the lose panel without its closing animation, so that one is still owed and
  // plays at the restart.
  EXPECT_EQ(played["GameLoseClose"], 1);
  // Restart has used up both closings, so a level advance right after it finds nothing to play.
  events.OnLevelAdvance.Raise();
  EXPECT_EQ(played["GameWonClose"], 1) << "only a panel that opened closes";
}

}  // namespace
}  // namespace game
