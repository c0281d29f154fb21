/*
 * Checks the type descriptions that the record macros register, the List and NullableString
 * helpers those records use, and binary writing into a reused buffer. One record with many kinds
 * of field serves both the schema tests and the writer test. The schema tests look fields up by
 * position, so they depend on the order in the macro's list.
 */
#include <gtest/gtest.h>

#include "engine/io/Record.h"

namespace recordtest {

enum class Mode : int32_t { a = 0, b = 1 };
NRBF_ENUM(Mode, "Mode");

struct Point {
  float x = 0, y = 0;
};
NRBF_RECORD(Point, "Point", x, y);

struct Pair {
  double value = 0;
  std::shared_ptr<Point> where;
};
NRBF_STRUCT(Pair, "Pair", value, where);

template <class T>
struct Wrapper {
  std::vector<T> data;
};
template <class T>
NRBF_RECORD(Wrapper<T>, engine::NrbfGenericName<T>("Wrapper"), data);

// Covers plain values, strings, an enum, nested records, an optional, a list and arrays in one
// type. The expected table in the schema test follows this order, and another test reaches `count`
// by index 1, so a new field belongs at the end.
struct Everything {
  bool flag = false;
  int32_t count = 0;
  int64_t big = 0;
  std::string name;
  engine::NullableString label;
  Mode mode = Mode::a;
  Pair pair;
  std::optional<Point> maybe;
  engine::List<int32_t> numbers;
  std::vector<Pair> pairs;
  Wrapper<Point> wrapped;
};
NRBF_RECORD(Everything, "Game.Everything", flag, count, big, name, label, mode, pair, maybe, numbers, pairs, wrapped);

}  // namespace recordtest

using engine::schema::Kind;
using engine::schema::TypeOf;

TEST(RecordSchema, DescribesFieldsInOrderWithTheirKinds) {
  const auto& info = TypeOf<recordtest::Everything>().record();
  EXPECT_EQ(info.netName, "Game.Everything");
  EXPECT_FALSE(info.isStruct);
  // The kind does not tell whether a field can be null: `name` and `label` are both String, and
  // `pair` and `maybe` are both Record.
  std::vector<std::pair<std::string_view, Kind>> expected = {
      {"flag", Kind::Bool},    {"count", Kind::Int32}, {"big", Kind::Int64},     {"name", Kind::String},
      {"label", Kind::String}, {"mode", Kind::Enum},   {"pair", Kind::Record},   {"maybe", Kind::Record},
      {"numbers", Kind::List}, {"pairs", Kind::Array}, {"wrapped", Kind::Record}};
  ASSERT_EQ(info.fields.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(info.fields[i].name, expected[i].first);
    EXPECT_EQ(info.fields[i].type().kind, expected[i].second) << expected[i].first;
  }
  EXPECT_TRUE(TypeOf<recordtest::Pair>().record().isStruct);
  // The name of a generic type embeds the full assembly name of its argument: the record types
  // here are placed in Assembly-CSharp, and the built-in integer in mscorlib.
  EXPECT_EQ(TypeOf<recordtest::Wrapper<recordtest::Point>>().netName(),
            "Wrapper`1[[Point, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]");
  EXPECT_EQ(TypeOf<engine::List<int32_t>>().netName(),
            "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
            "PublicKeyToken=b77a5c561934e089]]");
}

TEST(RecordSchema, FieldAccessReachesTheMember) {
  recordtest::Everything e;
  // `access` returns an untyped pointer into the given object, so the cast has to match the
  // field's real type; index 1 is the int32 `count`.
  const auto& info = TypeOf<recordtest::Everything>().record();
  *static_cast<int32_t*>(info.fields[1].access(&e)) = 42;
  EXPECT_EQ(e.count, 42);
}

TEST(RecordSchema, ListKeepsCapacityAndVersionLikeDotNet) {
  engine::List<int32_t> list;
  std::vector<int32_t> capacities;
  for (int i = 0; i < 5; ++i) {
    list.Add(i);
    capacities.push_back(list.capacity);
  }
  // The first addition reserves 4 slots, and the fifth doubles them to 8.
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 4, 4, 4, 8}));
  EXPECT_EQ(list.version, 5);
  // Clearing removes the items but keeps the 8 slots, and it counts as a change, so the version
  // goes from 5 to 6.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.capacity, 8);
  EXPECT_EQ(list.version, 6);
}

TEST(RecordSchema, NullableStringSharesInstancesAndComparesText) {
  // `b` is a copy and shares the instance of `a`, while `c` is built from separate text. Equality
  // looks at the text, so `a` equals `c` although they are different instances.
  engine::NullableString null, a = "t1", b = a, c = std::string("t1");
  EXPECT_TRUE(null.IsNull());
  EXPECT_EQ(null.str(), "");
  EXPECT_TRUE(a.SameInstance(b));
  EXPECT_FALSE(a.SameInstance(c));
  EXPECT_EQ(a, c);
  // Null and empty stay unequal even though str() gives "" for both.
  EXPECT_FALSE(null == engine::NullableString(""));
}

// Records saved again and again are written into one buffer: the bytes are a fresh write's,
// whatever the buffer and the writer held before.
TEST(NrbfWrite, IntoABufferGivesTheBytesOfAFreshWrite) {
  recordtest::Everything big;
  big.name = std::string(300, 'x');
  big.label = "label";
  big.pairs.resize(20);
  big.wrapped.data.resize(5);
  const recordtest::Point small{1, 2};
  std::string buffer = "left over";
  // Long and short records alternate in one buffer. The second round writes the large record after
  // the small one, which would reveal state kept from an earlier write.
  for (int round = 0; round < 2; ++round) {
    engine::NrbfWrite(big, buffer);
    EXPECT_EQ(buffer, engine::NrbfWrite(big));
    engine::NrbfWrite(small, buffer);
    EXPECT_EQ(buffer, engine::NrbfWrite(small));
  }
}
