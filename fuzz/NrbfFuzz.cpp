// The binary reader: every record kind of the reference files and the schema-less inspector.
// What any kind reads must write back to bytes that read to the same record and the same bytes.
#include "engine/io/NrbfToJson.h"
#include "fuzz/FuzzSupport.h"
#include "tests/engine/io/NrbfSampleCases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  static const std::vector<samples::Case> cases = samples::AllCases();
  const std::string_view bytes = fuzz::Text(data, size);
  std::string error;
  (void)engine::NrbfToJson(bytes, &error);
  for (const auto& c : cases) {
    std::string json, rewritten;
    if (!c.read(bytes, json, rewritten, error)) continue;
    std::string json2, rewritten2;
    if (!c.read(rewritten, json2, rewritten2, error)) fuzz::Fail("a record we wrote does not read back");
    if (json2 != json || rewritten2 != rewritten) fuzz::Fail("a record changes on a write-read round trip");
    if (engine::NrbfToJson(rewritten, &error).empty()) fuzz::Fail("the inspector refuses a record we wrote");
  }
  return 0;
}
