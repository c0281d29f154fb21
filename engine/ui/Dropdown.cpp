/*
 * Keeps one button per option under the list rectangle and turns a press on a row into a
 * selection. Creation and SetOptions both go through Build, which discards the old rows before
 * making new ones, and then Hide. Each row's click passes its index to Select, the same path a
 * scripted choice takes.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void Dropdown::OnCreate() {
  if (Button* b = GetComponent<Button>()) toggle_ = b->onClick.Connect([this] { expanded() ? Hide() : Show(); });
  Build();
  Hide();
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  value_ = -1;
  Build();
  Hide();
}

void Dropdown::Build() {
  // Clearing comes before the check for a list, so without one both vectors stay empty and
  // ItemButton returns null.
  itemClicks_.clear();
  for (auto& item : items_)
    if (item) Destroy(&item->gameObject());
  items_.clear();
  RectTransform* container = list.get();
  if (!container) return;
  const float n = static_cast<float>(options_.size());
  container->sizeDelta.y = itemHeight * n;
  for (size_t i = 0; i < options_.size(); ++i) {
    RectTransform* rt = CreateUIObject("Item " + options_[i], &container->transform());
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    // Rows hang from the list's top edge and y points up: at height 110 they start at 0, -110,
    // -220.
    rt->anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
    // The anchors already span the width, so x adds nothing; the 6 units off the height leave a
    // gap between rows.
    rt->sizeDelta = {0, itemHeight - 6.0f};
    auto* bg = rt->gameObject().AddComponent<Image>();
    bg->color = itemColor;
    auto* button = rt->gameObject().AddComponent<Button>();
    RectTransform* labelRt = CreateUIObject("Label", &rt->transform());
    labelRt->Stretch(30, 0, 30, 0);
    auto* label = labelRt->gameObject().AddComponent<Text>();
    label->richText = false;
    label->alignment = Text::Alignment::Left;
    label->fontSize = itemFontSize;
    label->color = itemTextColor;
    label->SetText(options_[i]);
    const int index = static_cast<int>(i);
    itemClicks_.push_back(button->onClick.Connect([this, index] { Select(index); }));
    items_.emplace_back(button);
  }
}

void Dropdown::Select(int index) {
  if (index < 0 || static_cast<size_t>(index) >= options_.size()) return;
  value_ = index;
  if (Text* t = captionText.get()) t->SetText(options_[static_cast<size_t>(index)]);
  // Closed before the event, so listeners see the list hidden and value() updated. Choosing the
  // same index again still raises it.
  Hide();
  onValueChanged.Raise(index);
}

void Dropdown::Show() {
  if (RectTransform* l = list.get()) l->gameObject().SetActive(true);
}

void Dropdown::Hide() {
  if (RectTransform* l = list.get()) l->gameObject().SetActive(false);
}

bool Dropdown::expanded() const {
  const RectTransform* l = list.get();
  return l && l->gameObject().activeSelf();
}

Button* Dropdown::ItemButton(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

}  // namespace engine
