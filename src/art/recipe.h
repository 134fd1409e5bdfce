// Recipes: how each picture is made, read from data/art/*.jsonc. A recipe names
// its kind (creature, building, backdrop, button, ...), the cave whose palette
// it uses and the knobs its kind knows; every knob is checked when the recipes
// are read, so a bad entry is reported by name before anything is drawn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "art/painter.h"
#include "art/picture.h"

namespace cavetap::art {

struct Palette {
  std::string name;
  Rgb deep, mid, light, accent;
};

struct Recipe {
  std::string name;  // the sprite name
  std::string kind;
  nlohmann::json knobs;  // the entry as written
  Palette palette;       // of its cave (cave 1 when it names none)
  int cave = 1;
  float grandeur = 0;  // 0 for the first of its kind in a cave, 1 for the last
  int width = 0, height = 0;  // its largest drawn size
  Picture::Slice slice;

  std::string Text(std::string_view key, std::string_view otherwise) const;
  float Number(std::string_view key, float otherwise) const;
  bool Flag(std::string_view key) const;
  // A colour knob: "#RRGGBB", a word of the palette (deep, mid, light, accent)
  // or one of the shared colour names.
  Rgb Colour(std::string_view key, Rgb otherwise) const;
  std::vector<std::string> List(std::string_view key) const;
};

// The colour a word or "#RRGGBB" names in a palette; false if it names none.
bool ResolveColour(std::string_view word, const Palette& palette, Rgb& out);

// Everything the recipe files hold, checked. On a fault, `error` names the file and the entry.
struct RecipeBook {
  std::map<std::string, Recipe, std::less<>> recipes;
  std::vector<Palette> palettes;  // caves 1..9 at 0..8
  static std::optional<RecipeBook> Read(const std::filesystem::path& artFolder, std::string& error);
};

// A fingerprint of everything that decides a recipe's pixels, with the generator's version.
std::uint64_t RecipeHash(const Recipe& recipe);

}  // namespace cavetap::art
