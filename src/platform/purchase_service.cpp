#include "platform/purchase_service.h"

#include <algorithm>

namespace cavetap {

const std::string* PurchaseService::ProductId(std::string_view pack) const {
  const auto found = catalog_.find(pack);
  return found != catalog_.end() ? &found->second : nullptr;
}

std::size_t PurchaseService::Complete(std::string_view productId) {
  return Report(productId, &PurchaseButton::onPurchaseComplete);
}

std::size_t PurchaseService::Fail(std::string_view productId) {
  return Report(productId, &PurchaseButton::onPurchaseFailed);
}

std::size_t PurchaseService::Report(std::string_view productId, std::function<void()> PurchaseButton::*report) {
  // A report may destroy or add buttons; only those of the product that are
  // live when it begins, and still live when their turn comes, are reached.
  std::vector<PurchaseButton*> reached;
  for (PurchaseButton* button : buttons_) {
    if (button->productId == productId) reached.push_back(button);
  }
  std::size_t count = 0;
  for (PurchaseButton* button : reached) {
    if (std::find(buttons_.begin(), buttons_.end(), button) == buttons_.end()) continue;
    ++count;
    // A copy, so that a callback that rebinds its own button runs to its end.
    const std::function<void()> callback = button->*report;
    if (callback) callback();
  }
  return count;
}

void PurchaseService::Register(PurchaseButton& button) { buttons_.push_back(&button); }

void PurchaseService::Unregister(PurchaseButton& button) { std::erase(buttons_, &button); }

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
