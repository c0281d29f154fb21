// idle-save: reads the game's data files for support and testers.
//   idle-save dump FILE   prints a binary or JSON data file as readable JSON
//   idle-save check DIR   decodes every file of a data folder; non-zero when any does not
#include <fmt/core.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/io/DataFolder.h"
#include "engine/io/NrbfToJson.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

constexpr const char* kUsage =
    "usage: idle-save dump FILE\n"
    "       idle-save check DIR\n"
    "\n"
    "dump   prints one data file of the game (a binary record such as save2.dat, or a .json\n"
    "       file) as readable JSON. Binary records show each object's class as \"$type\";\n"
    "       an object met a second time is shown as {\"$ref\": <path of its first place>}.\n"
    "check  decodes every file under DIR (the game's data folder, with its map folders) and\n"
    "       names each file that does not decode; the exit status is 1 when any fails.\n"
    "       Files the game has set aside (*.corrupt-*) and unfinished writes (*.tmp-*) are\n"
    "       listed as skipped, as are the engine's and the services' own files.\n";

// Decodes one file; on success `out` is its readable JSON text.
bool Decode(const fs::path& path, std::string& out, std::string& error) {
  std::string bytes;
  if (!engine::ReadFile(path, bytes)) {
    error = "cannot be read";
    return false;
  }
  std::string nrbfError;
  // The binary form is tried first whatever the extension. An empty result means it did not
  // decode, and nrbfError is kept because the last message below quotes it.
  out = engine::NrbfToJson(bytes, &nrbfError);
  if (!out.empty()) return true;
  // A .jsonl file holds one JSON value per line and would not parse as a whole, so its lines are
  // parsed one by one and shown as a single array. With no lines at all the result is "[]", which
  // counts as decoded.
  if (path.extension() == ".jsonl") {
    ordered_json lines = ordered_json::array();
    size_t start = 0, line = 1;
    while (start < bytes.size()) {
      size_t end = bytes.find('\n', start);
      // The last line may lack its newline; it then runs to the end of the data.
      if (end == std::string::npos) end = bytes.size();
      std::string_view text(bytes.data() + start, end - start);
      if (!text.empty()) {
        // The false turns exceptions off, so bad input comes back as a discarded value that has to
        // be tested before use.
        auto j = ordered_json::parse(text, nullptr, false);
        if (j.is_discarded()) {
          error = fmt::format("line {} is not JSON", line);
          return false;
        }
        lines.push_back(std::move(j));
      }
      start = end + 1;
      // Blank lines are counted too, so the number in an error matches what an editor shows.
      ++line;
    }
    out = lines.dump(2);
    return true;
  }
  auto j = ordered_json::parse(bytes, nullptr, false);
  if (!j.is_discarded()) {
    out = j.dump(2);
    return true;
  }
  error = bytes.empty() ? "empty file" : "neither a binary record (" + nrbfError + ") nor JSON";
  return false;
}

// The decoded text goes to stdout and errors to stderr, so the output can be redirected to a file
// without messages mixed in.
int Dump(const fs::path& file) {
  std::string out, error;
  if (!Decode(file, out, error)) {
    std::fprintf(stderr, "idle-save: %s: %s\n", file.string().c_str(), error.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}

int Check(const fs::path& dir) {
  std::error_code ec;
  // The error_code form makes a missing path answer false here instead of throwing.
  if (!fs::is_directory(dir, ec)) {
    std::fprintf(stderr, "idle-save: %s is not a folder\n", dir.string().c_str());
    return 2;
  }
  int bad = 0, good = 0;
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  // Directory iteration has no defined order; sorting makes two runs over the same folder list the
  // files alike.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    const std::string name = f.filename().string();
    const std::string shown = fs::relative(f, dir).string();
    // Files the engine and the service stand-ins keep beside the game's records.
    static const std::set<std::string> kNotRecords = {"prefs.json", "events.jsonl", "device_id"};
    // Only the file's own name is tested, not its folders, and the markers may stand anywhere in
    // it. Skipped files enter neither count, so they cannot change the exit status.
    if (name.find(".corrupt-") != std::string::npos || name.find(".tmp-") != std::string::npos ||
        kNotRecords.count(name)) {
      std::printf("skipped  %s\n", shown.c_str());
      continue;
    }
    // Decode serves as a pure test here: its text is dropped and only the result and the error are
    // used.
    std::string out, error;
    if (Decode(f, out, error)) {
      ++good;
    } else {
      ++bad;
      std::printf("BROKEN   %s: %s\n", shown.c_str(), error.c_str());
    }
  }
  std::printf("%d file(s) decode, %d do not\n", good, bad);
  return bad > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Help that was asked for goes to stdout with status 0; a wrong call below prints the same text
  // to stderr with status 2.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]);
  std::fputs(kUsage, stderr);
  return 2;
}
