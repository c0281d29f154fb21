/*
 * Runs a form with two views on one card, one for writing the report and one for thanks. Build
 * creates the widgets and fills the panel's references, Initialize connects their signals to the
 * handlers, and ResetForm restores the starting state. OnSendPressed checks the input and either
 * passes it to FeedbackReportController or starts the shake and flash routines. These advance once
 * per frame, and both Invalid and ResetForm stop them before setting rotation or colours, so an
 * old animation cannot overwrite the new state.
 */
#include "sdk/services/FeedbackReportPanel.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/services/FeedbackReportController.h"
#include "sdk/services/OverlayWidgets.h"
#include "sdk/services/TiltedButtonFace.h"

namespace Zandor {
namespace {
// Turns about the z axis, in the plane of the screen; glm expects radians, hence the conversion.
engine::Quat AboutScreenAxis(float degrees) { return glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 0, 1)); }
}  // namespace

// The order matters, because the menu reports a choice as an index into this list. No entry may
// equal DefaultCategoryText, which OnSendPressed takes to mean that nothing was chosen.
const std::vector<std::string>& FeedbackReportPanel::Categories() {
  static const std::vector<std::string> kCategories = {"Bug or glitch",    "Game crashed", "Ads problem",
                                                       "Purchase problem", "Suggestion",   "Other"};
  return kCategories;
}

// Starts fast and slows down: t = 0.5 already gives 0.75.
float FeedbackReportPanel::EaseOutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
// Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float FeedbackReportPanel::EaseInOutQuad(float t) {
  return t < 0.5f ? 2.0f * t * t : 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t) / 2.0f;
}

void FeedbackReportPanel::Initialize() {
  // Emptied first, so a repeated call does not pile up a second set of subscriptions.
  subscriptions_.clear();
  if (auto* menu = categoryMenu.get()) {
    menu->SetOptions(Categories());
    // The index is used unchecked; it is valid as long as the menu holds exactly the options set
    // above.
    subscriptions_.push_back(
        menu->onValueChanged.Connect([this](int i) { ChooseCategory(Categories()[static_cast<size_t>(i)]); }));
  }
  if (auto* b = sendButton.get()) subscriptions_.push_back(b->onClick.Connect([this] { OnSendPressed(); }));
  if (auto* b = closeButton.get()) subscriptions_.push_back(b->onClick.Connect([this] { OnClosePressed(); }));
  if (auto* b = sentCloseButton.get()) subscriptions_.push_back(b->onClick.Connect([this] { OnClosePressed(); }));
  ResetForm();
  ZandorSDKUIPanel::Initialize();
}

void FeedbackReportPanel::OnActivate() { ResetForm(); }

void FeedbackReportPanel::ResetForm() {
  // Comes first, since a shake or flash still running would overwrite the rotation and colours set
  // below on its next frame.
  StopAllRoutines();
  if (auto* v = sendView.get()) v->SetActive(true);
  if (auto* v = sentView.get()) v->SetActive(false);
  if (auto* m = categoryMenu.get()) m->Hide();
  // This text is also the marker for "no category chosen" that OnSendPressed compares with.
  if (auto* t = categoryText.get()) t->SetText(DefaultCategoryText);
  // The identity rotation, with w first.
  if (auto* b = sendButton.get()) b->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  for (engine::Image* bg : {categoryMenuBackground.get(), messageFieldBackground.get()})
    if (bg) bg->color = defaultViewBackgroundColor;
  if (auto* f = messageInputField.get()) f->SetText("");
}

void FeedbackReportPanel::ChooseCategory(const std::string& category) {
  if (auto* t = categoryText.get()) {
    t->SetText(category);
    t->color.a = std::clamp(FullAlpha, 0.0f, 1.0f);
  }
  if (auto* m = categoryMenu.get()) m->Hide();
}

void FeedbackReportPanel::OnSendPressed() {
  // The label is the only record of the chosen category, so its text is read back here. A missing
  // label or input field counts as not filled in.
  const std::string category = categoryText ? categoryText->text() : DefaultCategoryText;
  const std::string message = messageInputField ? messageInputField->text() : "";
  // The category is checked first: when both are missing, only the category background flashes.
  if (category == DefaultCategoryText) return Invalid(categoryMenuBackground.get());
  if (message.empty()) return Invalid(messageFieldBackground.get());
  FeedbackReportController::Instance()->SendFeedback(category, message);
  // The report travels in the background, so the views are swapped without waiting for the reply.
  if (auto* v = sendView.get()) v->SetActive(false);
  if (auto* v = sentView.get()) v->SetActive(true);
}

void FeedbackReportPanel::OnClosePressed() {
  // The panel does not hide itself here; it asks through the signal and then clears the form.
  FeedbackReportController::SetFeedbackReportPanelActive().Raise(false);
  ResetForm();
}

// Restarts the animation on every failed press. Without the stop, two shakes would write the same
// rotation; without the upright rotation, the new shake would start from wherever the old one was
// halted. With a null field only the button shakes.
void FeedbackReportPanel::Invalid(engine::Image* field) {
  StopAllRoutines();
  if (auto* b = sendButton.get()) b->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  StartRoutine(Shake());
  if (field) StartRoutine(Flash(field));
}

// Swings from 0 to 15 degrees, across to -15 and back to 0 in about 0.4 seconds. The middle leg
// covers twice the angle in twice the time, so the average speed is 150 degrees per second
// throughout.
engine::Routine FeedbackReportPanel::Shake() {
  co_await RotateTo(ShakeAngle, AnimationDurationShort, &EaseOutQuad);
  co_await RotateTo(-ShakeAngle, AnimationDurationMedium, &EaseInOutQuad);
  co_await RotateTo(0.0f, AnimationDurationShort, &EaseOutQuad);
}

engine::Routine FeedbackReportPanel::RotateTo(float degrees, float duration, float (*ease)(float)) {
  engine::Button* button = sendButton.get();
  if (!button) co_return;
  engine::Transform& t = button->transform();
  // Taken from the current rotation, so each leg of the shake continues where the previous one
  // ended.
  const engine::Quat from = t.localRotation();
  const engine::Quat to = AboutScreenAxis(degrees);
  float elapsed = 0.0f;
  while (elapsed < duration) {
    // Time is added before the first step, so the button moves at once. With 0.04 second frames, a
    // 0.1 second ease-out to 15 degrees first reaches progress 0.4, eased to 0.64, or 9.6 degrees;
    // the third frame is clamped to the end.
    elapsed += engine::Time::deltaTime();
    t.SetLocalRotation(glm::slerp(from, to, ease(std::clamp(elapsed / duration, 0.0f, 1.0f))));
    co_await engine::NextFrame{};
  }
  // Lands exactly on the target, also when the duration is zero and the loop never runs.
  t.SetLocalRotation(to);
}

engine::Routine FeedbackReportPanel::Flash(engine::Image* field) {
  // Both backgrounds are reset, because a flash that was stopped midway may have left the other
  // field tinted.
  for (engine::Image* bg : {categoryMenuBackground.get(), messageFieldBackground.get()})
    if (bg) bg->color = defaultViewBackgroundColor;
  // Checked after the first fade, as the image may be destroyed while this routine waits.
  engine::Ref<engine::Image> keep = field;
  co_await LerpColor(field, failViewBackgroundColor);
  if (keep) co_await LerpColor(field, defaultViewBackgroundColor);
}

// Needs a live image at the start, where its colour is read. After that the reference is tested
// again each frame, so the fade ends quietly if the image goes away.
engine::Routine FeedbackReportPanel::LerpColor(engine::Image* field, engine::Color to) {
  engine::Ref<engine::Image> image = field;
  const engine::Color from = field->color;
  float elapsed = 0.0f;
  while (elapsed < LerpDuration && image) {
    elapsed += engine::Time::deltaTime();
    image->color = engine::Color::Lerp(from, to, std::clamp(elapsed / LerpDuration, 0.0f, 1.0f));
    co_await engine::NextFrame{};
  }
  if (image) image->color = to;
}

// Only builds and assigns; no signal is connected here. Initialize has to run afterwards, because
// it wires just the references it finds set.
FeedbackReportPanel* FeedbackReportPanel::Build(engine::Transform& parent) {
  using namespace overlay;
  engine::RectTransform* root = FullScreen("FeedbackReportPanel", parent);
  Shade(root->transform());
  engine::RectTransform* card = Card(root->transform(), {960, 1300});
  auto* panel = root->gameObject().AddComponent<FeedbackReportPanel>();

  engine::RectTransform* send = FullScreen("SendView", card->transform());
  Label(send->transform(), "Report a problem", {0, 540}, {860, 100}, 66, kInk);

  // The message field first, so the category list drawn after it lies on top when open.
  engine::RectTransform* field = engine::CreateUIObject("MessageField", &send->transform());
  field->anchoredPosition = {0, -60};
  field->sizeDelta = {860, 560};
  auto* fieldBg = field->gameObject().AddComponent<engine::Image>();
  fieldBg->shape = engine::Image::Shape::RoundedRect;
  fieldBg->cornerRadius = 28;
  auto* input = field->gameObject().AddComponent<engine::InputField>();
  input->lineType = engine::InputField::LineType::MultiLine;
  input->characterLimit = MessageCharacterLimit;
  engine::RectTransform* textRt = engine::CreateUIObject("Text", &field->transform());
  textRt->Stretch(30, 30, 30, 30);
  auto* text = textRt->gameObject().AddComponent<engine::Text>();
  text->alignment = engine::Text::Alignment::TopLeft;
  text->wordWrap = true;
  text->bold = false;
  text->fontSize = 44;
  text->color = kInk;
  input->textComponent = text;
  // At 800 by 500 the hint matches the text area, which is the 860 by 560 field less 30 on each
  // side, so hint and typed text line up.
  engine::Text* hint = Label(field->transform(), "Tell us what happened...", {0, 0}, {800, 500}, 44, kSoftInk, false);
  hint->alignment = engine::Text::Alignment::TopLeft;
  input->placeholder = hint;

  engine::Button* sendButton = TextButton(send->transform(), "SendButton", "SEND", {0, -480}, {560, 150}, kAccent);
  // The send button shakes: its face is drawn turned with it.
  if (auto* flat = sendButton->GetComponent<engine::Image>()) flat->SetEnabled(false);
  auto* face = sendButton->gameObject().AddComponent<TiltedButtonFace>();
  face->color = kAccent;
  // The button has to point at the new face, since its flat image is switched off.
  sendButton->targetGraphic = face;

  engine::RectTransform* category = engine::CreateUIObject("CategoryMenu", &send->transform());
  category->anchoredPosition = {0, 360};
  category->sizeDelta = {860, 130};
  auto* categoryBg = category->gameObject().AddComponent<engine::Image>();
  categoryBg->shape = engine::Image::Shape::RoundedRect;
  categoryBg->cornerRadius = 28;
  category->gameObject().AddComponent<engine::Button>();
  engine::Text* categoryText = Label(category->transform(), DefaultCategoryText, {0, 0}, {780, 110}, 48, kInk);
  categoryText->wordWrap = false;
  categoryText->alignment = engine::Text::Alignment::Left;
  Label(category->transform(), "v", {370, 0}, {60, 110}, 48, kSoftInk);
  engine::RectTransform* list = engine::CreateUIObject("List", &category->transform());
  // Anchored along the bottom edge at full width with its pivot at the top, so the list hangs 8
  // units below the menu and grows downwards.
  list->anchorMin = {0, 0};
  list->anchorMax = {1, 0};
  list->pivot = {0.5f, 1};
  list->anchoredPosition = {0, -8};
  auto* listBg = list->gameObject().AddComponent<engine::Image>();
  listBg->color = kMuted;
  auto* menu = category->gameObject().AddComponent<engine::Dropdown>();
  menu->list = list;

  // Both views are left active here; ResetForm later shows the send view and hides this one.
  engine::RectTransform* sent = FullScreen("SentView", card->transform());
  Label(sent->transform(), "Thank you!", {0, 220}, {860, 120}, 80, kInk);
  Label(sent->transform(), "Your report was sent. We read every one of them.", {0, 40}, {820, 200}, 48, kSoftInk,
        false);
  engine::Button* sentClose = TextButton(sent->transform(), "DoneButton", "DONE", {0, -300}, {560, 150}, kAccent);

  // A child of the card and not of a view, so it stays available when the views are swapped.
  engine::Button* close = TextButton(card->transform(), "CloseButton", "X", {400, 570}, {110, 110}, kMuted);

  panel->categoryText = categoryText;
  panel->messageInputField = input;
  panel->categoryMenu = menu;
  panel->sentView = &sent->gameObject();
  panel->sendView = &send->gameObject();
  panel->sendButton = sendButton;
  panel->closeButton = close;
  panel->sentCloseButton = sentClose;
  panel->categoryMenuBackground = categoryBg;
  panel->messageFieldBackground = fieldBg;
  // These replace the defaults from the header. The two backgrounds get their colour from
  // ResetForm, not from this method.
  panel->defaultViewBackgroundColor = kField;
  panel->failViewBackgroundColor = kFail;
  return panel;
}

}  // namespace Zandor
