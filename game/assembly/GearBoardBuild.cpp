/*
 * Builds the gear machine's board 30 units to the right of the turret board: a 4 by 5 grid of gear
 * holders, row multipliers, row locks, the waiting tray and the bridge between the boards.
 * BuildGearBoard makes the objects in dependency order and fills the GearManager it is given,
 * which the readout, the random button and the prompts then share by pointer. It also sets up a
 * second HUD and two camera views, and joins them through one transition helper, so that a button
 * on each HUD leads to the other board. The gear itself is only a template here, run whenever a
 * gear is needed.
 */
#include "game/assembly/GearBoardBuild.h"
#include "game/assembly/ShapeBuild.h"
#include "game/assembly/GameLayers.h"

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/io/RunStats.h"
#include "engine/core/Layers.h"
#include "engine/core/Signal.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/CameraRig.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UiBuild.h"
#include "game/core/UiStyle.h"
#include "game/core/Utility.h"
#include "game/gears/ConveyorDecoration.h"
#include "game/gears/Gear.h"
#include "game/gears/GearHolder.h"
#include "game/gears/GearManager.h"
#include "game/gears/GearOneMorePromptsManager.h"
#include "game/gears/GearTransitionHelper.h"
#include "game/gears/GearUnlockableArea.h"
#include "game/gears/MultiplierButton.h"
#include "game/gears/RandomGearButton.h"

namespace game {

namespace {
using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::ShapeRenderer;
using engine::Vec2;
using engine::Vec3;

// The board's world layout, around its centre at (30, 0).
constexpr float kCentreX = 30.0f;
// With kPitch these place the columns at x = 26.25, 28.15, 30.05 and 31.95. Lock widths, rope
// lengths and the multiplier column are derived from them, but the tray and the conveyor are not.
constexpr int kColumns = 4;
// Rows run downwards from kTopRowY: 5.7, 3.8, 1.9, 0 and -1.9. A sixth would fall at -3.8, onto
// the tray's label, and without a sixth entry in kRowMultipliers its factor would be 0, since
// missing initialisers are zero.
constexpr int kRows = 5;
constexpr float kPitch = 1.9f;
// Smaller than kPitch, so a gap of 0.2 stays between neighbouring tiles; the ropes run through the
// gaps between rows.
constexpr float kTile = 1.7f;
constexpr float kGridLeftX = kCentreX - 3.75f;
constexpr float kTopRowY = 5.7f;
// Works out to 34.4: half a unit of face to the left ends at 33.9, clear of the last tile's edge
// at 32.8.
constexpr float kMultiplierX = kGridLeftX + kColumns * kPitch + 0.55f;
constexpr int kTraySlots = 5;
constexpr float kTrayY = -5.0f;
constexpr float kConveyorY = 7.45f;
// Locked rows: the scene price (times inflation) and whether an advert opens it instead.
struct RowLock {
  // Counted from the top, starting at 0. It indexes the row list in BuildGearBoard without a
  // check, so it must stay below kRows.
  int row;
  double price;
  bool free;
};
// Rows 0 and 1 have no entry, so no cover is built over them and their holders get no connected
// area here. The advert row carries price 0.
constexpr RowLock kLocks[] = {{2, 2000, false}, {3, 0, true}, {4, 250000, false}};
// The factor of each row's multiplier (remote keys "GearRowMultiplier0" ...).
constexpr float kRowMultipliers[kRows] = {2, 2, 3, 3, 5};

// Callers overwrite the default corner radius through the returned pointer. The sorting layers
// stack the board from back to front: -1 backdrops, 0 plate and ropes, 1 holder tiles, 2
// multipliers, 3 gears, 4 locks; the order settles what overlaps within one layer.
ShapeRenderer* Tile(GameObject* go, Vec2 size, Color fill, int sorting, int order = 0) {
  ShapeRenderer* s = AddShape(go, ShapeKind::RoundedBox, fill, sorting, order);
  s->size = size;
  s->cornerRadius = 0.25f;
  return s;
}

// The order within the layer is left alone, so a caller whose text shares a layer with shapes must
// raise it through the returned pointer, as the gear's level does with 2 to stand over the hub's
// 1.
engine::TextLabel* Label(GameObject* go, const std::string& text, float size, Color color, int sorting) {
  auto* label = go->AddComponent<engine::TextLabel>();
  label->SetText(text);
  label->fontSize = size;
  label->color = color;
  label->sortingLayer = sorting;
  return label;
}

// The position is in world space even when there is a parent, because it is set after parenting
// and not as a local position. That is why children below repeat their parent's full coordinates
// instead of passing offsets.
GameObject* At(const char* name, Vec3 position, engine::Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetPosition(position);
  return go;
}

// Gives a negative index for a name that has not been defined, so DefineGearLayers has to run
// before any object is put on a layer.
int LayerOf(const char* name) { return engine::Layers::NameToLayer(name); }

// Nothing is captured, so each run of the template builds a separate gear, and it can run long
// after BuildGearBoard has returned. The parts split in two: what should turn hangs from the
// wheel, what should stay upright hangs from the root.
engine::Template GearTemplate() {
  return [] {
    // Repeated here so that a gear can be made in a world where no gear board was built. The layer
    // names last for the process, but the collision masks belong to each world.
    DefineGearLayers();
    GameObject* go = GameObject::Create("Gear");
    go->SetTag("Gear");
    go->SetLayer(LayerOf("GearLayer"));
    // The pick area sits on the root and is a little smaller than the teeth, 0.72 against 0.8.
    go->AddComponent<engine::CircleCollider2D>(0.72f)->SetIsTrigger(true);
    Gear* gear = go->AddComponent<Gear>();
    GameObject* wheel = GameObject::Create("Wheel", &go->transform());
    ShapeRenderer* teeth = AddShape(wheel, ShapeKind::Gear, Color::White(), 3);
    teeth->innerRadius = 0.6f;
    teeth->outerRadius = 0.8f;
    teeth->outlineColor = UiStyle::kInk;
    teeth->outlineWidth = 0.05f;
    GameObject* hub = GameObject::Create("Hub", &wheel->transform());
    ShapeRenderer* ring = AddShape(hub, ShapeKind::Disc, UiStyle::kInk.WithAlpha(0.55f), 3, 1);
    ring->radius = 0.42f;
    ring->holeRadius = 0.3f;
    // A spoke, so that a turn shows.
    GameObject* spoke = GameObject::Create("Spoke", &wheel->transform());
    Tile(spoke, {0.14f, 0.84f}, UiStyle::kInk.WithAlpha(0.55f), 3, 1)->cornerRadius = 0.05f;
    // A child of the root and not of the wheel, so the number stays upright when the wheel's
    // transform is rotated.
    GameObject* level = GameObject::Create("Level", &go->transform());
    gear->levelText = Label(level, "1", 0.5f, Color::White(), 3);
    gear->levelText->orderInLayer = 2;
    gear->meshRenderer = teeth;
    // Hands over the wheel's transform in place of the root's; the collider and the level text
    // therefore keep their pose when it turns.
    gear->tr = &wheel->transform();
    return go;
  };
}

// Grid coordinates become a world position by stepping right and down from the first holder: x =
// 2, y = 3 gives (30.05, 0). Keep the place marker the first object parented to the holder; the
// pin and anything new must come after it.
GearHolder* Holder(GameObject* parent, int x, int y) {
  const float wx = kGridLeftX + static_cast<float>(x) * kPitch, wy = kTopRowY - static_cast<float>(y) * kPitch;
  GameObject* go = At("GearHolder", {wx, wy, 0}, &parent->transform());
  go->SetName("GearHolder_" + std::to_string(x) + "_" + std::to_string(y));
  go->SetLayer(LayerOf("GearHolder"));
  go->AddComponent<engine::BoxCollider2D>(Vec2(kTile, kTile))->SetIsTrigger(true);
  // The first child marks the gear's place.
  At("Place", {wx, wy, 0}, &go->transform());
  ShapeRenderer* tile = Tile(go, {kTile, kTile}, Color(1, 1, 1, 0.07f), 1);
  tile->outlineColor = Color(1, 1, 1, 0.25f);
  tile->outlineWidth = 0.05f;
  // An axle pin where a gear sits.
  GameObject* pin = At("Pin", {wx, wy, 0}, &go->transform());
  AddShape(pin, ShapeKind::Circle, Color(1, 1, 1, 0.3f), 1, 1)->radius = 0.12f;
  auto* holder = go->AddComponent<GearHolder>();
  // The same pair that made the position and the name, with y growing downwards although world y
  // shrinks.
  holder->coordinates = Vec2D(static_cast<float>(x), static_cast<float>(y));
  return holder;
}

// Covers a whole row with one pickable panel and links the row's holders to it. Those holders must
// exist already, since the link is written into each of them at the end.
GearUnlockableArea* Lock(GameObject* parent, const RowLock& lock, std::vector<GearHolder*>& row) {
  const float wy = kTopRowY - static_cast<float>(lock.row) * kPitch;
  // Measures 7.4, exactly from the first tile's left edge at 25.4 to the last one's right edge at
  // 32.8, with the centre below at 29.1.
  const float width = kColumns * kPitch - 0.2f;
  const float wx = kGridLeftX + (kColumns - 1) * kPitch / 2;
  GameObject* go = At("GearArea", {wx, wy, 0}, &parent->transform());
  go->SetName("gear_area_row_" + std::to_string(lock.row));
  GameObject* cover = At("Lock", {wx, wy, 0}, &go->transform());
  cover->SetLayer(LayerOf("GearButton"));
  cover->AddComponent<engine::BoxCollider2D>(Vec2(width, kTile))->SetIsTrigger(true);
  // Layer 4 lies over the gears' layer 3, so the cover hides the whole row, and its colour tells
  // an advert row from a priced one.
  ShapeRenderer* face = Tile(cover, {width, kTile}, lock.free ? UiStyle::kPurple : UiStyle::kPanel, 4);
  face->outlineColor = UiStyle::kInk;
  face->outlineWidth = 0.06f;
  GameObject* shackle = At("Shackle", {wx - 2.3f, wy + 0.12f, 0}, &cover->transform());
  ShapeRenderer* ring = AddShape(shackle, ShapeKind::Disc, UiStyle::kTextMuted, 4, 1);
  ring->radius = 0.25f;
  ring->holeRadius = 0.15f;
  GameObject* body = At("Body", {wx - 2.3f, wy - 0.15f, 0}, &cover->transform());
  Tile(body, {0.6f, 0.42f}, UiStyle::kTextMuted, 4, 2)->cornerRadius = 0.08f;

  // The component sits on the cover's parent, so hiding the cover does not take the area's own
  // object with it.
  auto* area = go->AddComponent<GearUnlockableArea>();
  GameObject* priceGo = At("Price", {wx + 0.4f, wy, 0}, &cover->transform());
  area->priceText = Label(priceGo, "", 0.55f, Color::White(), 4);
  area->priceText->orderInLayer = 3;
  area->priceText->sprites = {"coin"};
  // Stands on the same spot as the price. Both captions are built for every lock, whichever way
  // the row opens, and the area receives both together with isFree.
  GameObject* freeGo = At("Free", {wx + 0.4f, wy, 0}, &cover->transform());
  Label(freeGo, "AD  UNLOCK", 0.55f, UiStyle::kGold, 4)->orderInLayer = 3;
  area->priceGO = priceGo;
  area->freeGO = freeGo;
  area->lockObject = cover;
  area->layerMask = engine::Layers::GetMask({"GearButton"});
  area->isFree = lock.free;
  // The scene price; OnCreate has already run, so the original price is set here too.
  area->price = area->originalPrice = lock.price;
  // Gives each holder the way back to its lock. Holders of rows without a lock never pass through
  // here.
  for (GearHolder* h : row) h->connectedArea = area;
  return area;
}

// Builds the button at the end of a row and the rope below that row. The rope hangs from the board
// and not from the button, so it does not follow the button's own transform.
MultiplierButton* Multiplier(GameObject* parent, int row, std::vector<GearHolder*>& holders) {
  const float wy = kTopRowY - static_cast<float>(row) * kPitch;
  // The rope along the row, behind the holders.
  GameObject* ropeGo = At("Rope", {kMultiplierX, wy - 0.95f, 0}, &parent->transform());
  // Reaches from the multiplier to half a pitch left of the first column: 34.4 - 26.25 + 0.95 =
  // 9.1, so the rope starts at x = 25.3, just outside the tiles.
  const float ropeLength = kMultiplierX - kGridLeftX + kPitch / 2;
  GameObject* line = At("RopeLine", {kMultiplierX - ropeLength / 2, wy - 0.95f, 0}, &ropeGo->transform());
  Tile(line, {ropeLength, 0.07f}, UiStyle::kInk, 0, 1)->cornerRadius = 0.03f;

  GameObject* go = At("Multiplier", {kMultiplierX, wy, 0}, &parent->transform());
  go->SetName("GearRowMultiplier" + std::to_string(row));
  auto* button = go->AddComponent<MultiplierButton>();
  // The row must be within kRowMultipliers; the caller's loop over kRows keeps it so.
  button->multiplier = kRowMultipliers[row];
  button->ropeLength = ropeLength;
  // The beads get no position here: the button receives their transforms along with the rope's
  // length.
  for (int i = 0; i < 12; ++i) {
    GameObject* bead = GameObject::Create("Bead", &ropeGo->transform());
    AddShape(bead, ShapeKind::Circle, UiStyle::kGold.WithAlpha(0.8f), 0, 2)->radius = 0.06f;
    button->rope.push_back(&bead->transform());
  }
  GameObject* face = At("Face", {kMultiplierX, wy, 0}, &go->transform());
  // The collider is on this child while the button component is on its parent, so the pointer is
  // matched through the GearButton layer mask set below. The row locks share that layer.
  face->SetLayer(LayerOf("GearButton"));
  face->AddComponent<engine::BoxCollider2D>(Vec2(1.0f, 1.5f))->SetIsTrigger(true);
  Tile(face, {1.0f, 1.5f}, UiStyle::kPanel, 2);
  GameObject* text = At("Label", {kMultiplierX, wy + 0.25f, 0}, &go->transform());
  button->label = Label(text, "x2", 0.42f, Color::White(), 2);
  button->label->orderInLayer = 2;
  GameObject* locked = At("Locked", {kMultiplierX, wy - 0.35f, 0}, &go->transform());
  Tile(locked, {0.8f, 0.42f}, UiStyle::kPurple, 2, 1)->cornerRadius = 0.15f;
  GameObject* ad = At("AdText", {kMultiplierX, wy - 0.35f, 0}, &locked->transform());
  Label(ad, "AD", 0.3f, Color::White(), 2)->orderInLayer = 2;
  // Shares its place with the locked badge, and both are built; the button holds the two objects
  // to tell its states apart.
  GameObject* unlocked = At("Unlocked", {kMultiplierX, wy - 0.35f, 0}, &go->transform());
  AddShape(unlocked, ShapeKind::Circle, UiStyle::kGreen, 2, 1)->radius = 0.16f;
  button->locked = locked;
  button->unlocked = unlocked;
  button->layerMask = engine::Layers::GetMask({"GearButton"});
  button->holders = holders;
  // An empty row yields null here, as front() on an empty vector is undefined.
  button->firstHolder = holders.empty() ? nullptr : holders.front();
  return button;
}

// The belt is 10.6 long and the slats' run 10, which leaves 0.3 at each end for the rollers to
// cover. The slats are created without a position and handed to the decoration.
void Conveyor(GameObject* parent) {
  GameObject* belt = At("Conveyor", {kCentreX, kConveyorY, 0}, &parent->transform());
  Tile(belt, {10.6f, 0.55f}, Color::Hex(0x37474F), 1)->cornerRadius = 0.27f;
  auto* conveyor = belt->AddComponent<ConveyorDecoration>();
  conveyor->length = 10.0f;
  for (int i = 0; i < 16; ++i) {
    GameObject* slat = GameObject::Create("Slat", &belt->transform());
    Tile(slat, {0.12f, 0.4f}, Color::Hex(0x78909C), 1, 1)->cornerRadius = 0.04f;
    conveyor->slats.push_back(&slat->transform());
  }
  for (float side : {-5.05f, 5.05f}) {
    GameObject* roller = At("Roller", {kCentreX + side, kConveyorY, 0}, &belt->transform());
    AddShape(roller, ShapeKind::Gear, Color::Hex(0x90A4AE), 1, 2)->innerRadius = 0.22f;
  }
}

// Between the two boards: the pipe that brings the machine's balls to the turret board, on
// its struts, so the glide passes along it.
void Bridge(GameObject* parent) {
  // The two boards are each 11.25 wide, so the gap runs from 5.625 to 24.375: 18.75 wide, centred
  // on x = 15. Square corners let the ground and the pipe meet the backdrops without notches.
  constexpr float left = 11.25f / 2, right = kCentreX - 11.25f / 2;
  GameObject* ground = At("BridgeGround", {(left + right) / 2, 0, 0}, &parent->transform());
  Tile(ground, {right - left, 20.0f}, Color::Hex(0x161C27), -1)->cornerRadius = 0;
  GameObject* pipe = At("BridgePipe", {(left + right) / 2, 9.45f, 0}, &parent->transform());
  Tile(pipe, {right - left, 0.9f}, Color::Hex(0x607D8B), 2)->cornerRadius = 0;
  // Gives six struts, from x = 7.125 to 22.125; the next would stand at 25.125, already past the
  // gap's right edge.
  for (float x = left + 1.5f; x < right; x += 3.0f) {
    GameObject* strut = At("Strut", {x, 0, 0}, &pipe->transform());
    Tile(strut, {0.35f, 18.1f}, Color::Hex(0x263238), 0)->cornerRadius = 0.1f;
    // Lowers the strut by 0.05 so that its 18.1 length ends at y = 9.0, the pipe's lower edge.
    strut->transform().SetPosition({x, 9.45f - 9.5f, 0});
    GameObject* joint = At("Joint", {x, 9.45f, 0}, &pipe->transform());
    Tile(joint, {0.5f, 1.1f}, Color::Hex(0x78909C), 2, 1)->cornerRadius = 0.1f;
  }
  GameObject* sign = At("BridgeSign", {(left + right) / 2, 2.0f, 0}, &parent->transform());
  Label(sign, "TURRETS  <  >  MACHINE", 0.7f, UiStyle::kTextMuted.WithAlpha(0.5f), 0);
}

// The machine's current bonus, written under the grid; it changes only with the board.
class MachineReadout final : public engine::Behaviour {
 public:
  engine::TextLabel* text = nullptr;
  GearManager* gears = nullptr;
  // Connects at start and not at creation, because the builder assigns the text and the manager
  // only after adding the component. The refresh that follows fills the text before the first
  // change arrives.
  void OnStart() override {
    if (gears) changed_ = gears->OnBoardChanged.Connect([this] { Refresh(); });
    Refresh();
  }
  // The handler captures this object, so the subscription must not outlive it.
  void OnDestroyed() override { changed_ = {}; }
  void Refresh() {
    if (!text || !gears) return;
    // The increase is cut to a whole number before the base value of 1 is added: 0 shows as 1, and
    // 2.7 becomes 2 and then 3.
    const double value = static_cast<double>(static_cast<int64_t>(gears->dollarValueIncrease) + 1);
    text->SetText("BALL VALUE  $" + Utility::FormatBigNumbers(value) + "   |   TURNING " +
                  std::to_string(gears->TurningGears()));
  }

 private:
  engine::Subscription changed_;
};

engine::Button* UiButton(engine::RectTransform* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                         const std::string& caption, float textSize) {
  engine::RectTransform* rt = ui::Pinned(name, parent, anchor, pos, size);
  ui::Fill(rt, color, engine::Image::Shape::RoundedRect, UiStyle::kButtonCorner);
  auto* button = rt->gameObject().AddComponent<engine::Button>();
  engine::RectTransform* label = ui::Stretched("Caption", rt);
  engine::Text* text = ui::Label(label, caption, textSize, UiStyle::kText);
  // The caption covers the face, so it must let the pointer through to the button under it.
  text->raycastTarget = false;
  // Whole words on a small face: smaller letters, never a word broken over two lines.
  text->shrinkToFit = true;
  return button;
}

// The parts are stacked in creation order: the timer ring first, then the icon, 20 smaller across,
// which leaves a rim of 10 in which the radial fill shows, then the level number. Each part on top
// of the root ignores the pointer, so presses reach the root's button.
RandomGearButton* RandomGear(engine::RectTransform* hud, GearManager& gears) {
  engine::RectTransform* root =
      ui::Pinned("RandomGear", hud, {0.5f, 0}, {-345, UiStyle::BannerHeight() + 12}, {150, 150});
  ui::Fill(root, UiStyle::kPanel);
  auto* button = root->gameObject().AddComponent<engine::Button>();
  engine::RectTransform* ringRt = ui::Pinned("Timer", root, {0.5f, 0.5f}, {0, 12}, {100, 100});
  engine::Image* ring = ui::Fill(ringRt, UiStyle::kGold, engine::Image::Shape::Circle);
  ring->type = engine::Image::Type::Filled;
  ring->fillMethod = engine::Image::FillMethod::Radial360;
  ring->raycastTarget = false;
  engine::RectTransform* iconRt = ui::Pinned("Icon", root, {0.5f, 0.5f}, {0, 12}, {80, 80});
  engine::Image* icon = ui::Fill(iconRt, UiStyle::kSurface, engine::Image::Shape::Circle);
  icon->raycastTarget = false;
  engine::RectTransform* lvlRt = ui::Pinned("Level", root, {0.5f, 0.5f}, {0, 12}, {80, 60});
  engine::Text* lvl = ui::Label(lvlRt, "1", UiStyle::kBodySize, UiStyle::kTextDark);
  lvl->raycastTarget = false;
  engine::RectTransform* loaded = ui::Pinned("AdReady", root, {0.5f, 0}, {0, 6}, {110, 36});
  ui::Fill(loaded, UiStyle::kPurple, engine::Image::Shape::RoundedRect, 18)->raycastTarget = false;
  ui::Label(loaded, "AD", UiStyle::kLabelSize * 0.7f, UiStyle::kText)->raycastTarget = false;
  // Lies exactly over the ready badge; the component gets both objects so that it can show the one
  // that fits the advert's state.
  engine::RectTransform* unloaded = ui::Pinned("AdLoading", root, {0.5f, 0}, {0, 6}, {110, 36});
  ui::Fill(unloaded, UiStyle::kGrey, engine::Image::Shape::RoundedRect, 18)->raycastTarget = false;
  ui::Label(unloaded, "...", UiStyle::kLabelSize * 0.7f, UiStyle::kText)->raycastTarget = false;

  auto* random = root->gameObject().AddComponent<RandomGearButton>();
  random->rwLoaded = &loaded->gameObject();
  random->rwUnloaded = &unloaded->gameObject();
  random->timerImage = ring;
  random->gearIcon = icon;
  random->levelText = lvl;
  random->button = button;
  random->normalColorBlock = Color::White();
  random->highColorBlock = UiStyle::kGold;
  random->gearManager = &gears;
  // The same colour table goes to the one-more-gear prompt below, so both draw on one set of gear
  // colours.
  random->colors.data = GearMaterials::Default().colors;
  return random;
}

}  // namespace

// Call it once for each GearManager: holders, multipliers and tray slots are appended without
// clearing, so a second call would double them. The manager's address is also kept by objects made
// here, so it has to live as long as they do. The returned pair of buttons leads into the gear
// board and back.
GearModeButtons BuildGearBoard(GearManager& gears, engine::RectTransform& defaultHud) {
  DefineGearLayers();
  GameObject* board = At("GearBoard", {0, 0, 0});
  GameObject* bg = At("GearBackground", {kCentreX, 0, 0}, &board->transform());
  Tile(bg, {11.25f, 20.0f}, Color::Hex(0x232B3A), -1)->cornerRadius = 0;
  GameObject* plate =
      At("GridPlate", {kGridLeftX + 1.5f * kPitch + 0.45f, kTopRowY - 2 * kPitch, 0}, &board->transform());
  Tile(plate, {kColumns * kPitch + 1.6f, kRows * kPitch + 0.3f}, Color::Hex(0x2C3A4F), 0)->cornerRadius = 0.4f;
  Conveyor(board);
  Bridge(board);

  gears.gearPrefab = GearTemplate();
  gears.gearLayer = engine::Layers::GetMask({"GearLayer"});
  gears.gearHolderLayer = engine::Layers::GetMask({"GearHolder"});
  gears.gearRectangleLayer = engine::Layers::GetMask({"GearRectangle"});
  gears.audioSource = board->AddComponent<engine::AudioSource>(0.3f);

  // The drive: a motor behind the first holder; the chain starts there.
  GameObject* motor = At("Drive", {kGridLeftX, kTopRowY, 0}, &board->transform());
  // Order 3 keeps the motor over the ropes and beads of layer 0 but under the tiles, whose faint
  // fill lets it shine through.
  AddShape(motor, ShapeKind::Circle, UiStyle::kGold.WithAlpha(0.35f), 0, 3)->radius = 1.0f;
  GameObject* driveText = At("DriveLabel", {kGridLeftX, kTopRowY + 1.05f, 0}, &board->transform());
  Label(driveText, "DRIVE", 0.28f, UiStyle::kGold, 1);

  // Collects the holders by row, since multipliers and locks each need a complete row; that is why
  // the grid is built before both.
  std::vector<std::vector<GearHolder*>> rows(kRows);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) {
      GearHolder* h = Holder(board, x, y);
      // The flat list runs row by row, so a holder's index is y * kColumns + x: x = 1, y = 2 is
      // entry 9.
      gears.holders.push_back(h);
      rows[static_cast<size_t>(y)].push_back(h);
    }
  for (int y = 0; y < kRows; ++y) gears.multipliers.push_back(Multiplier(board, y, rows[static_cast<size_t>(y)]));
  for (const RowLock& lock : kLocks) Lock(board, lock, rows[static_cast<size_t>(lock.row)]);

  GameObject* trayLabel = At("TrayLabel", {kCentreX, kTrayY + 1.15f, 0}, &board->transform());
  Label(trayLabel, "NEW GEARS WAIT HERE - DRAG THEM ONTO THE CHAIN", 0.26f, UiStyle::kTextMuted, 1);
  // The 2 subtracted below is the middle index of five slots, which centres them at x = 26.2 to
  // 33.8. Change it along with kTraySlots.
  for (int i = 0; i < kTraySlots; ++i) {
    GameObject* go =
        At("GearCreateRectangle", {kCentreX + (static_cast<float>(i) - 2) * kPitch, kTrayY, 0}, &board->transform());
    go->SetLayer(LayerOf("GearRectangle"));
    go->AddComponent<engine::BoxCollider2D>(Vec2(kTile, kTile))->SetIsTrigger(true);
    Tile(go, {kTile, kTile}, UiStyle::kPanel, 1);
    auto* slot = go->AddComponent<GearCreateRectangle>();
    // Equals the slot's index in createRectangles as long as that list was empty before.
    slot->order = i;
    gears.createRectangles.push_back(slot);
  }
  GameObject* readout = At("MachineReadout", {kCentreX, kTrayY + 2.0f, 0}, &board->transform());
  auto* machine = readout->AddComponent<MachineReadout>();
  machine->text = Label(readout, "", 0.38f, UiStyle::kGreen, 1);
  machine->gears = &gears;

  auto* prompts = GameObject::Create("GearOneMorePromptsManager")->AddComponent<GearOneMorePromptsManager>();
  prompts->gearManager = &gears;
  prompts->colors.data = GearMaterials::Default().colors;
  prompts->popUpInfo.offerText = "ONE MORE GEAR";
  prompts->popUpInfo.claimText = "CLAIM";
  prompts->popUpInfo.bg = UiStyle::kPanel;
  prompts->popUpInfo.upperSide = UiStyle::kGold;
  prompts->popUpInfo.upperSideShadow = UiStyle::kInk;
  gears.oneMorePromptsManager = prompts;

  // The gear controls, on their own canvas.
  engine::RectTransform* hud = engine::CreateUIObject("GearHud");
  hud->gameObject().AddComponent<engine::Canvas>()->sortingOrder = UiStyle::kHudOrder;
  // Kept for the transition helper, which gets one group for each HUD and so can treat all
  // controls of a board as one.
  auto* gearGroup = hud->gameObject().AddComponent<engine::CanvasGroup>();
  engine::Button* buy = UiButton(hud, "NewGearButton", {0.5f, 0}, {0, UiStyle::BannerHeight() + 12},
                                 {440, UiStyle::kButtonHeight}, UiStyle::kBlue, "", UiStyle::kBodySize);
  // Looks the manager up at the click instead of capturing the reference, so a click after the
  // manager has gone does nothing.
  buy->onClick.ConnectForever([] {
    if (GearManager::Instance) GearManager::Instance->CreateGear();
  });
  auto* buyRt = buy->gameObject().GetComponent<engine::RectTransform>();
  ui::Label(ui::Pinned("Name", buyRt, {0.5f, 1}, {0, -10}, {300, 56}), "NEW GEAR", UiStyle::kBodySize * 0.9f,
            UiStyle::kText)
      ->raycastTarget = false;
  engine::Text* price = ui::Label(ui::Pinned("Price", buyRt, {0.5f, 0}, {-30, 14}, {300, 66}), "",
                                  UiStyle::kHeadingSize * 0.8f, UiStyle::kText);
  price->raycastTarget = false;
  // Prices of a long game run to many digits: the text shrinks rather than leave the button.
  price->shrinkToFit = true;
  ui::Label(ui::Pinned("Level", buyRt, {1, 0}, {-12, 20}, {96, 32}), "LVL 1", UiStyle::kLabelSize * 0.65f,
            UiStyle::kGold)
      ->raycastTarget = false;
  gears.priceText = price;
  gears.buyButton = buy;
  RandomGear(hud, gears);
  engine::Button* back = UiButton(hud, "TurretsButton", {0.5f, 0}, {345, UiStyle::BannerHeight() + 12}, {150, 150},
                                  UiStyle::kGreen, "\xE2\x97\x80<br>TURRETS", UiStyle::kLabelSize * 0.65f);

  // The way in, among the turret board's controls.
  engine::Button* machineButton = UiButton(&defaultHud, "MachineButton", {0, 1}, {95, -UiStyle::kTopBarHeight - 110},
                                           {150, 150}, UiStyle::kGold, "GEARS", UiStyle::kLabelSize * 0.9f);
  // Takes the group the HUD already has and adds one only when there is none. The machine button
  // is a child of this HUD, so it belongs to the group along with the turret controls.
  auto* defaultGroup = defaultHud.gameObject().GetComponent<engine::CanvasGroup>();
  if (!defaultGroup) defaultGroup = defaultHud.gameObject().AddComponent<engine::CanvasGroup>();

  // Reuses a rig already in the scene. The board view is set only when no view is live, so an
  // existing live view is not replaced.
  engine::CameraRig* rig = engine::FindFirst<engine::CameraRig>();
  if (!rig) rig = GameObject::Create("CameraRig")->AddComponent<engine::CameraRig>();
  // The turret board's view first, so the rig starts there.
  if (rig->liveView().empty()) rig->SetView(GearTransitionHelper::boardView, {0, 0}, 10);
  rig->SetView(GearTransitionHelper::gearView, {kCentreX, 0}, 0);
  auto* helper = GameObject::Create("GearTransitionHelper")->AddComponent<GearTransitionHelper>();
  helper->gearCanvas = gearGroup;
  helper->defaultCanvas = defaultGroup;
  helper->cinemachineBrain = rig;
  // The click handlers stay connected for good, so they hold a reference they can test, not the
  // bare pointer; once the helper is gone, a click has no effect.
  engine::Ref<GearTransitionHelper> ref(helper);
  machineButton->onClick.ConnectForever([ref] {
    if (ref) ref->TransitionToGear();
  });
  back->onClick.ConnectForever([ref] {
    if (ref) ref->TransitionToNormal();
  });
  return {machineButton, back};
}

}  // namespace game
