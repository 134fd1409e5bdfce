/*
 * Drives the simulated ad service by hand and checks the states, events and threads that result.
 * The game's side requests and shows ads, while the test plays the outside world through controls
 * such as `AnswerLoad`, `PlayToEnd`, `CloseEarly` and `TapBanner`. Events are delivered on one
 * worker thread; a control waits for its handlers, whereas `LoadBanner` only queues its result and
 * needs `Flush`. `Notes` records what arrives and `Reach` brings a video to a starting state.
 * Listeners are declared before the service, so they outlive its worker.
 */
#include "sim/simulated_ad_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace cavetap {
namespace {

using namespace std::chrono_literals;
using AdRequest = AdService::AdRequest;
using BannerEvent = AdService::BannerEvent;
using BannerPosition = AdService::BannerPosition;
using BannerState = SimulatedAdService::BannerState;
using VideoEvent = AdService::VideoEvent;
using VideoEventArgs = AdService::VideoEventArgs;
using VideoState = SimulatedAdService::VideoState;
using Lines = std::vector<std::string>;

// Long enough never to be reached unless something is stuck.
constexpr auto kPatience = 10s;

// Notes every event it hears ("loaded", "failed No fill", "rewarded 5 Gem",
// "banner opening", ...) and the thread it came on. It takes no lock on
// purpose: the controls (and Flush) return only once the handlers have, which
// is what makes reading the notes afterwards safe; the thread sanitizer holds
// the service to that.
struct Notes {
  Lines lines;
  // Grows in step with `lines`, but `Take` empties only `lines`. A test that compares the two
  // sizes must not call `Take` first.
  std::vector<std::thread::id> threads;

  void Add(std::string line) {
    lines.push_back(std::move(line));
    threads.push_back(std::this_thread::get_id());
  }
  Lines Take() { return std::exchange(lines, {}); }

  // The notes themselves are the owner key of these handlers, and each handler keeps a pointer to
  // them, so a `Notes` must not be moved or destroyed while the service can still deliver.
  void ListenToVideo(AdService& ads) {
    ads.Attach(VideoEvent::Loaded, this, [this](const VideoEventArgs&) { Add("loaded"); });
    ads.Attach(VideoEvent::FailedToLoad, this, [this](const VideoEventArgs& e) { Add("failed " + e.message); });
    ads.Attach(VideoEvent::Rewarded, this, [this](const VideoEventArgs& e) {
      std::ostringstream line;
      line << "rewarded " << e.rewardAmount << ' ' << e.rewardType;
      Add(line.str());
    });
    ads.Attach(VideoEvent::Closed, this, [this](const VideoEventArgs&) { Add("closed"); });
  }

  // Banner handlers belong to the current banner, so this is called after `CreateBanner`, and
  // again for each new banner that is to be heard.
  void ListenToBanner(AdService& ads) {
    const std::pair<BannerEvent, std::string> names[] = {{BannerEvent::Loaded, "banner loaded"},
                                                         {BannerEvent::FailedToLoad, "banner failed"},
                                                         {BannerEvent::Opening, "banner opening"},
                                                         {BannerEvent::Closed, "banner closed"},
                                                         {BannerEvent::LeavingApplication, "banner leaving"}};
    for (const auto& [event, named] : names) {
      // The name is copied into the handler because `names` is gone when this function returns. A
      // message is added only if there is one: "banner loaded" stays bare, while a failure reads
      // "banner failed Timeout".
      ads.AttachBanner(event, this, [this, name = named](const std::string& message) {
        Add(message.empty() ? name : name + " " + message);
      });
    }
  }
};

// Brings a fresh service's video to `state` by the ordinary path.
void Reach(SimulatedAdService& ads, VideoState state) {
  // Each early return stops at the state asked for. Going as far as Loaded raises a "loaded"
  // event, which is why tests that listen first call `Take` afterwards.
  if (state == VideoState::None) return;
  ads.LoadRewarded({}, "video-unit");
  if (state == VideoState::Requested) return;
  // A failed ASSERT leaves only this helper and not the test that called it.
  ASSERT_TRUE(ads.AnswerLoad(true));
  if (state == VideoState::Loaded) return;
  ads.ShowRewarded();
  ASSERT_EQ(ads.videoState(), VideoState::Showing);
}

// The game's rewarded-video controller as the service sees it: it requests a
// video at start, and when a video closes it requests the next one (which
// attaches its three handlers again) and then detaches each handler once.
struct RewardController {
  SimulatedAdService& ads;
  // Atomic because the handler counts on the worker thread while the test reads from its own.
  std::atomic<int> rewards{0};

  void Request() {
    ads.LoadRewarded({{"test-device"}}, "video-unit");
    ads.Attach(VideoEvent::Loaded, this, [](const VideoEventArgs&) {});
    ads.Attach(VideoEvent::Rewarded, this, [this](const VideoEventArgs&) { ++rewards; });
    // Calling `Request` first briefly leaves two copies of each handler, and `Detach` then removes
    // the newer one, so the count goes 1, 2, 1. The Closed handler that is running is the older
    // copy and stays attached for the next video.
    ads.Attach(VideoEvent::Closed, this, [this](const VideoEventArgs&) {
      Request();
      for (VideoEvent event : {VideoEvent::Loaded, VideoEvent::Rewarded, VideoEvent::Closed}) ads.Detach(event, this);
    });
  }
};

// Runs through a failed load, a watched video and a tapped banner, so that every kind of event
// occurs at least once. The failure and the reward use the default texts, "No fill" and "1
// Reward".
TEST(SimulatedAdService, EveryEventArrivesOnItsOwnWorkerThread) {
  Notes notes;
  SimulatedAdService ads;
  notes.ListenToVideo(ads);
  ads.LoadRewarded({}, "video-unit");
  ASSERT_TRUE(ads.AnswerLoad(false));
  ads.LoadRewarded({}, "video-unit");
  ASSERT_TRUE(ads.AnswerLoad(true));
  ads.ShowRewarded();
  ASSERT_TRUE(ads.PlayToEnd());
  ads.CreateBanner("banner-unit", AdService::kMediumRectangle, BannerPosition::Bottom);
  notes.ListenToBanner(ads);
  ads.LoadBanner({});
  ads.ShowBanner();
  ASSERT_TRUE(ads.TapBanner());
  ads.Flush();

  // "banner loaded" comes before the tap's events although nothing waited for the load: events are
  // delivered in the order they were raised.
  EXPECT_EQ(notes.lines, (Lines{"failed No fill", "loaded", "rewarded 1 Reward", "closed", "banner loaded",
                                "banner opening", "banner leaving", "banner closed"}));
  // Equal sizes make sure that the thread check below covers each line noted.
  ASSERT_EQ(notes.threads.size(), notes.lines.size());
  EXPECT_NE(notes.threads.front(), std::this_thread::get_id());
  for (std::thread::id thread : notes.threads) EXPECT_EQ(thread, notes.threads.front());
}

TEST(SimulatedAdService, VideoIsRequestedLoadedShownAndWatchedToTheEnd) {
  Notes notes;
  int owner = 0;
  // Written by handlers on the worker and read only after `PlayToEnd` has returned, so they need
  // no lock.
  VideoState whenRewarded{}, whenClosed{};
  SimulatedAdService ads;
  ads.Attach(VideoEvent::Rewarded, &owner, [&](const VideoEventArgs&) { whenRewarded = ads.videoState(); });
  ads.Attach(VideoEvent::Closed, &owner, [&](const VideoEventArgs&) { whenClosed = ads.videoState(); });
  notes.ListenToVideo(ads);
  EXPECT_EQ(ads.videoState(), VideoState::None);

  const AdRequest request{{"test-device"}};
  ads.LoadRewarded(request, "video-unit");
  EXPECT_EQ(ads.videoState(), VideoState::Requested);
  EXPECT_FALSE(ads.IsRewardedLoaded());
  EXPECT_EQ(ads.lastAdUnitId(), "video-unit");
  EXPECT_EQ(ads.lastRequest(), request);

  ASSERT_TRUE(ads.AnswerLoad(true));
  EXPECT_EQ(ads.videoState(), VideoState::Loaded);
  EXPECT_TRUE(ads.IsRewardedLoaded());
  EXPECT_EQ(notes.Take(), (Lines{"loaded"}));

  ads.ShowRewarded();
  EXPECT_EQ(ads.videoState(), VideoState::Showing);
  // A video can be shown once: as soon as it is on the screen it no longer counts as loaded.
  EXPECT_FALSE(ads.IsRewardedLoaded());
  EXPECT_TRUE(notes.lines.empty()) << "showing raises nothing";

  ASSERT_TRUE(ads.PlayToEnd(5, "Gem"));
  EXPECT_EQ(notes.Take(), (Lines{"rewarded 5 Gem", "closed"}));
  EXPECT_EQ(whenRewarded, VideoState::Showing) << "the reward comes while the video is still on the screen";
  // The state changes between the two events, so a Closed handler already finds the service free
  // for a new request.
  EXPECT_EQ(whenClosed, VideoState::None);
  EXPECT_EQ(ads.videoState(), VideoState::None);
}

TEST(SimulatedAdService, VideoClosedEarlyGivesNoReward) {
  Notes notes;
  SimulatedAdService ads;
  notes.ListenToVideo(ads);
  Reach(ads, VideoState::Showing);
  notes.Take();
  // Closing early raises the same Closed event as watching to the end; only the missing reward
  // tells a listener the difference.
  ASSERT_TRUE(ads.CloseEarly());
  EXPECT_EQ(notes.lines, (Lines{"closed"}));
  EXPECT_EQ(ads.videoState(), VideoState::None);
}

// One case passes its own message and the other relies on the default. After either failure the
// state is back at None, so the game has to request again.
TEST(SimulatedAdService, FailedLoadCarriesItsMessageAndLoadsNothing) {
  const struct {
    std::function<bool(SimulatedAdService&)> answer;
    const char* expected;
  } cases[] = {
      {[](SimulatedAdService& ads) { return ads.AnswerLoad(false, "Network error"); }, "failed Network error"},
      {[](SimulatedAdService& ads) { return ads.AnswerLoad(false); }, "failed No fill"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    Notes notes;
    SimulatedAdService ads;
    notes.ListenToVideo(ads);
    ads.LoadRewarded({}, "video-unit");
    ASSERT_TRUE(c.answer(ads));
    EXPECT_EQ(notes.lines, (Lines{c.expected}));
    EXPECT_EQ(ads.videoState(), VideoState::None);
    EXPECT_FALSE(ads.IsRewardedLoaded());
  }
}

// Each case brings a new service to one state and uses a control that does not fit it. The control
// must return false, leave the state as it was and raise no event.
TEST(SimulatedAdService, ControlOutOfTurnIsRefusedAndChangesNothing) {
  using Control = std::function<bool(SimulatedAdService&)>;
  const Control answerOk = [](SimulatedAdService& ads) { return ads.AnswerLoad(true); };
  const Control answerFail = [](SimulatedAdService& ads) { return ads.AnswerLoad(false); };
  const Control play = [](SimulatedAdService& ads) { return ads.PlayToEnd(); };
  const Control close = [](SimulatedAdService& ads) { return ads.CloseEarly(); };
  const struct {
    const char* name;
    VideoState state;
    Control control;
  } cases[] = {
      {"answer with nothing requested", VideoState::None, answerOk},
      {"fail with nothing requested", VideoState::None, answerFail},
      {"play with no video", VideoState::None, play},
      {"close with no video", VideoState::None, close},
      {"play a video still loading", VideoState::Requested, play},
      {"close a video still loading", VideoState::Requested, close},
      {"answer again once loaded", VideoState::Loaded, answerOk},
      {"play a video not shown", VideoState::Loaded, play},
      {"close a video not shown", VideoState::Loaded, close},
      {"answer while showing", VideoState::Showing, answerFail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Notes notes;
    SimulatedAdService ads;
    notes.ListenToVideo(ads);
    Reach(ads, c.state);
    // Drops the "loaded" event that `Reach` may have caused, so that whatever is noted afterwards
    // comes from the refused control.
    notes.Take();
    EXPECT_FALSE(c.control(ads));
    EXPECT_EQ(ads.videoState(), c.state);
    EXPECT_TRUE(notes.lines.empty());
  }
}

// Unlike the controls, these calls return nothing, so a call at the wrong moment shows only in the
// state. A new load replaces a video that is loaded but not shown, taking it back to Requested,
// whereas a playing video is left alone.
TEST(SimulatedAdService, LoadAndShowMoveTheVideoOnlyWhereThatMakesSense) {
  using Call = std::function<void(SimulatedAdService&)>;
  const Call load = [](SimulatedAdService& ads) { ads.LoadRewarded({}, "next-unit"); };
  const Call show = [](SimulatedAdService& ads) { ads.ShowRewarded(); };
  const struct {
    const char* name;
    VideoState from;
    Call call;
    VideoState to;
  } cases[] = {
      {"show with no video", VideoState::None, show, VideoState::None},
      {"show a video still loading", VideoState::Requested, show, VideoState::Requested},
      {"show a loaded video", VideoState::Loaded, show, VideoState::Showing},
      {"show again while showing", VideoState::Showing, show, VideoState::Showing},
      {"load with no video", VideoState::None, load, VideoState::Requested},
      {"load again while loading", VideoState::Requested, load, VideoState::Requested},
      {"load over a loaded video", VideoState::Loaded, load, VideoState::Requested},
      {"load while showing: the video plays on", VideoState::Showing, load, VideoState::Showing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Notes notes;
    SimulatedAdService ads;
    notes.ListenToVideo(ads);
    Reach(ads, c.from);
    notes.Take();
    c.call(ads);
    // Waits for anything the call might have queued; without it the check for silence could pass
    // merely by being early.
    ads.Flush();
    EXPECT_EQ(ads.videoState(), c.to);
    EXPECT_EQ(ads.IsRewardedLoaded(), c.to == VideoState::Loaded);
    EXPECT_TRUE(notes.lines.empty()) << "neither raises an event";
  }
}

// With "first", "other" and "second" attached in that order, detaching the owner once removes
// "second". The reward then calls "first" and "other", still in the order they were attached.
TEST(SimulatedAdService, DetachRemovesOnlyTheOwnersMostRecentCopy) {
  Lines calls;
  int owner = 0, other = 0;
  SimulatedAdService ads;
  // The name is copied into each handler and `calls` is shared by reference, so it is declared
  // ahead of the service that holds the handlers.
  auto note = [&calls](std::string name) { return [&calls, name](const VideoEventArgs&) { calls.push_back(name); }; };
  ads.Attach(VideoEvent::Rewarded, &owner, note("first"));
  ads.Attach(VideoEvent::Rewarded, &other, note("other"));
  ads.Attach(VideoEvent::Rewarded, &owner, note("second"));
  EXPECT_EQ(ads.AttachedCount(VideoEvent::Rewarded, &owner), 2u);
  EXPECT_EQ(ads.AttachedCount(VideoEvent::Closed, &owner), 0u);

  ads.Detach(VideoEvent::Rewarded, &owner);
  EXPECT_EQ(ads.AttachedCount(VideoEvent::Rewarded, &owner), 1u);
  EXPECT_EQ(ads.AttachedCount(VideoEvent::Rewarded, &other), 1u);
  Reach(ads, VideoState::Showing);
  ASSERT_TRUE(ads.PlayToEnd());
  EXPECT_EQ(calls, (Lines{"first", "other"}));

  ads.Detach(VideoEvent::Rewarded, &owner);
  ads.Detach(VideoEvent::Rewarded, &owner);  // none left: nothing happens
  ads.Detach(VideoEvent::Closed, &other);    // attached to another event only
  EXPECT_EQ(ads.AttachedCount(VideoEvent::Rewarded, &owner), 0u);
  EXPECT_EQ(ads.AttachedCount(VideoEvent::Rewarded, &other), 1u);
}

// The only request made from outside comes before the loop. Round 2 answers the one that the
// Closed handler made during round 1.
TEST(SimulatedAdService, NextVideoCanBeRequestedFromInsideClosed) {
  SimulatedAdService ads;
  RewardController game{ads};
  game.Request();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(ads.AnswerLoad(true));
    ads.ShowRewarded();
    ASSERT_TRUE(ads.PlayToEnd());
    // Handlers left over from the first video would push the count past 2 in the second round.
    EXPECT_EQ(game.rewards, round) << "each video rewards once";
    EXPECT_EQ(ads.videoState(), VideoState::Requested);
    for (VideoEvent event : {VideoEvent::Loaded, VideoEvent::Rewarded, VideoEvent::Closed}) {
      EXPECT_EQ(ads.AttachedCount(event, &game), 1u) << static_cast<int>(event);
    }
  }
}

// `PlayToEnd` normally waits for the worker, but here the worker itself calls it. The events must
// run nested inside the handler, because waiting for a later turn would never end.
TEST(SimulatedAdService, ControlCalledFromAHandlerRunsInPlace) {
  Notes notes;
  int owner = 0;
  bool played = false;
  SimulatedAdService ads;
  // Attached before the handler that plays the video, so "loaded" is noted ahead of the events
  // raised from inside that handler.
  notes.ListenToVideo(ads);
  ads.Attach(VideoEvent::Loaded, &owner, [&](const VideoEventArgs&) {
    ads.ShowRewarded();
    played = ads.PlayToEnd(2, "Gem");
  });
  ads.LoadRewarded({}, "video-unit");
  ASSERT_TRUE(ads.AnswerLoad(true));
  EXPECT_TRUE(played);
  EXPECT_EQ(notes.lines, (Lines{"loaded", "rewarded 2 Gem", "closed"}));
  for (std::thread::id thread : notes.threads) EXPECT_NE(thread, std::this_thread::get_id());
}

// A caller may destroy what its handler uses as soon as `Detach` returns, so `Detach` must not
// return while that handler is still running on the worker.
TEST(SimulatedAdService, DetachFromAnotherThreadWaitsForTheRunningHandler) {
  int owner = 0;
  std::promise<void> entered, release;
  std::atomic<bool> returned{false};
  SimulatedAdService ads;
  // The future is shared because handlers must be copyable and a plain future is not. The wait has
  // a limit, so a broken service fails the test and does not hang it.
  ads.Attach(VideoEvent::Closed, &owner, [&, go = release.get_future().share()](const VideoEventArgs&) {
    entered.set_value();
    go.wait_for(kPatience);
    returned = true;
  });
  Reach(ads, VideoState::Showing);
  // `CloseEarly` returns only after the handler, so it needs a thread of its own; the test's
  // thread has to stay free to release the handler.
  auto closing = std::async(std::launch::async, [&] { return ads.CloseEarly(); });
  // Makes sure that the handler is already running before `Detach` starts, as otherwise there
  // would be nothing to wait for.
  ASSERT_EQ(entered.get_future().wait_for(kPatience), std::future_status::ready);

  auto detaching = std::async(std::launch::async, [&] {
    ads.Detach(VideoEvent::Closed, &owner);
    // Read straight after `Detach`: it is true only if the handler reached its last step first.
    return returned.load();
  });
  // Gives a Detach that does not wait the time to return too early; one that
  // waits is not affected by how long this is.
  detaching.wait_for(20ms);
  release.set_value();
  EXPECT_TRUE(detaching.get()) << "Detach returned while its handler was still running";
  EXPECT_TRUE(closing.get());
  EXPECT_EQ(ads.AttachedCount(VideoEvent::Closed, &owner), 0u);
}

TEST(SimulatedAdService, BannerIsHiddenOnceCreatedAndShownOnlyWhenAsked) {
  Notes notes;
  SimulatedAdService ads;
  // Without a banner these three calls do nothing, and they are not remembered: the banner created
  // below still starts hidden.
  ads.ShowBanner();
  ads.HideBanner();
  ads.LoadBanner({});
  EXPECT_EQ(ads.bannerState(), BannerState::None) << "there is no banner yet";
  EXPECT_FALSE(ads.TapBanner());

  ads.CreateBanner("banner-unit", AdService::kMediumRectangle, BannerPosition::Bottom);
  notes.ListenToBanner(ads);
  EXPECT_EQ(ads.bannerState(), BannerState::Hidden);
  const auto setup = ads.bannerSetup();
  EXPECT_EQ(setup.adUnitId, "banner-unit");
  EXPECT_EQ(setup.size, (AdService::BannerSize{300, 250}));
  EXPECT_EQ(setup.position, BannerPosition::Bottom);
  EXPECT_FALSE(ads.TapBanner()) << "a hidden banner cannot be tapped";

  ads.ShowBanner();
  EXPECT_EQ(ads.bannerState(), BannerState::Shown);
  ads.HideBanner();
  EXPECT_EQ(ads.bannerState(), BannerState::Hidden);
  ads.ShowBanner();
  ads.Flush();
  EXPECT_TRUE(notes.lines.empty()) << "showing and hiding are silent";

  // A tap is a full visit: the ad opens, the application is left and the ad closes, all before the
  // control returns. The banner stays on the screen afterwards.
  ASSERT_TRUE(ads.TapBanner());
  EXPECT_EQ(notes.lines, (Lines{"banner opening", "banner leaving", "banner closed"}));
  EXPECT_EQ(ads.bannerState(), BannerState::Shown);
}

TEST(SimulatedAdService, BannerLoadReportsLoadedOrTheFailureArmedForIt) {
  Notes notes;
  SimulatedAdService ads;
  // The armed failure belongs to the service and not to a banner, so it survives the creation
  // below and hits the first load.
  ads.FailNextBannerLoad("Timeout");  // before the banner exists
  ads.CreateBanner("banner-unit", AdService::kMediumRectangle, BannerPosition::Bottom);
  notes.ListenToBanner(ads);
  const AdRequest request{{"test-device"}};
  ads.LoadBanner(request);
  ads.Flush();
  EXPECT_EQ(notes.Take(), (Lines{"banner failed Timeout"}));
  EXPECT_EQ(ads.bannerSetup().request, request);

  // Only its address matters: it serves as an owner separate from `notes`.
  int twice = 0;
  const auto note = [&notes](const std::string&) { notes.Add("twice"); };
  // Two copies less one detached leave a single "twice", which comes after "banner loaded" because
  // it was attached later.
  ads.AttachBanner(BannerEvent::Loaded, &twice, note);
  ads.AttachBanner(BannerEvent::Loaded, &twice, note);
  ads.DetachBanner(BannerEvent::Loaded, &twice);
  ads.LoadBanner(request);
  ads.Flush();
  EXPECT_EQ(notes.Take(), (Lines{"banner loaded", "twice"})) << "only one load fails; one copy is left";
}

// Replaces a banner whose load has not been delivered yet. Neither its handlers, its pending event
// nor its shown state may pass to the new one.
TEST(SimulatedAdService, NewBannerTakesNothingFromTheOldOne) {
  Notes oldNotes, newNotes;
  // Holds the worker in a video handler, so that the old banner's load is
  // still queued when the banner is replaced.
  int holder = 0;
  std::promise<void> entered, release;
  SimulatedAdService ads;
  ads.Attach(VideoEvent::Loaded, &holder, [&entered, go = release.get_future().share()](const VideoEventArgs&) {
    entered.set_value();
    go.wait_for(kPatience);
  });
  ads.LoadRewarded({}, "video-unit");
  // `AnswerLoad` waits for the blocked handler, so it runs on another thread while this one swaps
  // the banners.
  auto answering = std::async(std::launch::async, [&] { return ads.AnswerLoad(true); });
  ASSERT_EQ(entered.get_future().wait_for(kPatience), std::future_status::ready);

  ads.CreateBanner("old-unit", AdService::kMediumRectangle, BannerPosition::Bottom);
  oldNotes.ListenToBanner(ads);
  ads.LoadBanner({});
  ads.ShowBanner();
  // The old load cannot have been delivered yet, since the worker is still held. The old banner
  // was shown, yet the new one must start hidden.
  ads.CreateBanner("new-unit", {320, 50}, BannerPosition::Top);
  newNotes.ListenToBanner(ads);
  release.set_value();
  EXPECT_TRUE(answering.get());
  ads.Flush();
  EXPECT_TRUE(oldNotes.lines.empty());
  EXPECT_TRUE(newNotes.lines.empty()) << "the old banner's load does not reach the new one";
  EXPECT_EQ(ads.bannerState(), BannerState::Hidden);
  EXPECT_EQ(ads.bannerSetup().adUnitId, "new-unit");

  // Shows that the silence above was not a dead listener: the new banner's own load does arrive,
  // and the old handlers stay quiet even then.
  ads.LoadBanner({});
  ads.Flush();
  EXPECT_TRUE(oldNotes.lines.empty());
  EXPECT_EQ(newNotes.lines, (Lines{"banner loaded"}));
}

TEST(SimulatedAdService, DestroyingItWithHandlersAttachedAndEventsQueuedIsClean) {
  Notes notes;
  auto token = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = token;
  auto ads = std::make_unique<SimulatedAdService>();
  notes.ListenToVideo(*ads);
  // The address of `token` is the owner key, while its content moves into the handler. From here
  // on the handler holds the only strong reference, so `watch` expires exactly when the service
  // lets go of the handler.
  ads->Attach(VideoEvent::Closed, &token, [token = std::move(token)](const VideoEventArgs&) {});
  ads->CreateBanner("banner-unit", AdService::kMediumRectangle, BannerPosition::Bottom);
  notes.ListenToBanner(*ads);
  Reach(*ads, VideoState::Showing);
  constexpr std::size_t kLoads = 50;
  // No `Flush` follows, so the service may be destroyed with many of these events still waiting.
  for (std::size_t i = 0; i < kLoads; ++i) ads->LoadBanner({});

  ads.reset();
  // The worker has been joined: what it delivered came before, nothing comes later.
  EXPECT_LE(notes.lines.size(), kLoads + 1);
  // The video was still showing, yet destruction must not report it as closed or rewarded.
  for (const std::string& line : notes.lines) EXPECT_TRUE(line == "banner loaded" || line == "loaded") << line;
  EXPECT_TRUE(watch.expired()) << "the handlers went with the service";
}

}  // namespace
}  // namespace cavetap
