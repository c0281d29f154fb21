// The scene data of the screen-space interface: which objects the panels, drawer, popups and
// curtain are, where they stand and how they look. Everything takes its look from UiStyle.
#include "game/assembly/InterfaceBuild.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/core/UiBuild.h"
#include "game/core/UiStyle.h"
#include "game/offers/PopUp.h"

namespace game {
namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vec2;
using ui::Fill;
using ui::Label;
using ui::Pinned;
using ui::Spin;
using ui::Stretched;

// The drawer is laid out in small units and shown this much larger.
constexpr float kDrawerScale = 2.4f;
// The curtain's frame is stretched so that one move of kCurtainRest crosses the whole screen.
constexpr float kCurtainTrackScale = 1080.0f / UIManager::kCurtainRest;

// A player who has played less than a minute has not found out what to do yet.
bool IsNewPlayer() { return !GameManager::Instance || GameManager::Instance->totalSecondsPlayed < 60; }

// The new object keeps its default anchors, pivot and size. The top bar and the banner use this
// instead of Pinned because they set those themselves to span a whole edge.
RectTransform* Rect(const std::string& name, engine::Component* parent) {
  return engine::CreateUIObject(name, &parent->transform());
}

// A full-screen dark shade that swallows touches to whatever lies under it.
Image* Shade(engine::Component* parent, Color color) {
  // Callers make the shade first, before the card, window or title that stands on it, so it is the
  // earliest sibling.
  RectTransform* rt = Stretched("Shade", parent);
  rt->gameObject().SetTag(UiStyle::kShadeTag);
  return Fill(rt, color, Image::Shape::Rect);
}

// Turns an image into a button. The action gets the manager as a reference, fetched through the
// Ref at each tap, so a tap does nothing once the manager is gone and no action has to check for
// null.
template <class F>
engine::Button* Clickable(Image* face, engine::Ref<UIManager> ui, F action) {
  auto* button = face->gameObject().AddComponent<engine::Button>();
  button->onClick.ConnectForever([ui, action] {
    if (UIManager* m = ui.get()) action(*m);
  });
  return button;
}

// Returns the rectangle rather than the Button, so that a caller can hide the whole object with
// its label, as the level-up screen does with Continue.
template <class F>
RectTransform* LabelledButton(const std::string& name, engine::Component* parent, Vec2 anchor, Vec2 pos,
                              const std::string& text, Color color, engine::Ref<UIManager> ui, F action) {
  RectTransform* rt = Pinned(name, parent, anchor, pos, {UiStyle::kButtonWidth, UiStyle::kButtonHeight});
  Clickable(Fill(rt, color, Image::Shape::RoundedRect, UiStyle::kButtonCorner), ui, action);
  Label(Stretched("Label", rt), text, UiStyle::kBodySize, UiStyle::kText);
  return rt;
}

// The card pops in on its way open and shrinks away on its way closed.
void CardAnimations(UIManager& ui, const std::string& openId, const std::string& closeId, RectTransform* card) {
  // The two functions live in the manager's table and may be called after the card is gone, so
  // they hold a Ref and test it on each call.
  engine::Ref<RectTransform> ref(card);
  ui.tweenAnimations[openId] = [ref, openId] {
    if (!ref) return;
    // Closing leaves the card at scale 0, so each opening first puts it back to 0.6. From there
    // OutBack carries it a little past 1 before it settles. Unscaled time keeps it moving while
    // game time is stopped.
    ref->transform().SetLocalScale(engine::Vec3(0.6f));
    engine::Tweens::Scale(ref->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack).SetUnscaled().SetId(openId);
  };
  ui.tweenAnimations[closeId] = [ref, closeId] {
    if (!ref) return;
    // Starts from whatever scale the card has at that moment, so closing halfway through the
    // opening does not jump.
    engine::Tweens::Scale(ref->transform(), 0.0f, 0.3f).SetEase(engine::Ease::InBack).SetUnscaled().SetId(closeId);
  };
}

// The shared body of the win and lose panels. The name is also the stem of the animation keys:
// "GameWon" registers "GameWonOpen" and "GameWonClose". Renaming a panel therefore changes the
// keys under which its animations are found.
RectTransform* LevelEndPanel(UIManager& ui, engine::Component* parent, const std::string& name,
                             const std::string& title, Color titleColor) {
  RectTransform* panel = Stretched(name, parent);
  Shade(panel, UiStyle::kShade);
  RectTransform* card = Pinned("Card", panel, {0.5f, 0.5f}, {0, 0}, {UiStyle::kCardWidth, 640});
  Fill(card, UiStyle::kPanel);
  Label(Pinned("Title", card, {0.5f, 1.0f}, {0, -60}, {860, 140}), title, UiStyle::kTitleSize * 0.8f, titleColor);
  LabelledButton("NoThanks", card, {0.5f, 0.0f}, {0, 70}, "No Thanks", UiStyle::kGrey, engine::Ref<UIManager>(&ui),
                 [](UIManager& m) { m.OnNoThanksClicked(); });
  CardAnimations(ui, name + "Open", name + "Close", card);
  return panel;
}

void BuildTopBar(UIManager& ui, RectTransform* canvas) {
  RectTransform* bar = Rect("TopBar", canvas);
  // The anchors sit on both top corners, so a sizeDelta x of 0 means the full width of the canvas,
  // while y is the plain height. The pivot at the top makes the bar hang down from the edge.
  bar->anchorMin = {0, 1};
  bar->anchorMax = {1, 1};
  bar->pivot = {0.5f, 1};
  bar->sizeDelta = {0, UiStyle::kTopBarHeight};
  Fill(bar, UiStyle::kInk.WithAlpha(0.85f), Image::Shape::Rect);

  RectTransform* pill = Pinned("Money", bar, {0.5f, 0.5f}, {0, 0}, {460, 110});
  // A corner of 55 is half the height of 110, which makes the ends half circles. Change both
  // together.
  Fill(pill, UiStyle::kPanel, Image::Shape::RoundedRect, 55);
  Image* icon = Fill(Pinned("CurrencyIcon", pill, {0, 0.5f}, {18, 0}, {80, 80}), UiStyle::kGold, Image::Shape::Circle);
  icon->sprite = "coin";
  ui.currencyImage = icon;
  // The icon ends at 18 + 80 = 98, so the number starts 20 after it and ends at 438 of the pill's
  // 460. BuildBar in ProgressionBuild.cpp climbs from this text to the pill and on to the top bar,
  // so the text must stay a direct child of the pill, and the pill of the bar.
  ui.coinText = Label(Pinned("Coins", pill, {0, 0.5f}, {118, 0}, {320, 100}), "0", UiStyle::kHeadingSize,
                      UiStyle::kGold, Text::Alignment::Left);
  // A long amount gets smaller instead of running out of the pill.
  ui.coinText->shrinkToFit = true;
}

void BuildBanner(UIManager& ui, RectTransform* canvas) {
  RectTransform* strip = Rect("Banner", canvas);
  strip->anchorMin = {0, 0};
  strip->anchorMax = {1, 0};
  strip->pivot = {0.5f, 0};
  strip->sizeDelta = {0, UiStyle::BannerHeight()};
  ui.banner = Fill(strip, UiStyle::kInk, Image::Shape::Rect);
  // The strip is only a picture: touches on it go through to what lies behind.
  ui.banner->raycastTarget = false;
  Label(Stretched("Label", strip), "AD", UiStyle::kLabelSize, UiStyle::kTextMuted);
}

// Makes the five panels under one root, hides them all, and enters them in the manager's
// dictionary, along with the setup steps for the win panel and the main menu.
void BuildPanels(UIManager& ui, RectTransform* canvas) {
  RectTransform* root = Stretched("Panels", canvas);

  // Under the pipe, clear of the cells: a new player is told what to do; a returning one, whose
  // field already runs, is not asked to tap it.
  RectTransform* menu = Stretched("MainMenu", root);
  // Narrow enough to stay clear of the offer column at the right edge and of the mode button
  // that mirrors it at the left.
  constexpr float kHintWidth = 1080 - 2 * (UiStyle::kOfferColumnInset + UiStyle::kOfferButtonSize) - 40;
  // Measured from the screen's foot, as the field is: on a taller phone it stays under the pipe.
  constexpr float kHintBottom = 1920 - UiStyle::kTopBarHeight - 150 - 230;
  // On a screen 1920 units high the top of the box, kHintBottom + 230, lies 150 below the top bar;
  // a taller screen only widens that gap. Inside, 110 for the upper line and 100 for the lower one
  // leave 20 between them.
  RectTransform* hintBox = Pinned("FirstRunHint", menu, {0.5f, 0.0f}, {0, kHintBottom}, {kHintWidth, 230});
  Text* hint = Label(Pinned("TapToPlay", hintBox, {0.5f, 1.0f}, {0, 0}, {kHintWidth, 110}), "TAP TO PLAY",
                     UiStyle::kHeadingSize, UiStyle::kText);
  Text* line = Label(Pinned("Hint", hintBox, {0.5f, 0.0f}, {0, 0}, {kHintWidth, 100}),
                     "Buy turrets, drag equal ones together to merge", UiStyle::kLabelSize, UiStyle::kGold);
  for (Text* t : {hint, line}) {
    t->shrinkToFit = true;
    t->outline = UiStyle::kTextOutline;
  }
  // Swells to 1.08 and back without end, 0.6 seconds each way. The tween starts here once and is
  // not tied to the hint being shown.
  engine::Tweens::Scale(hint->transform(), 1.08f, 0.6f)
      .SetEase(engine::Ease::InOutQuad)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetUnscaled();
  // The box is handed over, not the texts, so one switch shows or hides both lines.
  ui.firstRunHint = &hintBox->gameObject();

  // Nothing is put in this panel here, but PanelNames::InGame still needs an object to switch on
  // and off.
  RectTransform* inGame = Stretched("InGame", root);
  RectTransform* win = LevelEndPanel(ui, root, "GameWon", "LEVEL COMPLETE", UiStyle::kGold);
  RectTransform* lose = LevelEndPanel(ui, root, "GameLose", "OUT OF LUCK", UiStyle::kRed);

  RectTransform* loading = Stretched("LoadingScreen", root);
  Fill(loading, UiStyle::kInk, Image::Shape::Rect);
  Image* spinner =
      Fill(Pinned("Spinner", loading, {0.5f, 0.5f}, {0, 120}, {180, 180}), UiStyle::kGold, Image::Shape::Circle);
  Spin(spinner);
  Label(Pinned("Loading", loading, {0.5f, 0.5f}, {0, -100}, {900, 120}), "LOADING...", UiStyle::kHeadingSize,
        UiStyle::kText);

  // A new panel needs a row here: this table is what hides it at the start and makes it known to
  // the manager.
  const std::pair<PanelNames, RectTransform*> panels[] = {{PanelNames::MainMenu, menu},
                                                          {PanelNames::InGame, inGame},
                                                          {PanelNames::GameWin, win},
                                                          {PanelNames::GameLose, lose},
                                                          {PanelNames::LoadingScreen, loading}};
  for (auto [name, rt] : panels) {
    rt->gameObject().SetActive(false);
    ui.UIPanelsDictionary[name].UIPanel = &rt->gameObject();
  }
  engine::Ref<UIManager> self(&ui);
  ui.UIPanelsDictionary[PanelNames::GameWin].UIPanelSetup.push_back([self] {
    if (self) self->SetupGameWon();
  });
  // Decided when the setup runs, not at build time, so the hint can go away as play time grows: 59
  // seconds still shows it, 60 hides it. With no GameManager the player counts as new.
  ui.UIPanelsDictionary[PanelNames::MainMenu].UIPanelSetup.push_back([self] {
    if (self && self->firstRunHint) self->firstRunHint->SetActive(IsNewPlayer());
  });
}

void BuildOptions(UIManager& ui) {
  // Its own canvas above the play interface: the open drawer and its backdrop cover the board's
  // controls and the offer buttons, which are built after the interface.
  RectTransform* canvas = engine::CreateUIObject("OptionsCanvas");
  canvas->gameObject().AddComponent<engine::Canvas>()->sortingOrder = UiStyle::kDrawerOrder;
  engine::KeepAcrossScenes(&canvas->gameObject());
  engine::Ref<UIManager> self(&ui);
  Image* dim = Shade(canvas, UiStyle::kDim);
  // Shade gives every shade the same name, so this one is renamed to tell it apart.
  dim->gameObject().SetName("OptionsBackdrop");
  // The backdrop sends the same call as the drawer's own button, so a tap beside the drawer acts
  // like a tap on it.
  Clickable(dim, self, [](UIManager& m) { m.OnOptionsClicked(); });
  dim->gameObject().SetActive(false);
  ui.bgDarkButton = &dim->gameObject();

  // A point without size, 80 in from the right edge and 45 down, which carries the scale for
  // everything in the drawer. The drawer is centred on it: 45 * 2.4 = 108 wide on screen, so it
  // reaches 54 to each side and ends 26 from the edge.
  RectTransform* holder = Pinned("Options", canvas, {1, 1}, {-80, -45}, {0, 0});
  holder->transform().SetLocalScale({kDrawerScale, kDrawerScale, 1});
  // Pinned by its top, so a change of height moves only the lower edge and the button stays in
  // place.
  RectTransform* drawer = Pinned("Drawer", holder, {0.5f, 1}, {0, 0}, {45, UIManager::kDrawerClosedHeight});
  Fill(drawer, UiStyle::kPanel, Image::Shape::RoundedRect, 12);
  ui.optionsContainer = drawer;

  RectTransform* toggle = Pinned("OptionsButton", drawer, {0.5f, 1}, {0, 0}, {45, 45});
  // A button needs an image to receive touches; a clear one does that while the drawer's panel
  // shows through.
  Clickable(Fill(toggle, Color::Clear()), self, [](UIManager& m) { m.OnOptionsClicked(); });
  Label(Stretched("Label", toggle), "\u2261", 34, UiStyle::kText);

  // Starts 50 down, 5 below the 45-high button, and stays hidden while the drawer is closed at the
  // start.
  RectTransform* content = Pinned("Switches", drawer, {0.5f, 1}, {0, -50}, {45, 150});
  content->gameObject().SetActive(false);
  ui.optionsContent = &content->gameObject();
  // Returns the face, not the button, because the manager keeps the image of each switch. The y is
  // measured down from the top of the content: Sound covers 4 to 40 and Vibration 76 to 112 of its
  // 150.
  auto makeSwitch = [&](const std::string& name, float y, const std::string& glyph, auto action) {
    RectTransform* rt = Pinned(name, content, {0.5f, 1}, {0, y}, {36, 36});
    Image* face = Fill(rt, UiStyle::kGreen, Image::Shape::RoundedRect, 10);
    Clickable(face, self, action);
    Label(Stretched("Label", rt), glyph, 22, UiStyle::kTextDark);
    return face;
  };
  ui.Sound = makeSwitch("Sound", -4, "\u266A", [](UIManager& m) { m.ToggleSound(); });
  ui.Vibration = makeSwitch("Vibration", -76, "\u2248", [](UIManager& m) { m.ToggleVibration(); });
}

void BuildPopups(UIManager& ui) {
  RectTransform* canvasRect = engine::CreateUIObject("PopupCanvas");
  auto* canvas = canvasRect->gameObject().AddComponent<engine::Canvas>();
  canvas->sortingOrder = UiStyle::kPopupOrder;
  engine::KeepAcrossScenes(&canvasRect->gameObject());

  RectTransform* popUpParent = Stretched("PopUpParent", canvasRect);
  Shade(popUpParent, UiStyle::kShade);
  engine::Ref<PopUp> window(CreatePopUp(popUpParent->transform()));
  // The manager reaches the window only through this function, which passes the opening on and
  // does nothing if the window no longer exists.
  ui.popUp = [window](const PopUpOpening& opening) {
    if (window) window->Open(opening);
  };
  popUpParent->gameObject().SetActive(false);
  ui.popUpParent = &popUpParent->gameObject();

  RectTransform* screen = Stretched("LevelUpScreen", canvasRect);
  Shade(screen, UiStyle::kShade);
  Label(Pinned("Title", screen, {0.5f, 0.5f}, {0, 560}, {1000, 150}), "LEVEL UP!", UiStyle::kTitleSize, UiStyle::kGold);
  // Left empty here. BuildCards in ProgressionBuild.cpp fills it later and gives up if it is not
  // set, so the interface has to be built first.
  ui.levelUpCards = Pinned("Cards", screen, {0.5f, 0.5f}, {0, 0}, {1020, 820});
  RectTransform* next = LabelledButton("Continue", screen, {0.5f, 0.5f}, {0, -560}, "CONTINUE", UiStyle::kGreen,
                                       engine::Ref<UIManager>(&ui), [](UIManager& m) { m.CloseIncrementalPopup(); });
  // Hidden apart from the screen itself: showing the level-up screen does not bring up Continue,
  // which has to be switched on through incrementalContinue.
  next->gameObject().SetActive(false);
  ui.incrementalContinue = &next->gameObject();
  screen->gameObject().SetActive(false);
  ui.levelUpPopupScreen = &screen->gameObject();
}

void BuildCurtain(UIManager& ui) {
  RectTransform* canvasRect = engine::CreateUIObject("CurtainCanvas");
  auto* canvas = canvasRect->gameObject().AddComponent<engine::Canvas>();
  canvas->sortingOrder = UiStyle::kCurtainOrder;
  engine::KeepAcrossScenes(&canvasRect->gameObject());

  RectTransform* track = Stretched("Track", canvasRect);
  // The curtain is kCurtainRest wide, and times 1080 / kCurtainRest that is 1080 on screen.
  // Resting at x = kCurtainRest it stands one full width to the right, just out of view; at x = 0
  // it covers the screen.
  track->transform().SetLocalScale({kCurtainTrackScale, 1, 1});
  RectTransform* curtain =
      Pinned("Curtain", track, {0.5f, 0.5f}, {UIManager::kCurtainRest, 0}, {UIManager::kCurtainRest, 3200});
  Fill(curtain, UiStyle::kPanel, Image::Shape::Rect);
  // Undo the track's stretch so that the emblem stays round.
  RectTransform* emblem = Pinned("Emblem", curtain, {0.5f, 0.5f}, {0, 0}, {220 / kCurtainTrackScale, 220});
  Fill(emblem, UiStyle::kGold, Image::Shape::Circle)->sprite = "coin";
  // Moves of this rectangle count in the track's units, from kCurtainRest to 0, not in screen
  // units.
  ui.sceneTransitionRectTransform = curtain;
}

}  // namespace

// Once a manager has registered as Instance, a call builds nothing and returns that one. Otherwise
// the component is added before any part is built, because each builder stores its objects in the
// manager's fields. The top bar, banner and panels share this canvas; the drawer, popups and
// curtain make their own, each with its own sorting order.
UIManager* CreateUIManager() {
  if (UIManager::Instance) return UIManager::Instance;
  RectTransform* canvasRect = engine::CreateUIObject("UI");
  auto* canvas = canvasRect->gameObject().AddComponent<engine::Canvas>();
  canvas->sortingOrder = UiStyle::kHudOrder;
  UIManager* ui = canvasRect->gameObject().AddComponent<UIManager>();
  BuildTopBar(*ui, canvasRect);
  BuildBanner(*ui, canvasRect);
  BuildPanels(*ui, canvasRect);
  BuildOptions(*ui);
  BuildPopups(*ui);
  BuildCurtain(*ui);
  return ui;
}

}  // namespace game
