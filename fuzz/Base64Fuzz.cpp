// Base64 of the save cache: decoding never crashes, whatever decodes encodes to text that
// decodes to the same bytes (unused pad bits, as in "SS==", may differ), and any bytes survive
// an encode-decode round trip.
#include "fuzz/FuzzSupport.h"
#include "game/core/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in = fuzz::Text(data, size);
  if (auto bytes = game::Base64Decode(in)) {
    auto again = game::Base64Decode(game::Base64Encode(*bytes));
    if (!again || *again != *bytes) fuzz::Fail("decoded Base64 does not survive a re-encoding");
  }
  auto back = game::Base64Decode(game::Base64Encode(in));
  if (!back || *back != in) fuzz::Fail("bytes do not survive an encode-decode round trip");
  return 0;
}
