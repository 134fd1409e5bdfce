/*
 * Looks parameters up by string_view, so a string is built only when SetBool first meets a name;
 * reading an unknown one adds no entry.
 */
#include "toolkit/animator.h"

namespace cavetap {

bool Animator::GetBool(std::string_view parameter) const {
  const auto found = parameters_.find(parameter);
  return found != parameters_.end() && found->second;
}

void Animator::SetBool(std::string_view parameter, bool value) {
  const auto found = parameters_.find(parameter);
  if (found != parameters_.end()) {
    found->second = value;
  } else {
    parameters_.emplace(std::string(parameter), value);
  }
}

}  // namespace cavetap
