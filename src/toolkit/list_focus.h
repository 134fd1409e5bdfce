// ListFocus: asks the scrolling list it sits on to bring one of its rows to
// the top of the view the next time the list is drawn (as far as the list can
// scroll), such as the first row of the cave on show when the build panel opens.
#pragma once

#include "engine/component.h"

namespace cavetap {

class GameObject;

class ListFocus : public Component {
 public:
  GameObject* row = nullptr;  // cleared once the list has scrolled to it
};

}  // namespace cavetap
