/*
 * Stores the signals through which the SDK's services and its overlay talk, so that a sender needs
 * no pointer to a listener. The static accessors return references into one shared object, and a
 * static reset empties it and switches the banner's white space off.
 */
#include "sdk/services/SdkServices.h"

#include "engine/core/Statics.h"

namespace Zandor {
namespace {
// One static per signal, each cleared with every new engine.
struct Signals {
  engine::Signal<> updateAvailable;
  engine::Signal<bool> forcePanel, connection, feedbackPanel, mrecUi;
};
// Built on the first call, so code that runs during static initialisation can use a signal
// whatever the order of the source files.
Signals& S() {
  static Signals s;
  return s;
}
// The signals are cleared one by one: a new member of Signals needs its own line here, or its old
// listeners stay connected after a reset.
const engine::StaticReset kReset([] {
  S().updateAvailable.Clear();
  S().forcePanel.Clear();
  S().connection.Clear();
  S().feedbackPanel.Clear();
  S().mrecUi.Clear();
  BannerWhiteSpaceHandler::SetWhiteSpaceActive(false);
});
}  // namespace

engine::Signal<>& ForceUpdateController::OnUpdateAvailable() { return S().updateAvailable; }
engine::Signal<bool>& ForceUpdateController::OnForceUpdatePanelActive() { return S().forcePanel; }
engine::Signal<bool>& InternetConnectionController::OnInternetConnectionStatusChanged() { return S().connection; }
engine::Signal<bool>& FeedbackReportController::SetFeedbackReportPanelActive() { return S().feedbackPanel; }
engine::Signal<bool>& MRECAdsController::OnSetMrecUIActive() { return S().mrecUi; }

}  // namespace Zandor
