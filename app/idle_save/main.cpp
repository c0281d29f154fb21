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

// The exit statuses, the "$type" and "$ref" forms and the skipped name patterns described here are
// produced elsewhere, so a change there has to be carried into this text by hand.
constexpr const char* kUsage =
    "usage: idle-save dump FILE\n"
    "       idle-save check DIR\n"
    "\n"
    "dump   prints one data file of the game (a binary record such as save2.dat, or a .json\n"
    "       file) as readable JSON. Binary records show each object's class as \"$type\";\n"
    "       an object met a second time is shown as {\"$ref\": <path of its first place>}.\n"
    "check  decodes every file under DIR (the game's data folder, with its map folders) and\n"
    "       names each file that does not decode; the exit status is 1 when any fails.\n"
    "       The preferences, the event log (and its rolled-over older part), the device id and\n"
    "       the local feedback service's certificate are checked as what they are. A save that\n"
    "       a killed game left half done (commit.journal) is reported as pending: the next\n"
    "       start of the game finishes it. Files the game has set aside (*.corrupt-*) and\n"
    "       unfinished writes (*.tmp-*) are listed as skipped.\n"
    "\n"
    "JSON nested deeper than 512 levels is refused (the game never writes any).\n";

// The deepest nesting still accepted: 512 levels pass and 513 are refused. kUsage repeats the
// number as text, so change both together.
constexpr int kMaxJsonDepth = 512;

// How deep `text`'s arrays and objects nest, counted without parsing (so without recursion);
// stops counting past `limit`.
int JsonNesting(std::string_view text, int limit) {
  // Example: {"a":[1,"]"]} reaches depth 2, because the bracket inside the string is not counted.
  // A stray closer can push `depth` below 0, but the parser rejects such text at that very closer,
  // so the count that follows it does not matter.
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the character after a backslash, so an escaped quote does not end the string and a
      // doubled backslash does not escape the quote that follows it.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Parses one JSON text, refusing nesting that would take the printer's stack and memory.
bool ParseJson(std::string_view text, ordered_json& out, std::string& error) {
  // Has to come before the parse: once a deeply nested value exists, printing it and destroying it
  // cost stack or memory in step with its depth.
  if (JsonNesting(text, kMaxJsonDepth) > kMaxJsonDepth) {
    error = fmt::format("JSON nested deeper than {} levels; refused", kMaxJsonDepth);
    return false;
  }
  out = ordered_json::parse(text, nullptr, false);
  if (out.is_discarded()) {
    // Decode compares against this exact text to tell bad syntax from refused nesting, so the
    // wording is part of the contract between the two functions.
    error = "not JSON";
    return false;
  }
  return true;
}

// Decodes one file; on success `out` is its readable JSON text.
bool Decode(const fs::path& path, std::string& out, std::string& error, std::string& note) {
  std::string bytes;
  if (!engine::ReadFile(path, bytes)) {
    error = "cannot be read";
    return false;
  }
  std::string nrbfError;
  out = engine::NrbfToJson(bytes, &nrbfError);
  // Binary is tried first for every file, whatever its extension. An empty result means "not a
  // record", and `nrbfError` is kept for the message at the end in case the bytes are not JSON
  // either.
  if (!out.empty()) return true;
  // Stands before the empty-file test on purpose: a log without any line yet comes out as an empty
  // array and counts as good, while other empty files are errors.
  if (path.extension() == ".jsonl") {
    ordered_json lines = ordered_json::array();
    size_t start = 0, line = 1;
    while (start < bytes.size()) {
      size_t end = bytes.find('\n', start);
      const bool last = end == std::string::npos;
      // Without a final newline the line runs to the end of the bytes, and start = end + 1 then
      // lies past the size, which ends the loop.
      if (last) end = bytes.size();
      std::string_view text(bytes.data() + start, end - start);
      // Blank lines are passed over but still counted, so the line numbers in messages match what
      // an editor shows.
      if (!text.empty()) {
        ordered_json j;
        std::string lineError;
        if (!ParseJson(text, j, lineError)) {
          // Lines are appended whole; a last line without its end is an append that a kill cut
          // short, not damage to what was logged before it.
          if (last && lineError == "not JSON") {
            // The lines before the cut are kept and the file counts as good; the note is the only
            // sign. A cut in any earlier line, or nesting that is too deep even in the last one,
            // fails the whole file.
            note = fmt::format("line {} was cut short by the end of the process", line);
            break;
          }
          error = fmt::format("line {}: {}", line, lineError);
          return false;
        }
        lines.push_back(std::move(j));
      }
      start = end + 1;
      ++line;
    }
    out = lines.dump(2);
    return true;
  }
  if (bytes.empty()) {
    error = "empty file";
    return false;
  }
  ordered_json j;
  std::string jsonError;
  if (ParseJson(bytes, j, jsonError)) {
    out = j.dump(2);
    return true;
  }
  // When the text is simply not JSON, both reasons are given, since either format may have been
  // meant. Refused nesting is reported alone, because the file clearly was JSON.
  error = jsonError == "not JSON" ? "neither a binary record (" + nrbfError + ") nor JSON" : jsonError;
  return false;
}

// The files beside the records, each checked as what it is. Empty `error` is a good file.
using Checker = bool (*)(const std::string& bytes, std::string& error);
// The checkers derive their result from `error` being empty, so the caller has to pass in an empty
// string.
bool CheckText(const std::string& bytes, std::string& error) {
  if (bytes.empty() || bytes.find('\0') != std::string::npos) error = "not a line of text";
  return error.empty();
}
bool CheckCertificate(const std::string& bytes, std::string& error) {
  // rfind with position 0 tests only the very start, so it works as "begins with" and does not
  // search the whole file.
  if (bytes.rfind("-----BEGIN CERTIFICATE-----", 0) != 0 ||
      bytes.find("-----END CERTIFICATE-----") == std::string::npos)
    error = "not a PEM certificate";
  return error.empty();
}
bool CheckJsonObject(const std::string& bytes, std::string& error) {
  ordered_json j;
  // `j` is looked at only after a successful parse; on failure ParseJson's own message stays in
  // `error`.
  if (ParseJson(bytes, j, error) && !j.is_object()) error = "not a JSON object";
  return error.empty();
}
struct KnownFile {
  const char* name;
  const char* what;
  Checker check;  // null: decoded as any data file is
};
// The two logs have no checker, because Decode already handles ".jsonl". They are listed so that a
// BROKEN line can say what the file is.
constexpr KnownFile kKnownFiles[] = {
    {"prefs.json", "the preferences", CheckJsonObject},
    {"events.jsonl", "the event log", nullptr},
    {"events.1.jsonl", "the event log's older part", nullptr},
    {"device_id", "the device id", CheckText},
    {"local-feedback-ca.pem", "the local feedback service's certificate", CheckCertificate},
};

int Dump(const fs::path& file) {
  // The JSON alone goes to stdout, while errors and notes go to stderr, so the output can be piped
  // into another tool even when a note is given.
  std::string out, error, note;
  if (!Decode(file, out, error, note)) {
    std::fprintf(stderr, "idle-save: %s: %s\n", file.string().c_str(), error.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  if (!note.empty()) std::fprintf(stderr, "idle-save: %s: %s\n", file.string().c_str(), note.c_str());
  return 0;
}

int Check(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    std::fprintf(stderr, "idle-save: %s is not a folder\n", dir.string().c_str());
    // Status 2 marks a wrong call, as for bad arguments in main; 1 is reserved for files that
    // fail.
    return 2;
  }
  int bad = 0, good = 0;
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  // Paths are gathered and sorted before any is decoded, so two runs over the same folder can be
  // compared line by line.
  std::sort(files.begin(), files.end());
  int pending = 0;
  for (const auto& f : files) {
    const std::string name = f.filename().string();
    const std::string shown = fs::relative(f, dir).string();
    // A journal is judged by the reader of pending commits and not by Decode. A valid one counts
    // neither as good nor as bad, so a folder whose only oddity is a pending save still ends with
    // status 0.
    if (name == engine::kCommitJournal) {
      engine::PendingCommit commit;
      std::string why;
      if (engine::ReadPendingCommit(f.parent_path(), commit, &why)) {
        ++pending;
        std::printf(
            "pending  %s: a save that the next start of the game finishes (%zu file(s) to write, %zu to remove)\n",
            shown.c_str(), commit.writes.size(), commit.removals.size());
      } else {
        ++bad;
        std::printf("BROKEN   %s: %s; the next start drops it and keeps the last whole save\n", shown.c_str(),
                    why.c_str());
      }
      continue;
    }
    // Matches anywhere in the file name, because the marker is followed by a varying tail. Skipped
    // files are left out of both totals.
    if (name.find(".corrupt-") != std::string::npos || name.find(".tmp-") != std::string::npos) {
      std::printf("skipped  %s\n", shown.c_str());
      continue;
    }
    const KnownFile* known = nullptr;
    if (f.parent_path() == dir)
      for (const auto& k : kKnownFiles)
        if (name == k.name) known = &k;
    std::string out, error, note;
    bool ok;
    // The comma expression sets the message and yields false, so an unreadable file takes the same
    // BROKEN path as a failed check. Files without a checker go to Decode, whose text is dropped
    // here: only success, error and note are used.
    if (known && known->check) {
      std::string bytes;
      ok = engine::ReadFile(f, bytes) ? known->check(bytes, error) : (error = "cannot be read", false);
    } else {
      ok = Decode(f, out, error, note);
    }
    if (ok) {
      ++good;
      if (!note.empty()) std::printf("note     %s: %s\n", shown.c_str(), note.c_str());
    } else {
      ++bad;
      std::printf("BROKEN   %s%s%s: %s\n", shown.c_str(), known ? ", " : "", known ? known->what : "", error.c_str());
    }
  }
  std::printf("%d file(s) decode, %d do not%s\n", good, bad, pending ? ", 1 save pending" : "");
  return bad > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The argument count is tested together with the word, so "dump" without a file or with two of
  // them falls through to the usage text and status 2.
  if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]);
  std::fputs(kUsage, stderr);
  return 2;
}
