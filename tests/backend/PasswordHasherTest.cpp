// Argon2id hashes: the encoded form is the one every Argon2id implementation
// reads and writes (checked both ways against libsodium's), hashes of
// other costs verify and ask to be made again, text that is no hash never
// verifies, and each hash that may run at once keeps one block of memory.
#include <gtest/gtest.h>
#include <sodium.h>

#include <cstring>
#include <thread>

#include "backend/core/PasswordHasher.h"
#include "tests/backend/CoreFixture.h"

namespace moto::test {
namespace {

using namespace backend;

// libsodium's own encoding of `password` at a cost, for a reference.
std::string SodiumHash(const char* password, unsigned long long passes, std::size_t bytes) {
  char out[crypto_pwhash_STRBYTES];
  EXPECT_EQ(crypto_pwhash_str_alg(out, password, std::strlen(password), passes, bytes,
                                  crypto_pwhash_ALG_ARGON2ID13),
            0);
  return out;
}

struct CostCase {
  unsigned long long passes;
  std::size_t bytes;
};

TEST(PasswordHashes, AgreeWithAnotherImplementationAtEveryCost) {
  ASSERT_GE(sodium_init(), 0);
  const PasswordHasher current({1, 8 * 1024});
  for (const CostCase c : {CostCase{1, 8 * 1024}, CostCase{3, 16 * 1024}, CostCase{2, 100 * 1024}}) {
    SCOPED_TRACE(std::to_string(c.passes) + " passes, " + std::to_string(c.bytes) + " bytes");
    const std::string theirs = SodiumHash("Hunter2Hunter2", c.passes, c.bytes);
    EXPECT_TRUE(current.Verify(theirs, "Hunter2Hunter2"));
    EXPECT_FALSE(current.Verify(theirs, "Hunter2Hunter3"));
    EXPECT_FALSE(current.Verify(theirs, ""));
    EXPECT_EQ(current.NeedsRehash(theirs), c.passes != 1 || c.bytes != 8 * 1024);

    const PasswordHasher at({c.passes, c.bytes});
    const std::string ours = at.Hash("Hunter2Hunter2");
    EXPECT_EQ(crypto_pwhash_str_verify(ours.c_str(), "Hunter2Hunter2", 14), 0) << ours;
    EXPECT_NE(crypto_pwhash_str_verify(ours.c_str(), "Hunter2Hunter3", 14), 0);
    EXPECT_EQ(crypto_pwhash_str_needs_rehash(ours.c_str(), c.passes, c.bytes), 0);
    EXPECT_FALSE(at.NeedsRehash(ours));
    EXPECT_NE(at.Hash("Hunter2Hunter2"), ours);  // a salt of its own each time
  }
}

TEST(PasswordHashes, TextThatIsNoHashNeverVerifies) {
  const PasswordHasher hasher({1, 8 * 1024});
  const std::string good = hasher.Hash("secret1");
  ASSERT_TRUE(hasher.Verify(good, "secret1"));
  const std::string tail = good.substr(good.find("$m="));  // "$m=8,t=1,p=1$salt$hash"
  const std::string saltAndHash = tail.substr(tail.find("$", 1));
  const std::vector<std::string> broken = {
      "",
      "secret1",
      good.substr(0, good.size() - 1) + "!",                 // not base64
      good + "$",                                            // a part too many
      good.substr(0, good.rfind('$')),                       // no hash
      "$argon2i$v=19" + tail,                                // another variant
      "$argon2id$v=16" + tail,                               // another version
      "$argon2id$v=19$m=8,t=1" + saltAndHash,                // no lanes
      "$argon2id$v=19$m=8,t=0,p=1" + saltAndHash,            // no passes
      "$argon2id$v=19$m=4,t=1,p=1" + saltAndHash,            // less memory than Argon2 allows
      "$argon2id$v=19$m=8,t=1,p=0" + saltAndHash,            // no lanes
      "$argon2id$v=19$m=99999999999,t=1,p=1" + saltAndHash,  // past 32 bits
      "$argon2id$v=19$m=8388608,t=1,p=1" + saltAndHash,      // 8 GiB: not ours to spend
      "$argon2id$v=19$m=8,t=5000,p=1" + saltAndHash,         // passes past any server's
      "$argon2id$v=19$m=8,t=1,p=1$c2FsdA$" + good.substr(good.rfind('$') + 1),  // 4-byte salt
  };
  for (const std::string& text : broken) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DecodeArgon2id(text).has_value());
    EXPECT_FALSE(hasher.Verify(text, "secret1"));
    EXPECT_TRUE(hasher.NeedsRehash(text));
  }
}

// A slot's first hash takes its memory and later ones reuse it; a stored
// hash that needs more grows it, and it stays grown. However many threads
// sign in, there are no more blocks than hashes at once.
TEST(PasswordHashes, EachSlotKeepsOneBlockOfWorkingMemory) {
  ASSERT_GE(sodium_init(), 0);
  const std::string bigger = SodiumHash("secret1", 1, 64 * 1024);
  const PasswordHasher one({1, 16 * 1024, 1});  // has hashed its decoy
  EXPECT_EQ(one.MemoryBytes(), 16u * 1024);
  one.Hash("secret1");
  EXPECT_EQ(one.MemoryBytes(), 16u * 1024);
  EXPECT_TRUE(one.Verify(bigger, "secret1"));
  EXPECT_EQ(one.MemoryBytes(), 64u * 1024);
  EXPECT_TRUE(one.Verify(one.Hash("secret1"), "secret1"));
  EXPECT_EQ(one.MemoryBytes(), 64u * 1024);

  const PasswordHasher two({1, 16 * 1024, 2});
  std::vector<std::thread> signIns;
  for (int i = 0; i < 8; ++i)
    signIns.emplace_back([&] {
      for (int k = 0; k < 5; ++k) EXPECT_TRUE(two.Verify(two.Hash("secret1"), "secret1"));
    });
  for (std::thread& t : signIns) t.join();
  EXPECT_LE(two.MemoryBytes(), 2u * 16 * 1024);
  EXPECT_GE(two.MemoryBytes(), 16u * 1024);
}

using RehashTest = CoreFixture;

// A player whose hash was made at an older cost signs in with it, and the
// store then holds one at the current cost that still takes the password.
TEST_P(RehashTest, ASignInRemakesAHashOfAnotherCost) {
  ASSERT_GE(sodium_init(), 0);
  const Caller rider = NewPlayer("oldhash1", "secret1");
  ASSERT_TRUE(storage_->SetPasswordHash(rider.playerId, SodiumHash("secret1", 3, 16 * 1024)));
  EXPECT_EQ(core_->Login({"", "oldhash1", "wrong12"}).error().code,
            static_cast<int>(ErrorCode::InvalidUsernameOrPassword));
  ASSERT_TRUE(core_->Login({"", "oldhash1", "secret1"}).ok());
  const auto account = storage_->FindAccountById(rider.playerId);
  ASSERT_TRUE(account);
  const auto parts = DecodeArgon2id(account->passwordHash);
  ASSERT_TRUE(parts) << account->passwordHash;
  EXPECT_EQ(parts->memoryKiB, 8u);
  EXPECT_EQ(parts->passes, 1u);
  EXPECT_TRUE(core_->Login({"", "oldhash1", "secret1"}).ok());
}

INSTANTIATE_TEST_SUITE_P(Stores, RehashTest, ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         DatabaseName);

}  // namespace
}  // namespace moto::test
