/*
 * Checks how components publish their members under text paths of the form entry.member, and how
 * such a path is looked up again. Several owners may expose the same entry name, and the newest
 * one that has the member answers until it is forgotten. The same rule decides which unset widgets
 * and links are reported as unwired. The last test goes through a launched engine, with a
 * component that names its members in tables instead of chained calls.
 */
#include "engine/inspector.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "test_support.h"

namespace cavetap {
namespace {

// An owner of entries, never placed in a scene.
class Owner : public Component {};

// The value a plain int field found under `path` points at, or -1 when nothing is found.
int Seen(const Inspector& inspector, std::string_view path) {
  const Inspector::Member* member = inspector.Find(path);
  if (member == nullptr) return -1;
  // The member must be a plain int32: std::get throws for another kind, which fails the test.
  return *std::get<std::int32_t*>(std::get<Inspector::Plain>(*member));
}

TEST(Inspector, APathMeansTheNewestLiveEntryUnderIt) {
  Owner first, second, third;
  std::int32_t one = 1, two = 2, three = 3, other = 4;
  Inspector inspector;
  // Each member is resolved by itself: second will shadow step, but only has no newer version and
  // still comes from first.
  inspector.Expose("Intro", first).Field("step", one).Field("only", other);
  inspector.Expose("Intro", second).Field("step", two);
  EXPECT_EQ(Seen(inspector, "Intro.step"), 2) << "the newer copy";
  EXPECT_EQ(Seen(inspector, "Intro.only"), 4) << "a member only the older copy has";

  // Exposing again moves what is put again to the newest place, and keeps the rest.
  inspector.Expose("Intro", first).Field("step", three);
  EXPECT_EQ(Seen(inspector, "Intro.step"), 3);
  EXPECT_EQ(Seen(inspector, "Intro.only"), 4);

  // Takes away all that first exposed, both its older and its newer step, so the path falls back
  // to the value of second.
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
  // The entry name holds a dot itself, so a path can't simply be split at its first dot:
  // Lockunit[a.b].level must be found, and Lockunit[a].level must not.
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
  // Put in as b, then a, so that the sorted result differs from the order of exposing.
  inspector.Expose("Maker", maker).Made("clone", none).Widget("b", none).Widget("a", none);
  EXPECT_EQ(inspector.Unwired(), (std::vector<std::string>{"Maker.a", "Maker.b", "Row.icon", "Row.next"}))
      << "sorted; the newer row's panel is set; what a component makes itself is not the scene's to set";
  // With the newer row gone, Row.panel means the older row's null pointer again and joins the
  // list.
  inspector.Forget(newer);
  EXPECT_EQ(inspector.Unwired(), (std::vector<std::string>{"Maker.a", "Maker.b", "Row.icon", "Row.next", "Row.panel"}));
}

// Names its members through the tables, as the game's components do.
class Tabled : public Component {
 public:
  std::int32_t level = 3;
  std::string name = "row";
  bool bought = false;
  GameObject* panel = nullptr;
  AudioSource* sound = nullptr;
  const Component* partner = nullptr;
  std::vector<std::string> calls;

  void Buy() { calls.push_back("buy"); }
  void Sell() { calls.push_back("sell"); }

  void Expose(Inspector& inspector) override {
    // The path names differ from the C++ names, so a lookup that succeeds proves the name came
    // from the table.
    inspector.Expose("Tabled", *this)
        .Fields({{"lv", &level}, {"name", &name}, {"isPurchased", &bought}})
        .Widgets({{"pn", panel}, {"sd", sound}})
        .Links({{"other", partner}})
        .Calls(*this, {{"PurchaseIt", &Tabled::Buy}, {"SellIt", &Tabled::Sell}});
  }
};

TEST(Inspector, TablesNameEachMemberAsTheChainedCallsDo) {
  Tabled* tabled = nullptr;
  auto engine = testing::MakeEngine([&](Scene& scene) {
    GameObject& object = scene.CreateObject("t");
    tabled = &object.Add<Tabled>();
    tabled->panel = &object;
    tabled->sound = &object.Add<AudioSource>();
  });
  engine->Launch();
  const Inspector& inspector = engine->scene().inspector();

  // The path must name an exposed plain field, as the result of Find is dereferenced directly.
  // What comes back is a pointer to the field, so the checks below compare addresses and not just
  // equal values.
  const auto plain = [&](const char* path) { return std::get<Inspector::Plain>(*inspector.Find(path)); };
  EXPECT_EQ(std::get<std::int32_t*>(plain("Tabled.lv")), &tabled->level);
  EXPECT_EQ(std::get<std::string*>(plain("Tabled.name")), &tabled->name);
  EXPECT_EQ(std::get<bool*>(plain("Tabled.isPurchased")), &tabled->bought);
  EXPECT_EQ(std::get<GameObject*>(*inspector.Find("Tabled.pn")), tabled->panel);
  EXPECT_EQ(std::get<AudioSource*>(*inspector.Find("Tabled.sd")), tabled->sound);
  EXPECT_EQ(tabled->sound->soundName(), "Tabled.sd") << "a sound in a table is named as a chained one";
  // The partner is the one pointer the builder left null.
  EXPECT_EQ(engine->scene().Unwired(), (std::vector<std::string>{"Tabled.other"}));

  // Called in the reverse of the table's order, so the recorded sell, buy shows that each name is
  // bound to its own method. An operation answers nullopt when it succeeds and a message when it
  // refuses.
  for (const char* path : {"Tabled.SellIt", "Tabled.PurchaseIt"}) {
    EXPECT_EQ(std::get<Inspector::Operation>(*inspector.Find(path))(std::nullopt), std::nullopt) << path;
  }
  EXPECT_EQ(tabled->calls, (std::vector<std::string>{"sell", "buy"})) << "each name calls its own member";
  EXPECT_EQ(std::get<Inspector::Operation>(*inspector.Find("Tabled.SellIt"))("1"), "this operation takes no argument");
  EXPECT_EQ(tabled->calls.size(), 2u) << "a refused call does nothing";
}

}  // namespace
}  // namespace cavetap
