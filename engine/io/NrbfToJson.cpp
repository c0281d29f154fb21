/*
 * Turns a binary stream into readable JSON in two steps: the bytes are parsed into a document,
 * then a printer walks its object graph from the root. Values pass through Slot, which settles
 * nulls, primitives and repeated objects itself and hands the rest to Elements and Class; these
 * call Slot again one level deeper. The printer shares a map of objects already met and an error
 * string. A false return from Slot unwinds the whole walk, and the caller gets an empty string.
 */
#include "engine/io/NrbfToJson.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/io/NrbfDocument.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
using nrbf::Document;
using nrbf::Object;
using nrbf::Prim;
using nrbf::Value;

// Chains of references deeper than this are refused rather than exhausting the stack.
constexpr int kMaxDepth = 1000;

// "System.Collections.Generic.List`1[[Vec2D, Assembly-CSharp, ...]]" -> "System.Collections.Generic.List<Vec2D>".
std::string DisplayName(std::string_view name) {
  std::size_t tick = name.find('`');
  if (tick == std::string_view::npos) return std::string(name);
  std::size_t i = tick + 1;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
  // Only a doubled bracket opens type arguments, so "Pair`2" or "Pair`2[]" comes back unchanged.
  if (i + 1 >= name.size() || name[i] != '[' || name[i + 1] != '[') return std::string(name);
  std::string out(name.substr(0, tick));
  out += '<';
  ++i;  // at the first argument's '['
  bool first = true;
  while (i < name.size() && name[i] == '[') {
    // `end` equal to `start` means no comma was found yet. The first comma outside nested brackets
    // cuts off the assembly: in "List`1[[Vec2D, A]], B" the comma before A is at depth 2 and
    // skipped, so the recursive call gets "List`1[[Vec2D, A]]".
    std::size_t start = ++i, end = i;
    int depth = 0;
    for (; i < name.size(); ++i) {
      char c = name[i];
      if (c == '[') ++depth;
      else if (c == ']' && depth-- == 0) break;
      else if (c == ',' && depth == 0 && end == start) end = i;
    }
    if (end == start) end = i;
    if (!first) out += ',';
    first = false;
    out += DisplayName(name.substr(start, end - start));
    ++i;  // past this argument's ']'
    if (i < name.size() && name[i] == ',') ++i;
  }
  out += '>';
  if (i < name.size() && name[i] == ']') ++i;
  // A suffix such as an array's "[]" is kept. After an unclosed bracket `i` can be one past the
  // end, where substr would throw, hence the min.
  out += name.substr(std::min(i, name.size()));
  return out;
}

// JSON has no non-finite numbers, so they become strings. `bits` is the pattern at the value's own
// width: a float NaN with bits 7FC00000 differs from FFC00000 and prints as "NaN(0x7FC00000)".
Json Number(double d, uint64_t bits, uint64_t dotNetNaN, int hexDigits) {
  if (std::isnan(d)) return bits == dotNetNaN ? Json("NaN") : Json(fmt::format("NaN(0x{:0{}X})", bits, hexDigits));
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  return d;
}

Json Primitive(const Value& v) {
  switch (v.prim) {
    case Prim::Boolean: return v.b;
    case Prim::Byte:
    case Prim::UInt16:
    case Prim::UInt32:
    case Prim::UInt64: return v.u;
    case Prim::SByte:
    case Prim::Int16:
    case Prim::Int32:
    case Prim::Int64:
    case Prim::TimeSpan:
    case Prim::DateTime: return v.i;
    case Prim::Single: {
      uint32_t bits;
      std::memcpy(&bits, &v.f, sizeof bits);
      if (!std::isfinite(v.f)) return Number(v.f, bits, 0xFFC00000u, 8);
      // The shortest text that reads back as this float, so 0.1f shows as 0.1.
      return std::strtod(fmt::format("{}", v.f).c_str(), nullptr);
    }
    case Prim::Double: {
      uint64_t bits;
      std::memcpy(&bits, &v.d, sizeof bits);
      return Number(v.d, bits, 0xFFF8000000000000ull, 16);
    }
    case Prim::Char:
    case Prim::Decimal: return std::string(v.text);
    default: return nullptr;
  }
}

class Printer {
 public:
  Printer(const Document& doc, std::string& error) : doc_(doc), error_(error) {}

  bool Root(Json& out) {
    Value v;
    v.tag = Value::Tag::Object;
    v.object = doc_.root;
    return Slot(v, "$", out, 0);
  }

 private:
  // Tells whether a spare list slot holds nothing worth showing. Negative zero is not a default,
  // as its sign would be lost. An object counts only as an inline struct (no positive id) whose
  // members are all defaults in turn.
  bool IsDefault(const Value& v) const {
    if (v.tag == Value::Tag::Null) return true;
    if (v.tag == Value::Tag::Prim)
      return v.prim == Prim::Single   ? v.f == 0 && !std::signbit(v.f)
             : v.prim == Prim::Double ? v.d == 0 && !std::signbit(v.d)
                                      : v.i == 0 && v.text.empty();
    const Object* o = doc_.Target(v);
    if (v.tag != Value::Tag::Object || o->kind != Object::Kind::Class || o->id > 0) return false;
    for (uint32_t i = 0; i < o->count; ++i)
      if (!IsDefault(doc_.values[o->first + i])) return false;
    return true;
  }

  bool Slot(const Value& v, const std::string& path, Json& out, int depth) {
    if (depth > kMaxDepth) {
      error_ = "references nested too deeply";
      return false;
    }
    if (v.tag == Value::Tag::Null) {
      out = nullptr;
      return true;
    }
    if (v.tag == Value::Tag::Prim) {
      out = Primitive(v);
      return true;
    }
    const Object& o = *doc_.Target(v);
    uint32_t index = static_cast<uint32_t>(&o - doc_.objects.data());
    if (o.id > 0) {  // a reference type: the second meeting prints a reference
      // The path is recorded before the contents are printed, so an object that contains itself,
      // directly or through others, ends in a $ref instead of recursing.
      auto [it, first] = seen_.try_emplace(index, path);
      if (!first) {
        out = Json::object({{"$ref", it->second}});
        return true;
      }
    }
    switch (o.kind) {
      case Object::Kind::String: out = std::string(o.text); return true;
      case Object::Kind::Array: return Elements(o, o.count, path, out, depth);
      case Object::Kind::Class: return Class(o, path, out, depth);
    }
    return true;
  }

  // `count` is passed apart from the array's own length because List prints just the used part.
  bool Elements(const Object& array, uint32_t count, const std::string& path, Json& out, int depth) {
    out = Json::array();
    for (uint32_t i = 0; i < count; ++i) {
      Json e;
      if (!Slot(doc_.values[array.first + i], path + "[" + std::to_string(i) + "]", e, depth + 1)) return false;
      out.push_back(std::move(e));
    }
    return true;
  }

  int Member(const nrbf::ClassMeta& c, std::string_view name) const {
    for (uint32_t i = 0; i < c.memberCount; ++i)
      if (doc_.Member(c, i).name == name) return static_cast<int>(i);
    return -1;
  }

  bool Class(const Object& o, const std::string& path, Json& out, int depth) {
    const auto& c = doc_.ClassOf(o);
    // An enum prints as its bare integer, under the same path and depth as the enum itself.
    if (c.memberCount == 1 && doc_.Member(c, 0).name == "value__") return Slot(doc_.values[o.first], path, out, depth);
    if (c.name.rfind("System.Collections.Generic.List`1", 0) == 0 && List(o, path, out, depth)) return true;
    // List returns false both for an unexpected shape and for a failure deeper down. Only the
    // latter has set the error; otherwise the object is printed member by member below.
    if (!error_.empty()) return false;
    out = Json::object();
    out["$type"] = DisplayName(c.name);
    for (uint32_t i = 0; i < c.memberCount; ++i) {
      std::string name(doc_.Member(c, i).name);
      Json m;
      if (!Slot(doc_.values[o.first + i], path + "." + name, m, depth + 1)) return false;
      out[name] = std::move(m);
    }
    return true;
  }

  // A list shows its elements rather than its backing array; false when it is not shaped as one.
  bool List(const Object& o, const std::string& path, Json& out, int depth) {
    const auto& c = doc_.ClassOf(o);
    int items = Member(c, "_items"), size = Member(c, "_size"), version = Member(c, "_version");
    if (items < 0 || size < 0 || version < 0) return false;
    const Value& sizeValue = doc_.values[o.first + static_cast<uint32_t>(size)];
    const Value& itemsValue = doc_.values[o.first + static_cast<uint32_t>(items)];
    const Object* array = doc_.Target(itemsValue);
    if (!sizeValue.IsInteger() || !array || array->kind != Object::Kind::Array || sizeValue.i < 0 ||
        static_cast<uint64_t>(sizeValue.i) > array->count)
      return false;
    uint32_t count = static_cast<uint32_t>(sizeValue.i);
    out = Json::object();
    out["$type"] = DisplayName(c.name);
    Json elements;
    // The path uses the printed key "items", not the member name "_items", so references can be
    // followed in the JSON.
    if (!Elements(*array, count, path + ".items", elements, depth + 1)) return false;
    out["items"] = std::move(elements);
    bool stale = false;
    // Slots past the size are shown only if at least one is not a default: size 3 in an array of 4
    // checks slot 3 alone.
    for (uint32_t i = count; i < array->count; ++i) stale = stale || !IsDefault(doc_.values[array->first + i]);
    if (stale) {
      Json rest = Json::array();
      for (uint32_t i = count; i < array->count; ++i) {
        Json e;
        if (!Slot(doc_.values[array->first + i], path + ".items[" + std::to_string(i) + "]", e, depth + 1))
          return false;
        rest.push_back(std::move(e));
      }
      out["itemsBeyondSize"] = std::move(rest);
    }
    // The array does not pass through Slot here, so it is recorded by hand. If it was met before,
    // its elements are still printed and the earlier path is added.
    auto [it, first] = seen_.try_emplace(static_cast<uint32_t>(array - doc_.objects.data()), path + ".items");
    if (!first) out["itemsArrayRef"] = it->second;
    out["capacity"] = array->count;
    out["version"] = Primitive(doc_.values[o.first + static_cast<uint32_t>(version)]);
    return true;
  }

  const Document& doc_;
  std::string& error_;
  std::unordered_map<uint32_t, std::string> seen_;  // object -> path of its first occurrence
};

}  // namespace

std::string NrbfToJson(std::string_view bytes, std::string* error, int indent) {
  std::string message;
  try {
    Document doc;
    if (nrbf::Parse(bytes, doc, message)) {
      Json out;
      // Text that is not valid UTF-8 would make dump throw; the replace handler writes U+FFFD
      // instead.
      if (Printer(doc, message).Root(out)) return out.dump(indent, ' ', false, Json::error_handler_t::replace);
    }
  } catch (const std::exception& e) {
    message = std::string("cannot decode: ") + e.what();
  }
  if (error) *error = message;
  return {};
}

}  // namespace engine
