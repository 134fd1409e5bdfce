/*
 * Plays the event-character locks through the console: a script sets counters, gems or stored
 * keys, calls a lock's method, and the test reads back the sound, the cover, the purchase flag and
 * the stored key. A lock opens in two ways, by a milestone reached or by gems paid, and both end
 * in the same state. Sounds are cleared when read, so a script that ends in "sounds" prints just
 * what its own call played.
 */
#include "producers/event_lock.h"

#include <string>

#include <gtest/gtest.h>

#include "scene_parts.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

class EventLockTest : public testing::ConsoleGameTest {
 protected:
  // The opening script reads the sounds and the log once, so that what the scene played while
  // starting does not turn up in a test's first expectation.
  EventLockTest() : ConsoleGameTest("sounds\nlog") {}

  // Whether the lock's cover is on. (The character page that holds the covers
  // is closed in a new game, so the cover's own flag is what tells.)
  bool Covered(const char* lock) {
    return testing::PartOf<EventLock>(game, lock).cover->activeSelf();
  }
};

// Moo shows the tap milestone: 1,000 taps, or 300 gems.
TEST_F(EventLockTest, MilestoneUnlockNeedsTheTapCountReached) {
  EXPECT_EQ(Script(game, "set ClickCounter 999\ncall Lockunit[Moo].Unlock\nsounds"), "Lockunit[Moo].nopesd\n");
  EXPECT_TRUE(Covered("Moo"));
  // A refusal must leave no trace in the store: the key stays absent, not 0.
  EXPECT_EQ(Script(game, "field Lockunit[Moo].isPurchased\nkey Moo_isPurchased"), "false\nabsent\n");

  EXPECT_EQ(Script(game, "set ClickCounter 1000\ncall Lockunit[Moo].Unlock\nsounds"), "Lockunit[Moo].bongsd\n");
  EXPECT_FALSE(Covered("Moo"));
  // Gems still stand at the 500 of a new game, since the milestone way is free.
  EXPECT_EQ(Script(game, "field Lockunit[Moo].isPurchased\nkey Moo_isPurchased\nget Gem"), "true\nint 1\n500\n");
}

TEST_F(EventLockTest, MilestoneUnlockTestsEveryLimitWhateverTheCoverShows) {
  struct Case {
    const char* limit;
    const char* counter;
  };
  const Case cases[] = {
      {"adslimit", "AdsCounter"}, {"resetlimit", "ResetCounter"}, {"boxlimit", "RandomBox"}};
  // The tap limit is met from here on, so a refusal in the loop can come only from the limit under
  // test.
  Script(game, "set ClickCounter 1000");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    Script(game, std::string("setfield Lockunit[Moo].") + c.limit + " 2\nset " + c.counter + " 1");
    EXPECT_EQ(Script(game, "call Lockunit[Moo].Unlock\nsounds"), "Lockunit[Moo].nopesd\n");
    EXPECT_TRUE(Covered("Moo"));
    // Raising the counter to its limit of 2 leaves this case satisfied, so the next round again
    // has one unmet limit, and after the loop none.
    Script(game, std::string("set ") + c.counter + " 2");
  }
  EXPECT_EQ(Script(game, "call Lockunit[Moo].Unlock\nsounds"), "Lockunit[Moo].bongsd\n");
  EXPECT_FALSE(Covered("Moo"));
}

TEST_F(EventLockTest, GemUnlockPaysThePriceAndIsRefusedOneGemShort) {
  EXPECT_EQ(Script(game, "set Gem 299\ncall Lockunit[Moo].UnlockRed\nsounds\nget Gem\nkey Moo_isPurchased"),
            "Lockunit[Moo].nopesd\n299\nabsent\n");
  EXPECT_TRUE(Covered("Moo"));

  // The price may take the last gem: 300 - 300 = 0.
  EXPECT_EQ(Script(game, "set Gem 300\ncall Lockunit[Moo].UnlockRed\nsounds\nget Gem\nkey Moo_isPurchased"),
            "Lockunit[Moo].bongsd\n0\nint 1\n");
  EXPECT_FALSE(Covered("Moo"));
}

TEST_F(EventLockTest, AnUnlockedCoverStaysOffAfterARestart) {
  // Golden costs 400, so 5000 - 400 = 4600 must survive the restart. Moth's key is written
  // straight to the store and is first read by the restarted scene.
  Script(game, "set Gem 5000\ncall Lockunit[Golden].UnlockRed\nputkey Moth_isPurchased int 2\nrestart 0");
  EXPECT_EQ(Script(game, "field Lockunit[Golden].isPurchased\nget Gem"), "true\n4600\n");
  EXPECT_FALSE(Covered("Golden"));
  EXPECT_TRUE(Covered("Moo"));
  EXPECT_TRUE(Covered("Moth")) << "only a stored 1 means unlocked";
}

TEST_F(EventLockTest, CoverShowsTheGemPriceGroupedAndTheMilestoneAsPlainDigits) {
  struct Case {
    const char* lock;
    const char* price;
    const char* milestone;  // as the console prints it, a newline shown as \\n
  };
  const Case cases[] = {
      {"Moo", "300", "Taps\\n1000 times"},
      {"Golden", "400", "Watch Video\\n5 times"},
      {"Moth", "500", "Skill Recharges\\n3 times"},
      {"Vehe", "600", "Random Boxes\\n5 times"},
      {"Lili", "5,000", "Taps\\n60000 times"},
      {"Judge", "20,000", "Watch Video\\n150 times"},
  };
  for (const Case& c : cases) {
    const std::string lock = std::string("Lockunit[") + c.lock + "]";
    EXPECT_EQ(Script(game, "text " + lock + ".redlockText\ntext " + lock + ".infotx\ntext " + lock + ".warinningTx"),
              std::string(c.price) + "\n" + c.milestone +
                  "\nEvent character! Reach the goal or unlock it with gems.\n")
        << c.lock;
  }
  // A cover that shows no milestone keeps the text it has.
  Script(game, "setfield Lockunit[Moo].uiselect 5\nsetfield Lockunit[Moo].clicklimit 7\ncall Lockunit[Moo].Languagecontrol");
  EXPECT_EQ(Ask(game, "text Lockunit[Moo].infotx"), "Taps\\n1000 times");
}

}  // namespace
}  // namespace cavetap
