/*
 * Checks how the key-value store keeps typed values in memory and hands changes on to a device.
 * The first tests use `MemoryStore` for reads, kinds, lookups, the write counter and the sorted
 * listing. The later ones use `RecordingStore`, which overrides `Persist` to note what a commit
 * delivers and can answer that it failed. Writes gather in the store until `Commit`, and a refused
 * commit leaves them, and a pending wipe, for the next one.
 */
#include "services/key_value_store.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace cavetap {
namespace {

// A key holds one kind at a time and reads never convert: the text "12" is not parsed into the
// integer 12, and the integer 7 is not widened to a float. The fallbacks differ from the stored
// values, so a conversion would show.
TEST(KeyValueStore, AMissingKeyOrAKeyOfAnotherKindReadsAsTheFallback) {
  MemoryStore store;
  store.SetInt("int", 7);
  store.SetFloat("float", 0.5f);
  store.SetText("text", "12");
  for (const char* key : {"missing", "float", "text"}) EXPECT_EQ(store.GetInt(key, -1), -1) << key;
  for (const char* key : {"missing", "int", "text"}) EXPECT_EQ(store.GetFloat(key, -1.0f), -1.0f) << key;
  for (const char* key : {"missing", "int", "float"}) EXPECT_EQ(store.GetText(key, "none"), "none") << key;
  EXPECT_EQ(store.Find("missing"), nullptr);
  EXPECT_FALSE(store.HasKey("Int")) << "keys are case-sensitive";
}

TEST(KeyValueStore, AWriteIsSeenAtOnceAndMayChangeTheKind) {
  MemoryStore store;
  store.SetInt("gem", 5);
  EXPECT_EQ(store.GetInt("gem", 0), 5);
  store.SetText("gem", "five");
  EXPECT_EQ(store.GetText("gem", ""), "five");
  // The text replaced the integer, so the integer read gives its fallback 0 and not the earlier 5.
  EXPECT_EQ(store.GetInt("gem", 0), 0);
  store.Set("gem", StoredValue{2.5f});
  EXPECT_EQ(store.GetFloat("gem", 0), 2.5f);
  // Three writes of three kinds still leave one entry, because the kind belongs to the value and
  // not to the key.
  EXPECT_EQ(store.size(), 1u);
}

// One `Lookup` is reused from the first miss to the end, so whatever it remembers must not outlive
// a write, an added key or a wipe.
TEST(KeyValueStore, ALookupFollowsItsKeyThroughWritesAddsAndWipes) {
  MemoryStore store;
  KeyValueStore::Lookup lookup;
  EXPECT_EQ(store.Find("gold", lookup).value, nullptr) << "missing";
  store.SetText("gold", "12");
  const auto first = store.Find("gold", lookup);
  ASSERT_NE(first.value, nullptr) << "a key added after a miss is found";
  EXPECT_EQ(std::get<std::string>(*first.value), "12");
  store.SetText("gold", "12");
  const auto again = store.Find("gold", lookup);
  // A reader that compares `write` numbers therefore sees a rewrite even where comparing the
  // values would show nothing.
  EXPECT_NE(again.write, first.write) << "every write is a new one, even of the same value";
  store.SetInt("gem", 1);  // another key joins
  EXPECT_EQ(std::get<std::string>(*store.Find("gold", lookup).value), "12");
  store.DeleteAll();
  EXPECT_EQ(store.Find("gold", lookup).value, nullptr) << "wiped";
  store.SetInt("gold", 5);
  EXPECT_EQ(std::get<std::int32_t>(*store.Find("gold", lookup).value), 5);
}

TEST(KeyValueStore, TheWriteCountMovesWithEveryChangeOfTheContentsAndOnlyThen) {
  MemoryStore store;
  store.SetText("gold", "12");
  store.SetInt("gem", 3);
  KeyValueStore::Lookup lookup;
  store.Find("gold", lookup);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The cases run in order on the same store: the last wipe finds it empty only because the case
  // before it wiped it. A case added at the end starts from an empty store.
  const Case changes[] = {
      {"a new key", [&] { store.SetFloat("speed", 1.5f); }},
      {"the value a key held", [&] { store.SetInt("gem", 3); }},
      {"another kind", [&] { store.SetText("gem", "3"); }},
      {"through a lookup", [&] { store.SetText("gold", "13", lookup); }},
      {"the same text through a lookup", [&] { store.SetText("gold", "13", lookup); }},
      {"a wipe", [&] { store.DeleteAll(); }},
      {"a wipe of an empty store", [&] { store.DeleteAll(); }},
  };
  for (const Case& c : changes) {
    const std::uint64_t before = store.writes();
    c.change();
    EXPECT_GT(store.writes(), before) << c.what;
  }
  store.SetInt("gem", 4);
  const std::uint64_t still = store.writes();
  // The contents are taken along with the counter, so a change that failed to move the counter
  // would still be caught.
  const auto contents = store.Sorted();
  EXPECT_EQ(store.GetInt("gem", 0), 4);
  EXPECT_EQ(store.GetText("missing", ""), "");
  store.Find("gem", lookup);
  store.Commit();
  store.Commit();
  EXPECT_EQ(store.writes(), still) << "reads and commits change nothing";
  EXPECT_EQ(store.Sorted(), contents);
}

// Byte order puts capitals first: "B" (0x42) comes before "a" (0x61), which a case-blind order
// would turn round.
TEST(KeyValueStore, SortedListsEveryKeyInByteOrder) {
  MemoryStore store;
  store.SetText("b", "x");
  store.SetInt("a", 1);
  store.SetFloat("B", 2.0f);
  const std::vector<std::pair<std::string, StoredValue>> expected = {
      {"B", StoredValue{2.0f}}, {"a", StoredValue{1}}, {"b", StoredValue{std::string("x")}}};
  EXPECT_EQ(store.Sorted(), expected);
}

// Records what each commit hands to the device, and can refuse it.
class RecordingStore : public KeyValueStore {
 public:
  bool refuse = false;
  std::vector<std::pair<bool, std::vector<std::pair<std::string, StoredValue>>>> commits;

 protected:
  // Returning false tells the store that the device took nothing. The attempt is recorded either
  // way, so refused commits count in `commits` too.
  bool Persist(bool wiped, const std::vector<Write>& writes) override {
    std::vector<std::pair<std::string, StoredValue>> frame;
    for (const Write& write : writes) frame.emplace_back(*write.key, *write.value);
    // Sorting by key keeps the expected frames independent of the order in which the store lists
    // its writes.
    std::sort(frame.begin(), frame.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    commits.emplace_back(wiped, std::move(frame));
    return !refuse;
  }
};

// Key "a" is written as 1 and then 2 before the commit, so the frame holds only 2. The second
// commit carries "b" alone, since "a" has not changed since the first.
TEST(KeyValueStore, CommitHandsOverEachChangedKeyOnceWithItsLastValue) {
  RecordingStore store;
  EXPECT_FALSE(store.hasPendingWrites());
  store.Commit();
  EXPECT_TRUE(store.commits.empty()) << "a frame without writes costs nothing";

  store.SetInt("a", 1);
  store.SetInt("a", 2);
  store.SetText("b", "x");
  EXPECT_TRUE(store.hasPendingWrites());
  store.Commit();
  EXPECT_FALSE(store.hasPendingWrites());
  store.SetInt("b", 3);
  store.Commit();

  using Frame = std::vector<std::pair<std::string, StoredValue>>;
  ASSERT_EQ(store.commits.size(), 2u);
  EXPECT_EQ(store.commits[0].second, (Frame{{"a", StoredValue{2}}, {"b", StoredValue{std::string("x")}}}));
  EXPECT_EQ(store.commits[1].second, (Frame{{"b", StoredValue{3}}})) << "a committed key is not written again";
}

TEST(KeyValueStore, ARefusedCommitKeepsTheWritesAndTheWipeForTheNextOne) {
  RecordingStore store;
  store.SetInt("old", 1);
  store.Commit();

  store.DeleteAll();
  EXPECT_EQ(store.size(), 0u);
  EXPECT_FALSE(store.HasKey("old"));
  EXPECT_TRUE(store.hasPendingWrites()) << "the wipe itself must reach the device";
  store.SetInt("new", 2);
  store.refuse = true;
  store.Commit();
  EXPECT_TRUE(store.hasPendingWrites());
  EXPECT_EQ(store.GetInt("new", 0), 2);

  store.refuse = false;
  store.Commit();
  EXPECT_FALSE(store.hasPendingWrites());
  // The three are the setup commit of "old", the refused attempt and its retry. The retry must
  // equal the refused one, wipe flag included.
  ASSERT_EQ(store.commits.size(), 3u);
  EXPECT_EQ(store.commits[1], store.commits[2]);
  EXPECT_TRUE(store.commits[2].first);
  // Only "new" is left to write; "old" went with the wipe.
  EXPECT_EQ(store.commits[2].second.size(), 1u);

  store.SetInt("later", 3);
  store.Commit();
  EXPECT_FALSE(store.commits[3].first) << "a wipe is committed once";
}

}  // namespace
}  // namespace cavetap
