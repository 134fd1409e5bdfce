/*
 * Checks that a sign-in through `AskingCloudSaves` is held until the player answers. The wrapper
 * owns the real slot and passes a sign-in on only after a yes. `InstantSlot` answers at once and
 * counts its calls, so any delay or refusal seen here comes from the wrapper.
 */
#include "sim/asking_cloud_saves.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace cavetap {
namespace {

// A slot that signs in at once, and counts how often it was asked.
class InstantSlot final : public CloudSaves {
 public:
  int signIns = 0;
  bool signedIn = false;
  void Initialise(const Configuration&) override {}
  void SignIn(SignInCallback done) override {
    ++signIns;
    signedIn = true;
    if (done) done(true);
  }
  bool IsSignedIn() const override { return signedIn; }
  void Open(const std::string&, DataSource, ConflictPolicy, OpenCallback) override {}
  void Read(const Metadata&, ReadCallback) override {}
  void Commit(const Metadata&, std::vector<std::uint8_t>, const MetadataUpdate&, CommitCallback) override {}
};

TEST(AskingCloudSaves, ASignInWaitsForThePlayersAnswer) {
  auto owned = std::make_unique<InstantSlot>();
  // Taken before ownership moves into the wrapper, this reference is how the test still reads the
  // slot's counter.
  InstantSlot& slot = *owned;
  AskingCloudSaves cloud(std::move(owned));
  std::optional<bool> first, second;
  cloud.SignIn([&](bool ok) { first = ok; });
  // Two requests wait on the same question, and the single answer below settles both callbacks.
  cloud.SignIn([&](bool ok) { second = ok; });
  EXPECT_TRUE(cloud.asking());
  EXPECT_FALSE(first.has_value()) << "nothing is answered before the player is";
  EXPECT_EQ(slot.signIns, 0);

  cloud.Answer(false);
  EXPECT_EQ(first, false);
  EXPECT_EQ(second, false);
  EXPECT_FALSE(cloud.asking());
  EXPECT_FALSE(cloud.IsSignedIn());
  EXPECT_EQ(slot.signIns, 0) << "a no never reaches the slot";

  // A no is not remembered as final: the next sign-in asks again and can be accepted.
  std::optional<bool> third;
  cloud.SignIn([&](bool ok) { third = ok; });
  cloud.Answer(true);
  EXPECT_EQ(third, true);
  EXPECT_TRUE(cloud.IsSignedIn());

  // Once signed in, a sign-in asks nothing.
  std::optional<bool> again;
  cloud.SignIn([&](bool ok) { again = ok; });
  EXPECT_FALSE(cloud.asking());
  EXPECT_EQ(again, true);
}

}  // namespace
}  // namespace cavetap
