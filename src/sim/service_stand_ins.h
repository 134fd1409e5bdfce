// ServiceStandIns: the outside services played by hand, so that a person at
// the window (or the console's picture) can go down every path. A rewarded
// video is a full-screen "video" counting down a few seconds with a close
// button: closed after the count the video was watched to the end (rewarded),
// closed before it was closed early (not). The banner is a strip along the
// bottom of the game's canvas while it is shown, under the dialogs, which dim
// it with the rest. A gem pack opens a small purchase dialog whose buy
// and cancel complete or fail the purchase. Each answers through the same
// service interfaces that the console's `ad` and `purchase` commands drive.
// A cloud slot that asks before signing in (the window's) gets a yes/no sheet.
#pragma once

#include <string>

#include "engine/component.h"

namespace cavetap {

class AskingCloudSaves;
class GameObject;
class Label;
class PurchaseService;
class Scene;
class SimulatedAdService;

// How long the stand-in video runs before closing it counts as watched.
inline constexpr double kStandInVideoSeconds = 5;

class ServiceStandIns : public Component {
 public:
  ServiceStandIns(SimulatedAdService& ads, PurchaseService& purchases) : ads_(ads), purchases_(purchases) {}

  // Whether a video request is answered at once with a loaded video (the
  // window's ad network always has one); the console answers with `ad load`.
  bool answersLoads = false;

  GameObject* video = nullptr;    // the full-screen video
  Label* countdown = nullptr;     // its seconds left
  GameObject* banner = nullptr;   // the banner strip
  GameObject* purchase = nullptr; // the purchase dialog
  Label* purchaseText = nullptr;  // what it sells
  Label* videoTitle = nullptr;    // captions copied from the game's own once it has written them
  Label* cancelCaption = nullptr;
  Label* buyCaption = nullptr;
  GameObject* signIn = nullptr;   // the cloud's sign-in sheet, when the slot asks
  Label* signInTitle = nullptr;
  Label* noCaption = nullptr;

  void Start() override;
  void Update() override;
  void Expose(Inspector& inspector) override;

  // The video's close button: watched to the end once the count is done, else closed early.
  void CloseVideo();
  // A gem pack's button: the dialog for that pack ("Red03", ...).
  void OfferPack(const std::string& pack);
  // The dialog's buy and cancel: the store completes or fails the purchase.
  void Buy();
  void Cancel();
  // The sign-in sheet's yes and no.
  void AnswerSignIn(bool yes);

 private:
  friend void AddServiceStandIns(Scene& scene, bool answersLoads);
  AskingCloudSaves* cloud_ = nullptr;
  SimulatedAdService& ads_;
  PurchaseService& purchases_;
  double videoStarted_ = -1;  // play time the shown video began, or -1
  std::string pack_;          // the pack the dialog offers
};

// Adds the stand-ins to the overlay of a built game scene when its ad service
// is the simulated one (a real service shows its own videos and banner).
void AddServiceStandIns(Scene& scene, bool answersLoads = false);

}  // namespace cavetap
