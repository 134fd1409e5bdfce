/*
 * Builds hand-played versions of the rewarded video, banner, purchase dialog and sign-in sheet
 * into a scene and runs them. AddServiceStandIns creates the objects and hands their pointers to
 * the component; Start then fills in the captions, and Update mirrors the state of the ad and
 * cloud services onto the objects. Answers go the other way: CloseVideo, Buy, Cancel and
 * AnswerSignIn pass the player's choice to the service. Widget pointers may be null, so they are
 * tested before use.
 */
#include "sim/service_stand_ins.h"

#include <cmath>
#include <string_view>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/scene.h"
#include "services/purchase_service.h"
#include "sim/asking_cloud_saves.h"
#include "sim/simulated_ad_service.h"
#include "toolkit/button.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

GameObject* Find(Scene& scene, std::string_view path) {
  GameObject* node = nullptr;
  std::size_t at = 0;
  while (at <= path.size()) {
    // min turns npos into the path's length, so the last name needs no case of its own. For
    // "Canvas/ShopPanel/Watch" (22 characters) the names start at 0, 7 and 17; then at becomes 23
    // and the loop ends.
    const std::size_t slash = std::min(path.find('/', at), path.size());
    const std::string_view name = path.substr(at, slash - at);
    if (node == nullptr) {
      for (const auto& root : scene.roots()) {
        if (root->name() == name) node = root.get();
      }
    } else {
      node = node->FindChild(name);
    }
    if (node == nullptr) return nullptr;
    at = slash + 1;
  }
  return node;
}

// The text of the label at `path` (a caption the game has already written in its language), or `fallback`.
std::string TextAt(Scene& scene, std::string_view path, std::string fallback) {
  GameObject* object = Find(scene, path);
  const Label* label = object != nullptr ? object->Get<Label>() : nullptr;
  // A missing object, an object without a Label and an empty label all end in the fallback.
  return label != nullptr && !label->text.empty() ? label->text : fallback;
}

GameObject& Control(GameObject& parent, const char* name, const char* sprite) {
  GameObject& control = parent.AddChild(name);
  control.Add<Button>();
  control.Add<Image>(sprite);
  return control;
}

Label& Text(GameObject& parent, const char* name, float size) {
  auto& label = parent.AddChild(name).Add<Label>();
  label.fontSize = size;
  return label;
}

}  // namespace

void ServiceStandIns::Start() {
  // The game's own captions, written in its language by now.
  if (videoTitle != nullptr) videoTitle->text = TextAt(scene(), "Canvas/ShopPanel/Watch", "Video");
  if (signInTitle != nullptr) signInTitle->text = TextAt(scene(), "Canvas/Settings/CloudCaption", "Cloud") + "?";
  if (noCaption != nullptr) noCaption->text = TextAt(scene(), "Canvas/ExitPanel/Cancel/Label", "Cancel");
  if (cancelCaption != nullptr) cancelCaption->text = TextAt(scene(), "Canvas/ExitPanel/Cancel/Label", "Cancel");
  if (buyCaption != nullptr) buyCaption->text = TextAt(scene(), "Canvas/ShopPanel/Buy1", "Buy");
}

void ServiceStandIns::Update() {
  // Answered before the state is read below: AnswerLoad returns after the Loaded handlers, so a
  // video that one of them shows appears in this same update.
  if (answersLoads && ads_.videoState() == SimulatedAdService::VideoState::Requested) ads_.AnswerLoad(true);
  const bool showing = ads_.videoState() == SimulatedAdService::VideoState::Showing;
  const double now = engine().time().Now();
  // The count starts at the first update that sees the video, not at ShowRewarded itself; -1 means
  // no start is noted yet.
  if (showing && videoStarted_ < 0) videoStarted_ = now;
  if (!showing) videoStarted_ = -1;
  if (video != nullptr) video->SetActive(showing);
  if (showing && countdown != nullptr) {
    const double left = kStandInVideoSeconds - (now - videoStarted_);
    // Rounded up: 1.2 seconds into the 5 leaves 3.8 and shows 4. The check mark appears from the
    // moment CloseVideo would count the video as watched.
    countdown->text = left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "\u2713";
  }
  if (banner != nullptr) banner->SetActive(ads_.bannerState() == SimulatedAdService::BannerState::Shown);
  if (signIn != nullptr) signIn->SetActive(cloud_ != nullptr && cloud_->asking());
}

void ServiceStandIns::AnswerSignIn(bool yes) {
  if (cloud_ != nullptr) cloud_->Answer(yes);
  // Hidden at once rather than at the next Update, which sets the sheet from asking() again.
  if (signIn != nullptr) signIn->SetActive(false);
}

void ServiceStandIns::CloseVideo() {
  if (ads_.videoState() != SimulatedAdService::VideoState::Showing) return;
  // A video that no Update has seen yet still has -1 here and counts as closed early.
  const bool watched = videoStarted_ >= 0 && engine().time().Now() - videoStarted_ >= kStandInVideoSeconds;
  // Cleared so that a video shown before the next Update gets a start time of its own.
  videoStarted_ = -1;
  if (watched) {
    ads_.PlayToEnd();
  } else {
    ads_.CloseEarly();
  }
  if (video != nullptr) video->SetActive(false);
}

void ServiceStandIns::OfferPack(const std::string& pack) {
  // An unknown pack leaves the dialog and any earlier offer as they were.
  if (purchases_.ProductId(pack) == nullptr || purchase == nullptr) return;
  pack_ = pack;
  // For the pack "Red03" the caption is looked up at Canvas/ShopPanel/Red03/Label; without one the
  // pack's own name is shown.
  if (purchaseText != nullptr) purchaseText->text = TextAt(scene(), "Canvas/ShopPanel/" + pack + "/Label", pack);
  purchase->SetActive(true);
}

void ServiceStandIns::Buy() {
  if (purchase != nullptr) purchase->SetActive(false);
  if (const std::string* product = purchases_.ProductId(pack_)) purchases_.Complete(*product);
  pack_.clear();
}

void ServiceStandIns::Cancel() {
  if (purchase != nullptr) purchase->SetActive(false);
  if (const std::string* product = purchases_.ProductId(pack_)) purchases_.Fail(*product);
  pack_.clear();
}

void ServiceStandIns::Expose(Inspector& inspector) {
  auto target = inspector.Expose("ServiceStandIns", *this);
  target
      .Widgets({{"video", video},
                {"countdown", countdown},
                {"banner", banner},
                {"purchase", purchase},
                {"purchaseText", purchaseText},
                {"videoTitle", videoTitle},
                {"cancelCaption", cancelCaption},
                {"buyCaption", buyCaption},
                {"signIn", signIn}})
      .Calls(*this, {{"CloseVideo", &ServiceStandIns::CloseVideo},
                     {"Buy", &ServiceStandIns::Buy},
                     {"Cancel", &ServiceStandIns::Cancel}})
      .Call("SignInYes", [this] { AnswerSignIn(true); })
      .Call("SignInNo", [this] { AnswerSignIn(false); });
  for (const auto& [pack, product] : purchases_.catalog()) {
    // Each catalog pack gets its own call, such as OfferRed03 for a pack Red03. The init-capture
    // copies the key, so the call holds no reference to the loop's variable.
    target.Call("Offer" + pack, [this, pack = pack] { OfferPack(pack); });
  }
}

void AddServiceStandIns(Scene& scene, bool answersLoads) {
  auto* ads = dynamic_cast<SimulatedAdService*>(&scene.engine().ads());
  if (ads == nullptr) return;
  GameObject* overlay = Find(scene, "Overlay");
  if (overlay == nullptr) overlay = &scene.CreateObject("Overlay");
  GameObject& services = overlay->AddChild("Services");
  auto& standIns = services.Add<ServiceStandIns>(*ads, scene.engine().purchases());
  standIns.answersLoads = answersLoads;

  // The banner lies along the bottom of the game's own canvas, under its dialogs: a dialog dims it with the rest.
  GameObject* canvas = Find(scene, "Canvas");
  // Without a Canvas the banner hangs under Services, so standIns.banner is set either way.
  GameObject& banner = (canvas != nullptr ? *canvas : services).AddChild("Banner");
  banner.Add<Image>("banner");
  banner.SetActive(false);
  standIns.banner = &banner;

  GameObject& video = services.AddChild("Video");
  video.Add<Image>("card").color = {24, 22, 34, 255};
  video.SetActive(false);
  standIns.videoTitle = &Text(video, "Title", 40);
  video.AddChild("Play").Add<Image>("icon_video");
  standIns.countdown = &Text(video, "Countdown", 60);
  Control(video, "Close", "button_close");
  standIns.video = &video;

  GameObject& purchase = services.AddChild("Purchase");
  purchase.Add<Image>("dialog");
  purchase.SetActive(false);
  purchase.AddChild("Gem").Add<Image>("icon_gem_red");
  standIns.purchaseText = &Text(purchase, "Pack", 30);
  standIns.cancelCaption = &Text(Control(purchase, "Cancel", "button_cancel"), "Label", 22);
  standIns.buyCaption = &Text(Control(purchase, "Buy", "button_buy"), "Label", 22);
  standIns.purchase = &purchase;

  // The cloud's sign-in sheet, when the slot asks the player.
  if (auto* asking = dynamic_cast<AskingCloudSaves*>(&scene.engine().cloud())) {
    // With any other cloud, cloud_ and the sheet's pointers stay null, and the tests in Start,
    // Update and AnswerSignIn pass over them.
    standIns.cloud_ = asking;
    GameObject& signIn = services.AddChild("SignIn");
    signIn.Add<Image>("dialog");
    signIn.SetActive(false);
    signIn.AddChild("Cloud").Add<Image>("icon_cloud");
    standIns.signInTitle = &Text(signIn, "Question", 28);
    standIns.noCaption = &Text(Control(signIn, "No", "button_cancel"), "Label", 22);
    Control(signIn, "Yes", "button_check");
    standIns.signIn = &signIn;
  }
}

}  // namespace cavetap
