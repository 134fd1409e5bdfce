/*
 * Turns a folder of .jsonc files into checked recipes and answers later questions about their
 * knobs. The palettes are read first, because a colour knob is checked against the palette of its
 * entry's cave. The other files are then parsed in parallel, each into a slot of its own, and
 * merged one after another in sorted order, which settles duplicates and ranks numbered entries.
 * The fingerprint takes in the grandeur that this last step sets, so it is to be computed on
 * recipes from a finished book.
 */
#include "art/recipe.h"

#include <algorithm>

#include "art/kinds.h"
#include "art_version.h"
#include "engine/parallel.h"
#include "engine/text_file.h"

namespace cavetap::art {
namespace {

using Json = nlohmann::json;

// ResolveColour parses the hex text at each lookup. A name here that equals a palette word would
// never be reached, as those words are tried first.
struct Named {
  const char* name;
  const char* hex;
};
// Colours every cave may use by name.
constexpr Named kSharedColours[] = {
    {"white", "#FFFFFF"}, {"black", "#1A1420"}, {"gold", "#F7C531"},  {"cream", "#FFF1D6"}, {"pink", "#F49AB0"},
    {"red", "#D9453B"},   {"orange", "#F08A2E"}, {"brown", "#8A5A36"}, {"grey", "#8E929C"},  {"green", "#5DAA48"},
    {"blue", "#4C8FD8"},  {"purple", "#8A5CC4"}, {"teal", "#3FA7A0"},  {"bone", "#EDE4CC"},  {"silver", "#C9D1DC"},
    {"yellow", "#FFE066"}, {"sand", "#E8C98F"},  {"moss", "#6E9A3A"},  {"lava", "#FF6A1F"},  {"ice", "#BFEFFF"},
    {"night", "#2A2350"}, {"rose", "#E8607A"},   {"mint", "#8EE6C0"},  {"cyan", "#5FD8F0"},  {"violet", "#B48CF0"},
    {"charcoal", "#3A3640"}, {"tan", "#C9A27A"}, {"sky", "#A8D8FF"},   {"ember", "#FFB347"}, {"stone", "#9A9488"}};

std::string Where(const std::string& file, const std::string& entry) { return file + ": \"" + entry + "\": "; }

// Leaves in `problem` only what is wrong with the knob; ReadEntry puts the file and entry in front
// of it.
bool CheckKnob(const Knob& knob, const Json& value, const Palette& palette, std::string& problem) {
  switch (knob.type) {
    case Knob::Type::Number:
      if (!value.is_number()) return problem = "\"" + knob.key + "\" must be a number", false;
      // Both ends of the range are allowed.
      if (value.get<double>() < knob.min || value.get<double>() > knob.max) {
        problem = "\"" + knob.key + "\" must be from " + std::to_string(knob.min) + " to " + std::to_string(knob.max);
        return false;
      }
      return true;
    case Knob::Type::Colour: {
      // The colour is resolved only to see that it can be. The recipe keeps the word as written,
      // and Recipe::Colour resolves it again with the same palette.
      Rgb ignored;
      if (!value.is_string() || !ResolveColour(value.get<std::string>(), palette, ignored)) {
        problem = "\"" + knob.key + "\" must be \"#RRGGBB\", deep, mid, light, accent or a colour name";
        return false;
      }
      return true;
    }
    case Knob::Type::Text:
      if (!value.is_string()) return problem = "\"" + knob.key + "\" must be a text", false;
      return true;
    case Knob::Type::Flag:
      if (!value.is_boolean()) return problem = "\"" + knob.key + "\" must be true or false", false;
      return true;
    case Knob::Type::Choice:
    case Knob::Type::Choices: {
      std::vector<Json> items;
      // Choices takes a list or a single text, and an empty list passes. A list given to a Choice
      // knob becomes one item that is not a string, so it is refused below.
      if (knob.type == Knob::Type::Choices && value.is_array()) items.assign(value.begin(), value.end());
      else items.push_back(value);
      for (const Json& item : items) {
        if (!item.is_string() ||
            std::find(knob.choices.begin(), knob.choices.end(), item.get<std::string>()) == knob.choices.end()) {
          std::string all;
          for (const std::string& c : knob.choices) all += (all.empty() ? "" : ", ") + c;
          problem = "\"" + knob.key + "\" must be one of: " + all;
          return false;
        }
      }
      return true;
    }
  }
  return true;
}

// Width and height are written before their range is checked, so after a false they may hold bad
// values; ReadEntry then drops the whole recipe.
bool ReadSize(const Json& value, int& width, int& height) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer()) {
    return false;
  }
  width = value[0].get<int>();
  height = value[1].get<int>();
  return width >= 8 && height >= 8 && width <= 4096 && height <= 4096;
}

// The slice is written only once all four numbers have passed, each from 0 to 1024.
bool ReadSlice(const Json& value, Picture::Slice& slice) {
  if (!value.is_array() || value.size() != 4) return false;
  int v[4];
  for (int i = 0; i < 4; ++i) {
    if (!value[i].is_number_integer() || value[i].get<int>() < 0 || value[i].get<int>() > 1024) return false;
    v[i] = value[i].get<int>();
  }
  slice = {v[0], v[1], v[2], v[3]};
  return true;
}

// Checks one entry and builds its recipe, stopping at the first problem. Grandeur is left at 0,
// since it depends on the other entries and is set by RecipeBook::Read.
std::optional<Recipe> ReadEntry(const std::string& file, const std::string& name, const Json& entry,
                                const std::vector<Palette>& palettes, std::string& error) {
  const std::string where = Where(file, name);
  if (!entry.is_object()) return error = where + "an entry must be an object", std::nullopt;
  if (!entry.contains("kind") || !entry["kind"].is_string()) return error = where + "\"kind\" is missing", std::nullopt;
  const Kind* kind = FindKind(entry["kind"].get<std::string>());
  if (kind == nullptr) return error = where + "no kind of picture is called \"" + entry["kind"].get<std::string>() + "\"", std::nullopt;
  Recipe recipe;
  recipe.name = name;
  recipe.kind = kind->name;
  // The whole entry is kept, with "kind", "cave" and "size" too, so the accessors and RecipeHash
  // see it as it was written.
  recipe.knobs = entry;
  // The kind's own size stands unless the entry has a "size".
  recipe.width = kind->width;
  recipe.height = kind->height;
  // The cave is read ahead of the loop because colour knobs need its palette, and keys come in
  // sorted order: "accent" would be met before "cave".
  if (entry.contains("cave")) {
    if (!entry["cave"].is_number_integer() || entry["cave"].get<int>() < 1 || entry["cave"].get<int>() > 9) {
      return error = where + "\"cave\" must be a whole number from 1 to 9", std::nullopt;
    }
    recipe.cave = entry["cave"].get<int>();
  }
  // The index stays in range because the cave is 1 to 9 and ReadPalettes accepts exactly nine
  // palettes.
  recipe.palette = palettes[static_cast<std::size_t>(recipe.cave - 1)];
  for (const auto& [key, value] : entry.items()) {
    if (key == "kind" || key == "cave") continue;
    if (key == "size") {
      if (!ReadSize(value, recipe.width, recipe.height)) {
        return error = where + "\"size\" must be [width, height] in pixels, 8 to 4096", std::nullopt;
      }
      continue;
    }
    // Only checked here; RecipeBook::Read takes the value from the knobs after the ranks are
    // worked out.
    if (key == "grand") {
      if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1) {
        return error = where + "\"grand\" must be a number from 0 to 1", std::nullopt;
      }
      continue;
    }
    if (key == "slice") {
      if (!ReadSlice(value, recipe.slice)) return error = where + "\"slice\" must be [left, top, right, bottom] pixels", std::nullopt;
      continue;
    }
    const std::string& named = key;  // clang 14 lets no lambda capture a structured binding
    const auto knob = std::find_if(kind->knobs.begin(), kind->knobs.end(), [&](const Knob& k) { return k.key == named; });
    // An unknown key is an error, so a misspelt knob cannot quietly fall back to its default.
    if (knob == kind->knobs.end()) return error = where + "a " + kind->name + " has no knob \"" + key + "\"", std::nullopt;
    std::string problem;
    if (!CheckKnob(*knob, value, recipe.palette, problem)) return error = where + problem, std::nullopt;
  }
  // Checked after the loop, when both size and slice are final. At least one pixel must remain
  // between opposite borders: with a width of 64, 32 + 31 passes and 32 + 32 is refused.
  if (recipe.slice.left + recipe.slice.right >= recipe.width || recipe.slice.top + recipe.slice.bottom >= recipe.height) {
    return error = where + "the nine-slice borders do not fit the picture", std::nullopt;
  }
  return recipe;
}

std::optional<std::vector<Palette>> ReadPalettes(const std::filesystem::path& file, std::string& error) {
  const auto text = ReadTextFile(file);
  if (!text) return error = "cannot read " + file.string(), std::nullopt;
  // The last two arguments turn exceptions off and let comments through. Text that does not parse
  // gives a discarded value, which is not an object and so fails the next test.
  const Json json = Json::parse(*text, nullptr, false, true);
  if (!json.is_object() || !json.contains("caves") || !json["caves"].is_array() || json["caves"].size() != 9) {
    return error = file.string() + ": \"caves\" must list the nine caves", std::nullopt;
  }
  std::vector<Palette> palettes;
  for (const Json& cave : json["caves"]) {
    Palette palette;
    // The palette is added at the end of each round, so size + 1 is the number of the cave being
    // read, counted from 1.
    const std::string where = file.string() + ": cave " + std::to_string(palettes.size() + 1) + ": ";
    if (!cave.is_object() || !cave.contains("name") || !cave["name"].is_string()) return error = where + "needs a name", std::nullopt;
    palette.name = cave["name"].get<std::string>();
    // These point into the local palette, so it must be filled before it is copied into the list.
    const std::pair<const char*, Rgb*> fields[] = {{"deep", &palette.deep}, {"mid", &palette.mid}, {"light", &palette.light},
                                                   {"accent", &palette.accent}};
    for (const auto& [key, target] : fields) {
      if (!cave.contains(key) || !cave[key].is_string() || !ParseRgb(cave[key].get<std::string>(), *target)) {
        return error = where + "\"" + key + "\" must be \"#RRGGBB\"", std::nullopt;
      }
    }
    palettes.push_back(palette);
  }
  return palettes;
}

}  // namespace

// The palette's four words come before the shared names. A word found in neither leaves `out` as
// it was.
bool ResolveColour(std::string_view word, const Palette& palette, Rgb& out) {
  if (!word.empty() && word[0] == '#') return ParseRgb(word, out);
  if (word == "deep") return out = palette.deep, true;
  if (word == "mid") return out = palette.mid, true;
  if (word == "light") return out = palette.light, true;
  if (word == "accent") return out = palette.accent, true;
  for (const Named& named : kSharedColours) {
    if (word == named.name) return ParseRgb(named.hex, out);
  }
  return false;
}

// A knob that is missing or of another type gives the fallback, as in Number and Colour.
std::string Recipe::Text(std::string_view key, std::string_view otherwise) const {
  const auto found = knobs.find(key);
  return found != knobs.end() && found->is_string() ? found->get<std::string>() : std::string(otherwise);
}

float Recipe::Number(std::string_view key, float otherwise) const {
  const auto found = knobs.find(key);
  return found != knobs.end() && found->is_number() ? found->get<float>() : otherwise;
}

bool Recipe::Flag(std::string_view key) const {
  const auto found = knobs.find(key);
  return found != knobs.end() && found->is_boolean() && found->get<bool>();
}

Rgb Recipe::Colour(std::string_view key, Rgb otherwise) const {
  const auto found = knobs.find(key);
  Rgb out = otherwise;
  // The result is not looked at: a colour knob that passed CheckKnob resolves here too, and an
  // unknown name leaves the fallback in place.
  if (found != knobs.end() && found->is_string()) ResolveColour(found->get<std::string>(), palette, out);
  return out;
}

// A single text comes back as a list of one, matching what CheckKnob accepts for Choices. An array
// item that is not a string would make get throw, so this relies on that check.
std::vector<std::string> Recipe::List(std::string_view key) const {
  std::vector<std::string> out;
  const auto found = knobs.find(key);
  if (found == knobs.end()) return out;
  if (found->is_string()) out.push_back(found->get<std::string>());
  if (found->is_array()) {
    for (const Json& item : *found) out.push_back(item.get<std::string>());
  }
  return out;
}

std::optional<RecipeBook> RecipeBook::Read(const std::filesystem::path& folder, std::string& error) {
  RecipeBook book;
  auto palettes = ReadPalettes(folder / "palettes.jsonc", error);
  if (!palettes) return std::nullopt;
  book.palettes = std::move(*palettes);
  std::vector<std::filesystem::path> files;
  std::error_code code;
  for (const auto& item : std::filesystem::directory_iterator(folder, code)) {
    if (item.path().extension() == ".jsonc" && item.path().filename() != "palettes.jsonc") files.push_back(item.path());
  }
  // A folder that cannot be opened gives an empty range and sets the code, so the loop above runs
  // zero times and the fault is told here.
  if (code) return error = "cannot list " + folder.string() + ": " + code.message(), std::nullopt;
  // Directories are listed in no fixed order; sorting makes the merge and the first reported
  // problem repeatable.
  std::sort(files.begin(), files.end());
  // Each file is read on a core of its own; what they hold is then put together
  // in the files' order, so that the first problem told is the one met first.
  struct Entry {
    std::string name;
    std::optional<Recipe> recipe;  // nothing: `problem` tells why
    bool grand = false;
  };
  struct File {
    std::string name;
    std::string problem;  // the file's own, or its last entry's
    std::vector<Entry> entries;
  };
  // Sized before the tasks start, so each writes only its own slot and needs no lock. The palettes
  // they share are only read.
  std::vector<File> read(files.size());
  ParallelFor(files.size(), [&](std::size_t i) {
    File& into = read[i];
    into.name = files[i].filename().string();
    const auto text = ReadTextFile(files[i]);
    if (!text) return void(into.problem = "cannot read " + files[i].string());
    const Json json = Json::parse(*text, nullptr, false, true);
    if (json.is_discarded()) return void(into.problem = into.name + ": not valid JSON");
    if (!json.is_object()) return void(into.problem = into.name + ": must be an object of sprite name to recipe");
    for (const auto& [name, entry] : json.items()) {
      into.entries.push_back({name, ReadEntry(into.name, name, entry, book.palettes, into.problem), entry.contains("grand")});
      // The bad entry stays last in the list without a recipe, so the merge still handles the good
      // ones before it and can find an earlier duplicate among them.
      if (!into.entries.back().recipe) return;
    }
  });
  std::map<std::string, std::string> fileOf;
  // Rank of each creature and building within its cave, in the order written, for its grandeur.
  std::map<std::pair<std::string, int>, std::vector<Recipe*>> ranks;
  for (File& file : read) {
    // No entries but a problem means the file itself failed. An empty object has neither and is
    // accepted.
    if (file.entries.empty() && !file.problem.empty()) return error = file.problem, std::nullopt;
    for (Entry& entry : file.entries) {
      const std::string& name = entry.name;
      // Tested before the missing recipe, so a repeated name is told as a duplicate even if its
      // second entry is also bad. Only names across files can clash, since a parsed object holds
      // each key once.
      if (fileOf.count(name) != 0) return error = Where(file.name, name) + "already made in " + fileOf[name], std::nullopt;
      if (!entry.recipe) return error = file.problem, std::nullopt;
      fileOf[name] = file.name;
      // Pointers to map elements stay valid while more are inserted, so the ranks can hold them
      // until the book is returned.
      auto& stored = book.recipes[name] = std::move(*entry.recipe);
      const bool numbered = !name.empty() && name.back() >= '0' && name.back() <= '9';
      // An entry with its own "grand" is left out and does not stretch the steps between the
      // others. Names that do not end in a digit keep grandeur 0.
      if (!entry.grand && numbered) ranks[{stored.kind, stored.cave}].push_back(&stored);
    }
  }
  // Entries appear in their files' order within each cave (json objects keep keys sorted, so order by number).
  for (auto& [group, members] : ranks) {
    // Reads the digits after the last underscore: "x_2" gives 2 and "x_10" gives 10, which as text
    // would sort the other way round. Without an underscore the result is 0, and a non-digit after
    // it sends the entry to the end.
    const auto number = [](const Recipe* r) {
      const auto cut = r->name.find_last_of('_');
      int n = 0;
      for (std::size_t i = cut == std::string::npos ? r->name.size() : cut + 1; i < r->name.size(); ++i) {
        if (r->name[i] < '0' || r->name[i] > '9') return 100000;
        n = n * 10 + (r->name[i] - '0');
      }
      return n;
    };
    std::stable_sort(members.begin(), members.end(), [&](const Recipe* a, const Recipe* b) { return number(a) < number(b); });
    for (std::size_t i = 0; i < members.size(); ++i) {
      // Even steps from 0 to 1: five members get 0, 0.25, 0.5, 0.75 and 1. A lone member gets 0,
      // which also avoids dividing by zero.
      members[i]->grandeur = members.size() > 1 ? static_cast<float>(i) / static_cast<float>(members.size() - 1) : 0.0f;
    }
  }
  for (auto& [name, recipe] : book.recipes) {
    if (recipe.knobs.contains("grand")) recipe.grandeur = recipe.Number("grand", 0);
  }
  return book;
}

// Mixes in one byte at a time by xor and multiply, in the manner of FNV-1a, so the order of the
// feeds is part of the result.
std::uint64_t RecipeHash(const Recipe& recipe) {
  std::uint64_t hash = 1469598103934665603ULL;
  const auto feed = [&](std::string_view bytes) {
    for (const char c : bytes) {
      // Where char is signed, a byte above 127 would otherwise widen to a negative number and
      // change the upper bits as well.
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ULL;
    }
    // Closes each piece with a byte that UTF-8 text cannot contain, so "ab" then "c" differs from
    // "a" then "bc".
    hash ^= 0xff;
    hash *= 1099511628211ULL;
  };
  feed(kGeneratorVersion);
  feed(CAVETAP_ART_CODE_HASH);
  feed(recipe.name);
  // The dump has sorted keys and no comments or spacing, so reordering or reformatting an entry
  // keeps its hash.
  feed(recipe.knobs.dump());
  const Palette& p = recipe.palette;
  for (const Rgb& c : {p.deep, p.mid, p.light, p.accent}) {
    // Channels go in as rounded steps of 255: 0.5 gives 127.5 + 0.5, so 128.
    for (float v : {c.r, c.g, c.b}) feed(std::to_string(static_cast<int>(v * 255.0f + 0.5f)));
  }
  // Rounded to thousandths. Adding a member to a group can change the others: the second of three
  // has 500, the second of four 333.
  feed(std::to_string(static_cast<int>(recipe.grandeur * 1000.0f + 0.5f)));
  feed(std::to_string(recipe.width) + "x" + std::to_string(recipe.height));
  return hash;
}

}  // namespace cavetap::art
