#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {

/// A world whose screen is the reference resolution, with helpers to build canvases and images.
class UiTest : public TestWorld {
 protected:
  UiTest() { EventSystem::SetScreenSize({1080, 1920}); }

  Canvas* MakeCanvas(int sortingOrder = 0, const std::string& name = "Canvas") {
    RectTransform* rt = CreateUIObject(name);
    auto* c = rt->gameObject().AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
  }
  /// A fixed-size image pinned by its bottom-left corner at `pos` (canvas units) of `parent`.
  Image* MakeImage(const std::string& name, Component* parent, Vec2 pos, Vec2 size) {
    RectTransform* rt = CreateUIObject(name, &parent->transform());
    rt->Pin({0, 0}, pos, size);
    return rt->gameObject().AddComponent<Image>();
  }
  static std::string Names(const std::vector<RaycastResult>& hits) {
    std::string s;
    for (auto& h : hits) s += (s.empty() ? "" : ",") + h.gameObject->name();
    return s;
  }
};

}  // namespace engine::testing
