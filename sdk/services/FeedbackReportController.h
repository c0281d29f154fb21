#pragma once
#include <optional>
#include <string>

#include "engine/core/Signal.h"
#include "sdk/core/ZandorSingleton.h"
#include "sdk/services/FeedbackData.h"

namespace Zandor {

/// Keeps the context of the feedback form and sends the player's report to the publisher's
/// feedback service as a secure POST. The service's host is the setting `parlixFeedbackHost`;
/// the access token (`parlixFeedbackToken`) goes into the request header and nowhere else.
/// Found or created through Instance(); survives scene loads. Main thread only.
class FeedbackReportController : public ZandorSingleton<FeedbackReportController> {
 public:
  static constexpr const char* kProvider = "Parlix Feedback";
  static constexpr const char* HeaderApiKey = "Api-Key";
  static constexpr const char* HeaderAccept = "Accept";
  static constexpr const char* HeaderContentType = "Content-Type";
  static constexpr const char* HeaderContentTypeValue = "application/json";
  static constexpr const char* ApiPath = "/feedback/api/create-feedback";
  static constexpr const char* DateTimeFormat = "o";
  static constexpr const char* LastFeedbackTimeKey = "LastFeedbackTime";

  /// The level number of the open form ("0" when none was given).
  std::string levelNumber = "0";

  /// Raised with true to show the form, false to hide it.
  static engine::Signal<bool>& SetFeedbackReportPanelActive();

  /// Keeps the level number and shows the form.
  void OpenFeedbackPanel(const std::string& levelNumber);
  /// True when no report was stored or the cooldown has passed since the last one. A stored
  /// time that cannot be read counts as ready (logged).
  bool IsCooldownReady() const;
  /// Sends the report in the background and starts the cooldown at once, whatever the outcome.
  void SendFeedback(const std::string& header, const std::string& details);
  /// The request body for a report with this category and message.
  FeedbackData BuildFeedbackData(const std::string& header, const std::string& details) const;
  /// The endpoint address from the settings; none (logged) when the host is not a secure
  /// address with a host name.
  static std::optional<std::string> ApiEndpoint();
  /// Reports sent (answered or not) and answered successfully in this run, for the run's stats.
  static int sentCount, deliveredCount;

  void OnCreate() override;

 private:
  void PostRequest(const FeedbackData& data);
};

}  // namespace Zandor
