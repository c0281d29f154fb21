// The JSON envelope of schema records: fields by name in declaration order.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/io/Record.h"

namespace engine::schema {
namespace {

using Json = nlohmann::ordered_json;

// A graph that refers to itself through shared pointers has no finite JSON text; it is cut
// (null) at this depth. Reading follows the schema, so the same bound holds there.
constexpr int kMaxDepth = 1000;

class Reader {
 public:
  std::string errors;

  void Field(const Json& j, void* field, const TypeInfo& t, const std::string& path, int depth) {
    if (depth > kMaxDepth) return Report(path, "nested too deeply");
    if (j.is_null()) {
      if (t.holder != Holder::Value) t.reset(field);
      return;
    }
    switch (t.kind) {
      case Kind::Bool:
        if (!j.is_boolean()) return Report(path, "expected true or false");
        *static_cast<bool*>(const_cast<void*>(t.get(field))) = j.get<bool>();
        return;
      case Kind::Int32:
      case Kind::Enum: {
        int32_t v;
        if (Integer(j, v, path)) std::memcpy(const_cast<void*>(t.get(field)), &v, sizeof v);
        return;
      }
      case Kind::Int64: {
        int64_t v;
        if (Integer(j, v, path)) *static_cast<int64_t*>(const_cast<void*>(t.get(field))) = v;
        return;
      }
      case Kind::Float:
      case Kind::Double: {
        double d;
        if (!Real(j, d, path)) return;
        if (t.kind == Kind::Float) {
          // The shortest text of the largest float reads back a hair above it: that still means it.
          constexpr double top = std::numeric_limits<float>::max();
          if (std::isfinite(d) && std::fabs(d) > top) {
            if (std::fabs(d) > top * (1 + 0x1p-24)) return Report(path, "number out of the range of a float");
            d = std::copysign(top, d);
          }
          *static_cast<float*>(const_cast<void*>(t.get(field))) = static_cast<float>(d);
        } else {
          *static_cast<double*>(const_cast<void*>(t.get(field))) = d;
        }
        return;
      }
      case Kind::String:
        if (!j.is_string()) return Report(path, "expected a string");
        *static_cast<std::string*>(Target(field, t)) = j.get<std::string>();
        return;
      case Kind::Record: {
        if (!j.is_object()) return Report(path, "expected an object");
        void* target = Target(field, t);
        for (const FieldInfo& f : t.record().fields) {
          auto it = j.find(std::string(f.name));
          if (it == j.end()) continue;
          Field(*it, f.access(target), f.type(), path.empty() ? std::string(f.name) : path + "." + std::string(f.name),
                depth + 1);
        }
        return;
      }
      case Kind::Array:
      case Kind::List: {
        if (!j.is_array()) return Report(path, "expected an array");
        void* target = Target(field, t);
        t.resize(target, 0);
        t.resize(target, j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
          Field(j[i], t.at(target, i), t.element(), path + "[" + std::to_string(i) + "]", depth + 1);
        if (t.kind == Kind::List) *t.capacity(target) = static_cast<int32_t>(j.size());
        return;
      }
    }
  }

 private:
  void Report(const std::string& path, std::string_view what) {
    if (!errors.empty()) errors += "; ";
    errors += fmt::format("{}: {}", path.empty() ? "record" : path, what);
  }

  // The field's target to fill: an optional keeps its value, a shared target is replaced by a
  // fresh one (it may be shared with records that this text does not describe).
  static void* Target(void* field, const TypeInfo& t) {
    if (t.holder == Holder::Shared || (t.holder == Holder::Optional && !t.get(field))) return t.emplace(field);
    return const_cast<void*>(t.get(field));
  }

  template <class I>
  bool Integer(const Json& j, I& out, const std::string& path) {
    if (j.is_number_unsigned()) {
      auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return Report(path, "integer out of range"), false;
      out = static_cast<I>(u);
      return true;
    }
    if (j.is_number_integer()) {
      auto i = j.get<int64_t>();
      if (i < std::numeric_limits<I>::min() || i > std::numeric_limits<I>::max())
        return Report(path, "integer out of range"), false;
      out = static_cast<I>(i);
      return true;
    }
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (d != std::floor(d) || d < static_cast<double>(std::numeric_limits<I>::min()) ||
          d >= -static_cast<double>(std::numeric_limits<I>::min()))
        return Report(path, "expected an integer"), false;
      out = static_cast<I>(d);
      return true;
    }
    Report(path, "expected an integer");
    return false;
  }

  bool Real(const Json& j, double& out, const std::string& path) {
    if (j.is_number()) {
      out = j.get<double>();
      return true;
    }
    if (j.is_string()) {
      const auto& s = j.get_ref<const std::string&>();
      if (s == "NaN") out = std::numeric_limits<double>::quiet_NaN();
      else if (s == "Infinity") out = std::numeric_limits<double>::infinity();
      else if (s == "-Infinity") out = -std::numeric_limits<double>::infinity();
      else return Report(path, "expected a number"), false;
      return true;
    }
    Report(path, "expected a number");
    return false;
  }
};

}  // namespace

// Writes the compact text that the library's dump(-1, ' ', false, replace) gives for the record's
// tree, straight into a string: no tree of nodes, keys and strings per field. The numbers go through the library's own
// shortest-round-trip formatting.
class TextWriter {
 public:
  explicit TextWriter(std::string& out) : out_(out) {}

  void Field(const void* field, const TypeInfo& t, int depth) {
    const void* target = t.get(field);
    if (!target || depth > kMaxDepth) return out_.append("null"), void();
    switch (t.kind) {
      case Kind::Bool: out_.append(*static_cast<const bool*>(target) ? "true" : "false"); return;
      case Kind::Int32: return Integer(*static_cast<const int32_t*>(target));
      case Kind::Int64: return Integer(*static_cast<const int64_t*>(target));
      case Kind::Float: {
        const float f = *static_cast<const float*>(target);
        if (!std::isfinite(f)) return NonFinite(f);
        // Through the shortest text that reads back as this float, so 0.1f is written 0.1.
        char text[32];
        *fmt::format_to_n(text, sizeof text - 1, "{}", f).out = '\0';
        return Finite(std::strtod(text, nullptr));
      }
      case Kind::Double: {
        const double d = *static_cast<const double*>(target);
        return std::isfinite(d) ? Finite(d) : NonFinite(d);
      }
      case Kind::String: return String(*static_cast<const std::string*>(target));
      case Kind::Enum: {
        int32_t v;
        std::memcpy(&v, target, sizeof v);
        return Integer(v);
      }
      case Kind::Record: {
        out_.push_back('{');
        bool first = true;
        for (const FieldInfo& f : t.record().fields) {
          if (!first) out_.push_back(',');
          first = false;
          String(f.name);
          out_.push_back(':');
          Field(f.access(const_cast<void*>(target)), f.type(), depth + 1);
        }
        out_.push_back('}');
        return;
      }
      case Kind::Array:
      case Kind::List: {
        out_.push_back('[');
        const std::size_t n = t.size(target);
        for (std::size_t i = 0; i < n; ++i) {
          if (i > 0) out_.push_back(',');
          Field(t.at(const_cast<void*>(target), i), t.element(), depth + 1);
        }
        out_.push_back(']');
        return;
      }
    }
    out_.append("null");
  }

 private:
  template <class I>
  void Integer(I v) {
    char text[24];
    out_.append(text, fmt::format_to_n(text, sizeof text, "{}", v).out);
  }
  void Finite(double d) {
    char text[64];
    out_.append(text, nlohmann::detail::to_chars(text, text + sizeof text, d));
  }
  void NonFinite(double d) { out_.append(std::isnan(d) ? "\"NaN\"" : d > 0 ? "\"Infinity\"" : "\"-Infinity\""); }
  // Printable ASCII without quote or backslash is written as it stands; anything else (escapes,
  // UTF-8, bytes that are not UTF-8) takes the library's own escaping.
  void String(std::string_view s) {
    const bool plain =
        std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
    if (!plain) return out_.append(Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace)), void();
    out_.push_back('"');
    out_.append(s);
    out_.push_back('"');
  }

  std::string& out_;
};

std::string WriteJson(const void* root, const TypeInfo& type) {
  std::string out;
  WriteJson(root, type, out);
  return out;
}

void WriteJson(const void* root, const TypeInfo& type, std::string& out) {
  out.clear();
  TextWriter(out).Field(root, type, 0);
}

bool ReadJson(std::string_view text, void* root, const TypeInfo& type, std::string* error) {
  try {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      if (error) *error = j.is_discarded() ? "not JSON text" : "not a JSON object";
      return false;
    }
    Reader r;
    r.Field(j, root, type, "", 0);
    if (!r.errors.empty() && error) *error = r.errors;
    return r.errors.empty();
  } catch (const std::exception& e) {
    if (error) *error = std::string("cannot read: ") + e.what();
    return false;
  }
}

}  // namespace engine::schema
