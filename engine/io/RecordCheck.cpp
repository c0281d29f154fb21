/*
 * Walks a record in place along its type description and overwrites NaN and infinite floats and
 * doubles with 0, logging the path of the value. ReplaceNonFinite starts a Walker at the root;
 * Value recurses through records, arrays and lists and hands the numbers to Number, whose count of
 * replacements is returned.
 */
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Record.h"

namespace engine::schema {
namespace {

// Shared records may point back at their own parents; nothing we write nests this deep.
constexpr int kMaxDepth = 64;

struct Walker {
  std::string_view where;
  int replaced = 0;

  template <class F>
  void Number(void* target, const std::string& path) {
    F& v = *static_cast<F*>(target);
    if (std::isfinite(v)) return;
    Log::Warning("{}: {} is {}, not a finite number; 0 is used", where, path, static_cast<double>(v));
    v = 0;
    ++replaced;
  }

  void Value(void* field, const TypeInfo& type, const std::string& path, int depth) {
    if (depth > kMaxDepth) return;
    void* target = const_cast<void*>(type.get(field));
    // An optional or shared field that holds nothing has no value to check.
    if (!target) return;
    switch (type.kind) {
      case Kind::Float: Number<float>(target, path); break;
      case Kind::Double: Number<double>(target, path); break;
      case Kind::Record:
        for (const FieldInfo& f : type.record().fields)
          Value(f.access(target), f.type(), path.empty() ? std::string(f.name) : path + "." + std::string(f.name),
                depth + 1);
        break;
      case Kind::Array:
      case Kind::List: {
        const TypeInfo& element = type.element();
        // Elements of these kinds hold no floating-point number, so even a long list of them costs
        // no path string per element.
        if (element.kind == Kind::Bool || element.kind == Kind::Int32 || element.kind == Kind::Int64 ||
            element.kind == Kind::String || element.kind == Kind::Enum)
          break;
        const std::size_t n = type.size(target);
        // Element 2 of a list at "a.b" is reported as "a.b[2]".
        for (std::size_t i = 0; i < n; ++i)
          Value(type.at(target, i), element, path + "[" + std::to_string(i) + "]", depth + 1);
        break;
      }
      default: break;
    }
  }
};

}  // namespace

int ReplaceNonFinite(void* root, const TypeInfo& type, std::string_view where) {
  Walker w{where};
  w.Value(root, type, "", 0);
  return w.replaced;
}

}  // namespace engine::schema
