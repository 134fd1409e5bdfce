#include "services/purchase_service.h"

#include <algorithm>

namespace cavetap {

const std::string* PurchaseService::ProductId(std::string_view pack) const {
  const auto found = catalog_.find(pack);
  return found != catalog_.end() ? &found->second : nullptr;
}

std::size_t PurchaseService::Complete(std::string_view productId) {
  return Report(productId, &PurchaseListener::onPurchaseComplete);
}

std::size_t PurchaseService::Fail(std::string_view productId) {
  return Report(productId, &PurchaseListener::onPurchaseFailed);
}

std::size_t PurchaseService::Report(std::string_view productId, std::function<void()> PurchaseListener::*report) {
  // A report may destroy or add buttons; only those of the product that are
  // live when it begins, and still live when their turn comes, are reached.
  std::vector<PurchaseListener*> reached;
  for (PurchaseListener* button : buttons_) {
    if (button->productId == productId) reached.push_back(button);
  }
  std::size_t count = 0;
  for (PurchaseListener* button : reached) {
    if (std::find(buttons_.begin(), buttons_.end(), button) == buttons_.end()) continue;
    ++count;
    // A copy, so that a callback that rebinds its own button runs to its end.
    const std::function<void()> callback = button->*report;
    if (callback) callback();
  }
  return count;
}

void PurchaseService::Register(PurchaseListener& button) { buttons_.push_back(&button); }

void PurchaseService::Unregister(PurchaseListener& button) { std::erase(buttons_, &button); }

}  // namespace cavetap
