#pragma once
#include <filesystem>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/io/RunFigures.h"

namespace autoplay {

/// A bot that plays like a sensible new player: it merges equal turrets, places tokens on free
/// cells, unlocks the cheapest cell, buys when it can, takes mystery boxes, random turrets and
/// free cells when an advert is ready, and closes popups. It reads the game's state to decide but
/// acts only through scripted pointer input, so every action takes the player's input path.
/// Lives across scene loads; one decision at a time, each after the previous gesture has played.
/// Like a player, it does nothing while a full-screen advert covers the screen, headless too.
/// The no-advert player (`noAds`) never watches one: it declines every offer and taps no
/// advert button.
class Autoplay final : public engine::Behaviour {
 public:
  /// Seconds of game time between two decisions.
  static constexpr float kThinkSeconds = 0.35f;

  // What the run did, for the run summary.
  static const engine::RunFigure turretsBought;
  static const engine::RunFigure cellsUnlocked;
  /// Drags of a turret or token onto an equal one.
  static const engine::RunFigure merges;
  static const engine::RunFigure minimumCoins;
  /// Adverts the bot closed through the advert overlay's close control (window runs).
  static const engine::RunFigure advertsClosedOnScreen;
  /// Offers the no-advert player declined with their "no thanks".
  static const engine::RunFigure offersDeclined;
  /// The player who never watches an advert; set before Begin.
  static bool noAds;

  /// A rewarded advert is ready and this player watches adverts: the one test before any tap
  /// that would start an advert.
  static bool WatchesAdvert();
  /// A full-screen advert covers the screen, on a window's overlay or in the headless stand-in.
  static bool AdvertOnScreen();

  /// When set, the bot also photographs its game: "merge.png" while it drags a turret over an
  /// equal one (the label reads "MERGE"), "popup.png" while an offer window stands open and
  /// "advert.png" while an advert covers the screen, "burst.png" as a merge bursts and
  /// "options.png" with the options drawer open. The
  /// folder must exist; a window is needed for pictures.
  static std::filesystem::path shotFolder;

  /// Creates the bot in the current engine and adds its figures to the run summary. Call once
  /// after the first scene has been asked to load.
  static void Begin();

  void OnFrame() override;
  void OnPause(bool paused) override;

 private:
  bool Act();
  bool ClosePopUp();
  bool FollowTutorial();
  bool Merge();
  bool Place();
  bool Unlock();
  bool Buy();
  bool TakeAdvertOffers();
  bool TakePermaOffers();
  bool ThrowAway();
  /// Once, early on: opens the options drawer, looks at it (photographed as "options.png") and
  /// closes it again, as a curious new player does. True while it is busy with the drawer.
  bool ExploreOptions();
  /// In a window adverts wait for the player: the bot closes each once it has run its length.
  /// True while an advert covers the screen.
  bool CloseAdvert();
  /// While the app is paused its frames stand still, so the bot looks at the screen on posted
  /// callbacks instead, as often as a player would.
  void WatchWhilePaused();
  void TakeShots();
  static void Tap(engine::Vec2 at);
  void Drag(engine::Vec2 from, engine::Vec2 to);

  float wait_ = 1.0f;
  bool started_ = false;
  int pendingBuys_ = 0;
  int slotTokensBefore_ = 0;
  int lastUnlocked_ = -1;
  int highest_ = -1;
  bool mergeShot_ = false, popUpShot_ = false, advertShot_ = false, burstShot_ = false;
  int burstFrames_ = 0;
  int optionsStep_ = 0;
  float popUpSeconds_ = 0;
  // The advert overlay's canvas, built with the first advert a window shows and kept after;
  // until then it is looked for now and again, not by a search of every object on each frame.
  engine::Ref<engine::GameObject> advertCanvas_;
  int advertSearchFrames_ = 0;
  bool paused_ = false;
};

}  // namespace autoplay
