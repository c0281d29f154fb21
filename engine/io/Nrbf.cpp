// MS-NRBF for schema records: the reader binds a decoded document to a record, the writer
// reproduces the byte stream of the .NET binary formatter, including its object-id numbering.
#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <cstdint>
#include <vector>
#include <limits>
#include <unordered_map>

#include "engine/io/NrbfDocument.h"
#include "engine/io/Record.h"
#include "engine/io/RecordSchema.h"

namespace engine::schema {
namespace {

using nrbf::BinaryType;
using nrbf::Document;
using nrbf::Object;
using nrbf::Prim;
using nrbf::RecordType;
using nrbf::Value;

// Binding follows references depth first: a cycle in the bytes bound into fields that copy
// (not shared pointers) would never end, and a very deep chain would exhaust the stack.
constexpr int kMaxBindDepth = 1000;

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Bool: return "bool";
    case Kind::Int32: return "int32";
    case Kind::Int64: return "int64";
    case Kind::Float: return "float";
    case Kind::Double: return "double";
    case Kind::String: return "string";
    case Kind::Enum: return "enum";
    case Kind::Record: return "record";
    case Kind::Array: return "array";
    case Kind::List: return "list";
  }
  return "?";
}

std::string Describe(const Document& doc, const Value& v) {
  if (v.tag == Value::Tag::Null) return "null";
  if (v.tag == Value::Tag::Prim) return fmt::format("primitive type {}", static_cast<int>(v.prim));
  const Object* o = doc.Target(v);
  if (!o) return "nothing";
  switch (o->kind) {
    case Object::Kind::String: return "a string";
    case Object::Kind::Array: return "an array";
    case Object::Kind::Class: return fmt::format("class {}", doc.ClassOf(*o).name);
  }
  return "?";
}

// ---------------------------------------------------------------------------------------------
// Reading

// Where in the record a fault lies; spelled out only when there is one.
struct Path {
  const Path* parent = nullptr;
  std::string_view name;  // a field; empty for an array element
  uint32_t index = 0;
  std::string Text() const {
    if (!parent) return std::string(name);
    if (name.empty()) return parent->Text() + "[" + std::to_string(index) + "]";
    if (!parent->parent) return std::string(name);  // the root's own fields go by their name
    return parent->Text() + "." + std::string(name);
  }
};

class Binder {
 public:
  // Per object of the document: the instance already read for a shared field, and the holder
  // it was read for. The caller's tables are reused from read to read.
  struct Shared {
    std::shared_ptr<const void> instance;
    const void* (*holder)(const void*) = nullptr;
  };
  // Per class of the document: the type it was last matched against and where that type's
  // member positions start in `members`, so that a list of many objects of one class compares
  // its name and looks up its members once.
  struct Layout {
    const void* type = nullptr;
    uint32_t first = 0;
  };
  struct Tables {
    std::vector<Shared> shared;
    std::vector<Layout> layouts;
    std::vector<int> members;
  };
  Binder(const Document& doc, std::string& error, Tables& tables)
      : doc_(doc), error_(error), shared_(tables.shared), layouts_(tables.layouts), members_(tables.members) {
    shared_.resize(doc.objects.size());
    layouts_.assign(doc.classes.size(), Layout{});
    members_.clear();
  }

  bool Root(void* root, const TypeInfo& type) {
    Value v;
    v.tag = Value::Tag::Object;
    v.object = doc_.root;
    return Field(v, root, type, Path{nullptr, "root"}, 0);
  }

 private:
  bool Fail(const Path& path, std::string_view what) {
    error_ = fmt::format("{}: {}", path.Text(), what);
    return false;
  }
  bool Mismatch(const Path& path, const TypeInfo& t, const Value& v) {
    return Fail(path, fmt::format("expected {}, found {}", KindName(t.kind), Describe(doc_, v)));
  }

  bool Field(const Value& v, void* field, const TypeInfo& t, const Path& path, int depth) {
    if (depth > kMaxBindDepth) return Fail(path, "references nested too deeply");
    if (v.tag == Value::Tag::Null) return true;  // the fresh field already holds null or its default
    if (v.tag == Value::Tag::Prim) {
      if (t.kind == Kind::Enum) return Integer<int32_t>(v, t.emplace(field), t, path);
      return Primitive(v, t.emplace(field), t, path);
    }
    const Object* o = doc_.Target(v);
    if (t.holder != Holder::Shared) return Target(*o, t.emplace(field), t, path, depth);
    uint32_t index = static_cast<uint32_t>(o - doc_.objects.data());
    if (shared_[index].instance) {
      if (shared_[index].holder != t.get) return Fail(path, "one object read as two types");
      t.adopt(field, shared_[index].instance);
      return true;
    }
    void* target = t.emplace(field);
    shared_[index] = Shared{t.share(field), t.get};  // before the target's own fields, so cycles close
    return Target(*o, target, t, path, depth);
  }

  template <class I>
  bool Integer(const Value& v, void* target, const TypeInfo& t, const Path& path) {
    if (!v.IsInteger()) return Mismatch(path, t, v);
    bool isSigned = v.prim == Prim::SByte || v.prim == Prim::Int16 || v.prim == Prim::Int32 || v.prim == Prim::Int64;
    if (isSigned ? (v.i < std::numeric_limits<I>::min() || v.i > std::numeric_limits<I>::max())
                 : v.u > static_cast<uint64_t>(std::numeric_limits<I>::max()))
      return Fail(path, "integer out of range");
    I x = static_cast<I>(isSigned ? v.i : static_cast<int64_t>(v.u));
    std::memcpy(target, &x, sizeof x);
    return true;
  }

  bool Primitive(const Value& v, void* target, const TypeInfo& t, const Path& path) {
    switch (t.kind) {
      case Kind::Bool:
        if (v.prim != Prim::Boolean) return Mismatch(path, t, v);
        *static_cast<bool*>(target) = v.b;
        return true;
      case Kind::Int32: return Integer<int32_t>(v, target, t, path);
      case Kind::Int64: return Integer<int64_t>(v, target, t, path);
      case Kind::Float:
      case Kind::Double: {
        double d;
        if (v.prim == Prim::Single) d = v.f;
        else if (v.prim == Prim::Double) d = v.d;
        else return Mismatch(path, t, v);
        // Single to Single keeps the exact bits (NaN payloads included).
        if (t.kind == Kind::Float) *static_cast<float*>(target) = v.prim == Prim::Single ? v.f : static_cast<float>(d);
        else *static_cast<double*>(target) = d;
        return true;
      }
      default: return Mismatch(path, t, v);
    }
  }

  bool Target(const Object& o, void* target, const TypeInfo& t, const Path& path, int depth) {
    Value self;
    self.tag = Value::Tag::Object;
    self.object = static_cast<uint32_t>(&o - doc_.objects.data());
    switch (t.kind) {
      case Kind::String:
        if (o.kind != Object::Kind::String) return Mismatch(path, t, self);
        static_cast<std::string*>(target)->assign(o.text);
        return true;
      case Kind::Enum: {
        if (Match(o, &t, t.netName(), [](const nrbf::ClassMeta&) {}) < 0)
          return Fail(path, fmt::format("expected enum {}, found {}", t.netName(), Describe(doc_, self)));
        if (o.count != 1) return Fail(path, "an enum has one value");
        return Integer<int32_t>(doc_.values[o.first], target, t, path);
      }
      case Kind::Record: return Record(o, target, t.record(), path, depth);
      case Kind::Array: {
        if (o.kind != Object::Kind::Array) return Mismatch(path, t, self);
        return Elements(o, o.count, target, t, path, depth);
      }
      case Kind::List: return List(o, target, t, path, depth);
      default: return Mismatch(path, t, self);
    }
  }

  bool Elements(const Object& array, uint32_t count, void* target, const TypeInfo& t, const Path& path, int depth) {
    t.resize(target, count);
    const TypeInfo& e = t.element();
    for (uint32_t i = 0; i < count; ++i)
      if (!Field(doc_.values[array.first + i], t.at(target, i), e, Path{&path, {}, i}, depth + 1)) return false;
    return true;
  }

  // The index of member `name` in class `c`: members usually stand in field order.
  int MemberIndex(const nrbf::ClassMeta& c, std::string_view name, std::size_t expected) {
    if (expected < c.memberCount && doc_.Member(c, static_cast<uint32_t>(expected)).name == name)
      return static_cast<int>(expected);
    for (uint32_t i = 0; i < c.memberCount; ++i)
      if (doc_.Member(c, i).name == name) return static_cast<int>(i);
    return -1;
  }

  bool Record(const Object& o, void* target, const RecordInfo& r, const Path& path, int depth) {
    const int first = Match(o, &r, r.netName, [&](const nrbf::ClassMeta& c) {
      for (std::size_t f = 0; f < r.fields.size(); ++f) members_.push_back(MemberIndex(c, r.fields[f].name, f));
    });
    if (first < 0) {
      Value self;
      self.tag = Value::Tag::Object;
      self.object = static_cast<uint32_t>(&o - doc_.objects.data());
      return Fail(path, fmt::format("expected class {}, found {}", r.netName, Describe(doc_, self)));
    }
    for (std::size_t f = 0; f < r.fields.size(); ++f) {
      const FieldInfo& field = r.fields[f];
      const int m = members_[static_cast<std::size_t>(first) + f];
      if (m < 0) continue;  // written by an older version of the record: keep the default
      if (!Field(doc_.values[o.first + static_cast<uint32_t>(m)], field.access(target), field.type(),
                 Path{&path, field.name}, depth + 1))
        return false;
    }
    return true;
  }

  bool List(const Object& o, void* target, const TypeInfo& t, const Path& path, int depth) {
    Value self;
    self.tag = Value::Tag::Object;
    self.object = static_cast<uint32_t>(&o - doc_.objects.data());
    const int first = Match(o, &t, t.netName(), [&](const nrbf::ClassMeta& c) {
      members_.push_back(MemberIndex(c, "_items", 0));
      members_.push_back(MemberIndex(c, "_size", 1));
      members_.push_back(MemberIndex(c, "_version", 2));
    });
    if (first < 0) return Fail(path, fmt::format("expected class {}, found {}", t.netName(), Describe(doc_, self)));
    const auto at = static_cast<std::size_t>(first);
    const int items = members_[at], size = members_[at + 1], version = members_[at + 2];
    if (items < 0 || size < 0) return Fail(path, "a list needs _items and _size");
    const Value& sizeValue = doc_.values[o.first + static_cast<uint32_t>(size)];
    int32_t count = 0;
    if (!Integer<int32_t>(sizeValue, &count, TypeOf<int32_t>(), Path{&path, "_size"})) return false;
    if (version >= 0 && !Integer<int32_t>(doc_.values[o.first + static_cast<uint32_t>(version)], t.version(target),
                                          TypeOf<int32_t>(), Path{&path, "_version"}))
      return false;
    const Value& itemsValue = doc_.values[o.first + static_cast<uint32_t>(items)];
    const Object* array = doc_.Target(itemsValue);
    if (!array || array->kind != Object::Kind::Array) {
      if (count == 0 && itemsValue.tag == Value::Tag::Null) return true;
      return Fail(Path{&path, "_items"}, "expected an array");
    }
    if (count < 0 || static_cast<uint32_t>(count) > array->count) return Fail(path, "list size past its array");
    *t.capacity(target) = static_cast<int32_t>(array->count);
    return Elements(*array, static_cast<uint32_t>(count), target, t, path, depth);
  }

  // Where the member positions of class object `o` read as `type` start in members_ (filled by
  // `fill` the first time), or -1 when `o` is no object of the class `name`. An index, not a
  // pointer: nested records add to members_ while the outer one reads its own.
  template <class Fill>
  int Match(const Object& o, const void* type, std::string_view name, Fill&& fill) {
    if (o.kind != Object::Kind::Class) return -1;
    Layout& l = layouts_[o.meta];
    if (l.type != type) {
      if (!nrbf::SameClassName(doc_.ClassOf(o).name, name)) return -1;
      l.type = type;
      l.first = static_cast<uint32_t>(members_.size());
      fill(doc_.ClassOf(o));
    }
    return static_cast<int>(l.first);
  }

  const Document& doc_;
  std::string& error_;
  std::vector<Shared>& shared_;
  std::vector<Layout>& layouts_;
  std::vector<int>& members_;
};

// ---------------------------------------------------------------------------------------------
// Writing

struct Key {
  const void* object;
  const void* type;  // tells apart a record and its first field, which share an address
  bool operator==(const Key&) const = default;
};

// Object numbers of one write. Open addressing over a table that keeps its memory from one
// record to the next, so numbering allocates nothing in steady state.
class IdTable {
 public:
  void Clear() {
    if (count_ == 0) return;
    for (auto& s : slots_) s.used = false;
    count_ = 0;
  }
  // The id stored for `key`, or `id` stored now; `inserted` tells which.
  int32_t FindOrInsert(Key key, int32_t id, bool& inserted) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Slot* s = Probe(key);
    inserted = !s->used;
    if (inserted) {
      *s = Slot{key, id, true};
      ++count_;
    }
    return s->id;
  }

 private:
  struct Slot {
    Key key;
    int32_t id;
    bool used;
  };
  Slot* Probe(Key key) {
    const size_t mask = slots_.size() - 1;
    const auto a = reinterpret_cast<uintptr_t>(key.object), b = reinterpret_cast<uintptr_t>(key.type);
    size_t i = static_cast<size_t>(((a >> 3) ^ (b >> 3) * 0x9E3779B97F4A7C15ull) * 0x9E3779B97F4A7C15ull >> 20) & mask;
    while (slots_[i].used && !(slots_[i].key == key)) i = (i + 1) & mask;
    return &slots_[i];
  }
  void Grow() {
    std::vector<Slot> old(std::max<size_t>(64, slots_.size() * 2));
    old.swap(slots_);
    for (auto& s : old)
      if (s.used) *Probe(s.key) = s;
  }
  std::vector<Slot> slots_;
  size_t count_ = 0;
};

// Identity tags for objects that are not a field's target.
const char kBackingArray = 0;  // a List's _items
const char kEmptyArray = 0;    // the empty array every List of capacity 0 shares, as in .NET
const char kLibraryTag = 0;
const char kStringTag = 0;

class Writer {
 public:
  std::string Run(const void* root, const TypeInfo& type) {
    Build(root, type);
    return std::move(out_);
  }
  // The same into `out`; the writer keeps `out`'s old storage for the next record.
  void Run(const void* root, const TypeInfo& type, std::string& out) {
    Build(root, type);
    out.swap(out_);
  }

 private:
  void Build(const void* root, const TypeInfo& type) {
    out_.clear();
    out_.reserve(512);
    next_ = 1;
    library_ = 0;
    ids_.Clear();
    havePrevious_ = false;
    queue_.clear();
    head_ = 0;
    metadata_.clear();
    bool isNew = false;
    int32_t rootId = RefId(Key{root, TargetKey(type)}, isNew);
    Byte(RecordType::Header);
    I32(rootId);
    I32(-1);
    I32(1);
    I32(0);
    queue_.push_back(Pending{root, &type, rootId, false});
    // Referenced objects follow in first-in-first-out order.
    while (head_ < queue_.size()) {
      Pending p = queue_[head_++];
      Object(p);
    }
    Byte(RecordType::MessageEnd);
  }

 public:
 private:
  struct Pending {
    const void* target;
    const TypeInfo* type;
    int32_t id;
    bool backing;  // the _items array of the List `target`
  };

  // The formatter numbers objects with one counter shared by libraries and objects: every
  // lookup takes a number, except a repeat of the object looked up just before. Value types
  // take a fresh negative number each time.
  int32_t RefId(Key key, bool& isNew) {
    if (havePrevious_ && key == previous_) {
      isNew = false;
      return previousId_;
    }
    int32_t id = ids_.FindOrInsert(key, next_++, isNew);
    previous_ = key;
    previousId_ = id;
    havePrevious_ = true;
    return id;
  }
  int32_t ValueId() { return -(next_++); }

  static const void* TargetKey(const TypeInfo& t) {
    // Every holder of one target type must map to one key: the target's record or name.
    if (t.kind == Kind::Record) return &t.record();
    if (t.netName) return &t.netName();
    if (t.kind == Kind::Array) return &t.element();
    return &kStringTag;
  }

  void Byte(RecordType r) { out_.push_back(static_cast<char>(r)); }
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  template <class T>
  void Raw(const T& v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out_.append(b, sizeof(T));
  }
  void I32(int32_t v) { Raw(v); }
  void Text(std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7f;
      n >>= 7;
      U8(n ? (b | 0x80) : b);
    } while (n);
    out_.append(s);
  }

  void EnsureLibrary() {
    if (library_) return;
    bool isNew = false;
    library_ = RefId(Key{&kLibraryTag, &kLibraryTag}, isNew);
    Byte(RecordType::Library);
    I32(library_);
    Text(kNrbfLibraryName);
  }

  static Prim PrimOf(Kind k) {
    switch (k) {
      case Kind::Bool: return Prim::Boolean;
      case Kind::Int32:
      case Kind::Enum: return Prim::Int32;
      case Kind::Int64: return Prim::Int64;
      case Kind::Float: return Prim::Single;
      case Kind::Double: return Prim::Double;
      default: return Prim::Null;
    }
  }
  static bool IsPrimitive(const TypeInfo& t) { return PrimOf(t.kind) != Prim::Null && t.kind != Kind::Enum; }

  // How a member of type `t` is declared in a class record.
  static BinaryType MemberBinaryType(const TypeInfo& t) {
    if (IsPrimitive(t)) return BinaryType::Primitive;
    if (t.kind == Kind::String) return BinaryType::String;
    if (t.kind == Kind::Array) {
      const TypeInfo& e = t.element();
      if (IsPrimitive(e)) return BinaryType::PrimitiveArray;
      if (e.kind == Kind::String) return BinaryType::StringArray;
    }
    return IsSystemType(t) ? BinaryType::SystemClass : BinaryType::Class;
  }
  bool NeedsLibrary(const TypeInfo& t) { return MemberBinaryType(t) == BinaryType::Class; }
  // A type's .NET name, made once per type and kept with the writer: records are written often.
  const std::string& NameOf(const TypeInfo& t) {
    for (const auto& [type, name] : names_)
      if (type == &t) return name;
    return names_.emplace_back(&t, NetTypeName(t)).second;
  }
  void MemberTypeInfo(const TypeInfo& t) {
    switch (MemberBinaryType(t)) {
      case BinaryType::Primitive: U8(static_cast<uint8_t>(PrimOf(t.kind))); break;
      case BinaryType::PrimitiveArray: U8(static_cast<uint8_t>(PrimOf(t.element().kind))); break;
      case BinaryType::SystemClass: Text(NameOf(t)); break;
      case BinaryType::Class:
        Text(NameOf(t));
        I32(library_);
        break;
      default: break;
    }
  }

  // The class record header: the full metadata the first time a class is written, a
  // ClassWithId pointing at that first object afterwards.
  void ClassHeader(int32_t id, const std::string& name, const std::vector<std::string_view>& names,
                   const std::vector<const TypeInfo*>& types, bool system) {
    for (const auto& [known, metadataId] : metadata_) {
      if (known == &name || *known == name) {
        Byte(RecordType::ClassWithId);
        I32(id);
        I32(metadataId);
        return;
      }
    }
    metadata_.emplace_back(&name, id);
    Byte(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    I32(id);
    Text(name);
    I32(static_cast<int32_t>(names.size()));
    for (auto n : names) Text(n);
    for (auto* t : types) U8(static_cast<uint8_t>(MemberBinaryType(*t)));
    for (auto* t : types) MemberTypeInfo(*t);
    if (!system) I32(library_);
  }

  void Record(const void* target, const RecordInfo& r, int32_t id) {
    EnsureLibrary();
    auto& shape = Shape(r);
    ClassHeader(id, r.netName, shape.names, shape.types, false);
    for (const FieldInfo& f : r.fields) Member(f.access(const_cast<void*>(target)), f.type());
  }
  struct RecordShape {
    std::vector<std::string_view> names;
    std::vector<const TypeInfo*> types;
  };
  const RecordShape& Shape(const RecordInfo& r) {
    // Lists repeat one record type, so the last answer is usually the next one.
    if (&r == lastShapeOf_) return *lastShape_;
    auto [it, inserted] = shapes_.try_emplace(&r);
    lastShapeOf_ = &r;
    lastShape_ = &it->second;
    if (inserted) {
      for (const FieldInfo& f : r.fields) {
        it->second.names.push_back(f.name);
        it->second.types.push_back(&f.type());
      }
    }
    return it->second;
  }

  void Enum(const void* target, const TypeInfo& t) {
    EnsureLibrary();
    static const std::vector<std::string_view> names = {"value__"};
    static const std::vector<const TypeInfo*> types = {&TypeOf<int32_t>()};
    ClassHeader(ValueId(), t.netName(), names, types, false);
    int32_t v;
    std::memcpy(&v, target, sizeof v);
    I32(v);
  }

  void Primitive(const void* target, Kind k) {
    switch (k) {
      case Kind::Bool: U8(*static_cast<const bool*>(target) ? 1 : 0); break;
      case Kind::Int32: Raw(*static_cast<const int32_t*>(target)); break;
      case Kind::Int64: Raw(*static_cast<const int64_t*>(target)); break;
      case Kind::Float: Raw(*static_cast<const float*>(target)); break;
      case Kind::Double: Raw(*static_cast<const double*>(target)); break;
      default: break;
    }
  }

  // A reference in a slot: null, a string written in place the first time, or a reference to
  // an object written later at top level.
  void Reference(const void* target, const TypeInfo& t) {
    if (!target) {
      Byte(RecordType::ObjectNull);
      return;
    }
    bool isNew = false;
    int32_t id = RefId(Key{target, TargetKey(t)}, isNew);
    if (t.kind == Kind::String && isNew) {
      Byte(RecordType::ObjectString);
      I32(id);
      Text(*static_cast<const std::string*>(target));
      return;
    }
    if (isNew) queue_.push_back(Pending{target, &t, id, false});
    Byte(RecordType::MemberReference);
    I32(id);
  }

  // A value in a member slot or array element.
  void Member(const void* field, const TypeInfo& t) {
    const void* target = t.get(field);
    if (IsPrimitive(t)) return Primitive(target, t.kind);
    if (t.kind == Kind::Enum) return Enum(target, t);
    if (t.kind == Kind::Record && t.record().isStruct) {
      Record(target, t.record(), ValueId());
      return;
    }
    Reference(target, t);
  }

  void List(const void* target, const TypeInfo& t, int32_t id) {
    const TypeInfo& e = t.element();
    static const std::vector<std::string_view> names = {"_items", "_size", "_version"};
    const TypeInfo& arrayType = t.itemsArray();
    listTypes_ = {&arrayType, &TypeOf<int32_t>(), &TypeOf<int32_t>()};
    const auto& types = listTypes_;
    if (NeedsLibrary(arrayType)) EnsureLibrary();
    ClassHeader(id, t.netName(), names, types, true);
    auto* list = const_cast<void*>(target);
    int32_t size = static_cast<int32_t>(t.size(target));
    int32_t capacity = std::max(*t.capacity(list), size);
    bool isNew = false;
    Key key = capacity == 0 ? Key{&e, &kEmptyArray} : Key{target, &kBackingArray};
    int32_t itemsId = RefId(key, isNew);
    if (isNew) queue_.push_back(Pending{target, &t, itemsId, true});
    Byte(RecordType::MemberReference);
    I32(itemsId);
    I32(size);
    I32(*t.version(list));
  }

  void Array(const void* target, const TypeInfo& t, const TypeInfo& e, int32_t id, int32_t length) {
    auto* array = const_cast<void*>(target);
    int32_t size = static_cast<int32_t>(t.size(target));
    if (IsPrimitive(e)) {
      Byte(RecordType::ArraySinglePrimitive);
      I32(id);
      I32(length);
      U8(static_cast<uint8_t>(PrimOf(e.kind)));
      for (int32_t i = 0; i < size; ++i) Primitive(t.at(array, static_cast<std::size_t>(i)), e.kind);
      for (int32_t i = size; i < length; ++i) Primitive(e.defaultValue(), e.kind);
      return;
    }
    if (e.kind == Kind::String) {
      Byte(RecordType::ArraySingleString);
      I32(id);
      I32(length);
    } else {
      if (NeedsLibrary(e)) EnsureLibrary();
      Byte(RecordType::BinaryArray);
      I32(id);
      U8(e.kind == Kind::Array ? 1 : 0);  // jagged when the elements are arrays themselves
      I32(1);
      I32(length);
      U8(static_cast<uint8_t>(MemberBinaryType(e)));
      MemberTypeInfo(e);
    }
    bool value = !e.IsReference();
    int32_t nulls = 0;
    auto flush = [&] {
      if (nulls == 1) {
        Byte(RecordType::ObjectNull);
      } else if (nulls > 1 && nulls < 256) {
        Byte(RecordType::ObjectNullMultiple256);
        U8(static_cast<uint8_t>(nulls));
      } else if (nulls >= 256) {
        Byte(RecordType::ObjectNullMultiple);
        I32(nulls);
      }
      nulls = 0;
    };
    for (int32_t i = 0; i < length; ++i) {
      const void* field = i < size ? t.at(array, static_cast<std::size_t>(i)) : nullptr;
      if (value) {
        // Spare slots of a value-type list hold defaults, which are written like any value.
        Member(field ? field : e.defaultValue(), e);
        continue;
      }
      if (!field || !e.get(field)) {
        ++nulls;
        continue;
      }
      flush();
      Member(field, e);
    }
    flush();
  }
  void Object(const Pending& p) {
    const TypeInfo& t = *p.type;
    if (p.backing) {
      int32_t size = static_cast<int32_t>(t.size(p.target));
      int32_t capacity = std::max(*t.capacity(const_cast<void*>(p.target)), size);
      Array(p.target, t, t.element(), p.id, capacity);
      return;
    }
    switch (t.kind) {
      case Kind::Record: Record(p.target, t.record(), p.id); break;
      case Kind::List: List(p.target, t, p.id); break;
      case Kind::Array: Array(p.target, t, t.element(), p.id, static_cast<int32_t>(t.size(p.target))); break;
      default: break;
    }
  }

  std::string out_;
  std::vector<std::pair<const TypeInfo*, std::string>> names_;
  int32_t next_ = 1;
  int32_t library_ = 0;
  IdTable ids_;
  Key previous_{};
  int32_t previousId_ = 0;
  bool havePrevious_ = false;
  std::vector<Pending> queue_;
  size_t head_ = 0;
  std::vector<const TypeInfo*> listTypes_;
  std::vector<std::pair<const std::string*, int32_t>> metadata_;
  std::unordered_map<const RecordInfo*, RecordShape> shapes_;  // node-based: pointers stay valid
  const RecordInfo* lastShapeOf_ = nullptr;
  const RecordShape* lastShape_ = nullptr;
};

}  // namespace

namespace {
// One writer per thread, reused: its tables keep their memory from one record to the next.
thread_local Writer writer;
}  // namespace

std::string WriteNrbf(const void* root, const TypeInfo& type) { return writer.Run(type.get(root), type); }

void WriteNrbf(const void* root, const TypeInfo& type, std::string& out) { writer.Run(type.get(root), type, out); }

bool ReadNrbf(std::string_view bytes, void* root, const TypeInfo& type, std::string* error, uint32_t maxArray) {
  // One document per thread, reused: reading a record then allocates almost nothing.
  static thread_local Document doc;
  static thread_local Binder::Tables tables;
  std::string message;
  bool ok = false;
  try {
    ok = nrbf::Parse(bytes, doc, message, maxArray) && Binder(doc, message, tables).Root(root, type);
  } catch (const std::exception& e) {
    message = std::string("cannot decode: ") + e.what();
  }
  tables.shared.clear();  // the record owns what was read; keep only the table's memory
  if (!ok && error) *error = message;
  return ok;
}

}  // namespace engine::schema
