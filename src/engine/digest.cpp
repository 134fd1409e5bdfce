/*
 * Folds bytes into one 64-bit state, eight at a time, and scrambles a copy of it for the result,
 * so more can be added after reading.
 */
#include "engine/digest.h"

#include <bit>
#include <cstring>

namespace cavetap {

void Digest::Mix(std::uint64_t word) {
  state_ = std::rotl(state_ ^ (word * 0x9e3779b97f4a7c15ULL), 29) * 0xbf58476d1ce4e5b9ULL;
}

void Digest::Add(std::string_view bytes) {
  // The count tells "a" then "bc" from "ab" then "c", and a zero-padded tail from real zero bytes.
  Mix(bytes.size());
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    Mix(word);
  }
  std::uint64_t tail = 0;
  if (at < bytes.size()) std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
  Mix(tail);
}

std::uint64_t Digest::value() const {
  // Every bit of the state reaches every bit of the value.
  std::uint64_t value = state_;
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
  return value ^ (value >> 31);
}

}  // namespace cavetap
