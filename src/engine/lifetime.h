// Lifetime: removes its own object, after a set time or when a button asks.
// Effects and celebrations placed from templates carry one so that they go
// away by themselves.
#pragma once

#include "engine/component.h"

namespace cavetap {

class Lifetime : public Component {
 public:
  explicit Lifetime(float seconds) : seconds(seconds) {}

  float seconds;  // from start to removal

  void Start() override;
  // Removes the object at once.
  void RemoveNow();
};

}  // namespace cavetap
