/*
 * Tests what buying a gem pack does, first on a small scene built by hand and then through the
 * console commands of the whole game. In the small scene a completion or a failure enters at the
 * purchase service, reaches the button bound to that product id, and runs the handler that calls
 * the manager. The result is read back as a gem count, a stored key or a message that hides again
 * with engine time. The fixture's pointers into the scene are filled while the scene is built, so
 * they can be used only after setup.
 */
#include "ads/gem_packs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/inspector.h"
#include "engine/scene.h"
#include "services/purchase_service.h"
#include "state/data_controller.h"
#include "scene_parts.h"
#include "toolkit/label.h"
#include "toolkit/purchase_button.h"

namespace cavetap {
namespace {

// The gem shop: the saved state, the manager, the four packs' purchase buttons
// bound to its operations as the scene binds them, and the failure message.
// Frames of half a second keep the 5-second message exact.
class GemPacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineOptions options;
    // A half has an exact binary form, so ten frames add up to 5.0 with no rounding error and a
    // test can ask for the very frame on which the message goes.
    options.frameSeconds = 0.5;
    engine = testing::MakeEngine(
        [this](Scene& scene) {
          data = &testing::AddData(scene);
          shop = &scene.CreateObject("IAPvalueManager").Add<GemPacks>(*data);
          GameObject& message = scene.CreateObject("textss");
          message.Add<Label>("Purchase failed");
          message.SetActive(false);
          shop->failureMessage = &message;
          // Each language gets a text of its own, so a test can tell which entry was picked and
          // not just that the label changed.
          for (int language = 0; language < kLanguageCount; ++language) {
            shop->failureTexts[language] = "fail-" + std::to_string(language);
          }
          const std::pair<const char*, void (GemPacks::*)()> packs[] = {
              {"Red03", &GemPacks::Grant40000Gems},
              {"Red8", &GemPacks::Grant90000Gems},
              {"Red38", &GemPacks::Grant170000Gems},
              {"Red71", &GemPacks::Grant400000Gems},
          };
          for (const auto& [pack, complete] : packs) {
            // The result of ProductId is dereferenced without a check, so every pack named above
            // must also be in the catalog of `store`.
            auto& button = scene.CreateObject(pack).Add<PurchaseButton>(store, *store.ProductId(pack));
            GemPacks* manager = shop;
            // `complete` is a structured binding, which C++17 lambdas cannot capture by name, so
            // it is copied into `pays`. The handler keeps the manager's pointer and not the
            // fixture's.
            button.onPurchaseComplete = [manager, pays = complete] { (manager->*pays)(); };
            button.onPurchaseFailed = [manager] { manager->ShowPurchaseFailure(); };
          }
        },
        options);
    engine->Launch();
  }

  const std::string& Product(const char* pack) { return *store.ProductId(pack); }
  std::int32_t Gems() const { return data->Gem; }
  bool MessageShown() const { return shop->failureMessage->activeSelf(); }
  const std::string& MessageText() const { return shop->failureMessage->Get<Label>()->text; }
  // `seconds` is a point on the engine's clock, not a duration: RunUntil(3) followed by
  // RunUntil(4.5) runs 1.5 seconds more, and a time already reached runs no frame.
  void RunUntil(double seconds) {
    while (engine->time().Now() < seconds) engine->RunFrame();
  }

  // Declared before `engine` and therefore destroyed after it, so the service outlives the buttons
  // that were built on it.
  PurchaseService store{ProductCatalog{{"Red03", "gems_40000"}, {"Red8", "gems_90000"}, {"Red38", "gems_170000"}, {"Red71", "gems_400000"}}};
  std::unique_ptr<Engine> engine;
  DataController* data = nullptr;
  GemPacks* shop = nullptr;
};

TEST_F(GemPacksTest, CompletedPurchaseAddsItsPacksGems) {
  const std::pair<const char*, std::int32_t> packs[] = {
      {"Red03", 40000}, {"Red8", 90000}, {"Red38", 170000}, {"Red71", 400000}};
  for (const auto& [pack, gems] : packs) {
    SCOPED_TRACE(pack);
    // Starting again from 500 measures each pack alone; otherwise the sums would pile up over the
    // loop.
    data->Gem = 500;
    EXPECT_EQ(store.Complete(Product(pack)), 1u);
    EXPECT_EQ(Gems(), 500 + gems);
    // This is the engine's key store, not the fixture's purchase service. The default of -1 makes
    // a key that was never written fail the check.
    EXPECT_EQ(engine->store().GetInt("gem", -1), 500 + gems) << "saved at once";
  }
  EXPECT_FALSE(MessageShown());
}

TEST_F(GemPacksTest, SamePackTwiceAddsTwice) {
  store.Complete(Product("Red8"));
  store.Complete(Product("Red8"));
  EXPECT_EQ(Gems(), 500 + 2 * 90000);
}

TEST_F(GemPacksTest, GemsStopAtTheLargestCount) {
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  // The count starts at 2147473647, so adding 400000 would pass the largest value by 390000. The
  // grant has to stop at the limit and not wrap round to a negative count.
  data->Gem = kMost - 10000;
  shop->Grant400000Gems();
  EXPECT_EQ(Gems(), kMost);
}

TEST_F(GemPacksTest, FailureShowsTheMessageInTheCurrentLanguage) {
  // Codes 10 and -1 have no translated text, so for them the label must keep the words it already
  // had.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "fail-0"}, {1, "fail-1"}, {9, "fail-9"}, {10, "Purchase failed"}, {-1, "Purchase failed"}};
  for (const auto& [language, text] : cases) {
    SCOPED_TRACE(language);
    // Without this reset the label would still read "fail-9" when code 10 is tried, and the
    // message left open by one round would hide a failure to open it in the next.
    shop->failureMessage->Get<Label>()->text = "Purchase failed";
    shop->failureMessage->SetActive(false);
    data->LanguageChoice = language;
    EXPECT_EQ(store.Fail(Product("Red38")), 1u);
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(MessageText(), text);
  }
  EXPECT_EQ(Gems(), 500) << "a failure pays nothing";
}

TEST_F(GemPacksTest, MessageHidesFiveSecondsAfterTheFailure) {
  store.Fail(Product("Red03"));
  RunUntil(4.5);
  EXPECT_TRUE(MessageShown());
  RunUntil(5);
  EXPECT_FALSE(MessageShown());
  EXPECT_EQ(shop->runningSequences(), 0u);
}

TEST_F(GemPacksTest, SecondFailureDoesNotProlongTheFirstMessage) {
  store.Fail(Product("Red03"));
  RunUntil(3);
  store.Fail(Product("Red71"));
  // Each failure starts a timer of its own. The first ends at 5 and hides the message; the second,
  // started at 3, runs on to 8 and finds it hidden already.
  EXPECT_EQ(shop->runningSequences(), 2u);
  RunUntil(4.5);
  EXPECT_TRUE(MessageShown());
  RunUntil(5);
  EXPECT_FALSE(MessageShown()) << "hidden 5 s after the first failure";
  EXPECT_EQ(shop->runningSequences(), 1u);
  RunUntil(8);
  EXPECT_FALSE(MessageShown());
  EXPECT_EQ(shop->runningSequences(), 0u);
}

TEST_F(GemPacksTest, DestroyedButtonNoLongerPays) {
  engine->scene().Destroy(*engine->scene().Find("Red8"));
  engine->RunFrame();
  // The return value counts the buttons reached, so 0 shows that the destroyed button has let go
  // of its product.
  EXPECT_EQ(store.Complete(Product("Red8")), 0u);
  EXPECT_EQ(store.Fail(Product("Red8")), 0u);
  EXPECT_EQ(Gems(), 500);
  EXPECT_FALSE(MessageShown());
}

TEST_F(GemPacksTest, UnknownProductReachesNobody) {
  EXPECT_EQ(store.Complete("gems_1000000"), 0u);
  EXPECT_EQ(store.Fail("gems_1000000"), 0u);
  EXPECT_EQ(Gems(), 500);
  EXPECT_FALSE(MessageShown());
}

TEST_F(GemPacksTest, ConsoleSeesTheMessageAndCallsTheOperations) {
  const Inspector& inspector = engine->scene().inspector();
  const auto* message = inspector.Find("IAPvalueManager.textss");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(std::get<GameObject*>(*message), shop->failureMessage);

  const std::pair<const char*, std::int32_t> operations[] = {
      {"Red03Complete", 40000}, {"Red8Complete", 90000}, {"Red38Complete", 170000}, {"Red71Complete", 400000}};
  for (const auto& [name, gems] : operations) {
    SCOPED_TRACE(name);
    const auto* operation = inspector.Find(std::string("IAPvalueManager.") + name);
    ASSERT_NE(operation, nullptr);
    // From 0 the count afterwards is exactly what the operation added.
    data->Gem = 0;
    EXPECT_EQ(std::get<Inspector::Operation>(*operation)(std::nullopt), std::nullopt);
    EXPECT_EQ(Gems(), gems);
  }
  const auto* fail = inspector.Find("IAPvalueManager.PurchaseFail");
  ASSERT_NE(fail, nullptr);
  std::get<Inspector::Operation>(*fail)(std::nullopt);
  EXPECT_TRUE(MessageShown());
}

}  // namespace
}  // namespace cavetap

namespace cavetap {
namespace {

// The shop's packs in the real scene, bought through the console's store.
TEST(GemPacksInTheGame, PacksAddGemsAndAFailureShowsItsMessageForFiveSeconds) {
  ConsoleDriver game(testing::GameAt("2026-03-01T12:00:00"), testing::Data());
  // One game runs through all the scripts, so the sums carry on: 500 + 90000 = 90500, + 90000 =
  // 180500, + 400000 = 580500.
  EXPECT_EQ(testing::Script(game, "purchase Red8 ok\nget Gem\npurchase Red8 ok\nget Gem\npurchase Red71 ok\nget Gem"),
            "90500\n180500\n580500\n");
  EXPECT_EQ(testing::Script(game, "purchase Red38 fail\nshown IAPvalueManager.textss\ntext IAPvalueManager.textss"),
            "true\nPurchase failed. Please try again later.\n");
  EXPECT_EQ(testing::Script(game, "wait 4.9\nshown IAPvalueManager.textss\nwait 0.1\nshown IAPvalueManager.textss"),
            "true\nfalse\n");
  EXPECT_EQ(testing::Script(game, "purchase Red99 ok\npurchase Red8 maybe\nget Gem"),
            "error: no such gem pack: Red99 (Red03, Red8, Red38 or Red71)\nerror: usage: purchase PACK ok|fail\n580500\n");
}

}  // namespace
}  // namespace cavetap
