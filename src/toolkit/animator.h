// Animator: drives a widget's animation from named boolean parameters, such as
// a panel's "open". The game sets and reads the parameters; a renderer plays
// the matching animation.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/component.h"

namespace cavetap {

class Animator : public Component {
 public:
  // An unknown parameter reads as false.
  bool GetBool(std::string_view parameter) const;
  void SetBool(std::string_view parameter, bool value);

 private:
  std::map<std::string, bool, std::less<>> parameters_;
};

}  // namespace cavetap
