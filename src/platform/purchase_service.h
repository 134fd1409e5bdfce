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

#include "platform/component.h"

namespace cavetap {

class PurchaseButton;

// The products on sale: pack name → product id.
using ProductCatalog = std::map<std::string, std::string, std::less<>>;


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
  const std::vector<PurchaseButton*>& buttons() const { return buttons_; }

 private:
  friend class PurchaseButton;
  void Register(PurchaseButton& button);
  void Unregister(PurchaseButton& button);
  std::size_t Report(std::string_view productId, std::function<void()> PurchaseButton::*report);

  ProductCatalog catalog_;
  std::vector<PurchaseButton*> buttons_;
};

// PurchaseButton: the store's purchase button for one product. It takes the
// store's reports from the moment it starts until it is destroyed. The service
// it is given must outlive it.
class PurchaseButton : public Component {
 public:
  PurchaseButton(PurchaseService& service, std::string product)
      : productId(std::move(product)), service_(service) {}
  ~PurchaseButton() override;

  std::string productId;
  // Set when the scene is assembled; either may be left empty.
  std::function<void()> onPurchaseComplete;
  std::function<void()> onPurchaseFailed;

  bool registered() const { return registered_; }

  void Start() override;
  void OnDestroy() override;

 private:
  void Leave();

  PurchaseService& service_;
  bool registered_ = false;
};

}  // namespace cavetap
