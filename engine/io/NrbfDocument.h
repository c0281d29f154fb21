#pragma once
// The object graph of one MS-NRBF stream, decoded without a schema (internal to engine/io).
// Strings and names point into the input bytes, which must outlive the document.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::nrbf {

enum class Prim : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class RecordType : uint8_t {
  Header = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  ObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  Library = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

/// One member slot or array element.
struct Value {
  enum class Tag : uint8_t { Null, Prim, Ref, Object };
  Tag tag = Tag::Null;
  Prim prim = Prim::Null;
  union {
    bool b;
    int64_t i;   // signed integers, TimeSpan and DateTime ticks
    uint64_t u;  // unsigned integers, Char as a code point
    float f;
    double d;
    int32_t ref;      // Tag::Ref: the referenced object id
    uint32_t object;  // Tag::Object: index into Document::objects
  };
  std::string_view text;  // Decimal as written
  Value() : i(0) {}
  bool IsInteger() const;
};

struct MemberType {
  std::string_view name;
  BinaryType type = BinaryType::Object;
  Prim prim = Prim::Null;      // Primitive, PrimitiveArray
  std::string_view className;  // Class, SystemClass
};

struct ClassMeta {
  std::string_view name;
  int32_t library = 0;  // 0 for system classes
  bool typed = false;
  uint32_t firstMember = 0, memberCount = 0;  // into Document::members
};

struct Object {
  enum class Kind : uint8_t { Class, String, Array };
  Kind kind = Kind::Class;
  int32_t id = 0;
  uint32_t meta = 0;              // Class: into classes; Array: element type, into members
  uint32_t first = 0, count = 0;  // values (Class: one per member; Array: elements)
  std::string_view text;          // String
};

struct Document {
  int32_t rootId = 0;
  uint32_t root = 0;  // index of the root object
  std::vector<Object> objects;
  std::vector<Value> values;
  std::vector<ClassMeta> classes;
  std::vector<MemberType> members;
  std::vector<std::pair<int32_t, uint32_t>> index;  // positive object id -> object (sorted when byId is empty)
  // Writers number objects 1, 2, 3...: when the ids are that dense, id -> 1 + object index here
  // (0: none) answers a reference at once; otherwise it is empty and `index` answers.
  std::vector<uint32_t> byId;
  std::vector<std::pair<int32_t, uint32_t>> definitions;  // object id -> class meta of records with metadata
  std::vector<int32_t> libraries;                         // ids of the libraries declared

  void Clear();
  /// The object with `id`, or nullptr.
  const Object* Find(int32_t id) const;
  /// The object a value denotes (an inline object or a resolved reference), or nullptr.
  const Object* Target(const Value& v) const;
  const ClassMeta& ClassOf(const Object& o) const { return classes[o.meta]; }
  const MemberType& Member(const ClassMeta& c, uint32_t i) const { return members[c.firstMember + i]; }
};

/// Decodes `bytes` into `doc` (cleared first). False with a message naming the fault and its
/// offset when the bytes are not one complete, well-formed stream. Every count read from the
/// bytes is bounded by what remains of them (an array of records, null runs included, by 128
/// elements per byte left) and every array by `maxArray` elements.
bool Parse(std::string_view bytes, Document& doc, std::string& error, uint32_t maxArray = 1u << 22);

/// Compares class names, ignoring the assembly text of generic arguments.
bool SameClassName(std::string_view a, std::string_view b);

}  // namespace engine::nrbf
