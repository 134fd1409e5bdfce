/*
 * Builds the table that ties each kind's name to its knobs, default size and drawing function, and
 * renders recipes through it. The table is made on the first call of Kinds(), and FindKind() looks
 * names up in it. Generate() takes the kind from the recipe, runs its drawing on a Canvas and
 * attaches the nine-slice borders scaled to the requested size. Larger pictures are split into
 * horizontal bands drawn in parallel, so a drawing function can run on several threads at once
 * with the same recipe and must not write shared state.
 */
#include "art/kinds.h"

#include "art/creatures.h"
#include "art/emblem.h"
#include "art/interface_art.h"
#include "art/scenery.h"

#include <algorithm>
#include <cstring>

#include "engine/parallel.h"

namespace cavetap::art {
namespace {

using T = Knob::Type;

// A picture of more pixels than this is drawn in bands of about this many, at most kMostBands of them.
constexpr std::size_t kPixelsPerBand = 1 << 15;
// The cap is reached at 48 * 32768 = 1572864 pixels; beyond that the bands grow taller instead of
// more numerous.
constexpr std::size_t kMostBands = 48;

std::vector<std::string> With(std::vector<std::string> list, std::vector<std::string> more) {
  list.insert(list.end(), more.begin(), more.end());
  return list;
}

// The creature entry has to stay first, because the emblem at the end copies its knobs through
// kinds.front().
std::vector<Kind> MakeKinds() {
  const std::vector<std::string> none = {"none"};
  const Knob colour = {"", T::Colour, {}, 0, 0};
  // Colour knobs differ only in their key, so each one is a copy of the blank knob above with the
  // key filled in.
  const auto c = [&](const char* key) { Knob k = colour; k.key = key; return k; };
  const auto choice = [](const char* key, std::vector<std::string> choices) { return Knob{key, T::Choice, std::move(choices), 0, 0}; };
  std::vector<Kind> kinds;
  // From "eyes" down to "aura" the words are spelled exactly as the Kit methods in kit.cpp compare
  // them. A word added here without a matching branch there would be accepted as a choice but draw
  // nothing.
  kinds.push_back({"creature", 384, 384,
                   {choice("plan", CreaturePlans()),
                    choice("variant", {"plain", "low", "tall", "spiky", "big", "owl", "crest", "slime", "ghost", "cloud", "flame", "wisp",
                                       "mote", "jelly", "puff", "whirl", "star", "mite", "flea", "stag", "horn", "pill", "acorn",
                                       "slug", "pebble", "crystal", "gold", "lava", "spiral", "toad", "newt", "axolotl", "frog",
                                       "moss", "geode", "island", "volcano", "whale", "ray", "long", "eel", "tadpole", "angler",
                                       "lantern", "round", "hermit", "titan", "snake", "wyrm", "dragon", "beard", "robe", "armor",
                                       "bones", "cape", "stone", "wax", "button", "tall", "matriarch", "cactus", "tumbleweed",
                                       "dandelion", "treant", "spirit", "seedling", "sprout", "squid", "kraken", "baby", "bone",
                                       "eye", "watcher", "glow", "worm", "pot", "coffin", "chest", "gecko", "frill", "spark",
                                       "djinn", "fire", "shrimp", "clam", "hydra"}),
                    c("body"), c("belly"), c("detail"), c("accent"),
                    choice("eyes", {"big", "happy", "sleepy", "tiny", "glow", "angry", "one", "many", "none"}),
                    choice("mouth", {"smile", "open", "grin", "fangs", "cat", "o", "none"}),
                    choice("ears", {"none", "round", "mouse", "long", "pointy", "big", "bat", "floppy", "tufts", "fins", "gills", "leaf"}),
                    choice("horns", {"none", "small", "devil", "long", "ram", "antlers", "unicorn", "crystal", "antennae"}),
                    choice("snout", {"none", "muzzle", "whiskers", "pig", "long", "nose", "beak", "hooked", "duck"}),
                    choice("tail", {"none", "thin", "bushy", "squirrel", "puff", "curl", "spade", "flame", "lizard", "fish", "stinger", "feather"}),
                    choice("wings", {"none", "bat", "dragon", "bird", "bug", "fairy", "angel", "leaf"}),
                    choice("hat", {"none", "crown", "big_crown", "miner", "helmet", "hood", "wizard", "tophat", "pharaoh", "leaf", "sprout",
                                   "flower", "candle", "halo", "pirate", "viking", "mushroom", "moss", "flame", "bow", "cap"}),
                    choice("prop", {"none", "coin", "coins", "bag", "pickaxe", "hammer", "shovel", "lantern", "candle", "torch", "sword",
                                    "spear", "trident", "shield", "staff", "orb", "book", "pearl", "gem", "key", "scroll", "hourglass",
                                    "acorn", "bone", "notes", "scales", "chest"}),
                    choice("marks", {"none", "spots", "patches", "stripes", "rings", "bandage", "belly", "stars", "cracks", "lava", "moss",
                                     "scales", "ribs", "runes", "mask", "swirl"}),
                    choice("aura", {"none", "flame", "glow", "sparks", "stars", "embers", "coins", "bubbles", "spores", "leaves", "notes",
                                    "snow", "storm", "smoke", "rainbow", "void", "lightning"}),
                    choice("hair", {"none", "short", "long", "spiky"}),
                    {"frame", T::Flag, {}, 0, 0},
                    {"scale", T::Number, {}, 0.4f, 1.1f},
                    {"note", T::Text, {}, 0, 0}},  // the English name, for whoever reads the file
                   DrawCreature});
  kinds.push_back({"building", 320, 320,
                   {choice("plan", BuildingPlans()), c("wall"), c("roof"), c("trim"), c("accent"),
                    choice("aura", {"none", "sparks", "stars", "embers", "coins", "bubbles", "spores", "leaves", "smoke", "glow"}),
                    {"note", T::Text, {}, 0, 0}},
                   DrawBuilding});
  // Backdrop, floor and map take the same theme list, so a theme added to Themes() becomes a
  // choice for all three and needs a drawing in each.
  kinds.push_back({"backdrop", 1080, 1350, {choice("theme", Themes())}, DrawBackdrop});
  kinds.push_back({"floor", 1080, 300, {choice("theme", Themes())}, DrawFloor});
  kinds.push_back({"map", 720, 720, {choice("theme", Themes())}, DrawMap});
  kinds.push_back({"icon", 128, 128, {choice("icon", IconNames())}, DrawIcon});
  kinds.push_back({"button", 192, 192, {choice("shape", {"round", "wide"}), choice("icon", IconNames()), choice("place", {"left", "centre"}), c("colour")},
                   DrawButton});
  kinds.push_back({"panel", 192, 192,
                   {choice("style", PanelStyles()), c("colour"), {"radius", T::Number, {}, 0, 40}, choice("icon", IconNames())},
                   DrawPanel});
  kinds.push_back({"effect", 256, 256, {choice("effect", EffectNames()), c("colour")}, DrawEffect});
  // The game's own icon: a character's knobs and the tile's colour.
  std::vector<Knob> emblem = kinds.front().knobs;
  // The knobs were copied by value, so adding the tile colour here leaves the creature's own list
  // as it was.
  emblem.push_back(c("tile"));
  kinds.push_back({"emblem", 512, 512, std::move(emblem), DrawEmblem});
  (void)none;
  (void)With;
  return kinds;
}

}  // namespace

// The local static is initialised once even when several threads arrive together, and is never
// changed afterwards, so pointers handed out by FindKind() stay valid until the program exits.
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = MakeKinds();
  return kinds;
}

// Compares names exactly and returns null for an unknown one.
const Kind* FindKind(std::string_view name) {
  for (const Kind& kind : Kinds()) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

Picture Generate(const Recipe& recipe) { return Generate(recipe, recipe.width, recipe.height); }

// The recipe's kind must be a registered name, since the result of FindKind() is dereferenced
// directly.
Picture Generate(const Recipe& recipe, int width, int height) {
  // A large picture is drawn in bands of rows on all cores, each band through
  // the whole recipe; every pixel sees the same shapes in the same order.
  const Kind& kind = *FindKind(recipe.kind);
  // Negative sizes count as zero, and the product is taken in size_t so that it does not overflow
  // int.
  const std::size_t pixels = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
  // The division rounds down and the clamp lifts zero to one: a 128x128 icon gives 16384 / 32768 =
  // 0 and so one band, a 384x384 creature gives 4, a 1080x1350 backdrop 44.
  const int bands = static_cast<int>(std::clamp<std::size_t>(pixels / kPixelsPerBand, 1, kMostBands));
  Picture picture;
  if (bands == 1) {
    Canvas canvas(width, height);
    kind.draw(recipe, canvas);
    picture = canvas.Finish();
  } else {
    picture.width = width;
    picture.height = height;
    // Sized before the workers start, so the buffer does not move while they copy into it.
    picture.rgba.resize(pixels * 4);
    ParallelFor(static_cast<std::size_t>(bands), [&](std::size_t band) {
      // One band's end is computed just like the next band's start, so rows are neither skipped
      // nor drawn twice. With 1350 rows in 44 bands the first covers rows 0 to 29 and the second
      // 30 to 60.
      const int first = static_cast<int>(static_cast<std::size_t>(height) * band / static_cast<std::size_t>(bands));
      const int end = static_cast<int>(static_cast<std::size_t>(height) * (band + 1) / static_cast<std::size_t>(bands));
      Canvas canvas(width, height, first, end - first);
      kind.draw(recipe, canvas);
      const Picture part = canvas.Finish();
      // Bands own separate rows, so these writes need no lock. The offset counts elements while
      // memcpy counts bytes, which agree because a channel takes one byte.
      std::memcpy(picture.rgba.data() + static_cast<std::size_t>(first) * static_cast<std::size_t>(width) * 4,
                  part.rgba.data(), part.rgba.size());
    });
  }
  // Integer scaling that rounds down: a border of 25 on a 192-wide recipe drawn 96 wide becomes
  // 12. A recipe side of zero gives a border of 0 instead of a division by zero.
  const auto scaled = [&](int v, int from, int to) { return from > 0 ? v * to / from : 0; };
  picture.slice = {scaled(recipe.slice.left, recipe.width, width), scaled(recipe.slice.top, recipe.height, height),
                   scaled(recipe.slice.right, recipe.width, width), scaled(recipe.slice.bottom, recipe.height, height)};
  return picture;
}

}  // namespace cavetap::art
