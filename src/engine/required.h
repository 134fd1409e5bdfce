// RequireAll: how a component checks the lists of parts its definition gives
// (a list cannot hold references): one left unset stops the scene being built.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace cavetap {

template <typename T, std::size_t N>
const std::array<T*, N>& RequireAll(const std::array<T*, N>& parts, const char* what) {
  for (std::size_t i = 0; i < N; ++i) {
    if (parts[i] == nullptr) throw std::logic_error(std::string(what) + "[" + std::to_string(i) + "] is not set");
  }
  return parts;
}

}  // namespace cavetap
