// The byte layout of a fresh save, read by hand against the format: header,
// library, the class record with its 192 names and types, the values (null
// records, false booleans, a member reference), message end.
#include <gtest/gtest.h>

#include <cstring>

#include "progress/MotorCrossPlayerCoinData.h"

namespace moto {
namespace {

class Cursor {
 public:
  explicit Cursor(const std::string& b) : b_(b) {}
  std::uint8_t U8() { return std::uint8_t(b_.at(pos_++)); }
  std::int32_t I32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(U8()) << (8 * i);
    return std::int32_t(v);
  }
  std::string Text() {
    const std::uint8_t n = U8();  // every text here is shorter than 128 bytes
    EXPECT_LT(n, 0x80);
    std::string s = b_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  bool AtEnd() const { return pos_ == b_.size(); }

 private:
  const std::string& b_;
  std::size_t pos_ = 0;
};

// Every member name in file order, with its kind: 'i' Int32, 'f' Single,
// 'b' Boolean, 's' String.
std::vector<std::pair<std::string, char>> ExpectedMembers() {
  std::vector<std::pair<std::string, char>> m = {{"coinData", 'i'},
                                                 {"noAdsData", 'i'},
                                                 {"gameloginstate", 'i'},
                                                 {"TitleId", 's'},
                                                 {"CatalogVersion", 's'},
                                                 {"KeepSessionKey", 'b'},
                                                 {"SkipLogin", 'b'},
                                                 {"AuthKey", 's'},
                                                 {"loginusername", 's'},
                                                 {"loginpassword", 's'},
                                                 {"is_user_special_login_local", 'b'}};
  for (int n = 2; n <= 8; ++n) m.push_back({"adam" + std::to_string(n), 'i'});
  for (int n = 2; n <= 11; ++n) m.push_back({"motor" + std::to_string(n), 'i'});
  for (int n = 2; n <= 5; ++n) m.push_back({"levelpacket" + std::to_string(n), 'i'});
  for (int n = 1; n <= 20; ++n) m.push_back({"besttimelevel" + std::to_string(n), 'f'});
  for (int n = 1; n <= 20; ++n) m.push_back({"starcountlevel" + std::to_string(n), 'i'});
  for (const char* suffix : {"", "derece"})
    for (int n = 1; n <= 20; ++n)
      for (const char* place : {"birinci", "ikinci", "ucuncu"})
        m.push_back({"lvl" + std::to_string(n) + place + suffix, 's'});
  return m;
}

TEST(SaveLayout, FreshSaveHasTheFileLayout) {
  MotorCrossPlayerCoinData fresh;
  fresh.loginusername = "";  // as the store writes them
  fresh.loginpassword = "";
  const std::string bytes = fresh.Encode();
  const auto members = ExpectedMembers();
  ASSERT_EQ(members.size(), 192u);
  Cursor c(bytes);

  // Header: root id 1, header id -1, version 1.0.
  EXPECT_EQ(c.U8(), 0);
  EXPECT_EQ(c.I32(), 1);
  EXPECT_EQ(c.I32(), -1);
  EXPECT_EQ(c.I32(), 1);
  EXPECT_EQ(c.I32(), 0);
  // Library record.
  EXPECT_EQ(c.U8(), 12);
  const std::int32_t library = c.I32();
  EXPECT_FALSE(c.Text().empty());
  // Class with members and types.
  EXPECT_EQ(c.U8(), 5);
  EXPECT_EQ(c.I32(), 1);
  EXPECT_EQ(c.Text(), "MotorCrossPlayerCoinData");
  EXPECT_EQ(c.I32(), 192);
  for (const auto& [name, kind] : members) EXPECT_EQ(c.Text(), name);
  for (const auto& [name, kind] : members)
    EXPECT_EQ(c.U8(), kind == 's' ? 1 : 0) << name;  // String or Primitive
  for (const auto& [name, kind] : members) {
    if (kind == 's') continue;
    EXPECT_EQ(c.U8(), kind == 'i' ? 8 : kind == 'f' ? 11 : 1) << name;  // Int32, Single, Boolean
  }
  EXPECT_EQ(c.I32(), library);

  // Values: zeros and false; the first "" is a string record, the second
  // a reference to it; every other string is a null record.
  bool sawEmpty = false;
  std::int32_t emptyId = 0;
  for (const auto& [name, kind] : members) {
    SCOPED_TRACE(name);
    if (kind == 'i' || kind == 'f') {
      EXPECT_EQ(c.I32(), 0);
    } else if (kind == 'b') {
      EXPECT_EQ(c.U8(), 0);
    } else if (name == "loginusername") {
      EXPECT_EQ(c.U8(), 6);
      emptyId = c.I32();
      EXPECT_EQ(c.Text(), "");
      sawEmpty = true;
    } else if (name == "loginpassword") {
      ASSERT_TRUE(sawEmpty);
      EXPECT_EQ(c.U8(), 9);
      EXPECT_EQ(c.I32(), emptyId);
    } else {
      EXPECT_EQ(c.U8(), 10);
    }
  }
  EXPECT_EQ(c.U8(), 11);
  EXPECT_TRUE(c.AtEnd());
}

}  // namespace
}  // namespace moto
