/*
 * Turns a category and a message into a JSON report, posts it over https and remembers when that
 * was. SendFeedback builds the body and hands it to PostRequest, which needs both a token and a
 * valid endpoint before a request leaves; the current time is then stored either way.
 * IsCooldownReady reads that time back in the same round-trip form. The panel signal and the two
 * counters are static, so they belong to the run and not to one controller object.
 */
#include "sdk/services/FeedbackReportController.h"

#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/io/PreferenceStore.h"
#include "platform/Services.h"
#include "platform/SystemInfo.h"
#include "platform/WebRequest.h"
#include "sdk/core/Settings.h"
#include "sdk/core/ZandorSDK.h"

namespace Zandor {
namespace {
// Built at the first call, so code that runs during static initialisation also gets a finished
// signal.
engine::Signal<bool>& PanelActive() {
  static engine::Signal<bool> s;
  return s;
}
// Drops the listeners and zeroes the counts, so nothing of an earlier engine run reaches the next
// one.
const engine::StaticReset kReset([] {
  PanelActive().Clear();
  FeedbackReportController::sentCount = 0;
  FeedbackReportController::deliveredCount = 0;
});

// Counted in bytes: a 600-byte reply is logged as its first 512 bytes and "...".
constexpr size_t kMaxLoggedResponse = 512;

// Works on what follows the scheme. Colons and brackets pass for a port or an IPv6 literal, while
// '/', '?', '@' and spaces fail, so "host:8443" is accepted and "host/path" is not.
bool ValidHost(const std::string& host) {
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
      return false;
  return true;
}
}  // namespace

int FeedbackReportController::sentCount = 0;
int FeedbackReportController::deliveredCount = 0;

engine::Signal<bool>& FeedbackReportController::SetFeedbackReportPanelActive() { return PanelActive(); }

void FeedbackReportController::OnCreate() {
  ZandorSingleton<FeedbackReportController>::OnCreate();
  // After the base class step this object may already be on its way out; such an object must not
  // be kept across scenes.
  if (!gameObject().destroying()) engine::KeepAcrossScenes(&gameObject());
}

void FeedbackReportController::OpenFeedbackPanel(const std::string& level) {
  // Stored before the signal is raised, so a listener that opens the form finds the new level.
  levelNumber = level.empty() ? "0" : level;
  PanelActive().Raise(true);
}

bool FeedbackReportController::IsCooldownReady() const {
  const std::string stored = engine::Preferences::GetString(LastFeedbackTimeKey, "");
  if (stored.empty()) return true;
  const auto last = ParseRoundTrip(stored);
  if (!last) {
    LogWarn(kProvider, "LastFeedbackTime cannot be read as a time; the cooldown counts as passed");
    return true;
  }
  // The tick difference becomes a double before the division, which keeps fractions: with a
  // cooldown of 60, 59.9 seconds is too early and 60.0 is ready.
  const double seconds =
      static_cast<double>(engine::Clock::UtcNow().ticks - last->ticks) / engine::DateTime::kTicksPerSecond;
  return seconds >= Settings::Instance().ParlixFeedbackCooldown();
}

FeedbackData FeedbackReportController::BuildFeedbackData(const std::string& header, const std::string& details) const {
  FeedbackData d;
  d.game_name = engine::Application::productName();
  d.game_version = engine::Application::version();
  d.game_os_version = platform::SystemInfo::OperatingSystem();
  d.current_level = levelNumber.empty() ? "0" : levelNumber;
  d.device_name = platform::SystemInfo::DeviceModel();
  d.sdk_test_group = std::to_string(ZandorSDK::ActiveTestGroupIndex());
  d.device_language = platform::SystemInfo::SystemLanguage();
  d.payload.header_field = header;
  d.payload.details_field = details;
  // Must follow the assignments above, since it cuts the values the fields hold at that moment.
  d.ApplyLimits();
  return d;
}

std::optional<std::string> FeedbackReportController::ApiEndpoint() {
  std::string host = Settings::Instance().parlixFeedbackHost;
  while (!host.empty() && host.back() == '/') host.pop_back();
  constexpr std::string_view scheme = "https://";
  // Strictly longer than the scheme, so at least one host character follows and host[i] stays in
  // range. The comparison ignores case.
  bool secure = host.size() > scheme.size();
  for (size_t i = 0; secure && i < scheme.size(); ++i)
    secure = std::tolower(static_cast<unsigned char>(host[i])) == scheme[i];
  if (!secure || !ValidHost(host.substr(scheme.size()))) {
    LogError(kProvider,
             "The feedback host must be an https address with a host name and nothing else; "
             "the report is not sent");
    return std::nullopt;
  }
  // ApiPath starts with a slash; the trimming above prevents a double one.
  return host + ApiPath;
}

void FeedbackReportController::SendFeedback(const std::string& header, const std::string& details) {
  const FeedbackData data = BuildFeedbackData(header, details);
  if (!FeedbackData::IsValidUtf8(header) || !FeedbackData::IsValidUtf8(details))
    LogWarn(kProvider, "The report holds invalid UTF-8; those bytes are sent as replacement characters");
  PostRequest(data);
  // Also reached when PostRequest returned early, so a report that could not be posted starts the
  // cooldown too.
  engine::Preferences::SetString(LastFeedbackTimeKey, FormatRoundTrip(engine::Clock::UtcNow()));
  engine::Preferences::Save();
}

void FeedbackReportController::PostRequest(const FeedbackData& data) {
  std::optional<std::string> token = Settings::Instance().GetParlixFeedbackToken();
  if (!token || token->empty()) {
    LogError(kProvider, "Parlix Token Is Null Or Empty");
    return;
  }
  const auto endpoint = ApiEndpoint();
  if (!endpoint) return;
  const platform::ServicesConfig& services = platform::Services::Config();
  platform::WebRequestDef def;
  def.url = *endpoint;
  def.body = data.ToJson();
  // The token is moved out here and must not be read afterwards.
  def.headers = {{HeaderApiKey, std::move(*token)},
                 {HeaderAccept, HeaderContentTypeValue},
                 {HeaderContentType, HeaderContentTypeValue}};
  def.timeoutSeconds = services.webRequestTimeoutSeconds;
  def.caFile = services.webRequestCaFile;
  // Counted only past the token and endpoint checks, so a report stopped by either is not
  // included.
  ++sentCount;
  // The callback captures nothing and touches only static members, so it does not depend on this
  // controller still existing when the reply arrives.
  platform::WebRequest::Post(std::move(def), [](const platform::WebResponse& r) {
    if (!r.received) {
      LogError(kProvider, "Web Request Result Error:  " + r.error);
    } else if (r.status >= 400) {
      LogError(kProvider, "Web Request Result Error:  HTTP/1.1 " + std::to_string(r.status));
    } else {
      // Any reply with a status below 400 counts as delivered.
      ++deliveredCount;
      const std::string shown =
          r.body.size() > kMaxLoggedResponse ? r.body.substr(0, kMaxLoggedResponse) + "..." : r.body;
      LogDebug(kProvider, "Feedback Sent! Response:  " + shown);
    }
  });
}

}  // namespace Zandor
