// PurchaseButton: the store's purchase button for one product. It takes the
// store's reports from the moment it starts until it is destroyed. The service
// it is given must outlive it.
#pragma once

#include <string>

#include "engine/component.h"
#include "services/purchase_service.h"

namespace cavetap {

class PurchaseButton : public Component, public PurchaseListener {
 public:
  PurchaseButton(PurchaseService& service, std::string product) : service_(service) {
    productId = std::move(product);
  }
  ~PurchaseButton() override;

  bool registered() const { return registered_; }

  void Start() override;
  void OnDestroy() override;

 private:
  void Leave();

  PurchaseService& service_;
  bool registered_ = false;
};

}  // namespace cavetap
