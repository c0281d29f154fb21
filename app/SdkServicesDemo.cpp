/*
 * Walks through the SDK's own panels as a user would and logs what it sees, and offers the related
 * figures to the run statistics. One routine waits for the overlay, then handles the update panel,
 * the no-internet panel and the feedback form in that order. Its presses go through the input
 * queue at the middle of each control, so they take the same path as real touches. A hard update
 * or a feedback form that doesn't appear ends the walk early.
 */
#include "app/SdkServicesDemo.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/RunStats.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "platform/Connectivity.h"
#include "platform/LocalFeedbackService.h"
#include "sdk/core/ZandorSDK.h"
#include "sdk/services/FeedbackReportPanel.h"
#include "sdk/services/ForceUpdateUIPanel.h"
#include "sdk/services/InternetConnectionPanel.h"
#include "sdk/services/SdkServices.h"

using namespace engine;
using namespace Zandor;

namespace app {
namespace {

// Used twice, for the overlay to start and for the feedback service to answer.
constexpr double kTimeout = 30.0;
constexpr float kLook = 2.5f;  // real seconds each panel stays in view before the demo acts

class SdkServicesDemo final : public Behaviour {
 public:
  void OnStart() override { StartRoutine(Run()); }

 private:
  // Accepts null, so a panel that FindPanel didn't return reads as not shown.
  static bool Shown(const Component* panel) { return panel && panel->gameObject().activeInHierarchy(); }

  /// Presses and releases the primary pointer on the middle of `target`'s rectangle.
  static Routine Tap(const Component* target) {
    // Without a target or a rectangle the tap ends quietly with nothing queued, and the caller
    // carries on.
    if (!target) co_return;
    const auto* rt = target->GetComponent<RectTransform>();
    if (!rt) co_return;
    const Rect r = rt->screenRect();
    // The centre of the rectangle: x 100 and width 40 give 120.
    const Vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    Input::QueuePointer(at, true, 2);
    Input::QueuePointer(at, false);
    // Waits until the queued press and release have been played, then one frame more, so that
    // their effects can be seen when the caller goes on.
    co_await Until{[] { return !Input::scriptPending(); }};
    co_await NextFrame{};
  }

  Routine Run() {
    // Measured in unscaled time, so the wait ends even if game time stands still.
    const double deadline = Time::unscaledTime() + kTimeout;
    co_await Until{[&] { return ZandorSDKUIManager::Instance() != nullptr || Time::unscaledTime() > deadline; }};
    ZandorSDKUIManager* ui = ZandorSDKUIManager::Instance();
    if (!ui) {
      Log::Warning("sdk demo: the SDK overlay did not start within {} s", kTimeout);
      co_return;
    }
    co_await RealSeconds{1.0f};  // the remote configuration and the first connection check

    if (auto* update = ui->FindPanel<ForceUpdateUIPanel>(); Shown(update)) {
      const bool hard = ForceUpdateController::CurrentUpdateType == UpdateTypes::Hard;
      Log::Info("sdk demo: {} update panel shown", hard ? "hard" : "soft");
      co_await RealSeconds{kLook};
      // After a hard update the routine stops, so the later panels are not tried; a soft one is
      // closed and the walk continues.
      if (hard) {
        co_await Tap(update->details->updateButton.get());
        Log::Info("sdk demo: a hard update leaves only the store; the demo stops here");
        co_return;
      }
      co_await Tap(update->details->closeButton.get());
      Log::Info("sdk demo: soft update closed");
    }

    if (auto* offline = ui->FindPanel<InternetConnectionPanel>(); Shown(offline)) {
      Log::Info("sdk demo: no-internet panel shown; waiting for the connection");
      Button* next = offline->noInternetDefaultPanel->continueButton.get();
      // Has no time limit: the routine stays here until the button becomes usable. The button is
      // captured by value, as a plain pointer.
      co_await Until{[next] { return next->interactable; }};
      Log::Info("sdk demo: connection back, continue usable");
      co_await RealSeconds{kLook};
      co_await Tap(next);
      Log::Info("sdk demo: no-internet panel {}", Shown(offline) ? "still shown" : "closed");
    }

    ZandorSDK::Feedback::DisplayFeedbackPanel("7");
    auto* form = ui->FindPanel<FeedbackReportPanel>();
    // The request above doesn't promise a panel, so the form is looked up and tested before its
    // controls are used.
    if (!Shown(form)) {
      Log::Info("sdk demo: the feedback form is off or cooling down");
      co_return;
    }
    Log::Info("sdk demo: feedback form shown");
    co_await RealSeconds{1.0f};
    co_await Tap(form->sendButton.get());  // no category yet: the button shakes
    co_await RealSeconds{1.0f};
    // The menu has to be opened before one of its entries can be tapped.
    co_await Tap(form->categoryMenu.get());
    co_await RealSeconds{kLook};
    co_await Tap(form->categoryMenu->ItemButton(1));
    // The message is typed through the input queue and not set on the field, so the field is
    // tapped first to receive it.
    co_await Tap(form->messageInputField.get());
    Input::QueueText("The ball machine stopped after I merged two gears.\nIt came back after a restart.");
    co_await RealSeconds{kLook};
    // Read before the tap on send: a report delivered during that tap would otherwise already be
    // in the count, and the wait below would run to its time limit.
    const int before = FeedbackReportController::deliveredCount;
    co_await Tap(form->sendButton.get());
    Log::Info("sdk demo: feedback sent view {}",
              form->sentView && form->sentView->activeInHierarchy() ? "shown" : "missing");
    const double answerBy = Time::unscaledTime() + kTimeout;
    // Ends on a delivery or at the deadline; the log line after it compares the counts again to
    // tell which.
    co_await Until{
        [&] { return FeedbackReportController::deliveredCount > before || Time::unscaledTime() > answerBy; }};
    Log::Info("sdk demo: the feedback service {} the report",
              FeedbackReportController::deliveredCount > before ? "accepted" : "did not accept");
    co_await RealSeconds{kLook};
    co_await Tap(form->sentCloseButton.get());
  }
};

}  // namespace

void AddSdkServicesDemo() {
  GameObject* demo = GameObject::Create("SdkServicesDemo");
  demo->AddComponent<SdkServicesDemo>();
  // Without this, loading another scene would destroy the object and cut its routine short.
  KeepAcrossScenes(demo);
}

// Registers functions, not numbers, so each figure is read when the statistics ask for it and not
// at registration.
void RegisterSdkServicesStats() {
  RunStats::Register("sdkPanelsShown", [] { return RunStats::Value(int64_t{ZandorSDKUIManager::panelsShown}); });
  // The update type is an enum and is reported as its number.
  RunStats::Register("forceUpdateType",
                     [] { return RunStats::Value(static_cast<int64_t>(ForceUpdateController::CurrentUpdateType)); });
  // Reported as 1 or 0.
  RunStats::Register("internetReachable",
                     [] { return RunStats::Value(int64_t{platform::Connectivity::IsInternetReachable() ? 1 : 0}); });
  RunStats::Register("feedbackReportsSent",
                     [] { return RunStats::Value(int64_t{FeedbackReportController::sentCount}); });
  RunStats::Register("feedbackReportsDelivered",
                     [] { return RunStats::Value(int64_t{FeedbackReportController::deliveredCount}); });
  RunStats::Register("feedbackReportsReceivedLocally",
                     [] { return RunStats::Value(int64_t{platform::LocalFeedbackService::reportsReceived()}); });
}

}  // namespace app
