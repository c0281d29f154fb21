// The JSON loaders: content documents (the first byte picks the document, as the checker and
// the game read it) and the JSON data files the game saves.
#include "app/idle_content/ContentCheck.h"
#include "engine/io/Record.h"
#include "fuzz/FuzzSupport.h"
#include "game/board/CellData.h"
#include "game/board/PriceData.h"
#include "game/board/TurretManager.h"
#include "game/progression/Level.h"

namespace {
template <class T>
void ReadData(std::string_view text) {
  T record{};
  std::string error;
  engine::JsonRead(text, record, &error);
  T again{};
  const std::string written = engine::JsonWrite(record);
  if (!engine::JsonRead(written, again, &error)) fuzz::Fail("a data file we wrote does not read back");
  if (engine::JsonWrite(again) != written) fuzz::Fail("a data file changes on a write-read round trip");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  if (size == 0) return 0;
  static const std::vector<std::string> names = content::KnownDocuments();
  const std::string_view text = fuzz::Text(data + 1, size - 1);
  (void)content::CheckDocument(names[data[0] % names.size()], text);
  switch (data[0] % 4) {
    case 0: ReadData<game::CellData>(text); break;
    case 1: ReadData<game::LastTurretPrice>(text); break;
    case 2: ReadData<game::BallIncomesWithTime>(text); break;
    default: ReadData<game::Level>(text); break;
  }
  return 0;
}
