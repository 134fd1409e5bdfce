// Destro: removes its own object, after a set time or when a button asks.
// Effects and celebrations placed from templates carry one so that they go
// away by themselves.
#pragma once

#include "engine/component.h"

namespace cavetap {

class Destro : public Component {
 public:
  explicit Destro(float seconds) : timesD(seconds) {}

  float timesD;  // seconds from start to removal

  void Start() override;
  // Removes the object at once.
  void DestroyBt();
};

}  // namespace cavetap
