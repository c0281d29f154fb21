/*
 * Sets up the clone offer for one board, from the button on the HUD to the claim. BuildCloneOffer
 * gives the grid a position and a turret factory, then hangs a dressed button whose click leads to
 * OpenOfferWindow. The first callback passed to the pop-up calls CreateCloneBall on the grid. The
 * grid is the state these steps share, and the deferred steps hold it through a Ref that they test
 * before use.
 */
#include "game/assembly/CloneOfferBuild.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assembly/BoardBuild.h"
#include "game/board/GridHelper.h"
#include "game/core/UIManager.h"
#include "game/core/UiStyle.h"
#include "game/core/PopUpInfo.h"
#include "game/turrets/CloneTurret.h"

namespace game {
namespace {

engine::GameObject* CloneTurretObject() {
  engine::GameObject* go = engine::GameObject::Create("ClonerTurret");
  auto* clone = go->AddComponent<CloneTurret>();
  // Rotator and muzzle are both the root transform, so the whole circle turns and the muzzle sits
  // at its centre.
  clone->rotator = &go->transform();
  clone->muzzle = &go->transform();
  clone->ballLayer = engine::Layers::GetMask({"Ball"});
  auto* body = go->AddComponent<engine::ShapeRenderer>();
  body->shape = engine::ShapeKind::Circle;
  body->radius = 0.5f;
  body->fillColor = UiStyle::kPurple;
  body->sortingLayer = 4;
  return go;
}

// The offer's face: its own picture (a ball and its copy) over "CLONE" and the advert mark.
void DressButton(engine::RectTransform& button) {
  auto* face = button.gameObject().AddComponent<engine::Image>();
  face->shape = engine::Image::Shape::RoundedRect;
  face->cornerRadius = UiStyle::kCorner;
  face->color = UiStyle::kPurple;
  engine::RectTransform* picture = engine::CreateUIObject("Picture", &button.transform());
  picture->Pin({0.5f, 1}, {0, -8}, {96, 96});
  auto* icon = picture->gameObject().AddComponent<engine::Image>();
  icon->sprite = "clone_ball";
  // Picture and caption take no raycasts, so a press on them falls to the face, which belongs to
  // the button's own object.
  icon->raycastTarget = false;
  engine::RectTransform* caption = engine::CreateUIObject("Label", &button.transform());
  caption->Pin({0.5f, 0}, {0, 6}, {150, 44});
  auto* text = caption->gameObject().AddComponent<engine::Text>();
  text->SetText("CLONE <sprite=0>");
  text->sprites = {"ad_mark"};
  text->shrinkToFit = true;
  text->fontSize = UiStyle::kLabelSize * 0.8f;
  text->color = UiStyle::kText;
  text->raycastTarget = false;
}

void OpenOfferWindow(engine::Ref<GridHelper> grid) {
  if (!grid || !UIManager::Instance) return;
  PopUpInfo info;
  info.iconSprite = "clone_ball";
  info.offerText = "CLONE TURRET";
  info.claimText = "CLAIM";
  // What the turret does, not only how long: its shots split the balls they hit.
  info.extraInfo = "A TURRET THAT COPIES BALLS<br>FOR 30 SECONDS";
  info.bg = UiStyle::kPanel;
  info.upperSide = UiStyle::kPurple;
  info.upperSideShadow = UiStyle::kInk;
  UIManager::Instance->OpenPopup(
      info,
      [grid] {
        // This can run long after the window opened, so the grid is tested again here.
        if (grid) grid->CreateCloneBall();
      },
      [] {}, "cloner_turret", 0, -1, "No thanks", UiStyle::kPurple, TurretType::Default, 0);
}

}  // namespace

void BuildCloneOffer(const Board& board, engine::RectTransform& hud, engine::Vec3 turretPosition) {
  GridHelper* grid = board.gridHelper;
  grid->cloneTurretPosition = turretPosition;
  // The function is stored, not called: no turret object is built at this point.
  grid->clonerTurret = CloneTurretObject;
  engine::RectTransform* button = engine::CreateUIObject("CloneOffer", &hud.transform());
  // The offsets are negative because they start at the HUD's top right corner and lead inwards and
  // down, to 110 units below the top bar.
  button->Pin({1, 1}, {-UiStyle::kOfferColumnInset, -UiStyle::kTopBarHeight - 110},
              {UiStyle::kOfferButtonSize, UiStyle::kOfferButtonSize});
  DressButton(*button);
  grid->clonerPermaButton = &button->gameObject();
  engine::Ref<GridHelper> ref(grid);
  button->gameObject().AddComponent<engine::Button>()->onClick.ConnectForever([ref] { OpenOfferWindow(ref); });
}

}  // namespace game
