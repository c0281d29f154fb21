// The SDK's remote-configuration parsers: the segment documents and the map reader.
#include "fuzz/FuzzSupport.h"
#include "sdk/config/ConfigParserUtils.h"
#include "sdk/config/UserSegmentation.h"
#include "sdk/config/ZandorRemoteConfigParameter.h"

// Runs one input through each parser in turn. The results are dropped, so this target checks that
// parsing and validation return, not what they yield.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  const std::string text(fuzz::Text(data, size));
  // The parsers are static and const: built once, then reused for each input.
  static const Zandor::DynamicAdSettingsConfig ads;
  static const Zandor::DynamicCooldownConfig cooldowns;
  static const Zandor::GracePeriodConfig grace;
  static const Zandor::UserSegmentationConfig segments;
  (void)ads.Parse(text);
  (void)cooldowns.Parse(text);
  (void)grace.Parse(text);
  // Validation also runs on segments built from malformed input.
  for (const auto& s : segments.Parse(text)) (void)s.IsValid();
  const auto map = Zandor::ConfigParserUtils::ToMap(text);
  (void)Zandor::UserSegmentationInfo::FromMap(map).IsValid();
  return 0;
}
