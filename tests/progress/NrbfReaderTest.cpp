// The MS-NRBF reader against hand-made streams: the forms the format allows
// are read, anything broken or hostile is one error and never a crash.
#include <gtest/gtest.h>

#include "NrbfStream.h"
#include "progress/FlatRecord.h"
#include "progress/MotorCrossPlayerCoinData.h"
#include "progress/NrbfReader.h"
#include "progress/PlayerCoinData.h"
#include "progress/liderboardText.h"

namespace moto {
namespace {

using test::kInt32;
using test::NrbfStream;

// A three-member record: an int and two strings.
NrbfStream Trio(std::int32_t root = 1, std::int32_t lib = 2, const std::string& libName = "L") {
  // The stream stops right after the class record, so the caller must append the values in member
  // order, n then a then b, and close with End. The root id goes into both the header and the
  // class record, since the reader finds the root object by matching them.
  NrbfStream s;
  s.Header(root).Library(lib, libName).Class(root, "Trio", {{"n", 0, kInt32}, {"a", 1}, {"b", 1}}, lib);
  return s;
}

std::optional<std::string> Str(const nrbf::FlatRecord& r, const char* name) {
  // The preset "unset" tells a getter that never wrote to v from one that reported a null. A null
  // member comes back as nullopt and an empty string as "".
  std::optional<std::string> v = "unset";
  EXPECT_EQ(r.GetString(name, v), "");
  return v;
}

TEST(NrbfReader, ReadsTheFormsTheFormatAllows) {
  struct Case {
    const char* what;
    NrbfStream stream;
    std::optional<std::string> a, b;
  };
  std::vector<Case> cases;
  // the second string refers back to the first
  cases.push_back({"member reference", Trio().I32(7), "x", "x"});
  cases.back().stream.String(5, "x").Ref(5).End();
  // the root's string is written after the root, at the top level
  cases.push_back({"forward reference", Trio().I32(7), "late", std::nullopt});
  cases.back().stream.Ref(9).Null().String(9, "late").End();
  cases.push_back({"null run of 256 form", Trio().I32(7), std::nullopt, std::nullopt});
  // One record fills both remaining slots, a and b, so no further value may follow before End.
  cases.back().stream.Nulls256(2).End();
  cases.push_back({"null run of int form", Trio().I32(7), std::nullopt, std::nullopt});
  cases.back().stream.Nulls(2).End();
  // Ids are only labels: a negative root id, a library id of 77 and string ids out of order must
  // read the same as 1, 2, 3.
  cases.push_back({"other ids and library", Trio(-5, 77, "Other.Library, Version=9").I32(7), "p", "q"});
  cases.back().stream.String(100, "p").String(-3, "q").End();
  // a library record may come just before a member's record
  cases.push_back({"library inside the members", Trio().I32(7), "", std::nullopt});
  // The library record takes up no member slot, so the empty string still lands in a and the null
  // in b. The case also keeps "" apart from null.
  cases.back().stream.Library(40, "Extra").String(3, "").Null().End();
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const auto rec = nrbf::ReadFlatRecord(c.stream.bytes, &error);
    ASSERT_TRUE(rec) << error;
    std::int32_t n = 0;
    EXPECT_EQ(rec->GetInt32("n", n), "");
    EXPECT_EQ(n, 7);
    EXPECT_EQ(Str(*rec, "a"), c.a);
    EXPECT_EQ(Str(*rec, "b"), c.b);
  }
}

TEST(NrbfReader, MatchesMembersByNameAndIgnoresExtras) {
  NrbfStream s;
  // Values follow the order of the stream's own class record, not of PlayerCoinData. 0x3f800000 is
  // the bit pattern of 1.0f and fills the four bytes of the Single. The reader must consume
  // "hello" and those four bytes, though nobody asks for them, or coinData would be read from the
  // wrong place.
  s.Header()
      .Library(3, "Elsewhere")
      .Class(1, "PlayerCoinData", {{"note", 1}, {"extra", 0, test::kSingle}, {"coinData", 0, kInt32}}, 3)
      .String(2, "hello")
      .I32(0x3f800000)
      .I32(4321)
      .End();
  std::string error;
  const auto d = PlayerCoinData::Decode(s.bytes, &error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->coinData, 4321);
}

TEST(NrbfReader, RefusesWhatIsNotOurRecord) {
  struct Case {
    const char* what;
    NrbfStream stream;
    const char* error;  // part of the message
  };
  std::vector<Case> cases;
  cases.push_back({"another root class", {}, "not a MotorCrossPlayerCoinData"});
  cases.back()
      .stream.Header()
      .Library(2, "L")
      .Class(1, "Intruder", {{"coinData", 0, kInt32}}, 2)
      .I32(1)
      .End();
  cases.push_back({"member of the wrong type", {}, "member coinData is a String, not Int32"});
  cases.back()
      .stream.Header()
      .Library(2, "L")
      .Class(1, "MotorCrossPlayerCoinData", {{"coinData", 1}}, 2)
      .String(3, "12")
      .End();
  cases.push_back({"string member holding an int", {}, "member TitleId is Int32, not a String"});
  cases.back()
      .stream.Header()
      .Library(2, "L")
      .Class(1, "MotorCrossPlayerCoinData", {{"TitleId", 0, kInt32}}, 2)
      .I32(5)
      .End();
  // The stream itself is well formed up to its end; only the lookup of id 44 fails, as no record
  // declares it.
  cases.push_back({"reference to nothing", {}, "refers to object 44"});
  cases.back()
      .stream.Header()
      .Library(2, "L")
      .Class(1, "MotorCrossPlayerCoinData", {{"AuthKey", 1}}, 2)
      .Ref(44)
      .End();
  // the root refers to itself: a cycle, read without recursion
  cases.push_back({"cycle", {}, "member AuthKey is an object"});
  cases.back()
      .stream.Header()
      .Library(2, "L")
      .Class(1, "MotorCrossPlayerCoinData", {{"AuthKey", 2}}, 2)
      .Ref(1)
      .End();
  // These go through the record's own Decode because ReadFlatRecord gets only the bytes and cannot
  // know which class name or member types are wanted.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(MotorCrossPlayerCoinData::Decode(c.stream.bytes, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(NrbfReader, HostileStreamsAreOneErrorEach) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  };
  // Yields a stream whose three members are declared but have no values yet. In the cases below
  // I32(1) fills n, so the faulty record that follows stands in the slot of a.
  auto base = [] { return Trio(); };
  // Lengths carry seven bits per byte, low bits first, and a set top bit means another byte
  // follows. So ff ff ff ff 07 is 28 one bits plus 7 << 28, which makes 2147483647, while five
  // bytes of 80 ask for a sixth. The version 2.0 header is spelled out because Header() writes
  // 1.0.
  std::vector<Case> cases = {
      {"empty", "", "header record runs past the end"},
      {"not a stream", "PK\x03\x04", "not an MS-NRBF stream"},
      {"version 2.0", NrbfStream().U8(0).I32(1).I32(-1).I32(2).I32(0).bytes, "version 2.0"},
      {"string longer than the data",
       base().I32(1).U8(6).I32(3).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x07).bytes,
       "length 2147483647 runs past the end"},
      {"length prefix of six bytes",
       base().I32(1).U8(6).I32(3).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0).bytes,
       "longer than 5 bytes"},
      {"member count past the data",
       NrbfStream().Header().Library(2, "L").U8(5).I32(1).Text("C").I32(0x7fffffff).bytes,
       "member count 2147483647 does not fit"},
      {"negative member count", NrbfStream().Header().Library(2, "L").U8(5).I32(1).Text("C").I32(-1).bytes,
       "member count -1"},
      {"null run past the members", base().I32(1).Nulls(1000000000).bytes, "longer than the slots left"},
      {"null run of zero", base().I32(1).Nulls(0).bytes, "null run of 0"},
      {"undeclared library", NrbfStream().Header().Class(1, "C", {{"n", 0, kInt32}}, 9).I32(1).End().bytes,
       "library id 9 was never declared"},
      {"object id used twice", base().I32(1).String(1, "dup").Null().End().bytes,
       "object id 1 is used twice"},
      {"huge primitive array", NrbfStream().Header().U8(15).I32(1).I32(0x7ffffff0).U8(kInt32).bytes,
       "does not fit in the data"},
      {"remoting record", NrbfStream().Header().U8(21).bytes, "record type 21"},
      {"message end inside members", base().I32(1).End().bytes, "record type 11 cannot stand in a member"},
      {"boolean of 2",
       NrbfStream().Header().Library(2, "L").Class(1, "C", {{"f", 0, test::kBoolean}}, 2).U8(2).End().bytes,
       "Boolean value 2"},
      {"bad primitive type",
       NrbfStream().Header().Library(2, "L").Class(1, "C", {{"f", 0, 17}}, 2).End().bytes,
       "primitive type 17"},
      {"no root instance", NrbfStream().Header(1).String(1, "just a string").End().bytes,
       "not a class instance"},
  };
  // Object arrays nested a thousand deep.
  NrbfStream deep;
  deep.Header();
  // Each array has a single slot, and the next array record fills it, so the depth grows by one
  // per turn. The stream then simply stops, which means the depth limit has to fire before the
  // reader reaches the end of the data.
  for (int i = 0; i < 1000; ++i) deep.U8(16).I32(i + 1).I32(1);
  cases.push_back({"deep nesting", deep.bytes, "nested deeper than 64"});
  // A null run of two billion slots in an array costs nothing to hold.
  cases.push_back({"two billion nulls",
                   NrbfStream().Header().U8(16).I32(1).I32(0x7fffffff).Nulls(0x7fffffff).End().bytes,
                   "not a class instance"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(nrbf::ReadFlatRecord(c.bytes, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(NrbfReader, EveryTruncationOfASaveIsAnError) {
  MotorCrossPlayerCoinData d;
  // 300 is written as the bytes ac 02, so one of the cuts below falls between the two bytes of the
  // length.
  d.loginusername = std::string(300, 'u');  // a two-byte length prefix
  d.lvlNames[5] = "name";
  d.lvlTimes[5] = "name";  // a member reference
  const std::string bytes = d.Encode();
  ASSERT_TRUE(MotorCrossPlayerCoinData::Decode(bytes, nullptr));
  // Runs from the empty prefix to the one that lacks just the last byte, the message end record.
  // Even that one must fail, though all the values are there.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    std::string error;
    EXPECT_FALSE(MotorCrossPlayerCoinData::Decode(std::string_view(bytes).substr(0, n), &error)) << n;
    // Two wordings are fine: a read that hits the end, or a count checked against the bytes left
    // before its items are read.
    const bool named = error.find("runs past the end") != std::string::npos ||
                       error.find("does not fit in the data") != std::string::npos;
    EXPECT_TRUE(named) << n << ": " << error;
  }
}

TEST(NrbfReader, LeaderboardCacheKeepsEmptyTextsAsNulls) {
  liderboardText t;
  t.names[0] = "Ayse";
  t.names[199] = "Zeynep";
  t.times[0] = "01:02:03";
  t.times[57] = "01:02:03";  // written once, referred to the second time
  const std::string bytes = t.Encode();
  std::string error;
  const auto rec = nrbf::ReadFlatRecord(bytes, &error);
  ASSERT_TRUE(rec) << error;
  // 20 levels of 10 places give 200 names, and the 200 times follow them.
  EXPECT_EQ(rec->members().size(), 400u);
  EXPECT_EQ(rec->members()[0].name, "lvl1_1");
  EXPECT_EQ(rec->members()[199].name, "lvl20_10");
  // Index 57 is 5 * 10 + 7, hence level 6, place 8; adding 200 skips the names.
  EXPECT_EQ(rec->members()[200 + 57].name, "lvl6sure8");
  EXPECT_EQ(rec->members()[1].kind, nrbf::FlatMember::Kind::Null);
  const auto back = liderboardText::Decode(bytes, &error);
  ASSERT_TRUE(back) << error;
  // Texts left empty were stored as nulls, so equality here also shows that a null decodes back to
  // an empty text.
  EXPECT_EQ(back->names, t.names);
  EXPECT_EQ(back->times, t.times);
}

}  // namespace
}  // namespace moto
