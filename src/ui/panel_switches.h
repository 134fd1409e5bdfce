// Small helpers the shell's parts share: a panel's "open" flag on its animator,
// whether a panel is shown, and the colours of a chosen and an unchosen tab.
#pragma once

#include "engine/game_object.h"
#include "toolkit/animator.h"
#include "toolkit/image.h"

namespace cavetap {

inline Animator* AnimatorOf(GameObject& panel) { return panel.Get<Animator>(); }

// Flips a panel's "open"; false when the panel has no animator to flip.
inline bool FlipOpen(GameObject& panel) {
  Animator* animator = AnimatorOf(panel);
  if (animator == nullptr) return false;
  animator->SetBool("open", !animator->GetBool("open"));
  return true;
}

inline bool IsOpen(GameObject& panel) {
  const Animator* animator = AnimatorOf(panel);
  return animator != nullptr && animator->GetBool("open");
}

inline bool IsShown(const GameObject& panel) { return panel.activeInHierarchy(); }

inline constexpr Color kChosenTab{217, 101, 0, 200};
inline constexpr Color kOtherTab{50, 30, 30, 200};

}  // namespace cavetap
