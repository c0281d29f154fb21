#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using engine::testing::UiTest;

class RaycastTest : public UiTest {
 protected:
  // The merge area: a panel with a slot and a label on the slot, a trash next to it, and a
  // popup canvas above with a dark shade over the whole screen.
  Canvas* game = MakeCanvas(0, "game");
  Image* panel = MakeImage("panel", game, {0, 0}, {1080, 400});
  Image* slot = MakeImage("slot", panel, {100, 100}, {200, 200});
  Image* trash = MakeImage("trash", panel, {700, 100}, {200, 200});
  Canvas* popups = MakeCanvas(10, "popups");
  Image* shade = MakeImage("shade", popups, {0, 0}, {1080, 1920});
  CanvasGroup* shadeGroup = shade->gameObject().AddComponent<CanvasGroup>();

  void SetUp() override {
    slot->gameObject().SetTag("MergePlace");
    trash->gameObject().SetTag("Trash");
    shade->gameObject().SetTag("BlackBg");
    RectTransform* label = CreateUIObject("label", &slot->transform());
    label->Stretch();
    label->gameObject().AddComponent<Text>()->SetText("LVL <size=150%>1");
  }
};

TEST_F(RaycastTest, TopmostFirstAcrossCanvasesAndSiblings) {
  EXPECT_EQ(Names(EventSystem::RaycastAll({200, 200})), "shade,slot,panel") << "the label is not a ray target";
  EXPECT_EQ(Names(EventSystem::RaycastAll({500, 1000})), "shade");

  // A later sibling draws over an earlier one; moving the slot last puts it on top of the trash.
  RectTransform* over = CreateUIObject("over", &panel->transform());
  over->Pin({0, 0}, {150, 150}, {100, 100});
  over->gameObject().AddComponent<Image>();
  shade->gameObject().SetActive(false);
  EXPECT_EQ(Names(EventSystem::RaycastAll({200, 200})), "over,slot,panel");
  slot->transform().SetAsLastSibling();
  EXPECT_EQ(Names(EventSystem::RaycastAll({200, 200})), "slot,over,panel");

  // Sorting order, not creation, decides between canvases.
  shade->gameObject().SetActive(true);
  popups->sortingOrder = -1;
  EXPECT_EQ(Names(EventSystem::RaycastAll({200, 200})), "slot,over,panel,shade");
}

TEST_F(RaycastTest, CanvasGroupsThatDoNotBlockAreTransparentWhateverTheirAlpha) {
  struct Case {
    float alpha;
    bool blocks;
    const char* hits;
  };
  const Case cases[] = {
      {1.0f, true, "shade,trash,panel"},
      {0.0f, true, "shade,trash,panel"},  // an invisible shade still catches touches
      {1.0f, false, "trash,panel"},
      {0.0f, false, "trash,panel"},
  };
  for (const Case& c : cases) {
    shadeGroup->alpha = c.alpha;
    shadeGroup->blocksRaycasts = c.blocks;
    EXPECT_EQ(Names(EventSystem::RaycastAll({800, 200})), c.hits) << "alpha " << c.alpha << " blocks " << c.blocks;
  }
}

TEST_F(RaycastTest, GroupsApplyToTheirWholeSubtree) {
  shade->gameObject().SetActive(false);
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(Names(EventSystem::RaycastAll({800, 200})), "");

  // A child group that ignores its parents is hit again; a disabled group has no effect.
  auto* own = trash->gameObject().AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  EXPECT_EQ(Names(EventSystem::RaycastAll({800, 200})), "trash");
  group->SetEnabled(false);
  EXPECT_EQ(Names(EventSystem::RaycastAll({800, 200})), "trash,panel");
}

TEST_F(RaycastTest, SkipsInactiveDisabledAndNonTargetGraphics) {
  shade->gameObject().SetActive(false);
  trash->raycastTarget = false;
  EXPECT_EQ(Names(EventSystem::RaycastAll({800, 200})), "panel");
  slot->SetEnabled(false);
  EXPECT_EQ(Names(EventSystem::RaycastAll({200, 200})), "panel");
  game->gameObject().SetActive(false);
  EXPECT_EQ(Names(EventSystem::RaycastAll({200, 200})), "");
  popups->SetEnabled(false);
  shade->gameObject().SetActive(true);
  EXPECT_EQ(Names(EventSystem::RaycastAll({200, 200})), "") << "a disabled canvas is neither drawn nor hit";
}

TEST_F(RaycastTest, HitsFollowTheScreenSizeAndThePointer) {
  shade->gameObject().SetActive(false);
  EventSystem::SetScreenSize({540, 960});
  EXPECT_EQ(Names(EventSystem::RaycastAll({100, 100})), "slot,panel");
  EXPECT_EQ(Names(EventSystem::RaycastAll({200, 100})), "panel");

  Input::FeedPointer(300, 600, false);
  Step();
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  Input::FeedPointer(100, 100, false);
  Step();
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
}
