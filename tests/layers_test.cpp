// The folders of src/ stand in layers: each folder includes only from the
// folders its layer stands on (the table below, the README's order, and the
// libraries in CMakeLists.txt), however the include is spelt. Where two
// components call each other, the lower folder declares the small interface it
// needs.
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

#include "art/art_test_support.h"

namespace cavetap {
namespace {

// Per folder, the other folders it includes from, each with one include that shows it.
using FolderGraph = std::map<std::string, std::map<std::string, std::string>>;

// The folder of src/ an include names, or "" when it names none (a system header,
// the folder's own, a generated one). Quoted includes are looked up beside the
// including file first, as the compiler does, so "../ui/x.h" counts as ui.
std::string IncludedFolder(const std::filesystem::path& sources, const std::filesystem::path& file,
                           const std::string& spelling) {
  const auto inside = [&](const std::filesystem::path& path) -> std::string {
    const auto relative = path.lexically_normal().lexically_relative(sources.lexically_normal());
    if (relative.empty() || *relative.begin() == ".." || std::distance(relative.begin(), relative.end()) < 2)
      return "";
    return relative.begin()->string();
  };
  const std::filesystem::path beside = file.parent_path() / spelling;
  if (std::filesystem::is_regular_file(beside)) return inside(beside);
  const std::filesystem::path fromRoot = sources / spelling;
  const std::string folder = inside(fromRoot);
  return !folder.empty() && std::filesystem::is_directory(sources / folder) ? folder : "";
}

FolderGraph ReadIncludes(const std::filesystem::path& sources) {
  FolderGraph graph;
  const std::regex include(R"re(^\s*#\s*include\s*[<"]([^>"]+)[>"])re");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
    if (!entry.is_regular_file()) continue;
    const auto relative = std::filesystem::relative(entry.path(), sources);
    const std::string folder = relative.begin()->string();
    graph[folder];
    std::ifstream file(entry.path());
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string to = IncludedFolder(sources, entry.path(), match[1]);
      if (to.empty() || to == folder) continue;
      graph[folder].emplace(to, relative.string() + ":" + std::to_string(number) + ": " + line);
    }
  }
  return graph;
}

// Each folder and the layers it stands on directly; it may include from these
// and from whatever they stand on. CMakeLists.txt links the same libraries.
const std::map<std::string, std::vector<std::string>> kStandsOn = {
    {"services", {}},
    {"engine", {"services"}},
    {"toolkit", {"engine"}},
    {"audio", {"engine"}},
    {"art", {"engine"}},
    {"view", {"toolkit", "art"}},
    {"desktop", {"view", "audio"}},
    {"sim", {"toolkit"}},
    {"state", {"toolkit"}},
    {"lang", {"state"}},
    {"field", {"lang"}},
    {"producers", {"field"}},
    {"skills", {"producers"}},
    {"cloud", {"skills"}},
    {"ads", {"cloud"}},
    {"ui", {"ads"}},
    {"scene", {"ui"}},
    {"commands", {"scene", "desktop", "sim"}},
    {"console", {"scene", "desktop", "sim"}},
    {"balance", {"console"}},
    {"app", {"balance", "commands"}},
};

std::set<std::string> Below(const std::map<std::string, std::vector<std::string>>& standsOn, const std::string& folder) {
  std::set<std::string> below;
  std::function<void(const std::string&)> add = [&](const std::string& at) {
    const auto found = standsOn.find(at);
    if (found == standsOn.end()) return;
    for (const auto& next : found->second) {
      if (below.insert(next).second) add(next);
    }
  };
  add(folder);
  return below;
}

// Every include that leaves its folder for one its layer does not stand on, one a line.
std::string ForbiddenIncludes(const FolderGraph& graph, const std::map<std::string, std::vector<std::string>>& standsOn) {
  std::string found;
  for (const auto& [folder, edges] : graph) {
    if (!standsOn.contains(folder)) {
      found += folder + " has no layer in the table\n";
      continue;
    }
    const auto below = Below(standsOn, folder);
    for (const auto& [to, why] : edges) {
      if (!below.contains(to)) found += folder + " -> " + to + ": " + why + "\n";
    }
  }
  return found;
}

// The folders the README's Layout section names, in its order (lowest first).
std::vector<std::string> ReadmeOrder(const std::filesystem::path& readme) {
  std::ifstream file(readme);
  std::string line;
  bool inLayout = false;
  std::vector<std::string> order;
  const std::regex folder("`src/([a-z_]+)/`");
  while (std::getline(file, line)) {
    if (line.starts_with("## ")) inLayout = line == "## Layout";
    if (!inLayout) continue;
    for (std::sregex_iterator at(line.begin(), line.end(), folder), end; at != end; ++at) {
      if (std::find(order.begin(), order.end(), (*at)[1].str()) == order.end()) order.push_back((*at)[1]);
    }
  }
  return order;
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

const std::filesystem::path kSources = std::filesystem::path(CAVETAP_SOURCE_DIR) / "src";

TEST(Layers, NoFolderOfTheSourcesIncludesItselfThroughOthers) {
  const FolderGraph graph = ReadIncludes(kSources);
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

TEST(Layers, EveryIncludeGoesToALayerItsFolderStandsOn) {
  const FolderGraph graph = ReadIncludes(kSources);
  ASSERT_GT(graph.size(), 10u) << "the sources were not found";
  EXPECT_EQ(ForbiddenIncludes(graph, kStandsOn), "");
}

TEST(Layers, TheTableKeepsTheReadmesOrderAndNamesEveryFolder) {
  const auto order = ReadmeOrder(std::filesystem::path(CAVETAP_SOURCE_DIR) / "README.md");
  for (const auto& entry : std::filesystem::directory_iterator(kSources)) {
    const std::string folder = entry.path().filename().string();
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(kStandsOn.contains(folder)) << folder << " has no layer in the table";
    EXPECT_NE(std::find(order.begin(), order.end(), folder), order.end()) << folder << " is not in the README's Layout";
  }
  for (const auto& [folder, standsOn] : kStandsOn) {
    const auto at = std::find(order.begin(), order.end(), folder);
    for (const auto& lower : standsOn) {
      EXPECT_TRUE(std::find(order.begin(), order.end(), lower) < at)
          << folder << " stands on " << lower << ", which the README lists after it";
    }
  }
}

// Per spelling of an include from the field into ui, a small tree holding only
// that include; the table lets ui stand on the field, not the other way round.
TEST(Layers, AnIncludeOutsideTheTableIsFoundHoweverItIsSpelt) {
  struct Case {
    std::string file, line;
  };
  const std::vector<Case> cases = {
      {"field/quoted.cpp", "#include \"ui/panel.h\""},
      {"field/angled.cpp", "#include <ui/panel.h>"},
      {"field/up.cpp", "#include \"../ui/panel.h\""},
      {"field/dotted.cpp", "#include \"./../ui/panel.h\""},
      {"field/spaced.cpp", "  #  include   \"ui/panel.h\""},
      {"field/deep/inner.cpp", "#include \"../../ui/panel.h\""},
  };
  const std::map<std::string, std::vector<std::string>> standsOn = {{"ui", {"field"}}, {"field", {}}};
  for (const auto& [file, line] : cases) {
    testing::TempFolder root;
    const auto write = [&](const std::string& name, const std::string& text) {
      std::filesystem::create_directories((root.path() / name).parent_path());
      std::ofstream(root.path() / name) << text;
    };
    write("ui/panel.h", "#pragma once\n#include \"field/tap.h\"\n");
    write("field/tap.h", "#pragma once\n");
    write("field/tap.cpp", "#include \"tap.h\"\n#include <vector>\n#include \"generated.h\"\n#include \"field/tap.h\"\n");
    write(file, "#include \"field/tap.h\"\n" + line + "\n");
    const FolderGraph graph = ReadIncludes(root.path());
    EXPECT_EQ(ForbiddenIncludes(graph, standsOn), "field -> ui: " + file + ":2: " + line + "\n");
    EXPECT_EQ(ForbiddenIncludes(graph, {{"ui", {}}, {"field", {"ui"}}}), "ui -> field: ui/panel.h:2: #include \"field/tap.h\"\n");
  }
}

}  // namespace
}  // namespace cavetap
