#include "engine/inspector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component.h"

namespace cavetap {
namespace {

// An owner of entries, never placed in a scene.
class Owner : public Component {};

// The value a plain int field found under `path` points at, or -1 when nothing is found.
int Seen(const Inspector& inspector, std::string_view path) {
  const Inspector::Member* member = inspector.Find(path);
  if (member == nullptr) return -1;
  return *std::get<std::int32_t*>(std::get<Inspector::Plain>(*member));
}

TEST(Inspector, APathMeansTheNewestLiveEntryUnderIt) {
  Owner first, second, third;
  std::int32_t one = 1, two = 2, three = 3, other = 4;
  Inspector inspector;
  inspector.Expose("Intro", first).Field("step", one).Field("only", other);
  inspector.Expose("Intro", second).Field("step", two);
  EXPECT_EQ(Seen(inspector, "Intro.step"), 2) << "the newer copy";
  EXPECT_EQ(Seen(inspector, "Intro.only"), 4) << "a member only the older copy has";

  // Exposing again moves what is put again to the newest place, and keeps the rest.
  inspector.Expose("Intro", first).Field("step", three);
  EXPECT_EQ(Seen(inspector, "Intro.step"), 3);
  EXPECT_EQ(Seen(inspector, "Intro.only"), 4);

  inspector.Forget(first);
  EXPECT_EQ(Seen(inspector, "Intro.step"), 2) << "the older live copy again";
  EXPECT_EQ(Seen(inspector, "Intro.only"), -1);
  inspector.Forget(second);
  inspector.Forget(third);  // exposed nothing
  EXPECT_EQ(inspector.Find("Intro.step"), nullptr);
}

TEST(Inspector, FindsOnlyWholeNames) {
  Owner owner, dotted;
  std::int32_t value = 7, inside = 8;
  Inspector inspector;
  inspector.Expose("Lockunit[a.b]", dotted).Field("level", inside);
  inspector.Expose("Unitbutton[1]", owner).Field("level", value);
  const struct {
    std::string_view path;
    int seen;
  } cases[] = {
      {"Unitbutton[1].level", 7}, {"Lockunit[a.b].level", 8}, {"Unitbutton[1].lev", -1},
      {"Unitbutton[1].levels", -1}, {"Unitbutton[1]", -1},     {"Unitbutton.level", -1},
      {"Unitbutton[1]..level", -1}, {".level", -1},           {"", -1},
      {"Lockunit[a].level", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Seen(inspector, c.path), c.seen) << c.path;
}

TEST(Inspector, UnwiredNamesTheUnsetThatEachPathMeans) {
  Owner older, newer, maker;
  GameObject* none = nullptr;
  auto* some = reinterpret_cast<GameObject*>(&older);  // only compared with null
  Inspector inspector;
  inspector.Expose("Row", older).Widget("panel", none).Widget("icon", none).Link("next", nullptr);
  inspector.Expose("Row", newer).Widget("panel", some);
  inspector.Expose("Maker", maker).Made("clone", none).Widget("b", none).Widget("a", none);
  EXPECT_EQ(inspector.Unwired(), (std::vector<std::string>{"Maker.a", "Maker.b", "Row.icon", "Row.next"}))
      << "sorted; the newer row's panel is set; what a component makes itself is not the scene's to set";
  inspector.Forget(newer);
  EXPECT_EQ(inspector.Unwired(), (std::vector<std::string>{"Maker.a", "Maker.b", "Row.icon", "Row.next", "Row.panel"}));
}

}  // namespace
}  // namespace cavetap
