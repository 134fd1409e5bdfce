/*
 * Checks how reports from the purchase store reach the buttons of a running scene. A button is
 * bound to one product, registers with the service once its object has started and leaves when the
 * object or the scene goes. `Complete` and `Fail` call the matching buttons and return how many
 * they reached. The fixture's buttons write each call to `notes`, so a test can compare both the
 * count and the order.
 */
#include "services/purchase_service.h"
#include "toolkit/purchase_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"
#include "test_support.h"

namespace cavetap {
namespace {

// A store with buttons that note every report they get ("a.complete").
class PurchaseServiceTest : public ::testing::Test {
 protected:
  // The callbacks copy `name` because they run long after this call has returned; `this` stays
  // valid since the fixture owns the engine.
  PurchaseButton& AddButton(Scene& scene, const std::string& name, const std::string& product) {
    auto& button = scene.CreateObject(name).Add<PurchaseButton>(store, product);
    button.onPurchaseComplete = [this, name] { notes.push_back(name + ".complete"); };
    button.onPurchaseFailed = [this, name] { notes.push_back(name + ".fail"); };
    return button;
  }

  // Makes one button for gems_40000 and two for gems_90000. The function given to the engine
  // builds the scene, and it runs again when the scene is reloaded.
  void Launch() {
    engine = testing::MakeEngine([this](Scene& scene) {
      AddButton(scene, "a", "gems_40000");
      AddButton(scene, "b", "gems_90000");
      AddButton(scene, "c", "gems_90000");
    });
    engine->Launch();
  }

  // The name must exist in the scene, as the result of `Find` is dereferenced unchecked.
  GameObject& Object(const char* name) { return *engine->scene().Find(name); }

  PurchaseService store{ProductCatalog{{"Red03", "gems_40000"}, {"Red8", "gems_90000"}, {"Red38", "gems_170000"}, {"Red71", "gems_400000"}}};  // outlives the engine and its buttons
  std::vector<std::string> notes;
  std::unique_ptr<Engine> engine;
};

// Pack names are looked up exactly; an unknown one such as "Red9" gives a null pointer and no
// default product.
TEST_F(PurchaseServiceTest, CatalogNamesTheFourGemPacks) {
  const std::pair<const char*, const char*> packs[] = {
      {"Red03", "gems_40000"}, {"Red8", "gems_90000"}, {"Red38", "gems_170000"}, {"Red71", "gems_400000"}};
  EXPECT_EQ(store.catalog().size(), 4u);
  for (const auto& [pack, product] : packs) {
    ASSERT_NE(store.ProductId(pack), nullptr) << pack;
    EXPECT_EQ(*store.ProductId(pack), product);
  }
  EXPECT_EQ(store.ProductId("Red9"), nullptr);
}

TEST_F(PurchaseServiceTest, PlacedButtonTakesReportsOnceStarted) {
  Launch();
  const Template& offer = engine->scene().templates().Define("Offer", [this](GameObject& root) {
    auto& button = root.Add<PurchaseButton>(store, "gems_400000");
    button.onPurchaseComplete = [this] { notes.push_back("offer.complete"); };
  });
  engine->scene().Instantiate(offer, Object("a"));
  // No launched button sells gems_400000, so a count of 0 here can only mean that the new button
  // is not registered yet. The next frame starts it.
  EXPECT_EQ(store.Complete("gems_400000"), 0u) << "placed, not started yet";
  engine->RunFrame();
  EXPECT_EQ(store.Complete("gems_400000"), 1u);
  EXPECT_EQ(notes, (std::vector<std::string>{"offer.complete"}));
}

TEST_F(PurchaseServiceTest, ReportReachesEveryButtonOfItsProductAndNoOther) {
  Launch();
  EXPECT_EQ(store.Complete("gems_90000"), 2u);
  EXPECT_EQ(notes, (std::vector<std::string>{"b.complete", "c.complete"}));
  notes.clear();
  EXPECT_EQ(store.Fail("gems_40000"), 1u);
  EXPECT_EQ(notes, (std::vector<std::string>{"a.fail"}));
}

// The three cases are a product in the catalog that has no button, an empty id, and a known id in
// the wrong case. Ids must match exactly.
TEST_F(PurchaseServiceTest, ProductWithoutButtonReachesNobody) {
  Launch();
  for (const char* product : {"gems_170000", "", "GEMS_40000"}) {
    SCOPED_TRACE(product);
    EXPECT_EQ(store.Complete(product), 0u);
    EXPECT_EQ(store.Fail(product), 0u);
  }
  EXPECT_TRUE(notes.empty());
}

// The returned number counts buttons, not callbacks that ran, and an unset callback is skipped.
TEST_F(PurchaseServiceTest, ButtonWithNothingBoundStillCountsAsReached) {
  Launch();
  PurchaseButton& a = *Object("a").Get<PurchaseButton>();
  a.onPurchaseComplete = nullptr;
  EXPECT_EQ(store.Complete("gems_40000"), 1u);
  EXPECT_TRUE(notes.empty());
}

TEST_F(PurchaseServiceTest, DestroyedButtonNoLongerTakesReports) {
  Launch();
  engine->scene().Destroy(Object("b"));
  // The frame lets the destruction take effect before the counts are checked.
  engine->RunFrame();
  EXPECT_EQ(store.Complete("gems_90000"), 1u);
  EXPECT_EQ(notes, (std::vector<std::string>{"c.complete"}));
  EXPECT_EQ(store.buttons().size(), 2u);
}

TEST_F(PurchaseServiceTest, SceneEndUnregistersEveryButton) {
  Launch();
  EXPECT_EQ(store.buttons().size(), 3u);
  engine->Quit();
  EXPECT_TRUE(store.buttons().empty());
  EXPECT_EQ(store.Complete("gems_90000"), 0u);
}

// Three buttons and not six: the old scene's buttons have left by the time the new ones are
// counted, so a report is not paid twice.
TEST_F(PurchaseServiceTest, ReloadedSceneRegistersItsButtonsAfresh) {
  Launch();
  engine->LoadScene(0);
  engine->RunFrame();
  EXPECT_EQ(store.buttons().size(), 3u);
  EXPECT_EQ(store.Complete("gems_90000"), 2u);
}

}  // namespace
}  // namespace cavetap
