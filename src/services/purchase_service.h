// PurchaseService: the in-app purchase store as the game sees it. The store
// sells the products of a catalog (the game's name for each pack → the store's
// product id). The shop's purchase buttons are the store's own: each is tied to
// one product, and the store tells it when a purchase of that product has
// completed or failed; the scene binds those two reports to the operations
// that pay out or show the failure.
//
// This build has no real store behind it: on the desktop and in the console a
// purchase is finished by hand, with Complete(productId) or Fail(productId),
// which report to every live button of that product at once, on the calling
// (main) thread. A store that answers on a thread of its own must hand its
// answers to the main thread before calling either.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cavetap {

// The products on sale: pack name → product id.
using ProductCatalog = std::map<std::string, std::string, std::less<>>;

// What the store reports to: one product's purchase button. The scene binds
// the two reports to the operations that pay out or show the failure; either
// may be left empty.
struct PurchaseListener {
  std::string productId;
  std::function<void()> onPurchaseComplete;
  std::function<void()> onPurchaseFailed;
};

class PurchaseService {
 public:
  explicit PurchaseService(ProductCatalog catalog) : catalog_(std::move(catalog)) {}
  PurchaseService(const PurchaseService&) = delete;
  PurchaseService& operator=(const PurchaseService&) = delete;

  const ProductCatalog& catalog() const { return catalog_; }
  // The product id of a pack, or nullptr when the catalog has no such pack.
  const std::string* ProductId(std::string_view pack) const;

  // Reports a completed (or failed) purchase of `productId` to every live
  // button of that product, in the order they started. Returns how many
  // buttons it reached; 0 means no purchase button offers that product. A
  // button with nothing bound to the report still counts as reached.
  std::size_t Complete(std::string_view productId);
  std::size_t Fail(std::string_view productId);

  // The buttons that take reports now, in the order they started.
  const std::vector<PurchaseListener*>& buttons() const { return buttons_; }

  // A button takes reports from Register until Unregister; it must not be
  // registered twice.
  void Register(PurchaseListener& button);
  void Unregister(PurchaseListener& button);

 private:
  std::size_t Report(std::string_view productId, std::function<void()> PurchaseListener::*report);

  ProductCatalog catalog_;
  std::vector<PurchaseListener*> buttons_;
};

}  // namespace cavetap
