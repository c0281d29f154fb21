// Object graphs beyond the reference files: other writers' assembly names, cycles, spare slots.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/io/NrbfToJson.h"
#include "engine/io/Record.h"
#include "tests/engine/io/NrbfSampleCases.h"
#include "tests/engine/io/NrbfTestFiles.h"

using namespace samples;

namespace {

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty pattern matches at every position.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

TEST(NrbfGraph, AnyLibraryNameAndGenericArgumentAssemblyIsRead) {
  // Another program's assembly version and an older runtime in the generic arguments.
  for (const char* file : {"DataArray_GearInfo.bin", "PopUpShown.bin", "DollarPositions.bin"}) {
    SCOPED_TRACE(file);
    // Old and new version texts are 15 characters each. That matters because strings in the format
    // carry their length in front, and a change of length would break the stream.
    std::string bytes = ReplaceAll(ReplaceAll(ReadTestFile(file), "Version=0.0.0.0", "Version=1.2.3.4"),
                                   "Version=4.0.0.0", "Version=2.0.0.0");
    ASSERT_EQ(bytes.find("Version=0.0.0.0"), std::string::npos);
    for (const Case& c : AllCases()) {
      if (c.name + ".bin" != file) continue;
      std::string json, rewritten, error;
      ASSERT_TRUE(c.read(bytes, json, rewritten, error)) << error;
      EXPECT_EQ(json, c.expectedJson());
      // The writer uses its own assembly names and not those it read, so the result equals the
      // untouched file and not `bytes`.
      EXPECT_EQ(rewritten, ReadTestFile(file)) << "written again under our own names";
    }
  }
}

// Copies the value in the machine's own byte order, which is the order the format wants on a
// little-endian host.
std::string Le32(int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}
std::string Single(float f) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &f, 4);
  return s;
}

TEST(NrbfGraph, RecordsWithoutMemberTypesAndObjectArraysAreRead) {
  // Reusing the start of a real file leaves just the class record to be built by hand. Its library
  // id 2 must match the Le32(2) after the member count and name.
  std::string head = ReadTestFile("Vec2D.bin").substr(0, 0x5d);  // header (root 1) and library 2
  // ClassWithMembers: each value is a record of its own (here MemberPrimitiveTyped).
  std::string untyped = head + "\x03" + Le32(1) + "\x05Vec2D" + Le32(2) + "\x01x\x01y" + Le32(2) + "\x08\x0b" +
                        Single(1.5f) + "\x08\x0b" + Single(-2) + "\x0b";
  Vec2D v;
  std::string error;
  ASSERT_TRUE(engine::NrbfRead(untyped, v, &error)) << error;
  EXPECT_EQ(v.x, 1.5f);
  EXPECT_EQ(v.y, -2);

  // An object[] root holding a boxed int, a string, nulls and a reference to that string.
  std::string objects = head.substr(0, 17) + "\x10" + Le32(1) + Le32(5) + "\x08\x08" + Le32(5) + "\x06" + Le32(2) +
                        "\x01s" + "\x0d\x02" + "\x09" + Le32(2) + "\x0b";
  // The array has five slots but fewer records: 0x0d with count 2 fills two slots with null. The
  // last slot refers to object 2, the string, and is shown as the path where that string first
  // appeared. The -1 asks for text on one line.
  EXPECT_EQ(engine::NrbfToJson(objects, &error, -1), R"([5,"s",null,null,{"$ref":"$[1]"}])") << error;
}

// The shared_ptr lets a node end the chain, be pointed at from several places, or lead back to an
// earlier node.
struct Node {
  int32_t value = 0;
  std::shared_ptr<Node> next;
};
NRBF_RECORD(Node, "Node", value, next);

TEST(NrbfGraph, ACycleOfSharedRecordsIsWrittenOnceAndReadBackAsACycle) {
  auto a = std::make_shared<Node>(), b = std::make_shared<Node>();
  a->value = 1;
  a->next = b;
  b->value = 2;
  b->next = a;
  std::string bytes = engine::NrbfWrite(*a);
  // The root is held by value, so no shared_ptr can point at it. The node that leads back to it
  // therefore gets a second instance with the same value 1, and the loop closes one step later
  // than in the source: got, 2, 1, then the same 2 again.
  Node got;
  std::string error;
  ASSERT_TRUE(engine::NrbfRead(bytes, got, &error)) << error;
  ASSERT_TRUE(got.next && got.next->next && got.next->next->next);
  EXPECT_EQ(got.next->value, 2);
  EXPECT_EQ(got.next->next->value, 1);
  EXPECT_EQ(got.next->next->next, got.next) << "the cycle closes on the shared instance";
  EXPECT_NE(engine::NrbfToJson(bytes).find("\"$ref\""), std::string::npos);
  EXPECT_FALSE(engine::JsonWrite(*a).empty());
  // Break the cycles so that the test leaks nothing.
  b->next.reset();
  got.next->next->next.reset();
}

// Pins the reader's nesting limit between two lengths: 900 nodes must read, 1200 must be refused
// with an error and not overflow the stack. The writer has to cope with both.
TEST(NrbfGraph, ALongChainOfRecordsReadsBackAndAnEndlessOneIsRefused) {
  auto head = std::make_shared<Node>();
  Node* tail = head.get();
  // Starts at 1 because the head is already there: 899 more nodes make 900.
  for (int i = 1; i < 900; ++i) {
    tail->next = std::make_shared<Node>();
    tail = tail->next.get();
    tail->value = i;
  }
  Node got;
  std::string error;
  ASSERT_TRUE(engine::NrbfRead(engine::NrbfWrite(*head), got, &error)) << error;
  // Counts `got` itself first; the loop then adds one for each link.
  int n = 1;
  for (const Node* p = &got; p->next; p = p->next.get()) ++n;
  EXPECT_EQ(n, 900);
  for (int i = 900; i < 1200; ++i) {
    tail->next = std::make_shared<Node>();
    tail = tail->next.get();
  }
  EXPECT_FALSE(engine::NrbfRead(engine::NrbfWrite(*head), got, &error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
  // Take the chains apart from the tail: destroying them whole would recurse as deep.
  auto unlink = [](std::shared_ptr<Node> next) {
    while (next) next = std::exchange(next->next, nullptr);
  };
  // Each step takes over the next pointer before the old node is released, so a node is destroyed
  // with an empty next and nothing recurses. `got` needs the same, as it may still hold a long
  // chain after the refused read.
  unlink(std::exchange(head->next, nullptr));
  unlink(std::exchange(got.next, nullptr));
}

struct Slots {
  List<BallSave> balls;
  List<NullableString> names;
};
NRBF_RECORD(Slots, "Slots", balls, names);

TEST(NrbfGraph, SpareListSlotsAreWrittenAsDefaultsAndDroppedOnReading) {
  Slots s;
  // The first Add makes room for 4, so one ball leaves three spare slots of a struct type, which
  // cannot be null in .NET and are written as default values.
  s.balls.Add(BallSave{1, 2, nullptr, nullptr, "a"});
  s.names.Add("x");
  s.names.capacity = 300;  // a long run of empty slots
  std::string bytes = engine::NrbfWrite(s);
  // 299 is 0x12B, stored low byte first as 2B 01 00 00. It is above 255, so the null record with a
  // one-byte count cannot hold it and the 0x0e form with a 32-bit count is used. The explicit
  // length keeps the zero bytes in the search text.
  EXPECT_NE(bytes.find(std::string("\x0e\x2b\x01\x00\x00", 5)), std::string::npos) << "299 nulls in one record";
  Slots got;
  std::string error;
  ASSERT_TRUE(engine::NrbfRead(bytes, got, &error)) << error;
  EXPECT_EQ(got.balls.Count(), 1);
  // Capacity is restored from the length of the stored array, although the spare elements
  // themselves are dropped.
  EXPECT_EQ(got.balls.capacity, 4);
  EXPECT_EQ(got.names.Count(), 1);
  EXPECT_EQ(got.names.capacity, 300);
  // Equal bytes show that count, capacity and version together are enough to rebuild the spare
  // slots.
  EXPECT_EQ(engine::NrbfWrite(got), bytes);
}

}  // namespace
