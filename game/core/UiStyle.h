#pragma once
#include "engine/core/Color.h"
#include "engine/core/Transform.h"

namespace game {

/// The one look of the game's interface: every screen takes its colours, shapes, type sizes and
/// layers from here so that panels, buttons and popups read as one family. Sizes are canvas
/// units of the 1080 x 1920 reference canvas; text is DejaVu Sans Bold throughout.
struct UiStyle {
  // Palette: a deep navy ground, warm gold for money, and one colour per meaning.
  static constexpr engine::Color kInk = engine::Color::Hex(0x1B1F3B);           // bars, panel grounds
  static constexpr engine::Color kPanel = engine::Color::Hex(0x2E3468);         // cards and drawers
  static constexpr engine::Color kTrayBackdrop = engine::Color::Hex(0x1E2246);  // under the bottom controls
  static constexpr engine::Color kPanelLight = engine::Color::Hex(0x454C8C);    // raised parts of cards
  static constexpr engine::Color kSurface = engine::Color::Hex(0xF6F2E8);       // light faces, tiles
  static constexpr engine::Color kText = engine::Color::White();
  static constexpr engine::Color kTextDark = engine::Color::Hex(0x1B1F3B);
  static constexpr engine::Color kTextMuted = engine::Color::Hex(0xA9AECB);
  static constexpr engine::Color kGold = engine::Color::Hex(0xFFC83D);                    // money, prices, coins
  static constexpr engine::Color kGreen = engine::Color::Hex(0x3DCC74);                   // claim, gains, "on"
  static constexpr engine::Color kBlue = engine::Color::Hex(0x3D8BFF);                    // primary actions
  static constexpr engine::Color kPurple = engine::Color::Hex(0x9B5CFF);                  // rewarded (advert) actions
  static constexpr engine::Color kRed = engine::Color::Hex(0xF0506E);                     // loss, trash, warnings
  static constexpr engine::Color kGrey = engine::Color::Hex(0x7C819C);                    // disabled, "off"
  static constexpr engine::Color kShade = engine::Color(0.0f, 0.0f, 0.0f, 0.62f);         // behind popups
  static constexpr engine::Color kDim = engine::Color(0.0f, 0.0f, 0.0f, 0.35f);           // behind drawers
  static constexpr engine::Color kTextOutline = engine::Color(0.04f, 0.05f, 0.1f, 0.9f);  // rims of field text

  // Shapes: rounded rectangles everywhere, circles only for coins and icons.
  static constexpr float kCorner = 28.0f;        // cards, panels, tiles
  static constexpr float kButtonCorner = 40.0f;  // buttons and pills
  static constexpr float kButtonHeight = 150.0f;
  static constexpr float kButtonWidth = 520.0f;
  static constexpr float kIconSize = 96.0f;

  // Type sizes.
  static constexpr float kTitleSize = 104.0f;   // "LEVEL UP!", panel titles
  static constexpr float kHeadingSize = 72.0f;  // money counter, big prices
  static constexpr float kBodySize = 54.0f;     // button labels
  static constexpr float kLabelSize = 40.0f;    // small captions, "LVL"

  // Screen layout.
  static constexpr float kTopBarHeight = 180.0f;
  /// The banner strip's height: the screen pixels of BannerStrip at the screen's density, on a
  /// canvas as wide as the screen, at most kBannerRoom.
  static float BannerHeight();
  /// The field and the controls above the strip leave it this much room; a denser screen's
  /// strip keeps to it rather than push the controls into the field.
  static constexpr float kBannerRoom = 150.0f;
  static constexpr float kCardWidth = 900.0f;
  /// The bottom controls, from the banner strip up: "NEW GUN", then one row of the random
  /// turret, the merge slots and the trash (bottom edges, canvas units from the screen's foot).
  static constexpr float kRowItem = 140.0f;
  static constexpr float kRowGap = 8.0f;
  static float NewGunY() { return BannerHeight() + 12.0f; }
  static float RowY() { return NewGunY() + kButtonHeight + 12.0f; }
  /// The column of permanent offer buttons at the right edge, under the top bar: its centre's
  /// distance from the right edge, the buttons' side and the step between them.
  static constexpr float kOfferColumnInset = 95.0f;
  static constexpr float kOfferButtonSize = 150.0f;
  static constexpr float kOfferButtonStep = 170.0f;
  /// The top bar's parts: the money pill in the middle, the options control at the right end,
  /// and room for a level bar on the left.
  static constexpr float kMoneyPillWidth = 460.0f;
  static constexpr float kTopBarLeftRoom = 300.0f;
  /// A small control's right edge, from the bar's right end, between the money and the options.
  static constexpr float kTopBarRightOfMoney = 170.0f;

  // Canvas sorting orders: the play interface, then popups above everything, then the curtain.
  static constexpr int kHudOrder = 0;
  static constexpr int kDrawerOrder = 50;
  static constexpr int kPopupOrder = 100;
  static constexpr int kCurtainOrder = 200;

  /// Tag of the dark shades behind popups and drawers.
  static constexpr const char* kShadeTag = "BlackBg";
};

}  // namespace game
