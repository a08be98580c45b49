// The folder layers as the build declares them: the game's sources include
// only what their library declares, the libraries form no cycle, and the
// check itself catches a crossing and a cycle in a small tree.
#include <gtest/gtest.h>

#include <fstream>

#include "structure/LayerCheck.h"
#include "support/TempDir.h"

namespace moto::test {
namespace {

Layers GameLayers() {
  std::ifstream in(std::string(MOTO_BINARY_DIR) + "/layers.txt");
  return ReadLayers(in);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST(Layers, EveryLibraryOfTheGameIsRecorded) {
  const Layers layers = GameLayers();
  for (const char* name : {"moto_common", "moto_platform_core", "moto_bike", "moto_race", "moto_scenes",
                           "moto_app", "moto_backend_core"})
    EXPECT_TRUE(layers.count(name)) << name << " missing from layers.txt";
}

TEST(Layers, SourcesIncludeOnlyDeclaredLibraries) {
  const std::vector<std::string> faults =
      UndeclaredIncludes(MOTO_SOURCE_DIR, GameLayers(), {"src", "backend"});
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(Layers, DeclaredLibrariesFormNoCycle) { EXPECT_EQ(FindCycle(GameLayers()), ""); }

// A tree of three folders: low <- mid <- top, one file in low.
struct CheckCase {
  const char* what;
  const char* include;  // what src/low/Low.cpp includes
  int faults;
};

TEST(Layers, CheckCatchesAnUndeclaredInclude) {
  const CheckCase cases[] = {
      {"its own header", "low/Low.h", 0},
      {"a library above it", "top/Top.h", 1},
      {"a header next to it, not a folder path", "Low.h", 0},
      {"a file that does not exist", "top/Missing.h", 0},
  };
  std::istringstream text("low src/low\nmid src/mid low\ntop src/top mid\n");
  const Layers layers = ReadLayers(text);
  for (const CheckCase& c : cases) {
    TempDir dir;
    for (const char* folder : {"low", "mid", "top"})
      std::filesystem::create_directories(std::filesystem::path(dir.path()) / "src" / folder);
    std::ofstream(dir.File("src/low/Low.h")) << "#pragma once\n";
    std::ofstream(dir.File("src/top/Top.h")) << "#pragma once\n";
    std::ofstream(dir.File("src/low/Low.cpp")) << "// low\n#include \"" << c.include << "\"\n";
    const std::vector<std::string> faults = UndeclaredIncludes(dir.path(), layers, {"src"});
    EXPECT_EQ(static_cast<int>(faults.size()), c.faults) << c.what << "\n" << Joined(faults);
    if (!faults.empty()) {
      EXPECT_NE(faults[0].find("src/low/Low.cpp:2"), std::string::npos) << faults[0];
    }
  }
}

TEST(Layers, TopReachesLowThroughMid) {
  std::istringstream text("low src/low\nmid src/mid low\ntop src/top mid\n");
  const Layers layers = ReadLayers(text);
  EXPECT_TRUE(Reachable(layers, "top").count("low"));
  EXPECT_FALSE(Reachable(layers, "low").count("top"));
  EXPECT_EQ(OwnerOf(layers, "src/mid/deeper/File.h"), "mid");
  EXPECT_EQ(OwnerOf(layers, "src/middle/File.h"), "");  // a name that only starts alike
}

TEST(Layers, CheckNamesACycle) {
  std::istringstream text("a src/a b\nb src/b c\nc src/c a\nd src/d a\n");
  EXPECT_EQ(FindCycle(ReadLayers(text)), "a -> b -> c -> a");
  std::istringstream acyclic("a src/a\nb src/b a\nc src/c a b\n");
  EXPECT_EQ(FindCycle(ReadLayers(acyclic)), "");
}

}  // namespace
}  // namespace moto::test
