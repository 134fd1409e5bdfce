// RewardedVideos: the rewarded videos. It keeps one video loaded, shows it when
// the player presses one of the five video buttons, and when the advertising
// service reports that the video was watched to the end it grants the reward
// of the button pressed, which the saved ad purpose code names. The service
// reports on a thread of its own: its handlers only raise a flag, and the
// reward is granted on the game's thread in the next frame.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "ads/video_rewards.h"
#include "engine/component.h"
#include "state/data_controller.h"

namespace cavetap {

class AdService;
class DataController;
class GameObject;
class VideoOffers;

class RewardedVideos : public Component {
 public:
  RewardedVideos(DataController& data, AdService& service, std::string adUnitId, std::string testDevice);

  // Set when the scene is assembled.
  VideoRewards* videoRewards = nullptr;
  VideoOffers* offers = nullptr;
  std::string adUnitId;

  // A video button's press: shows the loaded video for what it grants.
  void ShowVideoFor(AdPurpose purpose);

  // Requests the next video and listens for its events.
  void RequestVideo();

  // True between a finished video and the frame that grants its reward.
  bool rewardPending() const;
  // How many copies of its handler for `event` this component has attached (0 = Loaded,
  // 2 = Rewarded, 3 = Closed, in the service's numbering of video events).
  std::size_t attachedHandlers(int event) const;

  // A failed load is tried again after this long, doubling up to kLongestRetry.
  static constexpr double kFirstRetry = 30;
  static constexpr double kLongestRetry = 300;

  void Start() override;
  void Update() override;  // grants the reward of a finished video
  void OnDestroy() override;
  void Expose(Inspector& inspector) override;

 private:
  struct Inbox;
  void Grant();
  Task RetryLoad(double delay);

  DataController& data_;
  AdService& service_;
  std::shared_ptr<Inbox> inbox_;  // shared with the service's thread
  double retryDelay_ = kFirstRetry;
};

}  // namespace cavetap
