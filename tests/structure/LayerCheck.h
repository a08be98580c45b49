// The layer check: reads the libraries the build records in layers.txt
// ("name folder deps..." a line) and the #include "folder/..." lines of the
// sources, and names every include of a library the including one does not
// declare (directly or through a declared one), and any cycle of libraries.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace moto::test {

struct Layer {
  std::string folder;             // relative to the source root, "src/bike"
  std::vector<std::string> deps;  // the game's libraries it declares
};
using Layers = std::map<std::string, Layer>;

inline Layers ReadLayers(std::istream& in) {
  Layers layers;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name;
    Layer layer;
    if (!(words >> name >> layer.folder)) continue;
    for (std::string dep; words >> dep;) layer.deps.push_back(dep);
    layers[name] = layer;
  }
  return layers;
}

// Every library `name` may include: itself and all it declares, transitively.
inline std::set<std::string> Reachable(const Layers& layers, const std::string& name) {
  std::set<std::string> seen{name};
  std::vector<std::string> todo{name};
  while (!todo.empty()) {
    const auto it = layers.find(todo.back());
    todo.pop_back();
    if (it == layers.end()) continue;
    for (const std::string& d : it->second.deps)
      if (seen.insert(d).second) todo.push_back(d);
  }
  return seen;
}

// The library whose folder holds `path` (the deepest folder wins), or "".
inline std::string OwnerOf(const Layers& layers, const std::string& path) {
  std::string best;
  std::size_t bestLength = 0;
  for (const auto& [name, layer] : layers) {
    const std::string prefix = layer.folder + "/";
    if (path.starts_with(prefix) && prefix.size() > bestLength) {
      best = name;
      bestLength = prefix.size();
    }
  }
  return best;
}

// Headers are included from src/ ("bike/MBike.h") or from the root
// ("backend/wire/Result.h"); an include that names neither (a header next
// to the file, a system one) is not a crossing.
inline std::string ResolveInclude(const std::filesystem::path& root, const std::string& include) {
  for (const std::string& candidate : {"src/" + include, include})
    if (std::filesystem::is_regular_file(root / candidate)) return candidate;
  return "";
}

// One message per include of an undeclared library, as "file:line ...".
inline std::vector<std::string> UndeclaredIncludes(const std::filesystem::path& root, const Layers& layers,
                                                   const std::vector<std::string>& sourceFolders) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*\"([^\"]+)\")");
  std::vector<std::string> faults;
  for (const std::string& folder : sourceFolders) {
    if (!std::filesystem::is_directory(root / folder)) continue;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".cc"))
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      const std::string path = std::filesystem::relative(file, root).generic_string();
      const std::string owner = OwnerOf(layers, path);
      if (owner.empty()) continue;
      const std::set<std::string> allowed = Reachable(layers, owner);
      std::ifstream in(file);
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, kInclude)) continue;
        const std::string target = OwnerOf(layers, ResolveInclude(root, m[1]));
        if (target.empty() || allowed.count(target)) continue;
        faults.push_back(path + ":" + std::to_string(number) + ": includes \"" + m[1].str() + "\" of " +
                         target + ", which " + owner + " does not declare (DEPS in " +
                         layers.at(owner).folder + "/CMakeLists.txt)");
      }
    }
  }
  return faults;
}

// A cycle of declared libraries as "a -> b -> a", or "" when there is none.
inline std::string FindCycle(const Layers& layers) {
  enum class Mark { kNone, kOpen, kDone };
  std::map<std::string, Mark> marks;
  std::vector<std::string> stack;
  std::string cycle;
  auto visit = [&](auto&& self, const std::string& name) -> bool {
    marks[name] = Mark::kOpen;
    stack.push_back(name);
    const auto it = layers.find(name);
    for (const std::string& d : it == layers.end() ? std::vector<std::string>{} : it->second.deps) {
      if (marks[d] == Mark::kOpen) {
        for (auto at = std::find(stack.begin(), stack.end(), d); at != stack.end(); ++at)
          cycle += *at + " -> ";
        cycle += d;
        return true;
      }
      if (marks[d] == Mark::kNone && self(self, d)) return true;
    }
    stack.pop_back();
    marks[name] = Mark::kDone;
    return false;
  };
  for (const auto& entry : layers)
    if (marks[entry.first] == Mark::kNone && visit(visit, entry.first)) return cycle;
  return "";
}

}  // namespace moto::test
