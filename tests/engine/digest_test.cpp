#include "engine/digest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace cavetap {
namespace {

std::uint64_t DigestOf(const std::vector<std::string>& pieces) {
  Digest digest;
  for (const std::string& piece : pieces) digest.Add(piece);
  return digest.value();
}

// Every input below differs from every other by one byte, one bit, its length,
// or only where its pieces are cut; each has a digest of its own, and the same
// input always has the same one.
TEST(Digest, TellsApartWhatDiffersByAByteABitOrWherePiecesEnd) {
  const std::string long_(1000, 'x');
  std::string flipped = long_;
  flipped[999] ^= 1;
  std::string early = long_;
  early[3] = 'y';
  const std::vector<std::vector<std::string>> inputs = {
      {},
      {""},
      {"", ""},
      {"a"},
      {"b"},
      {"ab"},
      {"a", "b"},
      {"abcdefgh"},            // one whole word
      {"abcdefgi"},            // its last byte
      {"abcdefgh", ""},        // and an empty piece after it
      {"abcdefghi"},           // a byte past the word
      {std::string("a\0", 2)},  // a zero byte is a byte
      {long_},
      {flipped},
      {early},
      {long_.substr(0, 999)},
  };
  std::set<std::uint64_t> seen;
  for (const auto& input : inputs) {
    EXPECT_EQ(DigestOf(input), DigestOf(input));
    EXPECT_TRUE(seen.insert(DigestOf(input)).second) << "input " << seen.size();
  }
}

}  // namespace
}  // namespace cavetap
