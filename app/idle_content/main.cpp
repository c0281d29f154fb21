// idle-content: checks a content folder the way the game reads it.
#include <cstdio>
#include <string>

#include "app/idle_content/ContentCheck.h"

namespace {
constexpr const char* kUsage =
    "Usage: idle-content check [DIR]\n"
    "  Checks every JSON document in DIR (default: ./content) against the record the game\n"
    "  reads it into and the limits the game relies on. Prints one line per document and\n"
    "  exits 1 when any is refused, 2 on a usage error.\n";
}

int main(int argc, char** argv) {
  // The count is tested before argv[1] is read, and with two arguments the folder falls back to
  // "content", relative to the working directory.
  if (argc < 2 || argc > 3 || std::string(argv[1]) != "check") {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string dir = argc == 3 ? argv[2] : "content";
  const auto findings = content::CheckFolder(dir);
  // A folder that yields no findings ends with 2 instead of 0, so a script pointed at the wrong
  // folder does not take "nothing checked" for "everything passed".
  if (findings.empty()) {
    std::fprintf(stderr, "idle-content: no JSON documents in %s\n", dir.c_str());
    return 2;
  }
  int refused = 0;
  for (const auto& f : findings) {
    if (f.fault.empty()) {
      std::printf("ok       %s\n", f.file.c_str());
    } else {
      ++refused;
      std::printf("REFUSED  %s: %s\n", f.file.c_str(), f.fault.c_str());
    }
  }
  std::printf("%zu documents, %d refused\n", findings.size(), refused);
  return refused == 0 ? 0 : 1;
}
