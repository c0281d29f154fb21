/*
 * Follows a player's feedback report from its data to its delivery: length limits and JSON, the
 * time format behind the cooldown, the form's checks, and the HTTPS request itself. FeedbackTest
 * configures the feature and drives the panel and controller; FeedbackServerTest adds certificates
 * and a local TLS server that answers, fails or stays silent. The outcome of a request is read
 * from the log, so the tests step frames until the expected line turns up. Sending stores
 * LastFeedbackTime, which then blocks the form until the cooldown is over, and tests that send
 * repeatedly have to allow for that.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/WebRequest.h"
#include "sdk/core/ZandorSDK.h"
#include "sdk/services/FeedbackReportPanel.h"
#include "sdk/services/SdkServices.h"
#include "tests/sdk/SdkFixture.h"
#include "tests/sdk/TlsTestServer.h"

using namespace Zandor;
using sdktest::SdkTest;

namespace {

// Distinctive enough that finding it in any written output can only mean that the token was
// leaked.
constexpr const char* kToken = "feedback-token-7f3a9c";

TEST(FeedbackData, KeysInOrderAndCutsCountUtf16Units) {
  FeedbackData d;
  d.device_name = std::string(300, 'x');
  d.game_name = std::string(255, 'a') + "\xF0\x9F\x98\x80";  // an emoji is two units: it would pass 256
  // 254 letters and the emoji's two units make exactly 256, so this one has to survive uncut.
  d.game_version = std::string(254, 'a') + "\xF0\x9F\x98\x80";
  d.payload = {"Bug", std::string(300, 'm')};
  d.ApplyLimits();
  EXPECT_EQ(d.device_name.size(), 256u);
  // 255 plus 2 is 257, one too many. The emoji goes as a whole, because keeping one of its two
  // units would leave broken text.
  EXPECT_EQ(d.game_name, std::string(255, 'a'));
  EXPECT_EQ(d.game_version, std::string(254, 'a') + "\xF0\x9F\x98\x80");
  EXPECT_EQ(d.payload.details_field.size(), 300u) << "the message is not cut";
  const std::string json = d.ToJson();
  const char* keys[] = {"game_name",     "game_version", "game_build_version", "game_os_version",
                        "current_level", "device_name",  "sdk_test_group",     "device_language",
                        "payload",       "header_field", "details_field"};
  size_t at = 0;
  for (const char* k : keys) {
    // Each search starts where the previous key was found, so a key that comes too early is
    // reported as missing. The quotes and the colon keep a value from being taken for a key.
    const size_t next = json.find(std::string("\"") + k + "\":", at);
    ASSERT_NE(next, std::string::npos) << k << " missing or out of order";
    at = next;
  }
}

TEST(FeedbackData, InvalidUtf8IsSentAsReplacementCharacters) {
  FeedbackData d;
  d.payload.details_field = "ok \xFF\xFE end";
  EXPECT_FALSE(FeedbackData::IsValidUtf8(d.payload.details_field));
  // The parser throws on invalid UTF-8, so getting past this line already shows that the bytes
  // were replaced before sending.
  auto j = nlohmann::json::parse(d.ToJson());
  // Each bad byte turns into its own U+FFFD, three bytes in UTF-8, and the text around them stays.
  EXPECT_EQ(j["payload"]["details_field"], "ok \xEF\xBF\xBD\xEF\xBF\xBD end");
}

TEST(FeedbackData, RoundTripTimeFormat) {
  // 1714558530 s after the Unix epoch is 10:15:30 UTC on 1 May 2024. The extra 1234567 ticks
  // become the seven decimals, since a tick is 100 ns.
  const engine::DateTime t{engine::DateTime::kUnixEpochTicks + 1714558530LL * engine::DateTime::kTicksPerSecond +
                           1234567};
  EXPECT_EQ(FormatRoundTrip(t), "2024-05-01T10:15:30.1234567Z");
  ASSERT_TRUE(ParseRoundTrip("2024-05-01T10:15:30.1234567Z"));
  EXPECT_EQ(ParseRoundTrip("2024-05-01T10:15:30.1234567Z")->ticks, t.ticks);
  // 12:15 at two hours ahead of UTC is the same instant as 10:15Z.
  EXPECT_EQ(ParseRoundTrip("2024-05-01T12:15:30.1234567+02:00")->ticks, t.ticks);
  // Without a fraction the time falls on the whole second, 1234567 ticks earlier.
  EXPECT_EQ(ParseRoundTrip("2024-05-01T10:15:30Z")->ticks, t.ticks - 1234567);
  // Covers a month and a day out of range, a space in place of the T, a dot without digits and
  // text after the Z.
  for (const char* bad : {"", "garbage", "2024-13-01T10:15:30Z", "2024-05-01 10:15:30Z", "2024-05-01T10:15:30.Z",
                          "2024-05-01T10:15:30Zjunk", "2024-05-32T10:15:30Z"})
    EXPECT_FALSE(ParseRoundTrip(bad)) << bad;
}

// The settings are filled in the constructor, so a test can still change single values before it
// calls Start.
class FeedbackTest : public SdkTest {
 protected:
  FeedbackTest() {
    settings.isParlixFeedbackEnabled = true;
    settings.parlixFeedbackToken = kToken;
    // One day in seconds; the cooldown test places its stored times on either side of it.
    settings.parlixFeedbackCooldown = 86400;
    // A loopback address, so a test that sets no server of its own cannot send a report off this
    // machine.
    settings.parlixFeedbackHost = "https://127.0.0.1:9";
    // Shorter than the 8 s that StepUntilLogged waits, so a request that times out is logged
    // before the test gives up.
    services.webRequestTimeoutSeconds = 3.0f;
  }
  FeedbackReportPanel* Panel() { return ZandorSDKUIManager::Instance()->FindPanel<FeedbackReportPanel>(); }
  FeedbackReportController* Controller() { return FeedbackReportController::Instance(); }
  // Turns the category's text into its position in the menu. The text must match an entry exactly:
  // an unknown one gives the index just past the end.
  void Fill(const std::string& category, const std::string& message) {
    Panel()->categoryMenu->Select(static_cast<int>(
        std::find(FeedbackReportPanel::Categories().begin(), FeedbackReportPanel::Categories().end(), category) -
        FeedbackReportPanel::Categories().begin()));
    Panel()->messageInputField->SetText(message);
  }
  /// Steps frames until `line` is logged or 8 s of wall time pass.
  bool StepUntilLogged(const std::string& line) {
    // Real time and not the game clock, because the answer comes over a real connection that
    // stepped frames do not hurry.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!engine::Log::Contains(line) && std::chrono::steady_clock::now() < deadline) {
      Step();
      // Leaves the request and the server some time to work between frames instead of spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return engine::Log::Contains(line);
  }
  // Joins the recorded events, every file under the data directory and the log into one string
  // that can be searched for the token. Preferences have to be saved first if their latest values
  // are to be included.
  std::string AllWritten() {
    std::string all = RawEvents();
    for (auto& e : std::filesystem::recursive_directory_iterator(world.dataDir())) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      all += std::string(std::istreambuf_iterator<char>(in), {});
    }
    for (auto& l : engine::Log::Lines()) all += l.text + "\n";
    return all;
  }
  // A request can still be running when a test ends. Waiting for it here, before the fixture is
  // destroyed, keeps it from running on into the next test.
  void TearDown() override { platform::WebRequest::JoinAll(); }
};

TEST_F(FeedbackTest, CooldownFromTheStoredTime) {
  Start(10);
  EXPECT_TRUE(ZandorSDK::Feedback::IsCooldownReady()) << "no report yet";
  // Taken once, so both stored times below are measured from the same moment.
  const engine::DateTime now = engine::Clock::UtcNow();
  engine::Preferences::SetString("LastFeedbackTime",
                                 FormatRoundTrip({now.ticks - 10LL * 3600 * engine::DateTime::kTicksPerSecond}));
  EXPECT_FALSE(ZandorSDK::Feedback::IsCooldownReady()) << "a day's cooldown, 10 hours ago";
  int opened = 0;
  // Adds the signal's bool, so only openings are counted and a closing adds 0.
  auto s = FeedbackReportController::SetFeedbackReportPanelActive().Connect([&](bool on) { opened += on; });
  ZandorSDK::Feedback::DisplayFeedbackPanel("3");
  EXPECT_EQ(opened, 0);
  // 25 hours ago is one hour past the day's cooldown.
  engine::Preferences::SetString("LastFeedbackTime",
                                 FormatRoundTrip({now.ticks - 25LL * 3600 * engine::DateTime::kTicksPerSecond}));
  EXPECT_TRUE(ZandorSDK::Feedback::IsCooldownReady());
  engine::Preferences::SetString("LastFeedbackTime", "yesterday-ish");
  EXPECT_TRUE(ZandorSDK::Feedback::IsCooldownReady()) << "garbage counts as ready";
  EXPECT_TRUE(engine::Log::Contains("LastFeedbackTime cannot be read as a time"));
  ZandorSDK::Feedback::DisplayFeedbackPanel("");
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Controller()->levelNumber, "0") << "no level number gives \"0\"";
  EXPECT_TRUE(Panel()->gameObject().activeSelf());
}

TEST_F(FeedbackTest, FeedbackSwitchedOffNeverOpensTheForm) {
  settings.isParlixFeedbackEnabled = false;
  Start(10);
  // No report is stored, so the cooldown alone would say ready; the switch has to win.
  EXPECT_FALSE(ZandorSDK::Feedback::IsCooldownReady());
  ZandorSDK::Feedback::DisplayFeedbackPanel("2");
  EXPECT_FALSE(Panel()->gameObject().activeSelf());
}

TEST_F(FeedbackTest, InvalidFieldsShakeTheButtonAndFlashTheField) {
  Start(10);
  ZandorSDK::Feedback::DisplayFeedbackPanel("5");
  FeedbackReportPanel* p = Panel();
  // Each row leaves exactly one field invalid and names the background that must flash and the one
  // that must not change. The image pointers are borrowed from the panel.
  struct Case {
    const char* what;
    const char* category;  // null keeps "Select issue"
    const char* message;
    engine::Image* flashes;
    engine::Image* stays;
  };
  const Case cases[] = {
      {"no category", nullptr, "It crashed", p->categoryMenuBackground.get(), p->messageFieldBackground.get()},
      {"empty message", "Ads problem", "", p->messageFieldBackground.get(), p->categoryMenuBackground.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous row entered and shows the form again, so that each row fails for
    // its own reason.
    p->ResetForm();
    if (c.category) Fill(c.category, c.message);
    else p->messageInputField->SetText(c.message);
    p->OnSendPressed();
    // Over the animation the button's z rotation peaks exactly at +15 and -15 degrees and the
    // field reaches the fail colour exactly, while the other field keeps the default.
    float highest = 0, lowest = 0, reddest = 0;
    // Samples before each step, so the state right after the press is included; 70 frames are
    // enough for the animation to finish.
    for (int frame = 0; frame < 70; ++frame) {
      const engine::Quat q = p->sendButton->transform().localRotation();
      // For a turn about z the quaternion holds sin and cos of half the angle in z and w: at 15
      // degrees these are sin 7.5 and cos 7.5, and doubling the arctangent gives 15 back.
      const float z = glm::degrees(2.0f * std::atan2(q.z, q.w));
      highest = std::max(highest, z);
      lowest = std::min(lowest, z);
      // The green channel alone stands for the colour: the largest distance from the default is
      // kept and later compared with that of the fail colour.
      reddest = std::max(reddest, std::abs(c.flashes->color.g - p->defaultViewBackgroundColor.g));
      EXPECT_EQ(c.stays->color.g, p->defaultViewBackgroundColor.g);
      Step();
    }
    EXPECT_NEAR(highest, 15.0f, 1e-3f);
    EXPECT_NEAR(lowest, -15.0f, 1e-3f);
    EXPECT_NEAR(reddest, std::abs(p->failViewBackgroundColor.g - p->defaultViewBackgroundColor.g), 1e-4f);
    // After the shake the button must be back at rest and the field back in its default colour, or
    // repeated failures would leave the form tilted or tinted.
    EXPECT_NEAR(glm::angle(p->sendButton->transform().localRotation()), 0.0f, 1e-4f);
    EXPECT_EQ(c.flashes->color.g, p->defaultViewBackgroundColor.g);
    EXPECT_TRUE(p->sendView->activeSelf());
    EXPECT_FALSE(engine::Preferences::HasKey("LastFeedbackTime")) << "nothing was sent";
  }
  // Worked by hand: 1 - 0.5² = 0.75, then 2 · 0.25² = 0.125 in the first half and 1 - 0.5² / 2 =
  // 0.875 in the second.
  EXPECT_FLOAT_EQ(FeedbackReportPanel::EaseOutQuad(0.5f), 0.75f);
  EXPECT_FLOAT_EQ(FeedbackReportPanel::EaseInOutQuad(0.25f), 0.125f);
  EXPECT_FLOAT_EQ(FeedbackReportPanel::EaseInOutQuad(0.75f), 0.875f);
}

TEST_F(FeedbackTest, DeviceNameCutAndReportBody) {
  Start(10);
  // The empty level number has to arrive in the report as "0".
  Controller()->OpenFeedbackPanel("");
  FeedbackData d = Controller()->BuildFeedbackData("Bug or glitch", "text");
  EXPECT_EQ(d.current_level, "0");
  EXPECT_EQ(d.game_build_version, "0");
  EXPECT_EQ(d.sdk_test_group, "1");
  EXPECT_EQ(d.game_version, "1.0.0");
  // The device and system names depend on the machine that runs the test, so they are only
  // required to be present.
  EXPECT_FALSE(d.device_name.empty());
  EXPECT_FALSE(d.game_os_version.empty());
}

class FeedbackServerTest : public FeedbackTest {
 protected:
  sdktest::TestCertificates certs;
  // Certificates are made anew for each test in its own data directory. A failed assertion here
  // keeps the test body from running without them.
  void SetUp() override { ASSERT_TRUE(certs.Make(world.dataDir() / "tls")) << "openssl could not make certificates"; }

  /// Sends a full form through the panel to `server` and waits for the controller's answer line.
  void SendThroughTheForm(const std::string& host, const std::string& waitFor) {
    settings.parlixFeedbackHost = host;
    // Makes the test's own certificate authority known to the request; without it the local
    // server's certificate could not be verified.
    services.webRequestCaFile = certs.caCert.string();
    Start(10);
    ZandorSDK::Feedback::DisplayFeedbackPanel("12");
    // The last word holds two-byte UTF-8 characters, so the receiving side can check that text
    // beyond ASCII arrives unchanged.
    Fill("Game crashed", "The game froze after the second map. \xC3\xA9t\xC3\xA9");
    Panel()->OnSendPressed();
    EXPECT_TRUE(Panel()->sentView->activeSelf()) << "the player sees the sent view whatever the outcome";
    EXPECT_TRUE(engine::Preferences::HasKey("LastFeedbackTime")) << "the cooldown starts at once";
    EXPECT_FALSE(ZandorSDK::Feedback::IsCooldownReady());
    EXPECT_TRUE(StepUntilLogged(waitFor)) << waitFor;
  }
};

TEST_F(FeedbackServerTest, ReportReachesTheServerOverVerifiedTls) {
  sdktest::TlsTestServer server(certs.goodCert, certs.goodKey, sdktest::TlsTestServer::Answer::Ok);
  ASSERT_TRUE(server.ok());
  // The host ends in a slash on purpose: the path received must still begin with a single one.
  SendThroughTheForm(server.url() + "/", "Feedback Sent! Response:  {\"status\":\"created\"}");
  auto req = server.request();
  ASSERT_TRUE(req);
  EXPECT_EQ(req->method, "POST");
  EXPECT_EQ(req->path, "/feedback/api/create-feedback");
  EXPECT_EQ(req->headers["Api-Key"], kToken);
  EXPECT_EQ(req->headers["Accept"], "application/json");
  EXPECT_EQ(req->headers["Content-Type"], "application/json");
  // The ordered variant keeps the keys as they were sent; plain `json` would sort them and hide a
  // wrong order.
  auto body = nlohmann::ordered_json::parse(req->body);
  std::vector<std::string> keys;
  for (auto& [k, v] : body.items()) keys.push_back(k);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"game_name", "game_version", "game_build_version", "game_os_version",
                                      "current_level", "device_name", "sdk_test_group", "device_language", "payload"}));
  EXPECT_EQ(body["current_level"], "12");
  EXPECT_EQ(body["game_name"], "zandor-idle");
  EXPECT_EQ(body["sdk_test_group"], "1");
  EXPECT_EQ(body["payload"]["header_field"], "Game crashed");
  EXPECT_EQ(body["payload"]["details_field"], "The game froze after the second map. \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(FeedbackReportController::deliveredCount, 1);
  // Writes the preferences out first, so the search below covers them as well.
  engine::Preferences::Save();
  EXPECT_EQ(AllWritten().find(kToken), std::string::npos) << "the token went only into the header";
}

TEST_F(FeedbackServerTest, AHundredThousandCharacterMessageArrivesWhole) {
  sdktest::TlsTestServer server(certs.goodCert, certs.goodKey, sdktest::TlsTestServer::Answer::Ok);
  ASSERT_TRUE(server.ok());
  settings.parlixFeedbackHost = server.url();
  services.webRequestCaFile = certs.caCert.string();
  Start(10);
  const std::string message(100000, 'z');
  // Goes straight to the controller, so this checks the sending alone, without the form.
  Controller()->SendFeedback("Other", message);
  ASSERT_TRUE(StepUntilLogged("Feedback Sent! Response:  "));
  auto req = server.request();
  ASSERT_TRUE(req);
  EXPECT_EQ(nlohmann::json::parse(req->body)["payload"]["details_field"], message);
}

TEST_F(FeedbackServerTest, CertificateForAnotherNameGetsNothing) {
  // The server presents a certificate issued for a different name, so the client has to break off
  // before it sends the request with the token in its header.
  sdktest::TlsTestServer server(certs.wrongCert, certs.wrongKey, sdktest::TlsTestServer::Answer::Ok);
  ASSERT_TRUE(server.ok());
  SendThroughTheForm(server.url(), "Web Request Result Error:  ");
  EXPECT_FALSE(server.request()) << "no request may pass a failed host check";
  EXPECT_EQ(FeedbackReportController::deliveredCount, 0);
  EXPECT_EQ(AllWritten().find(kToken), std::string::npos);
}

TEST_F(FeedbackServerTest, ServerFailuresAreLoggedOnly) {
  struct Case {
    sdktest::TlsTestServer::Answer answer;
    const char* logged;
  };
  const Case cases[] = {
      {sdktest::TlsTestServer::Answer::ServerError, "Web Request Result Error:  HTTP/1.1 500"},
      {sdktest::TlsTestServer::Answer::Close, "Web Request Result Error:  "},
      {sdktest::TlsTestServer::Answer::Hang, "Web Request Result Error:  "},
  };
  // Bounds the round with the silent server, which would otherwise end only after the fixture's 3
  // s.
  services.webRequestTimeoutSeconds = 1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // Two of the rows wait for only the common start of the error line, which a line left over
    // from the round before would already satisfy.
    engine::Log::Clear();
    // The previous round started the one-day cooldown, which would keep the form from opening
    // again.
    engine::Preferences::DeleteKey("LastFeedbackTime");
    // Empty in the first round only: SendThroughTheForm starts the SDK there, and the later rounds
    // reuse it.
    if (ZandorSDKBehaviour::Instance) {
      ZandorSDK::Feedback::DisplayFeedbackPanel("1");
      Panel()->ResetForm();
    }
    sdktest::TlsTestServer server(certs.goodCert, certs.goodKey, c.answer);
    ASSERT_TRUE(server.ok());
    if (!ZandorSDKBehaviour::Instance) {
      SendThroughTheForm(server.url(), c.logged);
    } else {
      settings.parlixFeedbackHost = server.url();
      // The SDK is already running, so the new server's address has to be put into the live
      // settings by hand.
      Settings::SetInstance(settings);
      Fill("Other", "x");
      Panel()->OnSendPressed();
      EXPECT_TRUE(Panel()->sentView->activeSelf());
      EXPECT_TRUE(StepUntilLogged(c.logged));
    }
    EXPECT_FALSE(engine::Log::Contains("Feedback Sent!"));
  }
  EXPECT_EQ(FeedbackReportController::deliveredCount, 0);
}

TEST_F(FeedbackTest, HostsThatAreNotSecureAreRefusedBeforeSending) {
  Start(10);
  // Wrong schemes, an empty host, a user name in front of the host and a space inside it.
  for (const char* host : {"http://127.0.0.1:9", "https://", "", "ftp://x", "https://user@host", "https://a b"}) {
    SCOPED_TRACE(host);
    engine::Log::Clear();
    settings.parlixFeedbackHost = host;
    Settings::SetInstance(settings);
    Controller()->SendFeedback("Other", "message");
    EXPECT_TRUE(engine::Log::Contains("The feedback host must be an https address"));
    // Even a refused report starts the cooldown.
    EXPECT_TRUE(engine::Preferences::HasKey("LastFeedbackTime"));
  }
  // Counts requests, not attempts: each refusal came before one was made.
  EXPECT_EQ(FeedbackReportController::sentCount, 0);
  settings.parlixFeedbackToken = "";
  Settings::SetInstance(settings);
  // The host left over from the loop is still a refused one, so the token message appears without
  // the host having passed its own check.
  Controller()->SendFeedback("Other", "message");
  EXPECT_TRUE(engine::Log::Contains("Parlix Token Is Null Or Empty"));
  EXPECT_EQ(FeedbackReportController::sentCount, 0);
}

}  // namespace
