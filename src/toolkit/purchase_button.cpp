/*
 * Pairs each registration with one removal: registered_ makes a repeated Start, or destruction
 * after OnDestroy, do nothing more.
 */
#include "toolkit/purchase_button.h"

namespace cavetap {

PurchaseButton::~PurchaseButton() { Leave(); }

void PurchaseButton::Start() {
  if (registered_) return;
  registered_ = true;
  service_.Register(*this);
}

void PurchaseButton::OnDestroy() { Leave(); }

void PurchaseButton::Leave() {
  if (!registered_) return;
  registered_ = false;
  service_.Unregister(*this);
}

}  // namespace cavetap
