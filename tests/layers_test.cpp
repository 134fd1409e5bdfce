// The folders of src/ stand in layers: no folder includes, directly or through
// others, a header of a folder that includes its own. Where two components
// call each other, the lower folder declares the small interface it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace cavetap {
namespace {

// Per folder, the other folders it includes from, each with one include that shows it.
using FolderGraph = std::map<std::string, std::map<std::string, std::string>>;

FolderGraph ReadIncludes(const std::filesystem::path& sources) {
  FolderGraph graph;
  const std::regex include(R"re(^\s*#\s*include\s+"([a-z_]+)/[^"]+")re");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
    if (!entry.is_regular_file()) continue;
    const auto relative = std::filesystem::relative(entry.path(), sources);
    const std::string folder = relative.begin()->string();
    graph[folder];
    std::ifstream file(entry.path());
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include) || match[1] == folder) continue;
      graph[folder].emplace(match[1], relative.string() + ":" + std::to_string(number) + ": " + line);
    }
  }
  return graph;
}

// A cycle of folders as "a -> b -> a", with the include behind each step; or nothing.
std::optional<std::string> FindCycle(const FolderGraph& graph) {
  std::map<std::string, int> state;  // 1 on the path being walked, 2 done
  std::vector<std::string> path;
  std::optional<std::string> found;
  std::function<void(const std::string&)> walk = [&](const std::string& folder) {
    state[folder] = 1;
    path.push_back(folder);
    const auto edges = graph.find(folder);
    if (edges != graph.end()) {
      for (const auto& [next, why] : edges->second) {
        if (found) break;
        if (state[next] == 1) {
          std::string cycle, reasons;
          auto at = std::find(path.begin(), path.end(), next);
          for (auto step = at; step != path.end(); ++step) {
            const std::string& to = step + 1 == path.end() ? next : *(step + 1);
            cycle += *step + " -> ";
            reasons += "\n  " + graph.at(*step).at(to);
          }
          found = cycle + next + reasons;
        } else if (state[next] == 0) {
          walk(next);
        }
      }
    }
    path.pop_back();
    state[folder] = 2;
  };
  for (const auto& [folder, edges] : graph) {
    if (!found && state[folder] == 0) walk(folder);
  }
  return found;
}

TEST(Layers, NoFolderOfTheSourcesIncludesItselfThroughOthers) {
  const FolderGraph graph = ReadIncludes(std::filesystem::path(CAVETAP_SOURCE_DIR) / "src");
  ASSERT_GT(graph.size(), 10u) << "the sources were not found";
  const auto cycle = FindCycle(graph);
  EXPECT_FALSE(cycle) << "an include cycle between folders: " << *cycle;
}

TEST(Layers, ACycleThroughThreeFoldersIsFoundWithItsIncludes) {
  const FolderGraph graph = {{"state", {{"engine", "state/a.h:3: #include \"engine/x.h\""}}},
                             {"engine", {}},
                             {"ui", {{"ads", "ui/i.cpp:4: #include \"ads/b.h\""}}},
                             {"ads", {{"skills", "ads/b.cpp:9: #include \"skills/s.h\""}}},
                             {"skills", {{"ui", "skills/s.cpp:2: #include \"ui/i.h\""}}}};
  const auto cycle = FindCycle(graph);
  ASSERT_TRUE(cycle);
  EXPECT_EQ(*cycle,
            "ads -> skills -> ui -> ads\n  ads/b.cpp:9: #include \"skills/s.h\"\n  skills/s.cpp:2: #include "
            "\"ui/i.h\"\n  ui/i.cpp:4: #include \"ads/b.h\"");
  EXPECT_FALSE(FindCycle({{"ui", {{"state", "..."}}}, {"state", {{"engine", "..."}}}}));
}

}  // namespace
}  // namespace cavetap
