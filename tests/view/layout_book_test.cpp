/*
 * Checks how a layout book is read from text, checked against a scene and laid out on its objects.
 * Most tests start from the shipped layout, add or change one entry in memory, parse it and apply
 * it to a new game, then look at the problem returned or at the components that were set. Mistakes
 * come out in two places: Parse refuses malformed settings by itself, while names and bindings can
 * only be judged by Apply, which has the scene. The later tests compare whole scenes, to show that
 * a book taken as checked gives the same result.
 */
#include "view/layout_book.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <typeinfo>

#include "engine/scene.h"
#include "engine/text_file.h"
#include "test_support.h"
#include "toolkit/button.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/rect_transform.h"

namespace cavetap {
namespace {

// The shipped layout with one entry added or changed.
std::string ShippedWith(const std::string& entry) {
  const auto text = ReadTextFile(LayoutBook::DefaultFile(GameData::DefaultFolder()));
  EXPECT_TRUE(text);
  // At the end, so that it comes after (and wins over) a shipped entry for the same object.
  std::string changed = *text;
  // Goes in before the second brace from the end, which closes the objects; the entry must
  // therefore be a complete "path": {...} pair without a comma of its own.
  changed.insert(changed.rfind('}', changed.rfind('}') - 1), ", " + entry + "\n");
  return changed;
}

// Gives nothing when the text was read and applied without a problem. A failure to read is marked
// "parse: ", which tells it from a problem found in the scene. The game lives only as long as this
// call, so only the text of the problem is handed back.
std::optional<std::string> ApplyToNewGame(const std::string& text) {
  std::string error;
  auto book = LayoutBook::Parse(text, error);
  if (!book) return "parse: " + error;
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  return book->Apply(game.engine().scene());
}

TEST(LayoutBook, TheShippedLayoutFitsTheScene) {
  EXPECT_EQ(ApplyToNewGame(ShippedWith("\"Canvas\": {\"fill\": true}")), std::nullopt);
}

TEST(LayoutBook, EveryProblemNamesTheFileAndTheEntry) {
  struct Case {
    const char* entry;
    const char* problem;
  };
  // Each entry is well formed and fails only against the scene: a path with no object, an
  // operation that does not exist, a binding on something that is no button, or a panel named by
  // "with" or "without" that is not there. For a numbered entry the problem names the first row it
  // fails on, so {n} reads as 0.
  const Case cases[] = {
      {R"("Canvas/NoSuchPanel": {"rect": [0, 0, 10, 10]})", "Canvas/NoSuchPanel names no object"},
      {R"("Nowhere/Menu": {"rect": [0, 0, 10, 10]})", "Nowhere/Menu names no object"},
      {R"("Intro/NoSuchButton": {"bind": "IntroScript.Nexts"})", "Intro/NoSuchButton names no object"},
      {R"("Canvas/Menu/Build": {"bind": "Interface.NoSuchOperation"})", "Interface.NoSuchOperation is not an operation"},
      {R"("Canvas/Menu/Build": {"bind": "Interface.createState"})", "Interface.createState is not an operation"},
      {R"("Canvas/StageInfo": {"bind": "Interface.Createpn"})", "Canvas/StageInfo is not a button"},
      {R"("Canvas/BuildPanel/CavePage/Building{n}/Buy": {"bind": "Buildbutton[{n}].NoSuch"})",
       "Buildbutton[0].NoSuch is not an operation"},
      {R"("Intro/Next": {"bind": "IntroScript.Nope"})", "IntroScript.Nope is not an operation"},
      {R"("Canvas/TutorialArrows/Arrow2": {"with": "Canvas/NoSuchPanel"})", "with Canvas/NoSuchPanel names no object"},
      {R"("Canvas/TutorialArrows/Arrow0": {"without": "Canvas/Nowhere"})", "without Canvas/Nowhere names no object"},
  };
  for (const Case& c : cases) {
    const auto problem = ApplyToNewGame(ShippedWith(c.entry));
    ASSERT_TRUE(problem) << c.entry;
    EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    // The book was parsed from a string, yet its problems still name the layout file.
    EXPECT_NE(problem->find("layout.jsonc"), std::string::npos) << *problem;
  }
}

TEST(LayoutBook, AButtonWithoutABindingIsAProblem) {
  const auto text = ReadTextFile(LayoutBook::DefaultFile(GameData::DefaultFolder()));
  ASSERT_TRUE(text);
  std::string changed = *text;
  // The search needs this exact spelling in the shipped file; the assertion after it fails if the
  // spacing or the operation changes.
  const std::string bound = "\"bind\": \"Interface.Shoppn\"";
  const std::size_t at = changed.find(bound);
  ASSERT_NE(at, std::string::npos);
  // Another valid setting takes the binding's place, so the entry still parses and the missing
  // binding is its only fault.
  changed.replace(at, bound.size(), "\"font\": 20");
  const auto problem = ApplyToNewGame(changed);
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("the button Canvas/Menu/Shop has no binding"), std::string::npos) << *problem;
}

TEST(LayoutBook, BadSettingsAreRefusedWhenRead) {
  // Each text has one thing wrong: an unknown setting or value, too few numbers, a binding with no
  // dot in it, a size or scale of zero, a negative inset, or a value of the wrong type. No scene
  // is involved, so Parse has to refuse each one alone.
  const char* const bad[] = {
      R"({"objects": {"Canvas": {"colour": "#fff"}}})",   R"({"objects": {"Canvas": {"align": "middle"}}})",
      R"({"objects": {"Canvas": {"rect": [1, 2, 3]}}})",  R"({"objects": {"Canvas": {"tint": "red"}}})",
      R"({"objects": {"Canvas": {"bind": "Createpn"}}})", R"({"objects": {"Canvas": {"list": {"row": 0}}}})",
      R"({"textScale": 0, "objects": {}})",               R"({"objects": []})",
      R"({"objects": {"Canvas": {"inset": [1, 2, 3]}}})", R"({"objects": {"Canvas": {"inset": "wide"}}})",
      R"({"objects": {"Canvas": {"inset": [0, -4, 0, 0]}}})", R"({"objects": {"Canvas": {"cover": "yes"}}})",
      R"({"objects": {"Canvas": {"waits": 1}}})",
      "not json",
  };
  for (const char* text : bad) {
    // Empty at the start of each round, so a message found afterwards belongs to this text.
    std::string error;
    EXPECT_FALSE(LayoutBook::Parse(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(LayoutBook, NumberedEntriesBindEachRowToItsOwnOperation) {
  std::string error;
  // The added entry changes only the font and alignment of Info. The binding of Buy, checked
  // below, comes from the shipped entries.
  auto book =
      LayoutBook::Parse(ShippedWith(R"("Canvas/BuildPanel/CavePage/Building{n}/Info": {"font": 31, "align": "right"})"),
                        error);
  ASSERT_TRUE(book) << error;
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  ASSERT_EQ(book->Apply(game.engine().scene()), std::nullopt);
  // A row in the middle of the list shows that {n} takes the row's own number in the path and in
  // the binding alike: Building12 gets Buildbutton[12].
  GameObject* row = game.engine().scene().Find("Building12");
  ASSERT_NE(row, nullptr);
  const auto* info = row->FindChild("Info")->Get<Label>();
  EXPECT_EQ(info->fontSize, 31);
  EXPECT_EQ(info->horizontal, HorizontalAlign::Right);
  const auto* buy = row->FindChild("Buy")->Get<Button>();
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->operation, "Buildbutton[12].PurchaseBuild");
}

TEST(LayoutBook, ASkillsBurstShowsOnTheFieldClearOfTheBuildPanelItsButtonIsOn) {
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  testing::Script(game, "buttons");  // the console's picture lays the scene out
  const Rect screen{0, 0, 1080, 1920};
  // Places each object straight on the screen, without going through its parents. An object with
  // no rectangle counts as the whole screen, so it overlaps the others and the test fails rather
  // than passing unseen.
  const auto placed = [&](const char* name) {
    const auto* rect = game.engine().scene().Find(name)->Get<RectTransform>();
    return rect != nullptr ? rect->Place(screen) : screen;
  };
  const Rect burst = placed("SkillEffects"), panel = placed("BuildPanel"), status = placed("StatusPanel");
  EXPECT_TRUE(burst.Intersect(panel).Empty()) << "the burst lies over the skill page";
  EXPECT_TRUE(burst.Intersect(status).Empty()) << "the burst lies over the status panel";
  // An empty rectangle overlaps nothing, so without this a burst of no size would pass both checks
  // above.
  EXPECT_FALSE(burst.Empty());
}

TEST(LayoutBook, NamedEntriesBindEachEventCharacterToItsOwnOperation) {
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  testing::Script(game, "buttons");  // the console's picture lays the scene out
  GameObject* owl = game.engine().scene().Find("Owl");
  ASSERT_NE(owl, nullptr);
  const auto* unlock = owl->FindChild("Cover")->FindChild("Price")->Get<Button>();
  ASSERT_NE(unlock, nullptr);
  // The object's own name, Owl, fills {name} in the binding, as the number does for numbered rows.
  EXPECT_EQ(unlock->operation, "Lockunit[Owl].UnlockRed");
  // No child of the menu starts with X and ends with Y. A pattern that matches nothing is a
  // problem like any wrong path, and is quoted as written, with its {name}.
  const auto problem = ApplyToNewGame(ShippedWith(R"("Canvas/Menu/X{name}Y": {"font": 20})"));
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("Canvas/Menu/X{name}Y names no object"), std::string::npos) << *problem;
}

TEST(LayoutBook, AnOptionalEntryMayNameWhatTheGameRemoved) {
  // The game removes some objects (the first start's language panel once a language is chosen).
  for (const bool optional : {false, true}) {
    // Only the parent's entry says whether it is optional; the entry for its Title does not. With
    // true, both have to be excused, so the leave covers what lies below the missing object as
    // well. With false, the parent is reported.
    const std::string gone = std::string(R"("Canvas/Gone": {"optional": )") + (optional ? "true" : "false") + "}, ";
    const auto problem = ApplyToNewGame(ShippedWith(gone + R"("Canvas/Gone/Title": {"font": 20})"));
    if (optional) {
      // The text after the check is evaluated only when the check fails, and then there is a
      // problem to print.
      EXPECT_EQ(problem, std::nullopt) << *problem;
    } else {
      ASSERT_TRUE(problem);
      EXPECT_NE(problem->find("Canvas/Gone names no object"), std::string::npos) << *problem;
    }
  }
}

TEST(LayoutBook, TheLanguagesKnownBeforeTheLayoutAreTheOnesItGivesTheLabels) {
  std::string error;
  auto book = LayoutBook::Load(LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
  ASSERT_TRUE(book) << error;
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  Scene& scene = game.engine().scene();
  // Asked before Apply, which is what writes the languages into the labels. Both answers are keyed
  // by the object's address, so they must come from the same scene.
  const auto before = book->Languages(scene);
  ASSERT_EQ(book->Apply(scene), std::nullopt);
  std::map<const GameObject*, std::string> given;
  // A std::function, so that the walk can call itself for the children.
  std::function<void(const GameObject&)> walk = [&](const GameObject& node) {
    if (const auto* label = node.Get<Label>(); label != nullptr && !label->language.empty()) {
      given[&node] = label->language;
    }
    for (const auto& child : node.children()) walk(*child);
  };
  for (const auto& root : scene.roots()) walk(*root);
  // Two empty maps would be equal too, and the comparison below would prove nothing.
  EXPECT_FALSE(given.empty());
  EXPECT_EQ(before, given);
}

// What the layout gave every object of the scene, component by component, in order.
std::string LaidOut(const Scene& scene) {
  std::ostringstream out;
  // The plus signs turn each channel into an int; a byte-sized one would be printed as a
  // character.
  const auto color = [&](const Color& c) { out << ' ' << +c.r << ',' << +c.g << ',' << +c.b << ',' << +c.a; };
  std::function<void(const GameObject&)> walk = [&](const GameObject& node) {
    out << ObjectPath(node) << '\n';
    for (const auto& owned : node.components()) {
      const Component& kind = *owned;
      const Component* component = &kind;
      // The name of the component's actual type goes first, so one with no branch below still
      // counts by its presence and place. These names depend on the compiler, so the text is fit
      // only for comparing within one run.
      out << "  " << typeid(kind).name();
      if (const auto* rect = dynamic_cast<const RectTransform*>(component)) {
        for (const Point2 p : {rect->anchorMin, rect->anchorMax, rect->pivot, rect->position, rect->size}) {
          out << ' ' << p.x << ',' << p.y;
        }
      }
      if (const auto* label = dynamic_cast<const Label*>(component)) {
        out << ' ' << label->fontSize << ' ' << static_cast<int>(label->horizontal) << ' '
            << static_cast<int>(label->vertical) << ' ' << label->wrap << " [" << label->language << ']';
        color(label->color);
      }
      if (const auto* button = dynamic_cast<const Button*>(component)) out << ' ' << button->operation;
      if (const auto* image = dynamic_cast<const Image*>(component)) {
        out << ' ' << image->sprite << ' ' << image->raycastTarget;
        color(image->color);
      }
      if (const auto* look = dynamic_cast<const LayoutLook*>(component)) {
        out << ' ' << static_cast<int>(look->motion) << look->dim << look->pulse << look->cover << look->waits << ' '
            << (look->list ? look->list->rowHeight : -1) << ' ' << look->order << ' ' << look->span;
        for (const float side : look->inset) out << ' ' << side;
        out << " with " << (look->with != nullptr ? ObjectPath(*look->with) : "-");
        for (const GameObject* panel : look->without) out << " without " << (panel ? ObjectPath(*panel) : "-");
      }
      out << '\n';
    }
    for (const auto& child : node.children()) walk(*child);
  };
  for (const auto& root : scene.roots()) walk(*root);
  return out.str();
}

// Once the book passed its checks it lays out without them, and every object
// gets the same as a checked laying out gives it: on a new game, and on one
// played on, whose templates placed copies on the field.
TEST(LayoutBook, TakenAsCheckedItLaysOutEveryObjectAsTheCheckedBookDoes) {
  std::string error;
  const auto checked = LayoutBook::Load(LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
  ASSERT_TRUE(checked) << error;
  // A copy, so that taking it as checked leaves the first book with its checks.
  LayoutBook trusted = *checked;
  trusted.TakeAsChecked();
  for (const char* played : {"", "set FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 3\n"
                                  "call Interface.Createpn\ncall Interface.Unitpa\nwait 1\n"}) {
    std::string laidOut[2];
    // The cast gives both pointers one type, which the braced list needs.
    for (const LayoutBook* book : {&*checked, static_cast<const LayoutBook*>(&trusted)}) {
      // Each book gets a game of its own with the same start and script, so a difference can only
      // come from the laying out.
      ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
      testing::Script(game, played);
      ASSERT_EQ(book->Apply(game.engine().scene()), std::nullopt);
      // The comparison is the index: false puts the checked book's text in 0, true the other's in
      // 1.
      laidOut[book == &trusted] = LaidOut(game.engine().scene());
    }
    // Shows that the text really holds what the layout gave; two texts without it could be equal
    // and mean nothing.
    EXPECT_NE(laidOut[0].find("Buildbutton[12].PurchaseBuild"), std::string::npos);
    EXPECT_EQ(laidOut[0], laidOut[1]) << played;
  }
  // Taken as checked, a book lays out what it can and reports nothing.
  auto broken = LayoutBook::Parse(ShippedWith(R"("Canvas/NoSuchPanel": {"rect": [0, 0, 10, 10]})"), error);
  ASSERT_TRUE(broken) << error;
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  // Must come before TakeAsChecked: it shows that this book does have a problem to report, so the
  // silence afterwards comes from skipping the checks.
  ASSERT_TRUE(broken->Apply(game.engine().scene(), true));
  broken->TakeAsChecked();
  EXPECT_EQ(broken->Apply(game.engine().scene()), std::nullopt);
}

TEST(LayoutBook, WorldSizesGoByTheLongestPrefix) {
  std::string error;
  auto book = LayoutBook::Parse(R"({"world": {"a": [1, 2], "ab": [3, 4]}, "objects": {}})", error);
  ASSERT_TRUE(book) << error;
  // "abc" starts with both "a" and "ab", and the longer one wins, giving 3 by 4. "axe" matches
  // only "a", and a name that matches no prefix gets 1 by 1.
  EXPECT_EQ(book->WorldSize("abc"), (Point2{3, 4}));
  EXPECT_EQ(book->WorldSize("axe"), (Point2{1, 2}));
  EXPECT_EQ(book->WorldSize("zzz"), (Point2{1, 1}));
}

}  // namespace
}  // namespace cavetap
