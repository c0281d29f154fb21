#pragma once
// Persisted records: one field list per struct, read by the binary (MS-NRBF) and JSON codecs.
//
//   struct Vec2D { float x = 0, y = 0; };
//   NRBF_RECORD(Vec2D, "Vec2D", x, y);            // a .NET class: written by reference
//   NRBF_STRUCT(BallSave, "BallSave", value, ...); // a .NET struct: written inline
//   NRBF_ENUM(GameMode, "GameMode");              // an enum: a class record with one `value__`
//   template <class T> NRBF_RECORD(DataArray<T>, NrbfGenericName<T>("DataArray"), data);
//
// The macros go at namespace scope in the record's own namespace (they are found by
// argument-dependent lookup), after the struct. Fields are listed in declaration order.
//
// Field types and what they are in .NET:
//   bool, int32_t, int64_t, float, double        the primitives
//   std::string                                  a string that is never null (null reads as "")
//   NullableString                               a string that may be null; copies share the
//                                                instance, as .NET strings do, and the binary
//                                                writer writes a shared instance once
//   an NRBF_ENUM enum (32-bit)                   the enum
//   an NRBF_STRUCT record                        the struct, inline
//   an NRBF_RECORD record R                      a class reference that is never null
//   std::optional<R>                             a class reference that may be null
//   std::shared_ptr<R>                           a class reference that may be null and keeps
//                                                instance identity: a target shared by several
//                                                fields is written once and read back shared
//   std::vector<E>                               the array E[] (never null; null reads empty)
//   List<E>                                      System.Collections.Generic.List<E>
//   std::optional / std::shared_ptr of a vector or List: the same, nullable.
//
// Floating-point values keep their exact bits through the binary codec (.NET's NaN is
// FFF8000000000000, which is not what std::numeric_limits<double>::quiet_NaN() gives).
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// The assembly the binary writer names for every record class.
inline constexpr std::string_view kNrbfLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
/// The assembly of the .NET system types (primitives, string, List<T>) in generic arguments.
inline constexpr std::string_view kNrbfSystemLibraryName =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

/// An immutable string that may be null. Copies share one instance (like a .NET string
/// reference); equality compares the text. Any thread, as a value.
class NullableString {
 public:
  NullableString() = default;
  NullableString(std::nullptr_t) {}
  NullableString(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
  NullableString(std::string_view text) : NullableString(std::string(text)) {}
  NullableString(const char* text) {
    if (text) text_ = std::make_shared<const std::string>(text);
  }
  explicit NullableString(std::shared_ptr<const std::string> instance) : text_(std::move(instance)) {}

  bool IsNull() const { return !text_; }
  /// The text; "" when null.
  const std::string& str() const {
    static const std::string empty;
    return text_ ? *text_ : empty;
  }
  /// The shared instance (null when the string is null).
  const std::shared_ptr<const std::string>& instance() const { return text_; }
  bool SameInstance(const NullableString& other) const { return text_ == other.text_; }

  friend bool operator==(const NullableString& a, const NullableString& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
    return *a.text_ == *b.text_;
  }
  friend bool operator==(const NullableString& a, std::string_view b) { return !a.IsNull() && *a.text_ == b; }
  friend bool operator==(const NullableString& a, const char* b) { return a == std::string_view(b); }

 private:
  std::shared_ptr<const std::string> text_;
};

/// System.Collections.Generic.List<T> as the binary formatter sees it: the elements plus the
/// backing array's length (`capacity`) and the mutation count (`version`). Add and Clear keep
/// both the way .NET does, so a list built here is written with the same bytes. The backing
/// array is written max(capacity, size) long with defaults (nulls) in the spare slots; values
/// that a .NET list left past its size are not read back.
template <class T>
struct List {
  std::vector<T> items;
  int32_t capacity = 0;
  int32_t version = 0;

  void Add(T value) {
    if (static_cast<int32_t>(items.size()) == capacity) capacity = capacity == 0 ? 4 : capacity * 2;
    items.push_back(std::move(value));
    ++version;
  }
  void Clear() {
    items.clear();
    ++version;
  }
  int Count() const { return static_cast<int>(items.size()); }
  T& operator[](std::size_t i) { return items[i]; }
  const T& operator[](std::size_t i) const { return items[i]; }
  auto begin() { return items.begin(); }
  auto end() { return items.end(); }
  auto begin() const { return items.begin(); }
  auto end() const { return items.end(); }
  friend bool operator==(const List& a, const List& b) { return a.items == b.items; }
};

// The runtime schema both codecs walk. Records describe themselves with the macros below;
// nothing here needs to be used directly.
namespace schema {

enum class Kind : uint8_t { Bool, Int32, Int64, Float, Double, String, Enum, Record, Array, List };
/// How a field holds its value: directly, in a std::optional, or in a shared pointer.
enum class Holder : uint8_t { Value, Optional, Shared };

struct TypeInfo;
struct RecordInfo;

struct FieldInfo {
  std::string_view name;
  const TypeInfo& (*type)();
  void* (*access)(void* record);
};

struct RecordInfo {
  std::string netName;  // the .NET class name, with namespace and generic arguments
  bool isStruct = false;
  std::vector<FieldInfo> fields;
};
/// The record of a .NET struct (NRBF_STRUCT).
struct StructInfo : RecordInfo {};

template <class Info>
Info MakeRecord(std::string netName, std::vector<FieldInfo> fields) {
  Info info;
  info.netName = std::move(netName);
  info.isStruct = std::is_same_v<Info, StructInfo>;
  info.fields = std::move(fields);
  return info;
}

/// One field type: a holder around a target. Functions are resolved lazily so that records
/// may refer to themselves through shared pointers.
struct TypeInfo {
  Kind kind = Kind::Int32;
  Holder holder = Holder::Value;
  const RecordInfo& (*record)() = nullptr;    // Kind::Record
  const std::string& (*netName)() = nullptr;  // Enum, Record, List: the .NET class name
  const TypeInfo& (*element)() = nullptr;     // Array, List
  const TypeInfo& (*itemsArray)() = nullptr;  // List: the backing array E[]
  // Holder: the target, or null when the field is null; a fresh default target; the shared
  // instance and taking one over (Holder::Shared only).
  const void* (*get)(const void* field) = nullptr;
  void* (*emplace)(void* field) = nullptr;
  void (*reset)(void* field) = nullptr;
  const void* (*defaultValue)() = nullptr;  // a default target (value types: spare list slots)
  std::shared_ptr<const void> (*share)(const void* field) = nullptr;
  void (*adopt)(void* field, std::shared_ptr<const void> instance) = nullptr;
  // Array and List targets: the elements.
  std::size_t (*size)(const void* target) = nullptr;
  void (*resize)(void* target, std::size_t n) = nullptr;
  void* (*at)(void* target, std::size_t i) = nullptr;
  // List targets: the backing array's length and the mutation count.
  int32_t* (*capacity)(void* target) = nullptr;
  int32_t* (*version)(void* target) = nullptr;

  bool IsReference() const {
    return kind == Kind::String || kind == Kind::Array || kind == Kind::List ||
           (kind == Kind::Record && !record().isStruct);
  }
};

template <class T>
struct Traits;  // undefined: the type cannot be a field of a record

template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = Traits<T>::Make();
  return info;
}

template <class T>
concept DescribedRecord = requires(const T* p) {
  { NrbfDescribe(p) } -> std::convertible_to<const RecordInfo&>;
};
template <class T>
concept DescribedStruct = requires(const T* p) {
  { NrbfDescribe(p) } -> std::same_as<const StructInfo&>;
};
template <class T>
concept DescribedEnum = std::is_enum_v<T> && requires(const T* p) {
  { NrbfEnumName(p) } -> std::convertible_to<std::string_view>;
};

template <class T>
const RecordInfo& RecordOf() {
  return NrbfDescribe(static_cast<const T*>(nullptr));
}

template <class T>
TypeInfo ValueType(Kind kind) {
  TypeInfo t;
  t.kind = kind;
  t.get = [](const void* f) { return f; };
  t.emplace = [](void* f) {
    *static_cast<T*>(f) = T{};
    return f;
  };
  t.reset = [](void* f) { *static_cast<T*>(f) = T{}; };
  t.defaultValue = []() -> const void* {
    static const T value{};
    return &value;
  };
  return t;
}

template <>
struct Traits<bool> {
  static TypeInfo Make() { return ValueType<bool>(Kind::Bool); }
};
template <>
struct Traits<int32_t> {
  static TypeInfo Make() { return ValueType<int32_t>(Kind::Int32); }
};
template <>
struct Traits<int64_t> {
  static TypeInfo Make() { return ValueType<int64_t>(Kind::Int64); }
};
template <>
struct Traits<float> {
  static TypeInfo Make() { return ValueType<float>(Kind::Float); }
};
template <>
struct Traits<double> {
  static TypeInfo Make() { return ValueType<double>(Kind::Double); }
};
template <>
struct Traits<std::string> {
  static TypeInfo Make() { return ValueType<std::string>(Kind::String); }
};

template <>
struct Traits<NullableString> {
  static TypeInfo Make() {
    TypeInfo t;
    t.kind = Kind::String;
    t.holder = Holder::Shared;
    t.get = [](const void* f) -> const void* { return static_cast<const NullableString*>(f)->instance().get(); };
    t.emplace = [](void* f) -> void* {
      auto s = std::make_shared<std::string>();
      void* target = s.get();
      *static_cast<NullableString*>(f) = NullableString(std::shared_ptr<const std::string>(std::move(s)));
      return target;
    };
    t.reset = [](void* f) { *static_cast<NullableString*>(f) = NullableString(); };
    t.share = [](const void* f) -> std::shared_ptr<const void> {
      return static_cast<const NullableString*>(f)->instance();
    };
    t.adopt = [](void* f, std::shared_ptr<const void> p) {
      *static_cast<NullableString*>(f) = NullableString(std::static_pointer_cast<const std::string>(std::move(p)));
    };
    return t;
  }
};

template <DescribedEnum E>
struct Traits<E> {
  static_assert(sizeof(E) == sizeof(int32_t), "persisted enums are 32-bit");
  static TypeInfo Make() {
    TypeInfo t = ValueType<E>(Kind::Enum);
    t.netName = []() -> const std::string& {
      static const std::string name(NrbfEnumName(static_cast<const E*>(nullptr)));
      return name;
    };
    return t;
  }
};

template <DescribedRecord R>
struct Traits<R> {
  static TypeInfo Make() {
    TypeInfo t = ValueType<R>(Kind::Record);
    t.record = &RecordOf<R>;
    t.netName = []() -> const std::string& { return RecordOf<R>().netName; };
    return t;
  }
};

template <class E>
struct Traits<std::vector<E>> {
  static_assert(!std::is_same_v<E, bool>, "std::vector<bool> cannot be persisted; use a List or int32_t");
  static TypeInfo Make() {
    TypeInfo t = ValueType<std::vector<E>>(Kind::Array);
    t.element = &TypeOf<E>;
    t.size = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
    t.resize = [](void* v, std::size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
    t.at = [](void* v, std::size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; };
    return t;
  }
};

/// The name of a type as a generic argument: "Vec2D, Assembly-CSharp, ..." or
/// "System.Int32, mscorlib, ...". Defined for every type a record field can hold.
std::string QualifiedName(const TypeInfo& type);

template <class E>
struct Traits<List<E>> {
  static_assert(!std::is_same_v<E, bool>, "List<bool> is not supported");
  static TypeInfo Make() {
    TypeInfo t = ValueType<List<E>>(Kind::List);
    t.element = &TypeOf<E>;
    t.itemsArray = &TypeOf<std::vector<E>>;
    t.netName = []() -> const std::string& {
      static const std::string name = "System.Collections.Generic.List`1[[" + QualifiedName(TypeOf<E>()) + "]]";
      return name;
    };
    t.size = [](const void* v) { return static_cast<const List<E>*>(v)->items.size(); };
    t.resize = [](void* v, std::size_t n) { static_cast<List<E>*>(v)->items.resize(n); };
    t.at = [](void* v, std::size_t i) -> void* { return &static_cast<List<E>*>(v)->items[i]; };
    t.capacity = [](void* v) { return &static_cast<List<E>*>(v)->capacity; };
    t.version = [](void* v) { return &static_cast<List<E>*>(v)->version; };
    return t;
  }
};

template <class R>
TypeInfo NullableOf(Holder holder) {
  TypeInfo t = TypeOf<R>();
  static_assert(!std::is_same_v<R, std::string>, "a string that may be null is a NullableString");
  static_assert(!std::is_arithmetic_v<R> && !std::is_enum_v<R> && !DescribedStruct<R>,
                "only references (classes, arrays, lists) may be null");
  t.holder = holder;
  return t;
}

template <class R>
struct Traits<std::optional<R>> {
  static TypeInfo Make() {
    TypeInfo t = NullableOf<R>(Holder::Optional);
    t.get = [](const void* f) -> const void* {
      const auto& o = *static_cast<const std::optional<R>*>(f);
      return o ? &*o : nullptr;
    };
    t.emplace = [](void* f) -> void* { return &static_cast<std::optional<R>*>(f)->emplace(); };
    t.reset = [](void* f) { static_cast<std::optional<R>*>(f)->reset(); };
    return t;
  }
};

template <class R>
struct Traits<std::shared_ptr<R>> {
  static TypeInfo Make() {
    TypeInfo t = NullableOf<R>(Holder::Shared);
    t.get = [](const void* f) -> const void* { return static_cast<const std::shared_ptr<R>*>(f)->get(); };
    t.emplace = [](void* f) -> void* {
      auto& p = *static_cast<std::shared_ptr<R>*>(f);
      p = std::make_shared<R>();
      return p.get();
    };
    t.reset = [](void* f) { static_cast<std::shared_ptr<R>*>(f)->reset(); };
    t.share = [](const void* f) -> std::shared_ptr<const void> { return *static_cast<const std::shared_ptr<R>*>(f); };
    t.adopt = [](void* f, std::shared_ptr<const void> p) {
      *static_cast<std::shared_ptr<R>*>(f) =
          std::const_pointer_cast<R>(std::static_pointer_cast<const R>(std::move(p)));
    };
    return t;
  }
};

template <class M>
struct MemberPointer;
template <class C, class F>
struct MemberPointer<F C::*> {
  using Class = C;
  using Field = F;
};

template <auto M>
FieldInfo MakeField(std::string_view name) {
  using P = MemberPointer<decltype(M)>;
  return FieldInfo{name, &TypeOf<typename P::Field>,
                   [](void* r) -> void* { return &(static_cast<typename P::Class*>(r)->*M); }};
}

// The non-template halves of the codecs (engine/io/Nrbf.cpp, engine/io/RecordJson.cpp).
std::string WriteNrbf(const void* root, const TypeInfo& type);
/// The same into `out`, reusing its storage.
void WriteNrbf(const void* root, const TypeInfo& type, std::string& out);
bool ReadNrbf(std::string_view bytes, void* root, const TypeInfo& type, std::string* error,
              uint32_t maxArray = 1u << 22);
std::string WriteJson(const void* root, const TypeInfo& type);
/// The same text written over `out`, whose storage is kept.
void WriteJson(const void* root, const TypeInfo& type, std::string& out);
bool ReadJson(std::string_view text, void* root, const TypeInfo& type, std::string* error);
int ReplaceNonFinite(void* root, const TypeInfo& type, std::string_view where);

}  // namespace schema

/// The .NET name of a generic record class over T: "DataArray`1[[GearInfo, Assembly-CSharp, ...]]".
template <class T>
std::string NrbfGenericName(std::string_view genericClass) {
  return std::string(genericClass) + "`1[[" + schema::QualifiedName(schema::TypeOf<T>()) + "]]";
}

/// The most elements any one array or list of a binary record may hold when it is read; a record
/// kind declares a tighter limit of its own with NRBF_LIMIT (what its owner could ever write).
inline constexpr uint32_t kNrbfMaxArray = 1u << 16;
inline constexpr uint32_t NrbfMaxArray(const void*) { return kNrbfMaxArray; }

/// The MS-NRBF bytes the .NET binary formatter writes for `record` (a class or struct record).
/// Any thread; `record` must not change during the call.
template <class T>
std::string NrbfWrite(const T& record) {
  static_assert(schema::DescribedRecord<T>, "the root of a binary record is an NRBF_RECORD or NRBF_STRUCT");
  return schema::WriteNrbf(&record, schema::TypeOf<T>());
}
/// The same into `out`, reusing its storage (for records written again and again).
template <class T>
void NrbfWrite(const T& record, std::string& out) {
  static_assert(schema::DescribedRecord<T>, "the root of a binary record is an NRBF_RECORD or NRBF_STRUCT");
  schema::WriteNrbf(&record, schema::TypeOf<T>(), out);
}

/// Decodes MS-NRBF bytes holding one T. On success `out` holds the record (members the bytes
/// lack keep T's defaults) and true is returned; on any fault (truncated, foreign or corrupt
/// bytes, another class) `out` is left untouched, `error` (when given) says why, and false is
/// returned. Never throws. Any thread. References nested more than 1000 deep are refused, and so
/// is an array longer than the record kind's limit (NrbfMaxArray).
template <class T>
bool NrbfRead(std::string_view bytes, T& out, std::string* error = nullptr) {
  static_assert(schema::DescribedRecord<T>, "the root of a binary record is an NRBF_RECORD or NRBF_STRUCT");
  T fresh{};
  if (!schema::ReadNrbf(bytes, &fresh, schema::TypeOf<T>(), error, NrbfMaxArray(static_cast<const T*>(nullptr))))
    return false;
  out = std::move(fresh);
  return true;
}

/// Replaces every NaN and infinity in `record` (its nested records, arrays and lists included)
/// by 0, each with one warning naming `where` and the field's path; returns how many. For
/// records read from files: no number the game computes with may start out of the finite range.
/// Any thread.
template <class T>
int ReplaceNonFinite(T& record, std::string_view where) {
  return schema::ReplaceNonFinite(&record, schema::TypeOf<T>(), where);
}

/// The compact UTF-8 JSON text of `record`: one object, fields by name in declaration order,
/// nested records as objects, arrays and lists as arrays, enums as integers. A null string or
/// reference is written as null; non-finite numbers as "NaN", "Infinity", "-Infinity". Any thread.
/// A graph of shared records that loops back on itself is cut (null) 1000 levels down.
template <class T>
std::string JsonWrite(const T& record) {
  return schema::WriteJson(&record, schema::TypeOf<T>());
}
/// The same text written over `out`, for records saved again and again: no allocation once `out`
/// has grown to the text's size (strings other than plain printable ASCII excepted).
template <class T>
void JsonWrite(const T& record, std::string& out) {
  schema::WriteJson(&record, schema::TypeOf<T>(), out);
}

/// Reads JSON text into `out`: keys that are missing leave their field as it was, unknown keys
/// are ignored. A key whose value has the wrong type leaves its field as it was and is reported;
/// false is then returned with `out` holding every other field. Text that is not a JSON object
/// leaves `out` untouched and returns false. Never throws. Any thread.
template <class T>
bool JsonRead(std::string_view text, T& out, std::string* error = nullptr) {
  return schema::ReadJson(text, &out, schema::TypeOf<T>(), error);
}

}  // namespace engine

// Field-list macros. NRBF_FOR_EACH_ applies a macro to every field name (up to 256 of them).
#define NRBF_PARENS_ ()
#define NRBF_EXPAND_(...) NRBF_EXPAND4_(NRBF_EXPAND4_(NRBF_EXPAND4_(NRBF_EXPAND4_(__VA_ARGS__))))
#define NRBF_EXPAND4_(...) NRBF_EXPAND3_(NRBF_EXPAND3_(NRBF_EXPAND3_(NRBF_EXPAND3_(__VA_ARGS__))))
#define NRBF_EXPAND3_(...) NRBF_EXPAND2_(NRBF_EXPAND2_(NRBF_EXPAND2_(NRBF_EXPAND2_(__VA_ARGS__))))
#define NRBF_EXPAND2_(...) NRBF_EXPAND1_(NRBF_EXPAND1_(NRBF_EXPAND1_(NRBF_EXPAND1_(__VA_ARGS__))))
#define NRBF_EXPAND1_(...) __VA_ARGS__
#define NRBF_FOR_EACH_(macro, Type, ...) __VA_OPT__(NRBF_EXPAND_(NRBF_FOR_EACH_STEP_(macro, Type, __VA_ARGS__)))
#define NRBF_FOR_EACH_STEP_(macro, Type, first, ...) \
  macro(Type, first) __VA_OPT__(NRBF_FOR_EACH_AGAIN_ NRBF_PARENS_(macro, Type, __VA_ARGS__))
#define NRBF_FOR_EACH_AGAIN_() NRBF_FOR_EACH_STEP_
#define NRBF_FIELD_(Type, name) ::engine::schema::MakeField<&Type::name>(#name),
#define NRBF_DESCRIBE_(Type, NetName, Info, ...)                                                            \
  inline const Info& NrbfDescribe(const Type*) {                                                            \
    static const Info info = ::engine::schema::MakeRecord<Info>(                                            \
        NetName, std::vector<::engine::schema::FieldInfo>{NRBF_FOR_EACH_(NRBF_FIELD_, Type, __VA_ARGS__)}); \
    return info;                                                                                            \
  }

/// Declares `Type` a .NET class named `NetName` whose fields are the listed members, in order.
#define NRBF_RECORD(Type, NetName, ...) NRBF_DESCRIBE_(Type, NetName, ::engine::schema::RecordInfo, __VA_ARGS__)
/// Declares `Type` a .NET struct (a value type, written inline) named `NetName`.
#define NRBF_STRUCT(Type, NetName, ...) NRBF_DESCRIBE_(Type, NetName, ::engine::schema::StructInfo, __VA_ARGS__)
/// Limits every array of a `Type` record read from bytes to `n` elements (declared beside the
/// record, in its namespace).
#define NRBF_LIMIT(Type, n) \
  inline constexpr uint32_t NrbfMaxArray(const Type*) { return n; }
/// Declares the .NET name of a 32-bit enum.
#define NRBF_ENUM(Type, NetName) \
  inline std::string_view NrbfEnumName(const Type*) { return NetName; }
