// FieldShell: what the play field asks of the interface shell: the
// welcome-back reward when the player returns, and the exit question when the
// back key goes down.
#pragma once

namespace cavetap {

class FieldShell {
 public:
  virtual void OfferWelcomeBack() = 0;
  virtual void AskToExit() = 0;

 protected:
  ~FieldShell() = default;
};

}  // namespace cavetap
