// The bot's side of what a window shows: it watches each advert to its end, photographs the first
// one and presses its close control (the game is paused under it), and once looks into the
// options drawer, as a player would.
#include <string>

#include "engine/core/Dispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/input/Input.h"
#include "game/core/UIManager.h"
#include "autoplay/Autoplay.h"
#include "platform/ScreenAdOverlayView.h"

namespace autoplay {
// The bot reads and drives the game's own types throughout.
using namespace game;
namespace {

engine::GameObject* FindUnder(engine::Transform& t, const std::string& name) {
  if (t.gameObject().name() == name) return &t.gameObject();
  for (engine::Transform* c : t.children())
    if (auto* found = FindUnder(*c, name)) return found;
  return nullptr;
}

}  // namespace

bool Autoplay::CloseAdvert() {
  using View = platform::ScreenAdOverlayView;
  if (!advertCanvas_ && --advertSearchFrames_ <= 0) {
    advertSearchFrames_ = 30;  // half a second: the bot looks at the screen as often as a player
    advertCanvas_ = engine::GameObject::Find(View::kCanvasName);
  }
  engine::GameObject* root = advertCanvas_.get();
  if (!root) return false;  // headless: adverts close by themselves
  engine::GameObject* screen = FindUnder(root->transform(), View::kFullScreenName);
  if (!screen || !screen->activeInHierarchy()) return false;
  engine::GameObject* close = FindUnder(root->transform(), View::kCloseName);
  engine::GameObject* countdown = FindUnder(root->transform(), View::kCountdownName);
  if (!close || !close->activeInHierarchy()) return true;
  if (!shotFolder.empty() && !advertShot_) {
    advertShot_ = true;
    engine::Engine::Current().GetSystem<engine::RenderSystem>().RequestScreenshot(shotFolder / "advert.png");
    return true;
  }
  // A rewarded advert may be closed at once, but pays only when it ran to its end.
  auto* text = countdown ? countdown->GetComponent<engine::Text>() : nullptr;
  if (text && !text->text().empty() && text->text() != "Reward earned") return true;
  auto* rt = close->GetComponent<engine::RectTransform>();
  if (!rt) return true;
  engine::RunFigures::Add(advertsClosedOnScreen);
  Tap(rt->screenRect().center());
  return true;
}

void Autoplay::OnPause(bool paused) {
  // A full-screen advert pauses the game, and with it this behaviour's frames; the player who
  // closes the advert is outside the game.
  paused_ = paused;
  if (!paused) return;
  advertSearchFrames_ = 0;
  WatchWhilePaused();
}

void Autoplay::WatchWhilePaused() {
  constexpr float kLookSeconds = 0.25f;
  engine::Ref<Autoplay> self(this);
  engine::MainThread::PostAfter(kLookSeconds, [self] {
    Autoplay* bot = self.get();
    if (!bot || !bot->paused_) return;
    bot->CloseAdvert();
    bot->WatchWhilePaused();
  });
}

bool Autoplay::ExploreOptions() {
  UIManager* ui = UIManager::Instance;
  if (!ui || optionsStep_ >= 3 || !ui->optionsContainer) return false;
  engine::GameObject* toggle = FindUnder(ui->optionsContainer->transform(), "OptionsButton");
  auto* rt = toggle ? toggle->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return false;
  switch (optionsStep_++) {
    case 0: Tap(rt->screenRect().center()); return true;
    case 1:
      // Open by now (its out-back pop takes 0.4 s): the picture, then closed again.
      if (!shotFolder.empty())
        engine::Engine::Current().GetSystem<engine::RenderSystem>().RequestScreenshot(shotFolder / "options.png");
      return true;
    default:
      if (ui->isOptionsOpen) Tap(rt->screenRect().center());
      return true;
  }
}

}  // namespace autoplay
