// What the cloud save asks of the rest of the game: the interface shell closes
// its save confirmation once a save is under way, and the banner hides before
// a load reloads the scene.
#pragma once

namespace cavetap {

class SaveConfirmation {
 public:
  virtual void AskToCloudSave() = 0;

 protected:
  ~SaveConfirmation() = default;
};

class BannerSwitch {
 public:
  virtual void Hide() = 0;

 protected:
  ~BannerSwitch() = default;
};

}  // namespace cavetap
