// What the progress store and its neighbours say and do when a file of the
// data folder is damaged or cannot be written: each fault is told in one
// line that says what was kept, and nothing is given away.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/EngineFixture.h"
#include "platform/credentials/FileCredentialStore.h"
#include "progress/StoreFixture.h"

namespace moto::test {
namespace {

int Count(const LogCapture& log, std::string_view part) {
  int n = 0;
  for (const auto& l : log.lines) n += l.find(part) != std::string::npos;
  return n;
}

class DamagedFiles : public StoreFixture {
 protected:
  void TearDown() override {
    SetWriteFault(nullptr);
    StoreFixture::TearDown();
  }
};

// A save that cannot be written says what is left on the disk.
TEST_F(DamagedFiles, AnUnwritableSaveSaysWhatIsKept) {
  const struct {
    const char* what;
    bool earlierSave;  // a save of an earlier launch is on the disk
    bool folder;       // a folder stands where the save should be
    const char* said;
  } cases[] = {
      {"full disk over an earlier save", true, false, "the previous save is kept"},
      {"full disk on the first launch", false, false, "there is no earlier save"},
      {"a folder in the save's place", false, true, "a folder stands in its place"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(SavePath());
    if (c.earlierSave) Launch();
    if (c.folder) std::filesystem::create_directories(SavePath() + "/x");
    const auto before = ReadFile(SavePath());
    SetWriteFault(
        [&](const std::string& path) { return path.rfind(SavePath(), 0) == 0 && !c.folder ? ENOSPC : 0; });
    LogCapture log;
    Launch();
    SetWriteFault(nullptr);
    EXPECT_EQ(Count(log, c.said), 1) << (log.lines.empty() ? "" : log.lines.back());
    EXPECT_EQ(Count(log, "cannot write"), 1);
    if (!c.earlierSave) {
      EXPECT_EQ(Count(log, "the previous save is kept"), 0);
    }
    EXPECT_EQ(ReadFile(SavePath()), before);  // the earlier save (or nothing) untouched
  }
}

// A stored password that cannot be read is set aside like the other
// damaged files, so the next sign-in writes a fresh one.
TEST_F(DamagedFiles, ADamagedCredentialsFileIsSetAside) {
  const std::string path = dir + "/credentials.json";
  for (const char* text : {"{\"user\":\"rider1\"", "[1,2]", "{\"user\":\"rider1\",\"password\":7}"}) {
    SCOPED_TRACE(text);
    std::filesystem::remove(path + ".damaged");
    std::ofstream(path) << text;
    LogCapture log;
    FileCredentialStore store(path);
    EXPECT_FALSE(store.Load());
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(ReadFile(path + ".damaged").value_or(""), text);
    EXPECT_EQ(Count(log, "kept as " + path + ".damaged"), 1);
    EXPECT_TRUE(store.Store(Credentials{"rider1", "secret1"}));
    EXPECT_EQ(store.Load()->password, "secret1");
  }
}

}  // namespace
}  // namespace moto::test
