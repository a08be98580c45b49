// The fuzzer's seed corpus says what it holds: each file's name tells the
// record it is (save-, legacy-, leaderboard-/cache-) and whether it reads.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Files.h"
#include "progress/MotorCrossPlayerCoinData.h"
#include "progress/PlayerCoinData.h"
#include "progress/liderboardText.h"

namespace moto {
namespace {

// Reads the listed seeds from the corpus folder beside this source, hands the bytes to the decoder
// picked by the name's prefix, and compares whether a record came back with the row's flag. The
// list is written by hand, so a new file in the folder goes untested until it has a row here.
TEST(SeedCorpus, EveryFileReadsOrFailsAsItsNameSays) {
  const auto dir = std::filesystem::path(__FILE__).parent_path() / "corpus";
  const struct {
    const char* file;
    bool reads;
  } cases[] = {
      {"save-fresh.dat", true},
      {"save-played.dat", true},
      {"save-truncated.dat", false},
      {"save-bad-length.dat", false},
      {"save-other-library-name.dat", true},
      {"legacy-coins.dat", true},
      {"legacy-forward-ref.dat", true},
      {"leaderboard-cache.dat", true},
      {"cache-null-multiple.dat", true},
      {"deep-arrays.dat", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = ReadFile((dir / c.file).string());
    ASSERT_TRUE(bytes);
    const std::string name = c.file;
    std::string error;
    bool read = false;
    // rfind from position 0 can match only at the start, so this is a prefix test; a name with no
    // known prefix falls through to the leaderboard decoder.
    if (name.rfind("save-", 0) == 0 || name.rfind("deep-", 0) == 0)
      read = MotorCrossPlayerCoinData::Decode(*bytes, &error).has_value();
    else if (name.rfind("legacy-", 0) == 0)
      read = PlayerCoinData::Decode(*bytes, &error).has_value();
    else
      read = liderboardText::Decode(*bytes, &error).has_value();
    EXPECT_EQ(read, c.reads) << error;
    if (!c.reads) {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace moto
