// The per-frame merge of a fresh cloud copy into the local progress:
// ownership only grows, the balance takes the larger side, every owned item
// is sent back, and the save is rewritten.
#include <gtest/gtest.h>

#include <algorithm>

#include "StoreFixture.h"

namespace moto {
namespace {

using Store = playerPrefsDegerleri;

class CloudMergeTest : public test::StoreFixture {
 protected:
  bool Sent(const std::string& what) const {
    return std::find(cloud->sent.begin(), cloud->sent.end(), what) != cloud->sent.end();
  }
};

TEST_F(CloudMergeTest, MergesOnTheNextFrameAndSaves) {
  auto engine = Launch();
  Store& s = *Store::control;
  s.playfabAinanMotor[3] = 1;  // "motor5" on the account
  s.playfabSuccess = true;
  cloud->sent.clear();
  engine->Frame(1.0f / 60.0f);
  EXPECT_EQ(s.alinanMotor[4], 1);
  EXPECT_TRUE(Sent("motor5"));
  EXPECT_FALSE(s.playfabSuccess);
  EXPECT_EQ(SavedFile().motor[3], 1);
  // Nothing pending: the next frame neither sends nor saves.
  cloud->sent.clear();
  std::filesystem::remove(SavePath());
  engine->Frame(1.0f / 60.0f);
  EXPECT_TRUE(cloud->sent.empty());
  EXPECT_FALSE(FileExists(SavePath()));
}

TEST_F(CloudMergeTest, CasesOfOwnershipAndBalance) {
  struct Case {
    const char* what;
    int localCoin, cloudCoin;
    int localBike, cloudBike;  // bike index 1 ("motor2")
    int localNoads, cloudNoads;
    int wantCoin;
    bool coinSent, bikeSent, noadsSent;
  };
  const Case cases[] = {
      {"cloud poorer: local stays, not sent", 500, 300, 0, 0, 0, 0, 500, false, false, false},
      {"cloud richer: taken and sent", 300, 500, 0, 0, 0, 0, 500, true, false, false},
      {"equal balance is not sent", 400, 400, 0, 0, 0, 0, 400, false, false, false},
      {"local item, cloud none: kept and sent", 0, 0, 1, 0, 0, 0, 0, false, true, false},
      {"both own it: sent again", 0, 0, 1, 1, 1, 1, 0, false, true, true},
      {"no ads from the cloud", 0, 0, 0, 0, 0, 1, 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto engine = Launch();
    Store& s = *Store::control;
    s.coin = c.localCoin;
    s.playfabCoin = c.cloudCoin;
    s.alinanMotor[1] = c.localBike;
    s.playfabAinanMotor[0] = c.cloudBike;
    s.noads = c.localNoads;
    s.playfabNoAds = c.cloudNoads;
    s.playfabSuccess = true;
    cloud->sent.clear();
    engine->Frame(1.0f / 60.0f);
    EXPECT_EQ(s.coin, c.wantCoin);
    EXPECT_EQ(s.alinanMotor[1], c.localBike | c.cloudBike);
    EXPECT_EQ(Sent("coin=" + std::to_string(c.wantCoin)), c.coinSent);
    EXPECT_EQ(Sent("motor2"), c.bikeSent);
    EXPECT_EQ(Sent("noads"), c.noadsSent);
    EXPECT_EQ(SavedFile().coinData, c.wantCoin);
  }
}

TEST_F(CloudMergeTest, EverythingOwnedIsSentInOrderAndIndexZeroIsLeftAlone) {
  auto engine = Launch();
  Store& s = *Store::control;
  s.playfabAinanMotor.fill(1);
  s.playfabAlinanAdam.fill(1);
  s.playfabAlinanLevelPacket.fill(1);
  s.alinanMotor[0] = 0;  // would the merge touch index 0, it would show
  s.alinanAdam[0] = 0;
  s.playfabSuccess = true;
  cloud->sent.clear();
  engine->Frame(1.0f / 60.0f);
  // Per i: the bike, then the rider, then the pack.
  std::vector<std::string> want;
  for (int i = 0; i <= 9; ++i) {
    want.push_back("motor" + std::to_string(i + 2));
    if (i <= 6) want.push_back("adam" + std::to_string(i + 2));
    if (i <= 3) want.push_back("levelpaket" + std::to_string(i + 2));
  }
  EXPECT_EQ(cloud->sent, want);
  EXPECT_EQ(s.alinanMotor[0], 0);
  EXPECT_EQ(s.alinanAdam[0], 0);
  EXPECT_EQ(s.levelpacket, (std::array<int, 4>{1, 1, 1, 1}));
}

}  // namespace
}  // namespace moto
