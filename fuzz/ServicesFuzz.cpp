// The services configuration and the SDK settings asset.
#include "fuzz/FuzzSupport.h"
#include "platform/ServicesConfig.h"
#include "sdk/core/Settings.h"

// Both parsers get the same bytes; only a services configuration that was accepted has its values
// checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  const std::string_view text = fuzz::Text(data, size);
  platform::ServicesConfig c;
  std::string error;
  if (platform::ServicesConfig::Parse(text, c, &error)) {
    // The negated range test also catches NaN, for which both comparisons are false.
    for (const auto& [format, ad] : c.ads)
      if (!(ad.fillRate >= 0 && ad.fillRate <= 1)) fuzz::Fail("a fill rate outside [0, 1] was taken");
  }
  (void)Zandor::Settings::Parse(text);
  return 0;
}
