#include "autoplay/AutoplayLevelUp.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/RunFigures.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "autoplay/Autoplay.h"
#include "game/core/UIManager.h"
#include "game/offers/AdManager.h"
#include "game/offers/OfflineManager.h"
#include "game/progression/IncrementPopup.h"
#include "game/progression/LevelUpProgressManager.h"

namespace autoplay {
// The bot reads and drives the game's own types throughout.
using namespace game;

const engine::RunFigure levelUpCardsTaken{"levelUpCardsTaken"};
const engine::RunFigure levelUpAdvertPicks{"levelUpAdvertPicks"};

namespace {

// What the bot did on the screen on show (a new screen starts over).
struct ScreenTurn {
  int screen = -1;
  bool photographed = false;
  bool photographedTaken = false;
  bool advertAsked = false;
  double askedAt = 0;
  double seenAt = 0;
};
ScreenTurn g_turn;
// An advert plays for a while; the screen closes itself when it pays.
constexpr double kAdvertPatienceSeconds = 40;

// The bot's turn belongs to the run.
engine::StaticReset resetAutoplayLevelUp([] { g_turn = {}; });

bool Centre(engine::GameObject* go, engine::Vec2& at) {
  if (!go || !go->activeInHierarchy()) return false;
  auto* rt = go->GetComponent<engine::RectTransform>();
  if (!rt) return false;
  at = rt->screenRect().center();
  return true;
}

void Tap(engine::Vec2 at) {
  engine::Input::QueuePointer(at, true);
  engine::Input::QueuePointer(at, false);
}

// The lowest-level card that `taken` allows (unclaimed ones after the free pick).
IncrementPopup* Lowest(const std::vector<IncrementPopup*>& cards, bool unclaimedOnly) {
  IncrementPopup* best = nullptr;
  for (IncrementPopup* c : cards) {
    if (!c->currentIncrement || (unclaimedOnly && c->claimed)) continue;
    if (!best || c->currentIncrement->level < best->currentIncrement->level) best = c;
  }
  return best;
}

}  // namespace

bool TakeLevelUpCard(const std::filesystem::path& shotFolder) {
  UIManager* ui = UIManager::Instance;
  if (!ui || !ui->isSkillOpen || !ui->levelUpPopupScreen || !ui->levelUpPopupScreen->activeInHierarchy()) return false;
  const int screen = static_cast<int>(engine::RunFigures::Get(LevelUpProgressManager::screensOpened));
  if (g_turn.screen != screen) {
    g_turn = {screen};
    g_turn.seenAt = engine::Time::unscaledTime();
    engine::Log::Info("[Autoplay] level-up screen {} after {:.0f} s", g_turn.screen, engine::Time::time());
  }
  // The cards pop in first: a tap before would miss a shrunken card.
  if (engine::Time::unscaledTime() - g_turn.seenAt < IncrementPopup::kOpenSeconds + 0.1) return true;
  std::vector<IncrementPopup*> cards;
  for (IncrementPopup* c : engine::FindAll<IncrementPopup>())
    if (c->gameObject().activeInHierarchy()) cards.push_back(c);
  if (cards.empty()) return true;
  if (!shotFolder.empty() && !g_turn.photographed) {
    g_turn.photographed = true;
    engine::Engine::Current().GetSystem<engine::RenderSystem>().RequestScreenshot(shotFolder / "levelup.png");
    return true;
  }
  engine::Vec2 at;
  if (!IncrementPopup::isInitialClicked) {
    if (IncrementPopup* card = Lowest(cards, false); card && Centre(&card->gameObject(), at)) {
      Tap(at);
      engine::RunFigures::Add(levelUpCardsTaken);
    }
    return true;
  }
  // Once the free card is marked and the others show their advert mark.
  if (!shotFolder.empty() && !g_turn.photographedTaken) {
    g_turn.photographedTaken = true;
    engine::Engine::Current().GetSystem<engine::RenderSystem>().RequestScreenshot(shotFolder / "levelup-taken.png");
    return true;
  }
  const double now = engine::Time::unscaledTime();
  if (!g_turn.advertAsked && Autoplay::WatchesAdvert()) {
    if (IncrementPopup* card = Lowest(cards, true); card && Centre(&card->gameObject(), at)) {
      g_turn.advertAsked = true;
      g_turn.askedAt = now;
      Tap(at);
      engine::RunFigures::Add(levelUpAdvertPicks);
      return true;
    }
  }
  if (g_turn.advertAsked && now - g_turn.askedAt < kAdvertPatienceSeconds) return true;
  if (Centre(ui->incrementalContinue.get(), at)) Tap(at);
  return true;
}

bool WaitForOfflineOffer() {
  UIManager* ui = UIManager::Instance;
  return OfflineManager::Instance && OfflineManager::Instance->IsOfferWaiting() && AdManager::Instance &&
         AdManager::Instance->IsRewardedAvailable() && ui && !ui->isPopUpOpen && !ui->isSkillOpen;
}

}  // namespace autoplay
