/*
 * Files one feedback report through the SDK's form as a small state machine. Each call to Step
 * queues at most one gesture and moves the stage on, and the next call relies on that gesture
 * having played. Autoplay asks Step before its other actions, so a true result holds back the rest
 * of the bot for that think. Stage and attempt count are shared at file scope and reset together.
 */
#include "autoplay/AutoplayFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/RunFigures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "sdk/services/FeedbackReportPanel.h"
#include "sdk/services/ZandorSDKUIManager.h"

namespace autoplay {
namespace {

enum class Stage { Waiting, Opened, MenuOpen, Chosen, Focused, Typed, Sent, Done };
Stage stage = Stage::Waiting;
int attempts = 0;
constexpr int kMaxAttempts = 3;
// Where the bot's report of this run stands.
const engine::StaticReset kReset([] {
  stage = Stage::Waiting;
  attempts = 0;
});

// Queues a press and a release at the centre; with a null or inactive target it queues nothing and
// returns false.
bool TapCentre(const engine::Component* target) {
  const auto* rt = target ? target->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt || !target->gameObject().activeInHierarchy()) return false;
  const engine::Vec2 at = rt->screenRect().center();
  engine::Input::QueuePointer(at, true);
  engine::Input::QueuePointer(at, false);
  return true;
}

// A form that exists but is inactive counts as closed, so the result is null.
Zandor::FeedbackReportPanel* OpenForm() {
  auto* ui = Zandor::ZandorSDKUIManager::Instance();
  auto* form = ui ? ui->FindPanel<Zandor::FeedbackReportPanel>() : nullptr;
  return form && form->gameObject().activeInHierarchy() ? form : nullptr;
}

/// True when nothing covers the middle of `go` (a popup, an advert, another SDK panel).
bool Uncovered(engine::GameObject& go) {
  auto* rt = go.GetComponent<engine::RectTransform>();
  if (!rt || !go.activeInHierarchy()) return false;
  const auto hits = engine::EventSystem::RaycastAll(rt->screenRect().center());
  // The front hit must belong to the button's own hierarchy; no hit at all also counts as covered.
  return !hits.empty() && hits.front().gameObject->transform().IsChildOf(&go.transform());
}

}  // namespace

const engine::RunFigure AutoplayFeedback::reportsSent{"autoplayFeedbackReports"};

bool AutoplayFeedback::Step() {
  if (stage == Stage::Done) return false;
  Zandor::FeedbackReportPanel* form = OpenForm();
  // With the form gone, attempts 1 and 2 go back to Waiting, while the third ends in Done.
  if (stage != Stage::Waiting && !form) {  // closed from elsewhere, or it never opened
    stage = attempts >= kMaxAttempts ? Stage::Done : Stage::Waiting;
    return false;
  }
  switch (stage) {
    case Stage::Waiting: {
      if (engine::Time::time() < kAfterSeconds) return false;
      engine::GameObject* button = engine::GameObject::Find("FeedbackButton");
      if (!button || !Uncovered(*button)) return false;
      // Counted before the tap, so a press that opens no form still uses up an attempt.
      ++attempts;
      stage = Stage::Opened;
      return TapCentre(button->GetComponent<engine::RectTransform>());
    }
    case Stage::Opened: stage = Stage::MenuOpen; return TapCentre(form->categoryMenu.get());
    case Stage::MenuOpen: stage = Stage::Chosen; return TapCentre(form->categoryMenu->ItemButton(0));
    case Stage::Chosen: stage = Stage::Focused; return TapCentre(form->messageInputField.get());
    case Stage::Focused:
      stage = Stage::Typed;
      // The text relies on the previous step's tap having focused the message field.
      engine::Input::QueueText("Automatic play report: the board filled up and a merge felt slow.");
      return true;
    case Stage::Typed: stage = Stage::Sent; return TapCentre(form->sendButton.get());
    case Stage::Sent:
      stage = Stage::Done;
      // Counts only when the sent view is up one think after the send tap; otherwise the form is
      // just closed.
      if (form->sentView && form->sentView->activeInHierarchy()) engine::RunFigures::Add(reportsSent);
      return TapCentre(form->sentView && form->sentView->activeInHierarchy() ? form->sentCloseButton.get()
                                                                             : form->closeButton.get());
    case Stage::Done: break;
  }
  return false;
}

}  // namespace autoplay
