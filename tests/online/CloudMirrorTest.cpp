// The cloud copy of progress: writes tried at most three times per change,
// the read-back into the store's cloud copy, and the merge it triggers.
#include <gtest/gtest.h>

#include "online/OnlineFixture.h"

namespace moto::test {
namespace {

class CloudMirrorTest : public OnlineFixture {
 protected:
  using Data = std::map<std::string, std::string>;
  // Writes the account's data as another device of the player would.
  void CloudHolds(const Data& data) {
    // Goes through the FaultyClient, so the write is also recorded in `client->writes`, and
    // `failUserDataWrites` must be off. No engine frame runs here, so the store does nothing
    // meanwhile.
    bool done = false;
    engine->GetSystem<BackendSystem>()->client().UpdateUserData(
        {data}, [&](const online::NoReply&) { done = true; },
        [&](const online::ServiceError& e) {
          ADD_FAILURE() << e.message;
          done = true;
        });
    while (!done) client->WaitAndDeliver(std::chrono::milliseconds(50));
  }
  // Counts the writes that contain the key, whatever value they carry.
  int WritesOf(const std::string& key) const {
    int n = 0;
    for (const Data& w : client->writes) n += int(w.count(key));
    return n;
  }
};

TEST_F(CloudMirrorTest, NothingIsSentWhileSignedOut) {
  Launch();
  sign->SendUserMotorData(5);
  sign->SendUserCoinData(100);
  sign->SendUserNoAdsData();
  sign->GetUserData();
  EXPECT_EQ(client->pending(), 0);
  EXPECT_TRUE(client->writes.empty());
  // The counter of bike n is at n - 2, so motor5 has index 3.
  EXPECT_EQ(sign->motorSayac[3], 0);
}

TEST_F(CloudMirrorTest, ThreeTriesThenNoneUntilASuccess) {
  Launch();
  SignInAs("mirror_a");
  // Drops what the sign-in wrote, so that the counts below start at zero.
  client->writes.clear();
  client->failUserDataWrites = true;
  sign->SendUserMotorData(5);
  Settle();
  EXPECT_EQ(WritesOf("motor5"), 3) << "the change and two repeats";
  // The first failure raises the counter to 1 and the second to 2, each with a repeat; the third
  // finds it at 2 and sends nothing more.
  EXPECT_EQ(sign->motorSayac[3], 2);
  sign->SendUserMotorData(5);
  Settle();
  EXPECT_EQ(WritesOf("motor5"), 4) << "no repeat until a write of the key succeeds";
  // The fifth write succeeds and resets the counter. The next change then fails three times again,
  // which makes 5 + 3 = 8 writes.
  client->failUserDataWrites = false;
  sign->SendUserMotorData(5);
  Settle();
  EXPECT_EQ(sign->motorSayac[3], 0);
  client->failUserDataWrites = true;
  sign->SendUserMotorData(5);
  Settle();
  EXPECT_EQ(WritesOf("motor5"), 8) << "after a success a failure is repeated again";
}

TEST_F(CloudMirrorTest, CoinRepeatSendsTheBalanceAtTheFailure) {
  Launch();
  SignInAs("mirror_b");
  client->writes.clear();
  client->failUserDataWrites = true;
  // The balance differs from the amount sent, which shows where each write takes its value: the
  // first from the argument, the repeat from the store.
  store->coin = 250;
  sign->SendUserCoinData(100);
  Settle();
  ASSERT_EQ(client->writes.size(), 3u);
  EXPECT_EQ(client->writes[0].at("coin"), "100");
  EXPECT_EQ(client->writes[1].at("coin"), "250");
  EXPECT_EQ(sign->coinSayac, 2);
}

TEST_F(CloudMirrorTest, ReadBackFillsTheCloudCopyAndTheStoreMerges) {
  Launch();
  SignInAs("mirror_c");
  CloudHolds({{"coin", "250"}, {"motor3", "1"}, {"motor1", "1"}, {"motor12", "1"}, {"adam8", "1"}});
  // CloudHolds wrote the same keys, and its entry would be counted in WritesOf below.
  client->writes.clear();
  sign->GetUserData();
  // Delivers replies without running frames. A frame would let the store merge and clear
  // `playfabSuccess` before it can be checked.
  for (int i = 0; i < 200 && !store->playfabSuccess && client->pending() > 0; ++i)
    client->WaitAndDeliver(std::chrono::milliseconds(50));
  EXPECT_TRUE(store->playfabSuccess);
  EXPECT_EQ(store->playfabCoin, 250);
  // The cloud copies start at number 2, so motor3 is at 1 and adam8 at 6. The store's own arrays
  // start at number 1, so motor3 is at 2 there.
  EXPECT_EQ(store->playfabAinanMotor[1], 1);
  EXPECT_EQ(store->playfabAlinanAdam[6], 1);
  for (std::size_t i = 0; i < store->playfabAinanMotor.size(); ++i)
    if (i != 1) {
      EXPECT_EQ(store->playfabAinanMotor[i], 0) << "motor1 and motor12 are not bikes of the cloud";
    }
  Settle();  // the store merges at its next frame and writes back
  EXPECT_FALSE(store->playfabSuccess);
  EXPECT_EQ(store->coin, 250);
  EXPECT_EQ(store->alinanMotor[2], 1);
  EXPECT_EQ(WritesOf("motor3"), 1);
  EXPECT_EQ(WritesOf("coin"), 1);
}

TEST_F(CloudMirrorTest, NumberThatIsNotOneEndsThePass) {
  Launch();
  SignInAs("mirror_d");
  // In key order adam2 comes before coin and motor3 after it, so the pass has stored adam2 when
  // "abc" stops it and doesn't reach motor3.
  CloudHolds({{"adam2", "1"}, {"coin", "abc"}, {"motor3", "1"}});
  sign->GetUserData();
  Settle();
  EXPECT_EQ(store->playfabAlinanAdam[0], 1) << "keys before the bad value keep theirs";
  EXPECT_EQ(store->playfabCoin, 0);
  EXPECT_EQ(store->playfabAinanMotor[1], 0);
  EXPECT_EQ(store->alinanAdam[1], 0) << "no merge";
}

TEST_F(CloudMirrorTest, NewAccountWithoutDataMergesNothing) {
  Launch();
  // A balance that would change if an empty answer were merged as zero, or be written out if a
  // merge ran at all.
  store->coin = 40;
  SignInAs("mirror_e");  // reads twice: after registering, after the name
  EXPECT_FALSE(store->playfabSuccess);
  EXPECT_EQ(WritesOf("coin"), 0);
  EXPECT_EQ(store->coin, 40);
}

// The store's own calls reach the back-end through the services.
TEST_F(CloudMirrorTest, StoreSendsThroughTheServices) {
  Launch();
  SignInAs("mirror_f");
  client->writes.clear();
  store->alinanMotor[4] = 1;
  // Set by hand to start a merge without a read. The cloud copy lacks motor5, which the store
  // owns, so the merge has to send it.
  store->playfabSuccess = true;
  Settle();
  EXPECT_EQ(WritesOf("motor5"), 1);
  // The time is given as 4520 and is stored on the board negated, as -4520.
  store->UpdatePlayerLevelBestTimeStatistics(2, 4520);
  Settle();
  // With no preset entries the FaultyClient passes the read on to the embedded service, so the row
  // below is what was really stored.
  client->boards.clear();
  online::LeaderboardReply board;
  engine->GetSystem<BackendSystem>()->client().GetLeaderboard(
      {"level2", 0, 10}, [&](const online::LeaderboardReply& r) { board = r; },
      [](const online::ServiceError&) {});
  Settle();
  ASSERT_EQ(board.entries.size(), 1u);
  EXPECT_EQ(board.entries[0].value, -4520);
}

}  // namespace
}  // namespace moto::test
