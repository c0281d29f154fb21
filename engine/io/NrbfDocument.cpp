/*
 * Decodes a binary record stream into flat tables of objects, values, classes and members that
 * refer to one another by index, and compares the class names found there. Parse clears the
 * document and runs a Parser over the bytes: header first, then records up to the end marker, with
 * nested records read recursively. A record that makes an object adds it to the tables and hands
 * back a Value with its index, while references stay bare ids. A closing step builds the id lookup
 * behind Find and Target and checks the references, so both rely on a successful Parse.
 */
#include "engine/io/NrbfDocument.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace engine::nrbf {
namespace {

// A file that decodes to more slots than this is refused rather than exhausting memory: null
// runs let a few bytes stand for millions of array elements.
constexpr std::size_t kMaxValues = std::size_t{1} << 22;
// An element of an array of records takes at least one byte, except in a null run, where the
// short run's two bytes stand for at most 255: an array claiming more than this many elements
// per byte left cannot be real, whatever runs it uses.
constexpr std::size_t kMaxElementsPerByte = 128;
// Inline records nest (structs in structs); deeper nesting than this is not a save file.
constexpr int kMaxDepth = 64;

// Array() uses this size to bound a length before it reserves slots. A result of 0 sends the
// length to the looser elements-per-byte limit instead.
std::size_t PrimSize(Prim p) {
  switch (p) {
    case Prim::Boolean:
    case Prim::Byte:
    case Prim::SByte: return 1;
    case Prim::Int16:
    case Prim::UInt16: return 2;
    case Prim::Int32:
    case Prim::UInt32:
    case Prim::Single: return 4;
    case Prim::Int64:
    case Prim::UInt64:
    case Prim::Double:
    case Prim::TimeSpan:
    case Prim::DateTime: return 8;
    default: return 0;  // Char and Decimal have variable size; Null and String are no values
  }
}

// Guards the casts from raw bytes to Prim: 4 has no enumerator, while 17 and 18 have one but no
// value that Primitive() could read.
bool ValidPrim(uint8_t p) { return p >= 1 && p <= 16 && p != 4; }

// A recursive-descent reader with one cursor, p_, that only moves forward. Its bool methods return
// false once Fail() has set the message, and callers must return at once, because a later Fail()
// would overwrite the first.
class Parser {
 public:
  Parser(std::string_view bytes, Document& doc, std::string& error, uint32_t maxArray)
      : begin_(reinterpret_cast<const uint8_t*>(bytes.data())), p_(begin_), end_(begin_ + bytes.size()), doc_(doc),
        error_(error), maxArray_(maxArray) {}

  bool Run() {
    if (p_ == end_) return Fail("empty input");
    // The byte is checked before the cursor moves, so a wrong first byte is reported at offset 0.
    if (*p_ != static_cast<uint8_t>(RecordType::Header)) return Fail("not a binary record stream (no header)");
    ++p_;
    int32_t headerId = 0, major = 0, minor = 0;
    // The root id can't be resolved yet, as no object has been read; Finish() does that. The
    // header id is read only to step over it.
    if (!I32(doc_.rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    if (major != 1 || minor != 0) return Fail(fmt::format("unsupported format version {}.{}", major, minor));
    for (;;) {
      uint8_t type = 0;
      if (!U8(type)) return false;
      if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
      if (type == static_cast<uint8_t>(RecordType::Library)) {
        if (!Library()) return false;
        continue;
      }
      Value v;
      if (!Record(type, v, 0)) return false;
      // Nulls, references and bare primitives also decode as records, but they add no object to
      // the tables. The value itself can be dropped here because its object is already in
      // doc_.objects.
      if (v.tag != Value::Tag::Object) return Fail("a top-level record must be an object");
    }
    if (p_ != end_) return Fail(fmt::format("{} bytes after the end of the message", end_ - p_));
    return Finish();
  }

 private:
  // Returns false so that it can end a condition or a return statement. The offset is that of the
  // cursor, which may already be past the faulty bytes: a bad type byte read at offset 20 is
  // reported at 21.
  bool Fail(std::string_view what) {
    error_ = fmt::format("{} at offset {}", what, p_ - begin_);
    return false;
  }
  std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
  // Compares n with what is left instead of adding it to the cursor, so a huge length can't push a
  // pointer beyond the buffer.
  bool Need(std::size_t n) { return Left() >= n || Fail("truncated"); }
  bool U8(uint8_t& v) {
    if (!Need(1)) return false;
    v = *p_++;
    return true;
  }
  template <class T>
  bool Raw(T& v) {
    // The cursor may be unaligned, hence memcpy. The bytes are taken in host order, which matches
    // the format's little-endian numbers only on a little-endian host.
    if (!Need(sizeof(T))) return false;
    std::memcpy(&v, p_, sizeof(T));
    p_ += sizeof(T);
    return true;
  }
  bool I32(int32_t& v) { return Raw(v); }
  // Counts are signed 32-bit numbers in the stream. Rejecting negatives first keeps -1 from
  // turning into 4294967295 in the unsigned result.
  bool Count(uint32_t& v, std::string_view what) {
    int32_t n = 0;
    if (!I32(n)) return false;
    if (n < 0) return Fail(fmt::format("negative {}", what));
    v = static_cast<uint32_t>(n);
    return true;
  }
  // A length-prefixed UTF-8 string: a 7-bit encoded length in at most five bytes.
  bool Text(std::string_view& s) {
    // Each byte gives seven bits, lowest group first, and its top bit says that more follow: 0xAC
    // 0x02 is 44 + (2 << 7) = 300.
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t b = 0;
      if (!U8(b)) return false;
      // The fifth byte may add only three bits, which keeps the length below 2^31. It also can't
      // have its continuation bit set, so the loop ends here at the latest.
      if (shift == 28 && b > 0x07) return Fail("bad string length");
      length |= static_cast<uint32_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) break;
    }
    if (!Need(length)) return false;
    s = std::string_view(reinterpret_cast<const char*>(p_), length);
    p_ += length;
    return true;
  }

  // Only the id is kept, for KnownLibrary(); the name is read to move the cursor past it.
  bool Library() {
    int32_t id = 0;
    std::string_view name;
    if (!I32(id) || !Text(name)) return false;
    doc_.libraries.push_back(id);
    return true;
  }
  // A library has to be declared earlier in the stream than the class or member type that names
  // it.
  bool KnownLibrary(int32_t id) {
    return std::find(doc_.libraries.begin(), doc_.libraries.end(), id) != doc_.libraries.end() ||
           Fail(fmt::format("unknown library {}", id));
  }

  // Appends n null slots in one contiguous run and returns the index of the first. Growing may
  // move the vector, so pointers and references into doc_.values must not be held across a call.
  bool Reserve(std::size_t n, uint32_t& first) {
    // The subtraction can't wrap: values grow only here, so their number never exceeds kMaxValues.
    if (n > kMaxValues - doc_.values.size()) return Fail("too many values");
    first = static_cast<uint32_t>(doc_.values.size());
    doc_.values.resize(doc_.values.size() + n);
    return true;
  }
  // Hands back an index and not a pointer, because nested records push more objects and may move
  // the vector. An outer object gets a lower index than the objects inside it.
  uint32_t NewObject(Object::Kind kind, int32_t id) {
    doc_.objects.push_back(Object{});
    doc_.objects.back().kind = kind;
    doc_.objects.back().id = id;
    return static_cast<uint32_t>(doc_.objects.size() - 1);
  }

  // Small integers are read at their exact width and then widened into the union, so an SByte byte
  // of 0xFF becomes -1 in v.i, while a Byte of 0xFF becomes 255 in v.u.
  bool Primitive(Prim prim, Value& v) {
    v.tag = Value::Tag::Prim;
    v.prim = prim;
    switch (prim) {
      case Prim::Boolean: {
        uint8_t b;
        if (!U8(b)) return false;
        v.b = b != 0;
        return true;
      }
      case Prim::Byte: {
        uint8_t x;
        if (!Raw(x)) return false;
        v.u = x;
        return true;
      }
      case Prim::SByte: {
        int8_t x;
        if (!Raw(x)) return false;
        v.i = x;
        return true;
      }
      case Prim::Int16: {
        int16_t x;
        if (!Raw(x)) return false;
        v.i = x;
        return true;
      }
      case Prim::UInt16: {
        uint16_t x;
        if (!Raw(x)) return false;
        v.u = x;
        return true;
      }
      case Prim::Int32: {
        int32_t x;
        if (!Raw(x)) return false;
        v.i = x;
        return true;
      }
      case Prim::UInt32: {
        uint32_t x;
        if (!Raw(x)) return false;
        v.u = x;
        return true;
      }
      case Prim::Int64:
      case Prim::TimeSpan:
      case Prim::DateTime: return Raw(v.i);
      case Prim::UInt64: return Raw(v.u);
      case Prim::Single: return Raw(v.f);
      case Prim::Double: return Raw(v.d);
      case Prim::Decimal: return Text(v.text);
      case Prim::Char: {
        uint8_t lead = 0;
        if (!U8(lead)) return false;
        // The lead byte of a UTF-8 character tells how many bytes follow: 0x41 has none, 0xC3 has
        // one, 0xE2 two. Values 0x80 to 0xBF can't start a character and give -1.
        int extra = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
        if (extra < 0) return Fail("bad character");
        if (!Need(static_cast<std::size_t>(extra))) return false;
        // U8() has already stepped over the lead byte, so the text starts one byte back and
        // includes it.
        v.text = std::string_view(reinterpret_cast<const char*>(p_ - 1), static_cast<std::size_t>(extra) + 1);
        p_ += extra;
        return true;
      }
      default: return Fail("bad primitive type");
    }
  }

  // ClassInfo and, for typed records, MemberTypeInfo; registers the metadata for ClassWithId.
  bool ClassHeader(bool typed, bool system, int32_t& id, uint32_t& meta) {
    ClassMeta c;
    c.typed = typed;
    uint32_t count = 0;
    if (!I32(id) || !Text(c.name) || !Count(count, "member count")) return false;
    // Each member name takes at least its one length byte, so a count above the bytes left can't
    // be met. Checking first stops a false count from growing the member table.
    if (count > Left()) return Fail("member count past the end");
    c.firstMember = static_cast<uint32_t>(doc_.members.size());
    c.memberCount = count;
    for (uint32_t i = 0; i < count; ++i) {
      MemberType m;
      if (!Text(m.name)) return false;
      doc_.members.push_back(m);
    }
    // The stream holds all names, then all type bytes, then all the additional information, so
    // each group needs its own pass. Without types, members keep the default Object type and their
    // values are read as full records.
    if (typed) {
      for (uint32_t i = 0; i < count; ++i) {
        uint8_t t = 0;
        if (!U8(t)) return false;
        if (t > 7) return Fail("bad member type");
        doc_.members[c.firstMember + i].type = static_cast<BinaryType>(t);
      }
      for (uint32_t i = 0; i < count; ++i)
        if (!TypeInfo(doc_.members[c.firstMember + i])) return false;
    }
    if (!system) {
      if (!I32(c.library) || !KnownLibrary(c.library)) return false;
    }
    // Registered before the values are read, so a record nested in this one can already use its
    // metadata through ClassWithId.
    meta = static_cast<uint32_t>(doc_.classes.size());
    doc_.classes.push_back(c);
    doc_.definitions.emplace_back(id, meta);
    return true;
  }
  // The additional information that follows a BinaryType.
  bool TypeInfo(MemberType& m) {
    // The type decides how many bytes follow, so a wrong case here would misplace everything read
    // afterwards. String, Object, ObjectArray and StringArray have nothing to read.
    switch (m.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: {
        uint8_t p = 0;
        if (!U8(p)) return false;
        if (!ValidPrim(p)) return Fail("bad primitive type");
        m.prim = static_cast<Prim>(p);
        return true;
      }
      case BinaryType::SystemClass: return Text(m.className);
      case BinaryType::Class: {
        int32_t library = 0;
        return Text(m.className) && I32(library) && KnownLibrary(library);
      }
      default: return true;
    }
  }

  // Reserves all slots before reading any member, which keeps an object's values adjacent. With 10
  // values present, a class of three members gets slots 10 to 12, and a class nested inline starts
  // at 13.
  bool ClassValues(uint32_t object, int depth) {
    // A copy, because nested records may add classes and move the vector. The member type below is
    // copied for the same reason.
    const ClassMeta c = doc_.classes[doc_.objects[object].meta];
    uint32_t first = 0;
    if (!Reserve(c.memberCount, first)) return false;
    doc_.objects[object].first = first;
    doc_.objects[object].count = c.memberCount;
    for (uint32_t i = 0; i < c.memberCount; ++i) {
      const MemberType m = doc_.members[c.firstMember + i];
      // A primitive goes straight into its slot: nothing else grows the values meanwhile.
      if (c.typed && m.type == BinaryType::Primitive) {
        if (!Primitive(m.prim, doc_.values[first + i])) return false;
        continue;
      }
      // Read into a local first: a nested record may grow doc_.values, and a reference to the slot
      // would then dangle.
      Value v;
      if (!Slot(v, depth + 1)) return false;
      doc_.values[first + i] = v;
    }
    return true;
  }

  // Elements of an array of records; null runs fill several slots.
  bool RecordElements(uint32_t first, uint32_t length, int depth) {
    // The index advances by one per record or by the length of a null run, so the loop has no step
    // of its own.
    for (uint32_t i = 0; i < length;) {
      uint8_t type = 0;
      if (!U8(type)) return false;
      uint32_t nulls = 0;
      if (type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256)) {
        uint8_t n = 0;
        if (!U8(n)) return false;
        nulls = n;
      } else if (type == static_cast<uint8_t>(RecordType::ObjectNullMultiple)) {
        if (!Count(nulls, "null count")) return false;
      } else {
        Value v;
        if (!Record(type, v, depth + 1)) return false;
        doc_.values[first + i++] = v;
        continue;
      }
      // Since i is below length, the subtraction can't wrap. With length 5 and i at 2, a run of 3
      // fills the array and a run of 4 fails. An empty run is refused as well.
      if (nulls == 0 || nulls > length - i) return Fail("null run past the end of the array");
      i += nulls;  // the reserved slots are already null
    }
    return true;
  }
  bool PrimitiveElements(uint32_t first, uint32_t length, Prim prim) {
    for (uint32_t i = 0; i < length; ++i) {
      Value v;
      if (!Primitive(prim, v)) return false;
      doc_.values[first + i] = v;
    }
    return true;
  }

  // Stores an array's element type as a nameless entry in the member table. This can't split a
  // class's run of members, because ClassHeader() adds them all before any value is read.
  uint32_t ElementType(BinaryType type, Prim prim = Prim::Null, std::string_view className = {}) {
    MemberType m;
    m.type = type;
    m.prim = prim;
    m.className = className;
    doc_.members.push_back(m);
    return static_cast<uint32_t>(doc_.members.size() - 1);
  }

  bool Array(uint8_t type, Value& v, int depth) {
    int32_t id = 0;
    uint32_t length = 0;
    MemberType element;
    if (!I32(id)) return false;
    if (type == static_cast<uint8_t>(RecordType::BinaryArray)) {
      uint8_t arrayType = 0;
      uint32_t rank = 0;
      if (!U8(arrayType) || !Count(rank, "rank")) return false;
      if (arrayType > 5) return Fail("bad array type");
      if (rank == 0 || rank > 32) return Fail("bad array rank");
      uint64_t total = 1;
      for (uint32_t r = 0; r < rank; ++r) {
        uint32_t n = 0;
        if (!Count(n, "array length")) return false;
        // The total is at most 2^22 before each step and n is below 2^31, so the 64-bit product
        // can't overflow. Lengths 3 and 4 give 12 elements in one flat run; the rank and separate
        // lengths aren't kept.
        total *= n;
        if (total > kMaxValues) return Fail("too many values");
      }
      if (arrayType >= 3) {  // the offset kinds carry lower bounds
        // The lower bounds are read only to reach the element type behind them; they don't affect
        // the slots.
        for (uint32_t r = 0; r < rank; ++r) {
          int32_t lower = 0;
          if (!I32(lower)) return false;
        }
      }
      length = static_cast<uint32_t>(total);
      uint8_t t = 0;
      if (!U8(t)) return false;
      if (t > 7) return Fail("bad element type");
      element.type = static_cast<BinaryType>(t);
      if (!TypeInfo(element)) return false;
    } else {
      if (!Count(length, "array length")) return false;
      if (type == static_cast<uint8_t>(RecordType::ArraySinglePrimitive)) {
        uint8_t p = 0;
        if (!U8(p)) return false;
        if (!ValidPrim(p)) return Fail("bad primitive type");
        element.type = BinaryType::Primitive;
        element.prim = static_cast<Prim>(p);
      } else {
        element.type =
            type == static_cast<uint8_t>(RecordType::ArraySingleString) ? BinaryType::String : BinaryType::Object;
      }
    }
    std::size_t size = element.type == BinaryType::Primitive ? PrimSize(element.prim) : 0;
    // Dividing avoids an overflowing product: with 40 bytes left, an array of Double can claim at
    // most 5 elements. All the length checks come before Reserve(), so a false length allocates
    // nothing.
    if (size != 0 && length > Left() / size) return Fail("array past the end");
    if (size == 0 && length > kMaxElementsPerByte * Left()) return Fail("array longer than its bytes can hold");
    if (length > maxArray_) return Fail("array longer than this record allows");
    // The object is added before its elements are read, and its fields are set through the index,
    // as the elements may add objects of their own.
    uint32_t object = NewObject(Object::Kind::Array, id);
    doc_.objects[object].meta = ElementType(element.type, element.prim, element.className);
    uint32_t first = 0;
    if (!Reserve(length, first)) return false;
    doc_.objects[object].first = first;
    doc_.objects[object].count = length;
    bool ok = element.type == BinaryType::Primitive ? PrimitiveElements(first, length, element.prim)
                                                    : RecordElements(first, length, depth);
    if (!ok) return false;
    v.tag = Value::Tag::Object;
    v.object = object;
    return true;
  }

  // A record standing in a member slot: libraries may precede it.
  bool Slot(Value& v, int depth) {
    // A library declaration fills no slot, so the loop reads on until it meets the record that
    // does.
    for (;;) {
      uint8_t type = 0;
      if (!U8(type)) return false;
      if (type != static_cast<uint8_t>(RecordType::Library)) return Record(type, v, depth);
      if (!Library()) return false;
    }
  }

  // Reads the body of a record whose type byte the caller has consumed. Top-level records have
  // depth 0 and each level inside a class or array adds one, so the limit bounds the recursion and
  // the stack it uses.
  bool Record(uint8_t type, Value& v, int depth) {
    if (depth > kMaxDepth) return Fail("records nested too deeply");
    switch (static_cast<RecordType>(type)) {
      case RecordType::ObjectNull: v.tag = Value::Tag::Null; return true;
      // The id isn't looked up here, because it may belong to an object further on in the stream.
      // Finish() checks it.
      case RecordType::MemberReference: v.tag = Value::Tag::Ref; return I32(v.ref);
      case RecordType::MemberPrimitiveTyped: {
        uint8_t p = 0;
        if (!U8(p)) return false;
        if (!ValidPrim(p)) return Fail("bad primitive type");
        return Primitive(static_cast<Prim>(p), v);
      }
      case RecordType::ObjectString: {
        int32_t id = 0;
        std::string_view text;
        if (!I32(id) || !Text(text)) return false;
        uint32_t object = NewObject(Object::Kind::String, id);
        doc_.objects[object].text = text;
        v.tag = Value::Tag::Object;
        v.object = object;
        return true;
      }
      case RecordType::ClassWithId: {
        int32_t id = 0, metadataId = 0;
        // The first id names the new object, the second an earlier record whose class layout it
        // shares. Only the layout is reused; the values follow here.
        if (!I32(id) || !I32(metadataId)) return false;
        uint32_t meta = 0;
        if (!Definition(metadataId, meta)) return false;
        return Class(id, meta, v, depth);
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: {
        bool typed = type == static_cast<uint8_t>(RecordType::SystemClassWithMembersAndTypes) ||
                     type == static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes);
        bool system = type == static_cast<uint8_t>(RecordType::SystemClassWithMembers) ||
                      type == static_cast<uint8_t>(RecordType::SystemClassWithMembersAndTypes);
        int32_t id = 0;
        uint32_t meta = 0;
        if (!ClassHeader(typed, system, id, meta)) return false;
        return Class(id, meta, v, depth);
      }
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: return Array(type, v, depth);
      case RecordType::Header: return Fail("second header");
      case RecordType::MessageEnd: return Fail("message ends inside an object");
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: return Fail("null run outside an array");
      default: return Fail(fmt::format("unsupported record type {}", type));
    }
  }

  // Searches from the newest definition back, so if an id was registered twice, the latest one
  // counts. Negative ids work here too, although Finish() leaves them out of the object index.
  bool Definition(int32_t id, uint32_t& meta) {
    for (auto it = doc_.definitions.rbegin(); it != doc_.definitions.rend(); ++it) {
      if (it->first == id) {
        meta = it->second;
        return true;
      }
    }
    return Fail(fmt::format("no class metadata with id {}", id));
  }

  bool Class(int32_t id, uint32_t meta, Value& v, int depth) {
    uint32_t object = NewObject(Object::Kind::Class, id);
    doc_.objects[object].meta = meta;
    if (!ClassValues(object, depth)) return false;
    v.tag = Value::Tag::Object;
    v.object = object;
    return true;
  }

  // Runs once the whole stream is read. The order matters: Find() needs the lookup, and both the
  // reference check and the root check use Find().
  bool Finish() {
    auto& index = doc_.index;
    // Only positive ids can be referred to; value types inline carry throwaway ids.
    for (uint32_t i = 0; i < doc_.objects.size(); ++i)
      if (doc_.objects[i].id > 0) index.emplace_back(doc_.objects[i].id, i);
    int32_t top = 0;
    for (const auto& [id, object] : index) top = std::max(top, id);
    // Decides whether a direct table is worth its memory. Ids 1, 2, 3 give 3 <= 28 and a table of
    // four entries; ids 1, 2, 40 give 40 > 28 and use the sorted list.
    if (static_cast<std::size_t>(top) <= 4 * index.size() + 16) {
      auto& byId = doc_.byId;
      byId.assign(static_cast<std::size_t>(top) + 1, 0);
      for (const auto& [id, object] : index) {
        uint32_t& slot = byId[static_cast<std::size_t>(id)];
        if (slot) return Fail(fmt::format("two objects with id {}", id));
        // Storing the index plus one leaves 0 free to mean no object, which also lets the line
        // above detect a repeated id.
        slot = object + 1;
      }
    } else {
      // Here byId stays empty, which tells Find() to search this list by halves. Sorting also puts
      // equal ids side by side, so comparing neighbours finds duplicates.
      std::sort(index.begin(), index.end());
      for (std::size_t i = 1; i < index.size(); ++i)
        if (index[i].first == index[i - 1].first) return Fail(fmt::format("two objects with id {}", index[i].first));
    }
    for (const Value& v : doc_.values)
      if (v.tag == Value::Tag::Ref && !doc_.Find(v.ref))
        return Fail(fmt::format("reference to missing object {}", v.ref));
    const Object* root = doc_.Find(doc_.rootId);
    if (!root) return Fail(fmt::format("no root object {}", doc_.rootId));
    doc_.root = static_cast<uint32_t>(root - doc_.objects.data());
    return true;
  }

  const uint8_t* begin_;
  const uint8_t* p_;
  const uint8_t* end_;
  Document& doc_;
  std::string& error_;
  // Largest element count allowed for a single array, on top of the kMaxValues limit for the whole
  // document.
  uint32_t maxArray_;
};

// The next character of a class name with the assembly text of generic arguments left out:
// "List`1[[Vec2D, Assembly-CSharp, ...]]" reads as "List`1[[Vec2D]]".
class NameReader {
 public:
  // Names nested deeper than this are not compared (no .NET writer makes them).
  static constexpr int kTooDeep = -2;
  explicit NameReader(std::string_view s) : s_(s) {}
  int Next() {
    if (i_ >= s_.size()) return -1;
    char c = s_[i_];
    if (c == '[') {
      // opens_ has one bit per open bracket, so a 65th level would push the outermost bit out.
      if (depth_ == 64) return kTooDeep;
      // A generic argument's bracket follows another bracket or a comma. In "List`1[[Vec2D, X]]"
      // the first bracket follows "1" and gets 0, the second gets 1. The bracket in "Int32[,]"
      // gets 0, so its comma is kept.
      const bool argument = i_ > 0 && (s_[i_ - 1] == '[' || s_[i_ - 1] == ',');
      opens_ = (opens_ << 1) | (argument ? 1u : 0u);
      ++depth_;
    } else if (c == ']') {
      // A closing bracket without an opening one is returned as an ordinary character and leaves
      // the state alone.
      if (depth_ > 0) {
        opens_ >>= 1;
        --depth_;
      }
    } else if (c == ',' && depth_ > 0 && (opens_ & 1u)) {
      // Skip the assembly text up to the bracket that closes this argument.
      int depth = 0;
      // Brackets within the skipped text are counted, so only the argument's own closing bracket
      // stops the loop. Without one, the loop runs to the end of the name.
      for (; i_ < s_.size(); ++i_) {
        if (s_[i_] == '[') ++depth;
        if (s_[i_] == ']' && depth-- == 0) break;
      }
      // The cursor is now on a closing bracket or at the end, so this recursion goes one level
      // deep at most.
      return Next();
    }
    ++i_;
    return static_cast<unsigned char>(c);
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
  uint64_t opens_ = 0;  // per open bracket, innermost lowest: whether it holds one generic argument
  int depth_ = 0;
};

}  // namespace

// True only for a primitive of an integer type; Boolean, Char, TimeSpan and DateTime don't count.
// The caller still has to pick the union field by prim: i for signed types, u for unsigned ones.
bool Value::IsInteger() const {
  switch (prim) {
    case Prim::Byte:
    case Prim::SByte:
    case Prim::Int16:
    case Prim::UInt16:
    case Prim::Int32:
    case Prim::UInt32:
    case Prim::Int64:
    case Prim::UInt64: return tag == Tag::Prim;
    default: return false;
  }
}

// Emptying byId matters beyond freeing the entries, since Find() takes a filled table as the sign
// that it should be used.
void Document::Clear() {
  rootId = 0;
  root = 0;
  objects.clear();
  values.clear();
  classes.clear();
  members.clear();
  index.clear();
  byId.clear();
  definitions.clear();
  libraries.clear();
}

const Object* Document::Find(int32_t id) const {
  if (!byId.empty()) {
    // The range test comes before the table access, so zero, negative and too large ids give
    // nullptr without reading outside it.
    if (id <= 0 || static_cast<std::size_t>(id) >= byId.size() || !byId[static_cast<std::size_t>(id)]) return nullptr;
    return &objects[byId[static_cast<std::size_t>(id)] - 1];
  }
  // Pairs sort by id first, and 0 is the lowest object index, so the search lands on the entry for
  // this id if there is one.
  auto it = std::lower_bound(index.begin(), index.end(), std::pair<int32_t, uint32_t>(id, 0));
  return it != index.end() && it->first == id ? &objects[it->second] : nullptr;
}

// The pointer leads into the objects vector, so it is valid only until the document is cleared or
// parsed again. Nulls and primitives give nullptr.
const Object* Document::Target(const Value& v) const {
  if (v.tag == Value::Tag::Object) return &objects[v.object];
  if (v.tag == Value::Tag::Ref) return Find(v.ref);
  return nullptr;
}

// After a failure the document keeps whatever was decoded up to that point, so its contents
// shouldn't be used. The error string is written only on failure and otherwise keeps its old text.
bool Parse(std::string_view bytes, Document& doc, std::string& error, uint32_t maxArray) {
  doc.Clear();
  return Parser(bytes, doc, error, maxArray).Run();
}

bool SameClassName(std::string_view a, std::string_view b) {
  if (a == b) return true;  // what our own writer and most others write
  // Without a bracket on both sides there is no generic argument to strip, and the names are
  // already known to differ.
  if (a.find('[') == std::string_view::npos || b.find('[') == std::string_view::npos) return a == b;
  NameReader x(a), y(b);
  for (;;) {
    int c = x.Next();
    // Names nested too deeply count as different even when both readers stop at the same place;
    // only the exact comparison above can match them.
    if (c != y.Next() || c == NameReader::kTooDeep) return false;
    // Both readers gave the same negative result, and the too-deep case is already handled, so
    // both names ended together.
    if (c < 0) return true;
  }
}

}  // namespace engine::nrbf
