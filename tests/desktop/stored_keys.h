// What a store file holds, read by the tests beside the game without starting
// one: every key with its value, in the store's own order.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "desktop/sqlite_store.h"

namespace cavetap::testing {

// Every stored key and value of `store`; none (and a failed expectation
// naming why) when it cannot be read.
inline std::vector<std::pair<std::string, StoredValue>> StoredKeys(const std::filesystem::path& store) {
  std::string error;
  auto read = SqliteStore::ReadKeys(store, error);
  EXPECT_TRUE(read) << error;
  return read.value_or(std::vector<std::pair<std::string, StoredValue>>{});
}

}  // namespace cavetap::testing
