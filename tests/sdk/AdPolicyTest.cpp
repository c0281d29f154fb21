// The remote ad policy: which segments apply to a player, and what their cooldown, grace-period
// and ad-settings blocks change.
#include <fmt/format.h>

#include "engine/io/PreferenceStore.h"
#include "sdk/config/ConfigProcessor.h"
#include "sdk/core/AdManager.h"
#include "sdk/core/MaxAdProvider.h"
#include "sdk/core/ZandorSDK.h"
#include "tests/sdk/SdkFixture.h"

using namespace Zandor;
using Zandor::Monetization::Ads::AdType;
using sdktest::SdkTest;

namespace {

// Tests reach the policy in two ways. Some fill services.remoteConfig and call Start, so the whole
// start-up picks and applies segments. Others use Apply to run one handler on one document after
// start-up, which isolates what that handler writes into the active test group's settings or the
// global Settings.
class AdPolicyTest : public SdkTest {
 protected:
  AdPolicyTest() { settings.isFirebaseRemoteConfigEnabled = true; }

  // Usable only after Start. The reference is to the live record that handlers write to, so tests
  // both preset values through it and read the results.
  ZandorJusttrackTestGroupSettings& Record() { return *sdk()->activeTestGroupSettings; }
  // Leaves the type, networks and eCPM bounds at their defaults; the id and config names are
  // enough for tests that call a handler directly.
  static UserSegmentationInfo Segment(const std::string& id, std::vector<std::string> configs) {
    UserSegmentationInfo s;
    s.SegmentationId = id;
    s.Configs = std::move(configs);
    return s;
  }
  /// Applies one handler for `segment` and answers whether it raised its applied event.
  template <class Handler, class Config>
  bool Apply(const std::string& document, const UserSegmentationInfo& segment, bool isPended = false) {
    Handler handler{Config(Config().Parse(document))};
    bool applied = false;
    auto sub = handler.OnConfigApplied.Connect([&](const ConfigAppliedEventArgs& a) {
      applied = true;
      EXPECT_EQ(a.IsPended, isPended);
      EXPECT_EQ(a.SegmentationInfo.SegmentationId, segment.SegmentationId);
    });
    // The event is raised before ApplyConfig returns; that is why the flag can be read without
    // stepping the world.
    handler.ApplyConfig(segment, isPended);
    return applied;
  }
};

// ---------------------------------------------------------------------------------------------
// Segments

struct SegmentCase {
  const char* name;
  // Null stands for a remote value that is not JSON at all.
  const char* segments;  // the "segments" list
  const char* network;   // the player's lower-cased network
  int testGroup;
  // The lower bound is inclusive and the upper one exclusive: 0 matches a minimum of 0, while 6
  // misses the range 5 to 6. For a segment with networks, 0 means that no impression is known yet,
  // so a matching network makes it pending; a known 4 under a minimum of 5 neither matches nor
  // waits.
  float interstitialEcpm;
  // Compared in order. The sequence is that in which config names were claimed, not alphabetical:
  // one row expects cooldowns before ad_settings.
  std::vector<std::pair<std::string, std::string>> active;  // config name -> segment id
  std::vector<std::string> pending;
  // An empty text skips the log check; null is not allowed, because the first character is read.
  const char* logLine;
};

// Both segments want cooldowns. A network match outranks Default, so an organic player gets
// cooldowns from A and only grace_periods from B; a player of another network gets both from B.
constexpr const char* kOrganicAndDefault =
    R"([{"seg_id":"A","seg_type":"network","networks":["organic"],"configs":["cooldowns"]},
        {"seg_id":"B","seg_type":"Default","configs":["cooldowns","grace_periods"]}])";
// Needs both an organic player and an interstitial eCPM of at least 5; no upper bound is given.
constexpr const char* kPendingInterstitial =
    R"([{"seg_id":"P","seg_type":"networkwithecpm","networks":["organic"],"min_ecpm":5,"ad_type":"interstitial","configs":["cooldowns"]}])";

// Each config name is claimed separately, so one player can draw on several segments. The
// higher-priority type wins a name wherever it stands in the list, and between equals the earlier
// entry wins: N1 keeps cooldowns, N2 still gets ad_settings. A missing seg_type ranks below
// network, and a type may be given in another letter case or as a number. A rejected entry costs
// only itself, so later segments are still considered.
const SegmentCase kSegmentCases[] = {
    {"OrganicPlayerSplitsNetworkAndDefault",
     kOrganicAndDefault,
     "organic",
     2,
     0,
     {{"cooldowns", "A"}, {"grace_periods", "B"}},
     {},
     "Found a valid segment with id:  B for grace_periods"},
    {"PaidNetworkPlayerGetsOnlyDefault",
     kOrganicAndDefault,
     "localnetworka",
     2,
     0,
     {{"cooldowns", "B"}, {"grace_periods", "B"}},
     {},
     ""},
    {"NoNetworkGetsOnlyDefault",
     kOrganicAndDefault,
     nullptr,
     1,
     0,
     {{"cooldowns", "B"}, {"grace_periods", "B"}},
     {},
     ""},
    {"EcpmSegmentWaitsForTheFirstImpression",
     kPendingInterstitial,
     "organic",
     1,
     0,
     {},
     {"P"},
     "Pending segmentation detected:  P"},
    {"StoredEcpm6Matches", kPendingInterstitial, "organic", 1, 6, {{"cooldowns", "P"}}, {}, ""},
    {"StoredEcpm4NeitherMatchesNorWaits", kPendingInterstitial, "organic", 1, 4, {}, {}, ""},
    {"OtherNetworkNeverWaits", kPendingInterstitial, "localnetworka", 1, 0, {}, {}, ""},
    {"EcpmWithoutNetworksMatchesFromZero",
     R"([{"seg_id":"E","seg_type":"ecpm","min_ecpm":0,"ad_type":"interstitial","configs":["cooldowns"]}])",
     "organic",
     1,
     0,
     {{"cooldowns", "E"}},
     {},
     ""},
    {"EcpmWithoutNetworksIsNeverPending",
     R"([{"seg_id":"E","seg_type":"ecpm","min_ecpm":1,"ad_type":"interstitial","configs":["cooldowns"]}])",
     "organic",
     1,
     0,
     {},
     {},
     ""},
    {"UpperBoundIsExclusive",
     R"([{"seg_id":"E","seg_type":3,"min_ecpm":5,"max_ecpm":6,"ad_type":"interstitial","configs":["cooldowns"]}])",
     "organic",
     1,
     6,
     {},
     {},
     ""},
    {"MinEqualToMaxNeverMatches",
     R"([{"seg_id":"E","seg_type":"ecpm","min_ecpm":2,"max_ecpm":2,"ad_type":"interstitial","configs":["cooldowns"]}])",
     "organic",
     1,
     2,
     {},
     {},
     "Skipped a segment with an invalid eCPM range:  E"},
    {"TestGroup3IgnoresGroup1",
     R"([{"seg_id":"T","test_groups":[3],"configs":["cooldowns"]}])",
     "organic",
     1,
     0,
     {},
     {},
     ""},
    {"TestGroupListIncludesThePlayer",
     R"([{"seg_id":"T","test_groups":[1,3],"configs":["cooldowns"]}])",
     "organic",
     1,
     0,
     {{"cooldowns", "T"}},
     {},
     ""},
    {"FirstOfTwoEqualPrioritiesWins",
     R"([{"seg_id":"N1","seg_type":"network","networks":["organic"],"configs":["cooldowns"]},
         {"seg_id":"N2","seg_type":"network","networks":["organic"],"configs":["cooldowns","ad_settings"]}])",
     "organic",
     1,
     0,
     {{"cooldowns", "N1"}, {"ad_settings", "N2"}},
     {},
     ""},
    {"LaterHigherPriorityTakesTheName",
     R"([{"seg_id":"D","configs":["cooldowns"]},{"seg_id":"N","seg_type":"NETWORK","networks":["organic"],"configs":["cooldowns"]}])",
     "organic",
     1,
     0,
     {{"cooldowns", "N"}},
     {},
     "Found a valid segment with id:  N for cooldowns"},
    // A segment without an id is walked like any other: it takes the name first, and its
    // blocks, looked up by an empty id, change nothing later.
    {"SegmentWithoutIdStillTakesItsNames",
     R"([{"configs":["cooldowns"]},{"seg_id":"G","configs":["cooldowns"]}])",
     "organic",
     1,
     0,
     {{"cooldowns", ""}},
     {},
     ""},
    // Bad input: each bad segment is logged and skipped; the good ones still apply.
    {"UnknownTypeIsSkipped",
     R"([{"seg_id":"X","seg_type":"vip","configs":["cooldowns"]},{"seg_id":"G","seg_type":"default","configs":["grace_periods"]}])",
     "organic",
     1,
     0,
     {{"grace_periods", "G"}},
     {},
     "entry 1 skipped: unknown seg_type \"vip\""},
    {"NegativeTypeNumberIsSkipped",
     R"([{"seg_id":"X","seg_type":-1,"configs":["cooldowns"]}])",
     "organic",
     1,
     0,
     {},
     {},
     "entry 1 skipped: unknown seg_type -1"},
    {"RepeatedIdsBothCount",
     R"([{"seg_id":"A","configs":["cooldowns"]},{"seg_id":"A","configs":["grace_periods"]}])",
     "organic",
     1,
     0,
     {{"cooldowns", "A"}, {"grace_periods", "A"}},
     {},
     ""},
    {"MinAboveMaxIsSkipped",
     R"([{"seg_id":"E","seg_type":"networkwithecpm","networks":["organic"],"min_ecpm":5,"max_ecpm":3,"ad_type":"interstitial","configs":["cooldowns"]}])",
     "organic",
     1,
     0,
     {},
     {},
     "Skipped a segment with an invalid eCPM range:  E"},
    // The eCPM is looked up by the exact lower-case name; any other spelling has none.
    {"AdTypeNamesAreLowerCase",
     R"([{"seg_id":"E","seg_type":"ecpm","min_ecpm":5,"ad_type":"Interstitial","configs":["cooldowns"]}])",
     "organic",
     1,
     6,
     {},
     {},
     "Segment E tests the eCPM of 'Interstitial'; only banner, interstitial and rewardedvideo have one"},
    {"TestGroupsThatAreNotWholeNumbersAreSkipped",
     R"([{"seg_id":"T","test_groups":[1.5],"configs":["cooldowns"]}])",
     "organic",
     1,
     0,
     {},
     {},
     "'test_groups' holds a value that is not a whole number"},
    {"ListThatIsNotJson",
     nullptr,
     "organic",
     1,
     0,
     {},
     {},
     "UserSegmentationConfig : Failed to deserialize data from remote:  "},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter, because the fixture already derives from a
// GoogleTest base; TestWithParam would bring in a second one.
class SegmentScenario : public AdPolicyTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentScenario, PicksActiveAndPendingSegments) {
  const SegmentCase& c = GetParam();
  // Doubled braces are literal ones to fmt, so a row's list becomes the value of "segments" in a
  // single object.
  services.remoteConfig["UserSegmentationConfig"] =
      c.segments ? fmt::format(R"({{"segments":{}}})", c.segments) : "not json";
  Start(60);
  // The criteria are built by hand from the row and not from the started player, so the outcome
  // depends on the row alone. Start is still needed first, since the remote values reach the
  // registry during start-up.
  UserSegmentationCriteria criteria;
  criteria.TestGroupID = c.testGroup;
  if (c.network) criteria.NetworkName = c.network;
  criteria.InterstitialEcpm = c.interstitialEcpm;
  UserSegmentationManager manager(&RemoteConfigRegistry::Parameters());
  std::vector<std::pair<std::string, std::string>> active;
  std::vector<std::string> pending;
  int answers = 0;
  manager.GetActiveSegments(criteria, [&](const ActiveSegments& a, const std::vector<UserSegmentationInfo>& p) {
    ++answers;
    for (auto& [name, seg] : a) active.emplace_back(name, seg.SegmentationId);
    for (auto& seg : p) pending.push_back(seg.SegmentationId);
  });
  // Exactly one answer, given before GetActiveSegments returns, also when the list is broken or
  // nothing matches.
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(active, c.active);
  EXPECT_EQ(pending, c.pending);
  if (*c.logLine) {
    EXPECT_TRUE(engine::Log::Contains(c.logLine)) << c.logLine;
  }
}

// The row's name becomes part of the test's name, so it must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sdk, SegmentScenario, ::testing::ValuesIn(kSegmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdPolicyTest, DistinctSegmentsKeepTheFirstOfEachIdInOrder) {
  UserSegmentationInfo a = Segment("A", {"cooldowns"}), b = Segment("B", {"cooldowns", "grace_periods"});
  // A holds two names with B between them. The result keeps A once, at its first place, which sets
  // the order in which segments get applied.
  const ActiveSegments active = {{"cooldowns", a}, {"ad_settings", b}, {"grace_periods", a}};
  const auto distinct = UserSegmentationManager::GetDistinctSegmentsById(active);
  ASSERT_EQ(distinct.size(), 2u);
  EXPECT_EQ(distinct[0].SegmentationId, "A");
  EXPECT_EQ(distinct[1].SegmentationId, "B");
}

TEST_F(AdPolicyTest, StartUpAppliesEveryDistinctSegmentInOrderBeforeTheProviders) {
  // The organic player: A wins "cooldowns", B wins "grace_periods" and also applies its own
  // cooldown after A's, so B's value stands.
  services.remoteConfig = {
      {"UserSegmentationConfig", fmt::format(R"({{"segments":{}}})", kOrganicAndDefault)},
      {"DynamicCooldownConfig", R"({"cooldowns":[{"seg_id":"A","value":20},{"seg_id":"B","value":50}]})"},
      {"GracePeriodConfig",
       R"({"grace_periods":[{"seg_id":"B","is_enabled":true,"new_user_value":120,"old_user_value":45}]})"}};
  // The segment list says "organic"; the match works because the player's network is lower-cased
  // first.
  services.attribution.network = "Organic";
  std::vector<std::string> found;
  bool providersStartedFirst = false;
  auto sub =
      ZandorSDKBehaviour::OnActiveUserSegmentsFound().Connect([&](const std::vector<UserSegmentationInfo>& list) {
        for (auto& s : list) found.push_back(s.SegmentationId);
        // The provider must not exist yet when the segments are announced, because they may still
        // change the settings it registers with.
        providersStartedFirst = sdk()->maxAdProvider != nullptr;
      });
  Start(60);
  EXPECT_EQ(found, (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(providersStartedFirst);
  ASSERT_NE(sdk()->maxAdProvider, nullptr);
  EXPECT_FLOAT_EQ(Record().interstitialCooldown, 50.0f);
  EXPECT_TRUE(Record().isGracePeriodEnabled);
  // A player in a new world counts as new, so new_user_value applies and not the 45 for returning
  // ones.
  EXPECT_FLOAT_EQ(Record().gracePeriodCooldown, 120.0f);
  std::vector<std::string> cooldowns;
  for (auto& e : Events("attribution", "cooldown_set")) cooldowns.push_back(e["parameters"]["cooldown_value"]);
  // The order of the events proves that A's 20 was applied first and then overwritten by B's 50;
  // the record alone would show only the last value.
  EXPECT_EQ(cooldowns, (std::vector<std::string>{"20", "50"}));
  // The grace period holds the first interstitial back although the cooldown of 50 s has not
  // been asked for yet either.
  EXPECT_FALSE(ZandorSDK::Monetization::IsGracePeriodExpired());
}

// A Network segment "x" that this organic player does not match, then a Default segment of the
// same id: the second one matches, and the cooldown block of "x" applies.
TEST_F(AdPolicyTest, ARepeatedIdAppliesItsBlockWhenTheLaterSegmentMatches) {
  services.remoteConfig = {
      {"UserSegmentationConfig",
       R"({"segments":[{"seg_id":"x","seg_type":"network","networks":["paid"],"configs":["cooldowns"]},
                                                {"seg_id":"x","seg_type":"default","configs":["cooldowns"]}]})"},
      {"DynamicCooldownConfig", R"({"cooldowns":[{"seg_id":"x","value":7}]})"}};
  services.attribution.network = "Organic";
  settings.testGroup1Settings.interstitialCooldown = 30;
  std::vector<std::string> applied;
  auto sub =
      ZandorSDKBehaviour::OnActiveUserSegmentsFound().Connect([&](const std::vector<UserSegmentationInfo>& list) {
        for (auto& seg : list) applied.push_back(seg.SegmentationId);
      });
  Start(60);
  ASSERT_NE(sdk()->maxAdProvider, nullptr);
  // The id appears once, through the Default segment; the network one does not match and must not
  // hide it.
  EXPECT_EQ(applied, std::vector<std::string>{"x"});
  EXPECT_FLOAT_EQ(Record().interstitialCooldown, 7.0f);
}

struct PendingCase {
  const char* name;
  AdType type;
  // Revenue of one impression. Its eCPM is a thousand times that: 0.006 gives 6, which meets the
  // segment's minimum of 5, and 0.004 gives 4, which does not.
  double revenue;
  bool applied;
};

class PendingScenario : public AdPolicyTest, public ::testing::WithParamInterface<PendingCase> {};

// With no stored eCPM, P cannot be decided at start-up and is kept in pendingSegments while the
// test group's cooldown of 30 stays in force. A paid interstitial then supplies the missing
// number: a match applies P's cooldown of 45 and takes it off the list, and the other rows leave
// both unchanged.
TEST_P(PendingScenario, FirstPaidImpressionAppliesAPendingSegmentInRange) {
  const PendingCase& c = GetParam();
  services.remoteConfig = {{"UserSegmentationConfig", fmt::format(R"({{"segments":{}}})", kPendingInterstitial)},
                           {"DynamicCooldownConfig", R"({"cooldowns":[{"seg_id":"P","value":45}]})"}};
  Start(60);
  ASSERT_EQ(sdk()->pendingSegments.size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("1 Pending segments require ECPM."));
  EXPECT_FLOAT_EQ(Record().interstitialCooldown, 30.0f);

  Monetization::Ads::AdEventInfo paid;
  paid.adType = c.type;
  paid.adEvent = Monetization::Ads::AdEvent::Paid;
  paid.MaxImpressionData = platform::ImpressionData{"inter-unit", "INTER", "NetA", "", c.revenue};
  // Hands the event straight to the manager, so no advert has to be loaded or shown and the
  // revenue is exactly the row's.
  sdk()->adManager->HandleMainAdEvent(paid);

  EXPECT_FLOAT_EQ(Record().interstitialCooldown, c.applied ? 45.0f : 30.0f);
  // P stays on the list after an eCPM of 4, although a stored 4 at start-up would neither match
  // nor wait.
  EXPECT_EQ(sdk()->pendingSegments.empty(), c.applied);
  // The next request already sees the new cooldown: 41 s after start, 30 s has passed, 45 s not.
  StepSeconds(40.0f);
  EXPECT_EQ(ZandorSDK::Monetization::IsInterstitialCooldownReady(), !c.applied);
  auto events = Events("attribution", "cooldown_set");
  ASSERT_EQ(events.size(), c.applied ? 1u : 0u);
  if (c.applied) {
    // Reported as text, and true here because the segment was applied from the pending list.
    EXPECT_EQ(events[0]["parameters"]["waited_for_first_impression"], "true");
    EXPECT_EQ(events[0]["parameters"]["config_type"], "NetworkWithEcpm");
  }
}

const PendingCase kPendingCases[] = {
    {"Ecpm6Applies", AdType::Interstitial, 0.006, true},
    {"Ecpm4StaysPending", AdType::Interstitial, 0.004, false},
    {"AnotherAdTypeLeavesItWaiting", AdType::RewardedVideo, 0.006, false},
};
INSTANTIATE_TEST_SUITE_P(Sdk, PendingScenario, ::testing::ValuesIn(kPendingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Cooldowns and grace periods

TEST_F(AdPolicyTest, CooldownsAboveZeroAreAppliedOthersIgnored) {
  struct Case {
    // Pasted as it is into the document, which lets a row hold a number or, with its own quotes, a
    // string.
    const char* value;  // the JSON of "value"
    // 30 doubles as the mark of a rejected value, since every round starts from it.
    float expected;
    const char* logLine;
  };
  // Zero and negative values parse but are refused by the handler, while a string or 1e39, beyond
  // the float maximum of about 3.4e38, already loses the entry during parsing. The different log
  // lines tell the two apart.
  const Case cases[] = {
      {"45", 45.0f, "DynamicCooldownHandler : Setting final cooldown value:  45"},
      {"12.5", 12.5f, "Extracted cooldown value for segmentation:  12.5"},
      {"0", 30.0f, "Invalid data for segmentation:  S"},
      {"-5", 30.0f, "Invalid data for segmentation:  S"},
      {"\"45\"", 30.0f, "entry 1 skipped: 'value' is not a number"},
      {"1e39", 30.0f, "entry 1 skipped: 'value' is out of range"},
  };
  Start(60);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Put back each round; otherwise an accepted 45 would still be there when a refused value
    // expects no change.
    Record().interstitialCooldown = 30.0f;
    const std::string doc = fmt::format(R"({{"cooldowns":[{{"seg_id":"S","value":{}}}]}})", c.value);
    const bool applied = Apply<DynamicCooldownHandler, DynamicCooldownConfig>(doc, Segment("S", {"cooldowns"}));
    EXPECT_FLOAT_EQ(Record().interstitialCooldown, c.expected);
    EXPECT_EQ(applied, c.expected != 30.0f);
    EXPECT_TRUE(engine::Log::Contains(c.logLine)) << c.logLine;
  }
  // Only the first entry of a segment counts, even when a later one would be usable.
  Record().interstitialCooldown = 30.0f;
  // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
  // between the template arguments.
  EXPECT_FALSE((Apply<DynamicCooldownHandler, DynamicCooldownConfig>(
      R"({"cooldowns":[{"seg_id":"S","value":0},{"seg_id":"S","value":20}]})", Segment("S", {"cooldowns"}))));
  EXPECT_FLOAT_EQ(Record().interstitialCooldown, 30.0f);
}

TEST_F(AdPolicyTest, ABadEntryIsReportedOnceAndCostsOnlyItself) {
  // Both segments read the cooldown document; its bad entry is news once.
  services.remoteConfig = {
      {"UserSegmentationConfig",
       R"({"segments":[{"seg_id":"A","seg_type":"network","networks":["organic"],"configs":["cooldowns"]},
                       {"seg_id":"B","configs":["cooldowns","grace_periods"]}]})"},
      {"DynamicCooldownConfig", R"({"cooldowns":[{"seg_id":"A","value":"fast"},{"seg_id":"B","value":25}]})"}};
  Start(60);
  EXPECT_EQ(engine::Log::Count(
                "DynamicCooldown : Failed to deserialize data from remote:  entry 1 skipped: 'value' is not a number"),
            1);
  EXPECT_FLOAT_EQ(Record().interstitialCooldown, 25.0f);
}

TEST_F(AdPolicyTest, GracePeriodTakesTheSegmentEntryOrTheDefaultOne) {
  struct Case {
    const char* name;
    const char* document;
    int isNewUser;
    bool enabled;
    float seconds;
  };
  constexpr const char* kEntry =
      R"({"grace_periods":[{"seg_id":"S","is_enabled":true,"new_user_value":120,"old_user_value":45}]})";
  // Switching off is separate from the length: SwitchedOff still stores its 120 seconds. That row
  // also spells its keys in another letter case, and the 120 proves they were understood, as the
  // default entry would have given 0.
  const Case cases[] = {
      {"NewPlayer", kEntry, 1, true, 120.0f},
      {"ReturningPlayer", kEntry, 0, true, 45.0f},
      {"SwitchedOff", R"({"GRACE_PERIODS":[{"Seg_Id":"S","is_enabled":false,"new_user_value":120}]})", 1, false,
       120.0f},
      {"NoEntryTakesTheDefault", R"({"grace_periods":[{"seg_id":"other","is_enabled":true,"new_user_value":9}]})", 1,
       false, 0.0f},
      {"EmptyListTakesTheDefault", R"({"grace_periods":null})", 1, false, 0.0f},
      {"NotJsonTakesTheDefault", "{grace", 0, false, 0.0f},
      {"BadEntryIsSkippedForTheDefault", R"({"grace_periods":[{"seg_id":"S","is_enabled":"yes"}]})", 1, false, 0.0f},
  };
  Start(60);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Preset to on and 60 s so that the default entry, off with 0 s, shows up as a write and not
    // as a leftover.
    Record().isGracePeriodEnabled = true;  // the test group had it on
    Record().gracePeriodCooldown = 60.0f;
    // Read when the handler applies the block, not at start-up, so changing it between rounds
    // works: 1 selects new_user_value, 0 old_user_value.
    engine::Preferences::SetInt("IsNewUser", c.isNewUser);
    // The default entry raises the applied event like any other.
    EXPECT_TRUE((Apply<GracePeriodHandler, GracePeriodConfig>(c.document, Segment("S", {"grace_periods"}), true)));
    EXPECT_EQ(Record().isGracePeriodEnabled, c.enabled);
    EXPECT_FLOAT_EQ(Record().gracePeriodCooldown, c.seconds);
  }
  EXPECT_TRUE(engine::Log::Contains("GracePeriodHandler : Applied config - Enabled: False, Cooldown: 0"));
  EXPECT_TRUE(engine::Log::Contains("GracePeriodHandler : Applied config - Enabled: True, Cooldown: 45"));
}

TEST_F(AdPolicyTest, GracePeriodHoldsInterstitialsLongerForANewPlayer) {
  services.remoteConfig = {
      {"UserSegmentationConfig", R"({"segments":[{"seg_id":"S","configs":["grace_periods"]}]})"},
      {"GracePeriodConfig",
       R"({"grace_periods":[{"seg_id":"S","is_enabled":true,"new_user_value":120,"old_user_value":45}]})"}};
  settings.testGroup1Settings.interstitialCooldown = 10;
  Start(1);
  // The two steps straddle the limit: after 119 s the 120 s period still holds, after 120.5 s it
  // is over. The restarted world does the same around 45 s with 44 and 45.5.
  StepSeconds(119.0f);
  EXPECT_FALSE(ZandorSDK::Monetization::IsGracePeriodExpired());
  StepSeconds(1.5f);
  EXPECT_TRUE(ZandorSDK::Monetization::IsGracePeriodExpired());
  engine().SetPaused(true);  // the player has been away once: returning from now on
  // Preferences outlive the restart, and with them the returning-player mark, while the grace
  // period begins anew and now lasts 45 s.
  world.Restart();
  Start(1);
  StepSeconds(44.0f);
  EXPECT_FALSE(ZandorSDK::Monetization::IsGracePeriodExpired());
  StepSeconds(1.5f);
  EXPECT_TRUE(ZandorSDK::Monetization::IsGracePeriodExpired());
}

// ---------------------------------------------------------------------------------------------
// Ad settings

TEST(AdSettingsValidity, FollowsTheThreeRules) {
  // IsValid is told whether bidding and two interstitials are in use, as the same ids can suffice
  // for one setup and not for another.
  AdTypeSettings inter{true, "id", std::nullopt, std::nullopt};
  EXPECT_TRUE(inter.IsValid(false, false));
  EXPECT_FALSE(inter.IsValid(false, true));  // the second unit is missing
  EXPECT_FALSE(inter.IsValid(true, false));  // the bidding slot is missing
  // A type that is switched off needs no ids, whatever is in use.
  EXPECT_TRUE((AdTypeSettings{false, std::nullopt, std::nullopt, std::nullopt}.IsValid(true, true)));
  EXPECT_FALSE((AdTypeSettings{true, "", std::nullopt, std::nullopt}.IsValid(false, false)));

  PlatformBasedAdSettings platformSettings;
  EXPECT_FALSE(platformSettings.IsValid());  // nothing present
  platformSettings.Banner = AdTypeSettings{true, std::nullopt, std::nullopt, std::nullopt};
  EXPECT_FALSE(platformSettings.IsValid());
  // One valid type is enough; the enabled banner without a unit id stays invalid.
  platformSettings.Mrec = AdTypeSettings{false, std::nullopt, std::nullopt, std::nullopt};
  EXPECT_TRUE(platformSettings.IsValid());  // a disabled type is valid
  PlatformBasedAdSettings onlySwitch;
  // Even false counts as content: what matters is that the switch was given.
  onlySwitch.IsTwoIntersEnabled = false;
  EXPECT_TRUE(onlySwitch.IsValid());

  DynamicAdSettingsInfo info;
  info.IOSAdSettings = onlySwitch;
  EXPECT_FALSE(info.IsValid());  // no segment id
  info.SegmentationId = "S";
  EXPECT_TRUE(info.IsValid());
}

struct AdSettingsCase {
  const char* name;
  const char* entries;  // the "ad_settings" list
  // False when the list offers no usable Android block for segment S; the remaining columns must
  // then show the starting state.
  bool applied;
  // the expected state afterwards
  bool banner, interstitial, twoInters, amazon;
  const char* interId;
  const char* interHighId;
  const char* bannerId;
  const char* rewardedId;
  const char* biddingInterSlot;
  const char* logLine;
};

// Rows start with banner, interstitial and two interstitials on, bidding off, and the ids
// inter-unit, inter-high-unit, banner-unit, rewarded-unit and bid-inter; a different value was
// written by the handler. An id is written only for an enabled type: the switched-off banner keeps
// banner-unit although a new id came with it. Where two entries share an id, the first valid one
// is used, so the enabled banner without a unit is passed over for the rewarded video entry. A
// malformed entry is dropped before its banner switch can take effect.
const AdSettingsCase kAdSettingsCases[] = {
    {"OnlyTwoIntersSwitchedOff", R"([{"seg_id":"S","android":{"two_inters_enabled":false}}])", true, true, true, false,
     false, "inter-unit", "inter-high-unit", "banner-unit", "rewarded-unit", "bid-inter", ""},
    {"TwoIntersWithoutSecondIdSetsOnlyTheNormalUnit",
     R"([{"seg_id":"S","android":{"two_inters_enabled":true,"inter":{"enabled":true,"max_id":"inter-remote"}}}])", true,
     true, true, true, false, "inter-remote", "inter-high-unit", "banner-unit", "rewarded-unit", "bid-inter", ""},
    {"SecondIdWithTwoInters",
     R"([{"seg_id":"S","android":{"two_inters_enabled":true,"inter":{"enabled":true,"max_id":"i2","max_second_id":"i2-high"}}}])",
     true, true, true, true, false, "i2", "i2-high", "banner-unit", "rewarded-unit", "bid-inter", ""},
    {"BannerOffKeepsItsIds", R"([{"seg_id":"S","android":{"banner":{"enabled":false,"max_id":"banner-remote"}}}])",
     true, false, true, true, false, "inter-unit", "inter-high-unit", "banner-unit", "rewarded-unit", "bid-inter", ""},
    {"BiddingSwitchedOnTakesTheSlot",
     R"([{"seg_id":"S","android":{"amazon_enabled":true,"inter":{"enabled":true,"max_id":"i3","amazon_id":"slot3"}}}])",
     true, true, true, true, true, "i3", "inter-high-unit", "banner-unit", "rewarded-unit", "slot3", ""},
    {"FirstValidOfTwoEntriesWithOneId",
     R"([{"seg_id":"S","android":{"banner":{"enabled":true}}},{"seg_id":"S","android":{"rv":{"enabled":true,"max_id":"rv-remote"}}}])",
     true, true, true, true, false, "inter-unit", "inter-high-unit", "banner-unit", "rv-remote", "bid-inter",
     "Found dynamic ad setting for segmentation S"},
    {"OnlyIosChangesNothing", R"([{"seg_id":"S","ios":{"two_inters_enabled":false,"banner":{"enabled":false}}}])",
     false, true, true, true, false, "inter-unit", "inter-high-unit", "banner-unit", "rewarded-unit", "bid-inter", ""},
    {"OtherSegmentChangesNothing", R"([{"seg_id":"T","android":{"banner":{"enabled":false}}}])", false, true, true,
     true, false, "inter-unit", "inter-high-unit", "banner-unit", "rewarded-unit", "bid-inter",
     "Invalid data for segmentation:  S"},
    {"EmptyUnitIdKeepsTheOldOne",
     R"([{"seg_id":"S","android":{"two_inters_enabled":true,"inter":{"enabled":true,"max_id":""}}}])", true, true, true,
     true, false, "inter-unit", "inter-high-unit", "banner-unit", "rewarded-unit", "bid-inter", ""},
    // Bad blocks are skipped whole: none of them switches an advert off.
    {"UnitIdThatIsNotText",
     R"([{"seg_id":"S","android":{"banner":{"enabled":false},"inter":{"enabled":true,"max_id":123}}}])", false, true,
     true, true, false, "inter-unit", "inter-high-unit", "banner-unit", "rewarded-unit", "bid-inter",
     "entry 1 skipped: 'max_id' is not a string"},
    {"UnitIdWithBlanks",
     R"([{"seg_id":"S","android":{"banner":{"enabled":false},"inter":{"enabled":true,"max_id":"inter unit"}}}])", false,
     true, true, true, false, "inter-unit", "inter-high-unit", "banner-unit", "rewarded-unit", "bid-inter",
     "entry 1 skipped: 'max_id' is malformed"},
    {"TypeWithoutItsSwitch", R"([{"seg_id":"S","android":{"banner":{"max_id":"b2"}}}])", false, true, true, true, false,
     "inter-unit", "inter-high-unit", "banner-unit", "rewarded-unit", "bid-inter",
     "'banner' has no true/false 'enabled'"},
    {"SwitchAsText", R"([{"seg_id":"S","android":{"banner":{"enabled":"false"}}}])", false, true, true, true, false,
     "inter-unit", "inter-high-unit", "banner-unit", "rewarded-unit", "bid-inter",
     "'banner' has no true/false 'enabled'"},
    {"BlockThatIsNotAnObject", R"([{"seg_id":"S","android":"off"}])", false, true, true, true, false, "inter-unit",
     "inter-high-unit", "banner-unit", "rewarded-unit", "bid-inter", "'android' is not an object"},
};

void PrintTo(const AdSettingsCase& c, std::ostream* os) { *os << c.name; }

class AdSettingsScenario : public AdPolicyTest, public ::testing::WithParamInterface<AdSettingsCase> {};

TEST_P(AdSettingsScenario, WritesTheAndroidBlock) {
  const AdSettingsCase& c = GetParam();
  // Switched on so that the row turning it off shows a change; likewise the bidding slot needs a
  // value to tell kept from replaced. Both go in before Start.
  settings.testGroup1Settings.isTwoAdsPlacementEnabled = true;
  settings.amazonSettings.interstitialPlacementIdAndroid = "bid-inter";
  Start(60);
  const bool applied = Apply<DynamicAdSettingsHandler, DynamicAdSettingsConfig>(
      fmt::format(R"({{"ad_settings":{}}})", c.entries), Segment("S", {"ad_settings"}));
  EXPECT_EQ(applied, c.applied);
  // Switches for the advert types live in the active test group's record, but unit ids and the
  // bidding switch are global, so the checks read both places.
  const Settings& s = Settings::Instance();
  EXPECT_EQ(Record().isBannerEnabled, c.banner);
  EXPECT_EQ(Record().isInterstitialEnabled, c.interstitial);
  EXPECT_EQ(Record().isTwoAdsPlacementEnabled, c.twoInters);
  EXPECT_EQ(s.isAmazonEnabled, c.amazon);
  EXPECT_EQ(s.maxSettings.interstitialPlacementIdAndroid, c.interId);
  EXPECT_EQ(s.maxSettings.interstitialHighPricePlacementIdAndroid, c.interHighId);
  EXPECT_EQ(s.maxSettings.bannerPlacementIdAndroid, c.bannerId);
  EXPECT_EQ(s.maxSettings.rewardedVideoPlacementIdAndroid, c.rewardedId);
  EXPECT_EQ(s.amazonSettings.interstitialPlacementIdAndroid, c.biddingInterSlot);
  if (*c.logLine) {
    EXPECT_TRUE(engine::Log::Contains(c.logLine)) << c.logLine;
  }
}

INSTANTIATE_TEST_SUITE_P(Sdk, AdSettingsScenario, ::testing::ValuesIn(kAdSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdPolicyTest, AdSettingsAppliedAtStartUpDecideWhatTheProviderRegistersAndCaches) {
  services.remoteConfig = {
      {"UserSegmentationConfig", R"({"segments":[{"seg_id":"S","seg_type":"default","configs":["ad_settings"]}]})"},
      {"DynamicAdSettingsConfig",
       R"({"ad_settings":[{"seg_id":"S","android":{"banner":{"enabled":false},"inter":{"enabled":true,"max_id":"inter-remote"}}}]})"}};
  Start(1);
  // Gives the provider time to initialise and finish its first loads, without which the readiness
  // checks would mean little.
  StepSeconds(4.0f);
  ASSERT_NE(sdk()->maxAdProvider, nullptr);
  EXPECT_FALSE(Record().isBannerEnabled);
  EXPECT_FALSE(sdk()->maxAdProvider->IsBannerEnabled());
  // Ready under the remote id and not under the built-in one: the segment was applied before the
  // provider registered its units.
  EXPECT_TRUE(mediation().IsReady(platform::AdFormat::Interstitial, "inter-remote"));
  EXPECT_FALSE(mediation().IsReady(platform::AdFormat::Interstitial, "inter-unit"));
  EXPECT_TRUE(ZandorSDK::Monetization::IsInterstitialAvailable());

  // A segment applied later changes the switches the facade reads, not what is cached.
  UserSegmentationInfo later = Segment("L", {"ad_settings"});
  DynamicAdSettingsHandler handler{DynamicAdSettingsConfig(
      DynamicAdSettingsConfig().Parse(R"({"ad_settings":[{"seg_id":"L","android":{"inter":{"enabled":false}}}]})"))};
  handler.ApplyConfig(later, true);
  // The cached advert is still there, so this answer can only come from the switch that the
  // handler just turned off.
  EXPECT_FALSE(ZandorSDK::Monetization::IsInterstitialAvailable());
  EXPECT_TRUE(mediation().IsReady(platform::AdFormat::Interstitial, "inter-remote"));
}

}  // namespace
