/*
 * Assembles the merge board from game objects. CellTemplate and BoardTurretTemplate return
 * functions that build a new object on each call; BuildBoard stores them where the grid and the
 * turret economy can use them and does not run them itself. It then creates the slot row, trash,
 * grid, label and drag controller and points them at each other, with the economy and map loader
 * taken from the def or from their Instance. The small helpers add a component, set its usual
 * fields and return it for the caller to finish.
 */
#include "game/assembly/BoardBuild.h"
#include "game/assembly/GameLayers.h"

#include <string>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "game/board/MergeTextController.h"
#include "game/board/TurretManager.h"
#include "game/board/TurretMover.h"
#include "game/core/UiStyle.h"
#include "game/progression/LevelLoader.h"
#include "game/turrets/Turret.h"

namespace game {

namespace {
using engine::Color;
using engine::GameObject;
using engine::ShapeRenderer;
using engine::ShapeKind;
using engine::Vec2;

// Used for both the drawn tile and the cell's trigger box, so changing it keeps the two the same
// size.
constexpr float kTile = 2.1f;
constexpr float kSlotSize = 170.0f;
constexpr float kSlotGap = 22.0f;
// Slots sit above "NEW GUN" and the banner strip.
constexpr float kSlotRowY = 330.0f;

ShapeRenderer* Shape(GameObject* go, ShapeKind kind, Color fill, int order) {
  auto* s = go->AddComponent<ShapeRenderer>();
  s->shape = kind;
  s->fillColor = fill;
  s->orderInLayer = order;
  return s;
}

// Each look of a cell is a child object of its own, so it can be switched on and off without
// touching the cell or its collider.
ShapeRenderer* Tile(const char* name, engine::Transform* parent, Color fill, int order) {
  GameObject* go = GameObject::Create(name, parent);
  ShapeRenderer* s = Shape(go, ShapeKind::RoundedBox, fill, order);
  s->size = {kTile, kTile};
  s->cornerRadius = 0.32f;
  return s;
}

engine::TextLabel* Label(GameObject* go, const std::string& text, float size, Color color) {
  auto* label = go->AddComponent<engine::TextLabel>();
  label->SetText(text);
  label->fontSize = size;
  label->color = color;
  return label;
}

engine::RectTransform* Ui(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  engine::RectTransform* rt = engine::CreateUIObject(name, parent);
  rt->Pin(anchor, pos, size);
  return rt;
}

engine::Image* Fill(engine::RectTransform* rt, Color color, engine::Image::Shape shape,
                    float corner = UiStyle::kCorner) {
  auto* image = rt->gameObject().AddComponent<engine::Image>();
  image->color = color;
  image->shape = shape;
  image->cornerRadius = corner;
  return image;
}

engine::Text* UiText(engine::RectTransform* rt, const std::string& text, float size, Color color) {
  auto* t = rt->gameObject().AddComponent<engine::Text>();
  t->SetText(text);
  t->fontSize = size;
  t->color = color;
  return t;
}

MergePlace* Slot(engine::RectTransform* parent, int i, int count) {
  // Centres the row on the parent's middle. The step is 170 + 22 = 192, so five slots sit at -384,
  // -192, 0, 192 and 384, and four at -288, -96, 96 and 288.
  const float x = (static_cast<float>(i) - (static_cast<float>(count) - 1) / 2) * (kSlotSize + kSlotGap);
  engine::RectTransform* rt = Ui("MergePlace", &parent->transform(), {0.5f, 0}, {x, kSlotRowY}, {kSlotSize, kSlotSize});
  rt->gameObject().SetTag("MergePlace");
  Fill(rt, UiStyle::kPanel, engine::Image::Shape::RoundedRect);
  auto* place = rt->gameObject().AddComponent<MergePlace>();
  place->data.name = "merge_place_" + std::to_string(i);

  engine::RectTransform* icon = Ui("Icon", &rt->transform(), {0.5f, 0.5f}, {0, 14}, {118, 118});
  place->turretIcon = Fill(icon, UiStyle::kBlue, engine::Image::Shape::Circle);
  // The icon lies over the slot's panel and must not take the touches meant for it.
  place->turretIcon->raycastTarget = false;
  engine::RectTransform* lvl = Ui("Lvl", &rt->transform(), {0.5f, 0}, {0, 30}, {kSlotSize, 50});
  place->lvlTxt = UiText(lvl, "", UiStyle::kLabelSize, UiStyle::kText);
  // Covers the same place as Lvl. Both start empty, and text in both at once would overlap.
  engine::RectTransform* digi = Ui("Digit", &rt->transform(), {0.5f, 0}, {0, 30}, {kSlotSize, 50});
  place->digiText = UiText(digi, "", UiStyle::kLabelSize, UiStyle::kText);

  engine::RectTransform* box = Ui("MysteryBox", &rt->transform(), {0.5f, 1}, {0, -22}, {120, 36});
  // A corner of 18 is half the height of 36, so the ends are fully round.
  Fill(box, UiStyle::kPurple, engine::Image::Shape::RoundedRect, 18)->raycastTarget = false;
  UiText(box, "AD", UiStyle::kLabelSize * 0.7f, UiStyle::kText);
  place->mysteryBoxGOs = &box->gameObject();
  engine::RectTransform* timer = Ui("Timer", &rt->transform(), {1, 1}, {-26, -26}, {40, 40});
  place->timer = &timer->gameObject();
  place->timerImage = Fill(timer, UiStyle::kGold, engine::Image::Shape::Circle);
  place->timerImage->type = engine::Image::Type::Filled;
  place->timerImage->raycastTarget = false;
  // The timer and the box start hidden; the pointers stored in the slot are how they are shown
  // later.
  timer->gameObject().SetActive(false);
  box->gameObject().SetActive(false);
  return place;
}
}  // namespace

engine::Template CellTemplate() {
  return [] {
    // The layer must have its name before NameToLayer looks it up. It is done here as well as in
    // BuildBoard because the template can be used without that call.
    DefineBoardLayers();
    GameObject* go = GameObject::Create("Cell");
    go->SetLayer(engine::Layers::NameToLayer("Cell"));
    go->AddComponent<engine::BoxCollider2D>(Vec2(kTile, kTile))->SetIsTrigger(true);
    Cell* cell = go->AddComponent<Cell>();
    engine::Transform* root = &go->transform();

    // The unlocked, priced and rewarded looks share one place and order, and none is hidden here.
    // The pointers stored in the cell are what lets one be chosen.
    ShapeRenderer* open =
        Tile("Unlocked", root, Color(UiStyle::kSurface.r, UiStyle::kSurface.g, UiStyle::kSurface.b, 0.22f), 0);
    open->outlineColor = Color(1, 1, 1, 0.45f);
    open->outlineWidth = 0.06f;
    cell->unlockedVisual = &open->gameObject();

    ShapeRenderer* priced = Tile("Priced", root, UiStyle::kPanel, 0);
    cell->pricedVisuals = &priced->gameObject();
    GameObject* lock = GameObject::Create("Lock", &priced->transform());
    lock->transform().SetLocalPosition({0, 0.42f, 0});
    Shape(lock, ShapeKind::Circle, Color::White(), 1)->sprite = "lock";
    lock->GetComponent<ShapeRenderer>()->radius = 0.36f;
    GameObject* price = GameObject::Create("Price", &priced->transform());
    price->transform().SetLocalPosition({0, -0.35f, 0});
    cell->priceText = Label(price, "", 0.42f, Color::White());
    cell->priceText->sprites = {"coin"};

    ShapeRenderer* rw = Tile("Rewarded", root, UiStyle::kPurple, 0);
    cell->rwVisuals = &rw->gameObject();
    // The tile says what the advert gives; the advert mark under it shows once one is ready.
    GameObject* watch = GameObject::Create("Watchable", &rw->transform());
    watch->transform().SetLocalPosition({0, 0.3f, 0});
    Label(watch, "FREE<br>CELL", 0.36f, Color::White());
    // A child of Watchable, so the mark appears and disappears with it. Its centre ends up at 0.3
    // - 0.92 = -0.62 from the middle of the tile.
    GameObject* play = GameObject::Create("Play", &watch->transform());
    play->transform().SetLocalPosition({0, -0.92f, 0});
    ShapeRenderer* mark = Shape(play, ShapeKind::Box, Color::White(), 1);
    mark->size = {0.62f, 0.45f};
    mark->sprite = "ad_mark";
    cell->rwWatchable = watch;
    // Has the same words at the same place as Watchable, only muted and without the mark, so
    // swapping the two does not move the text.
    GameObject* loading = GameObject::Create("Loading", &rw->transform());
    loading->transform().SetLocalPosition({0, 0.3f, 0});
    Label(loading, "FREE<br>CELL", 0.36f, UiStyle::kTextMuted);
    cell->rwLoading = loading;

    // Only a rim, drawn at order 3 to stay above the tiles at 0 and their marks at 1.
    ShapeRenderer* marker = Tile("Outlier", root, Color::Clear(), 3);
    marker->filled = false;
    marker->outlineColor = UiStyle::kGold;
    marker->outlineWidth = 0.05f;
    cell->outlier = &marker->gameObject();
    return go;
  };
}

engine::Template BoardTurretTemplate() {
  return [] {
    DefineBoardLayers();
    GameObject* go = GameObject::Create("Turret");
    go->SetTag("Turret");
    go->SetLayer(engine::Layers::NameToLayer("Turret"));
    go->transform().SetLocalPosition({0, 0, -0.1f});
    go->AddComponent<engine::CircleCollider2D>(0.7f)->SetIsTrigger(true);
    Turret* turret = go->AddComponent<Turret>();
    // A project without a "Ball" layer leaves the turret's own default mask in place.
    if (engine::Layers::NameToLayer("Ball") >= 0) turret->ballLayer = engine::Layers::GetMask({"Ball"});

    GameObject* disc = GameObject::Create("Range", &go->transform());
    // Order -1 keeps the disc under the base at 4, the barrel at 5 and the labels at 6.
    ShapeRenderer* d = Shape(disc, ShapeKind::Disc, Color(1, 1, 1, 0.12f), -1);
    d->outlineColor = Color(1, 1, 1, 0.35f);
    d->outlineWidth = 0.04f;
    disc->SetActive(false);
    turret->disc = d;

    GameObject* base = GameObject::Create("Base", &go->transform());
    Shape(base, ShapeKind::Circle, UiStyle::kBlue, 4)->radius = 0.62f;
    // Only the barrel hangs from the rotator, half a unit from its centre. Turning the rotator by
    // 90 degrees swings the barrel from (0, 0.5) to (-0.5, 0), while the base and the labels,
    // children of the turret itself, stay upright.
    GameObject* rotator = GameObject::Create("Rotator", &go->transform());
    turret->rotator = &rotator->transform();
    GameObject* barrel = GameObject::Create("Barrel", &rotator->transform());
    barrel->transform().SetLocalPosition({0, 0.5f, 0});
    Shape(barrel, ShapeKind::RoundedBox, UiStyle::kInk, 5)->size = {0.28f, 0.7f};
    GameObject* level = GameObject::Create("Level", &go->transform());
    turret->tmp = Label(level, "1", 0.48f, Color::White());
    turret->tmp->orderInLayer = 6;
    // Sits on the same spot as Level, so it starts hidden.
    GameObject* digit = GameObject::Create("Digit", &go->transform());
    turret->digitTmp = Label(digit, "", 0.42f, Color::White());
    turret->digitTmp->orderInLayer = 6;
    digit->SetActive(false);
    return go;
  };
}

Board BuildBoard(const BoardDef& def) {
  DefineBoardLayers();
  Board board;
  // This can still be null. The board is built all the same, and the parts below then receive a
  // null economy.
  TurretManager* tm = def.turretManager ? def.turretManager : TurretManager::Instance;
  // A template the economy already has wins, even over the one in the def.
  if (tm && !tm->turretPrefab) tm->turretPrefab = def.turretPrefab ? def.turretPrefab : BoardTurretTemplate();

  engine::RectTransform* hud = def.hud;
  if (!hud) {
    hud = engine::CreateUIObject("BoardHud");
    hud->gameObject().AddComponent<engine::Canvas>()->sortingOrder = UiStyle::kHudOrder;
  }
  GameObject* areaGo = GameObject::Create("MergeArea");
  board.mergeArea = areaGo->AddComponent<MergeArea>();
  board.mergeArea->turretManager = tm;
  // With a count of zero the merge area still exists, with an empty list of slots.
  for (int i = 0; i < def.slotCount; ++i) {
    MergePlace* place = Slot(hud, i, def.slotCount);
    place->mergeArea = board.mergeArea;
    board.slots.push_back(place);
  }
  // Handed over after the loop, when the list holds every slot.
  board.mergeArea->mergePlaces = board.slots;
  if (tm) tm->mergeArea = board.mergeArea;

  board.trash = Ui("Trash", &hud->transform(), {1, 0}, {-110, 165}, {150, 100});
  board.trash->gameObject().SetTag("Trash");
  Fill(board.trash, UiStyle::kRed, engine::Image::Shape::RoundedRect, UiStyle::kButtonCorner);
  UiText(board.trash, "TRASH", UiStyle::kLabelSize * 0.8f, UiStyle::kText);

  GameObject* gridGo = GameObject::Create("GridHelper");
  board.gridHelper = gridGo->AddComponent<GridHelper>();
  board.gridHelper->cellPrefab = CellTemplate();
  board.gridHelper->gridParent = &gridGo->transform();
  board.gridHelper->turretManager = tm;

  GameObject* labelGo = GameObject::Create("MergeText");
  board.label = labelGo->AddComponent<MergeTextController>();
  board.label->indicatorText = Label(labelGo, "", 0.7f, Color::White());
  // Above every turret, ball and floating value of the field.
  board.label->indicatorText->sortingLayer = 7;

  GameObject* moverGo = GameObject::Create("TurretMover");
  board.mover = moverGo->AddComponent<TurretMover>();
  // These names must match the layers the two templates put their objects on; a name changed in
  // one place only would leave the drag controller looking on the wrong layer.
  board.mover->turretLayer = engine::Layers::GetMask({"Turret"});
  board.mover->cellLayer = engine::Layers::GetMask({"Cell"});
  board.mover->mergeTextController = board.label;
  board.mover->turretManager = tm;
  board.mover->minMaxValues = {-4.8f, 4.8f, -5.0f, 5.0f};

  // The def comes first, then the living instance, then a new loader. One that already existed is
  // pointed at this board by the lines below, replacing the links it had.
  board.levelLoader = def.levelLoader ? def.levelLoader : LevelLoader::Instance;
  if (!board.levelLoader) board.levelLoader = GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
  board.levelLoader->gridHelper = board.gridHelper;
  board.levelLoader->mergeArea = board.mergeArea;
  board.levelLoader->turretManager = tm;
  return board;
}

}  // namespace game
