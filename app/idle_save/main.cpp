// idle-save: reads the game's data files for support and testers.
//   idle-save dump FILE   prints a binary or JSON data file as readable JSON
//   idle-save check DIR   decodes every file of a data folder; non-zero when any does not
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/io/DataFolder.h"
#include "engine/io/NrbfDocument.h"

namespace {

namespace fs = std::filesystem;
namespace nrbf = engine::nrbf;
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
    "       listed as skipped.\n";

// "System.Collections.Generic.List`1[[TurretGO, Assembly-CSharp, ...]]" -> "...List<TurretGO>".
std::string ReadableTypeName(std::string_view name, size_t& pos);
std::string ReadableTypeName(std::string_view name) {
  size_t pos = 0;
  return ReadableTypeName(name, pos);
}
std::string ReadableTypeName(std::string_view name, size_t& pos) {
  std::string out;
  while (pos < name.size() && name[pos] != '`' && name[pos] != ',' && name[pos] != ']' && name[pos] != '[') out += name[pos++];
  if (pos < name.size() && name[pos] == '`') {
    while (pos < name.size() && name[pos] != '[') ++pos;  // the argument count
    if (pos + 1 < name.size() && name[pos + 1] == '[') {
      ++pos;  // outer '['
      std::vector<std::string> args;
      while (pos < name.size() && name[pos] == '[') {
        ++pos;
        args.push_back(ReadableTypeName(name, pos));
        int depth = 0;  // skip the assembly text up to this argument's ']'
        while (pos < name.size() && (depth > 0 || name[pos] != ']')) {
          if (name[pos] == '[') ++depth;
          if (name[pos] == ']') --depth;
          ++pos;
        }
        ++pos;  // ']'
        if (pos < name.size() && name[pos] == ',') ++pos;
      }
      ++pos;  // outer ']'
      out += "<";
      for (size_t i = 0; i < args.size(); ++i) out += (i ? "," : "") + args[i];
      out += ">";
    }
  }
  return out;
}

class Dumper {
 public:
  explicit Dumper(const nrbf::Document& doc) : doc_(doc) {}

  ordered_json Root() { return ObjectJson(doc_.objects[doc_.root], "$"); }

 private:
  static ordered_json Number(double d, uint64_t bits, uint64_t canonicalNaN, bool negative) {
    if (std::isnan(d)) return bits == canonicalNaN ? ordered_json("NaN") : ordered_json(fmt::format("NaN(0x{:X})", bits));
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    if (d == 0 && negative) return -0.0;
    return d;
  }

  ordered_json Prim(const nrbf::Value& v) {
    switch (v.prim) {
      case nrbf::Prim::Boolean: return v.b;
      case nrbf::Prim::Single: {
        uint32_t bits;
        std::memcpy(&bits, &v.f, 4);
        // The float's shortest text, so 1e-07 reads as 1e-07 and not as its double widening.
        double shortest = std::isfinite(v.f) ? std::stod(fmt::format("{}", v.f)) : static_cast<double>(v.f);
        return Number(shortest, bits, 0xFFC00000u, bits >> 31);
      }
      case nrbf::Prim::Double: {
        uint64_t bits;
        std::memcpy(&bits, &v.d, 8);
        return Number(v.d, bits, 0xFFF8000000000000ull, bits >> 63);
      }
      case nrbf::Prim::Byte: case nrbf::Prim::UInt16: case nrbf::Prim::UInt32: case nrbf::Prim::UInt64: return v.u;
      case nrbf::Prim::Char: {
        std::string s;
        const uint64_t c = v.u;  // encoded as UTF-8
        if (c < 0x80) s += static_cast<char>(c);
        else if (c < 0x800) s += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        else s += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        return s;
      }
      case nrbf::Prim::Decimal: return std::string(v.text);
      case nrbf::Prim::String: return std::string(v.text);
      case nrbf::Prim::Null: return nullptr;
      default: return v.i;
    }
  }

  ordered_json ValueJson(const nrbf::Value& v, const std::string& path) {
    switch (v.tag) {
      case nrbf::Value::Tag::Null: return nullptr;
      case nrbf::Value::Tag::Prim: return Prim(v);
      case nrbf::Value::Tag::Ref:
      case nrbf::Value::Tag::Object: {
        const nrbf::Object* o = doc_.Target(v);
        if (!o) return nullptr;
        return ObjectJson(*o, path);
      }
    }
    return nullptr;
  }

  // Objects with an id are shown once; later meetings point at the first place.
  bool Seen(const nrbf::Object& o, const std::string& path, ordered_json& ref) {
    if (o.id == 0) return false;
    auto [it, fresh] = seen_.emplace(o.id, path);
    if (fresh) return false;
    ref = ordered_json{{"$ref", it->second}};
    return true;
  }

  ordered_json ObjectJson(const nrbf::Object& o, const std::string& path) {
    ordered_json ref;
    if (o.id > 0 && Seen(o, path, ref)) return ref;
    switch (o.kind) {
      case nrbf::Object::Kind::String: return std::string(o.text);
      case nrbf::Object::Kind::Array: {
        ordered_json a = ordered_json::array();
        for (uint32_t i = 0; i < o.count; ++i) a.push_back(ValueJson(doc_.values[o.first + i], path + "[" + std::to_string(i) + "]"));
        return a;
      }
      case nrbf::Object::Kind::Class: break;
    }
    const nrbf::ClassMeta& c = doc_.ClassOf(o);
    if (c.memberCount == 1 && doc_.Member(c, 0).name == "value__") return ValueJson(doc_.values[o.first], path);  // an enum
    const std::string type = ReadableTypeName(c.name);
    ordered_json j = ordered_json::object();
    j["$type"] = type;
    if (type.rfind("System.Collections.Generic.List<", 0) == 0 && c.memberCount == 3) return ListJson(o, c, path, j);
    for (uint32_t i = 0; i < c.memberCount; ++i) {
      const std::string name(doc_.Member(c, i).name);
      j[name] = ValueJson(doc_.values[o.first + i], path + "." + name);
    }
    return j;
  }

  ordered_json ListJson(const nrbf::Object& o, const nrbf::ClassMeta& c, const std::string& path, ordered_json& j) {
    const nrbf::Value* items = nullptr;
    int64_t size = 0, version = 0;
    for (uint32_t i = 0; i < c.memberCount; ++i) {
      const auto name = doc_.Member(c, i).name;
      const nrbf::Value& v = doc_.values[o.first + i];
      if (name == "_items") items = &v;
      else if (name == "_size") size = v.i;
      else if (name == "_version") version = v.i;
    }
    const nrbf::Object* array = items ? doc_.Target(*items) : nullptr;
    ordered_json list = ordered_json::array();
    ordered_json beyond = ordered_json::array();
    bool stale = false;
    std::string arrayRef;
    const uint32_t length = array && array->kind == nrbf::Object::Kind::Array ? array->count : 0;
    if (array && array->id > 0) {
      auto [it, fresh] = seen_.emplace(array->id, path + ".items");
      if (!fresh) arrayRef = it->second;
    }
    for (uint32_t i = 0; i < length; ++i) {
      const nrbf::Value& e = doc_.values[array->first + i];
      ordered_json ej = ValueJson(e, path + ".items[" + std::to_string(i) + "]");
      if (static_cast<int64_t>(i) < size) {
        list.push_back(ej);
      } else {
        stale |= !(ej.is_null() || ej == 0 || ej == false);
        beyond.push_back(ej);
      }
    }
    j["items"] = list;
    if (stale) j["itemsBeyondSize"] = beyond;
    if (!arrayRef.empty()) j["itemsArrayRef"] = arrayRef;
    j["capacity"] = length;
    j["version"] = version;
    return j;
  }

  const nrbf::Document& doc_;
  std::map<int32_t, std::string> seen_;
};

// Decodes one file; on success `out` is its readable JSON.
bool Decode(const fs::path& path, ordered_json& out, std::string& error) {
  std::string bytes;
  if (!engine::ReadFile(path, bytes)) {
    error = "cannot be read";
    return false;
  }
  nrbf::Document doc;
  std::string nrbfError;
  if (nrbf::Parse(bytes, doc, nrbfError)) {
    out = Dumper(doc).Root();
    return true;
  }
  if (path.extension() == ".jsonl") {
    out = ordered_json::array();
    size_t start = 0, line = 1;
    while (start < bytes.size()) {
      size_t end = bytes.find('\n', start);
      if (end == std::string::npos) end = bytes.size();
      std::string_view text(bytes.data() + start, end - start);
      if (!text.empty()) {
        auto j = ordered_json::parse(text, nullptr, false);
        if (j.is_discarded()) {
          error = fmt::format("line {} is not JSON", line);
          return false;
        }
        out.push_back(std::move(j));
      }
      start = end + 1;
      ++line;
    }
    return true;
  }
  auto j = ordered_json::parse(bytes, nullptr, false);
  if (!j.is_discarded()) {
    out = std::move(j);
    return true;
  }
  error = bytes.empty() ? "empty file" : "neither a binary record (" + nrbfError + ") nor JSON";
  return false;
}

int Dump(const fs::path& file) {
  ordered_json out;
  std::string error;
  if (!Decode(file, out, error)) {
    std::fprintf(stderr, "idle-save: %s: %s\n", file.string().c_str(), error.c_str());
    return 1;
  }
  std::printf("%s\n", out.dump(2).c_str());
  return 0;
}

int Check(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    std::fprintf(stderr, "idle-save: %s is not a folder\n", dir.string().c_str());
    return 2;
  }
  int bad = 0, good = 0;
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    const std::string name = f.filename().string();
    const std::string shown = fs::relative(f, dir).string();
    if (name.find(".corrupt-") != std::string::npos || name.find(".tmp-") != std::string::npos) {
      std::printf("skipped  %s\n", shown.c_str());
      continue;
    }
    ordered_json out;
    std::string error;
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
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]);
  std::fputs(kUsage, stderr);
  return 2;
}
