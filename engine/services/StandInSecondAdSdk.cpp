/*
 * Runs an ad placement through initialise, load and show, with outcomes taken from the settings
 * and reported to weakly held listeners from worker tasks. A successful load puts the placement in
 * ready_, and show() takes it out again, so each show needs a load before it. An open ad lives on
 * the shared screen, and one close function serves both a close from the screen and the timer.
 * That function and the delayed tasks keep a plain pointer to this object, so it must outlive
 * them.
 */
#include "engine/services/StandInSecondAdSdk.h"

#include <utility>

namespace engine::services {

namespace {
template <class L, class F>
void tell(const std::weak_ptr<L>& listener, F&& call) {
    // The lock keeps the listener alive for the length of the call; one that is gone is skipped.
    if (auto l = listener.lock()) call(*l);
}
}  // namespace

std::optional<AdFormat> StandInSecondAdSdk::placementFormat(std::string_view placementId) {
    if (placementId == kInterstitialPlacement) return AdFormat::SecondInterstitial;
    if (placementId == kRewardedPlacement) return AdFormat::SecondRewarded;
    return std::nullopt;
}

void StandInSecondAdSdk::initialize(std::string gameId, bool testMode,
                                    std::weak_ptr<InitializationListener> listener) {
    ctx_.calls.add("second.initialize " + gameId + (testMode ? " test" : " live"));
    testMode_ = testMode;
    ctx_.later(DelayStep::Start, [this, gameId = std::move(gameId), listener] {
        if (gameId.empty()) {
            tell(listener, [](InitializationListener& l) {
                l.onInitializationFailed(InitializationError::InvalidArgument,
                                         "The game id is empty");
            });
        } else if (!ctx_.settings.secondInitOk()) {
            tell(listener, [](InitializationListener& l) {
                l.onInitializationFailed(InitializationError::InternalError,
                                         "The SDK could not start");
            });
        } else {
            // Set even when the listener is gone, and before it is told, so the flag is true
            // inside the callback.
            initialized_ = true;
            tell(listener, [](InitializationListener& l) { l.onInitializationComplete(); });
        }
    });
}

void StandInSecondAdSdk::load(std::string placementId, std::weak_ptr<LoadListener> listener) {
    ctx_.calls.add("second.load " + placementId);
    ctx_.later(DelayStep::Load, [this, id = std::move(placementId), listener] {
        auto fail = [&](LoadError e, std::string message) {
            tell(listener, [&](LoadListener& l) { l.onAdFailedToLoad(id, e, message); });
        };
        const std::optional<AdFormat> format = placementFormat(id);
        // Checked when the delay ends, not when load() is called, so a load issued during
        // initialisation succeeds if that finishes first.
        if (!initialized_) return fail(LoadError::InitializeFailed, "The SDK is not initialised");
        if (!format)
            return fail(LoadError::InvalidArgument, "Placement '" + id + "' does not exist");
        if (ctx_.offline()) return fail(LoadError::Timeout, "Network error: the device is offline");
        switch (ctx_.settings.fill(*format)) {
            case FillSetting::NoFill:
                return fail(LoadError::NoFill, "No fill");
            case FillSetting::Error:
                return fail(LoadError::Internal, "Internal error");
            case FillSetting::Ok:
                break;
        }
        // A set, so two loads of one placement still allow a single show.
        ready_.insert(id);
        tell(listener, [&](LoadListener& l) { l.onAdLoaded(id); });
    });
}

void StandInSecondAdSdk::show(std::string placementId, std::weak_ptr<ShowListener> listener) {
    ctx_.calls.add("second.show " + placementId);
    auto fail = [&](ShowError e, std::string message) {
        ctx_.soon([id = placementId, listener, e, message = std::move(message)] {
            tell(listener, [&](ShowListener& l) { l.onShowFailure(id, e, message); });
        });
    };
    const std::optional<AdFormat> format = placementFormat(placementId);
    if (!format)
        return fail(ShowError::InvalidArgument, "Placement '" + placementId + "' does not exist");
    // Tested before the placement is taken, so a show refused offline leaves it ready; the player
    // failure further down uses it up.
    if (ctx_.offline()) return fail(ShowError::NoConnection, "The device is offline");
    if (!ready_.erase(placementId))
        return fail(ShowError::NotReady, "Placement '" + placementId + "' is not ready");
    if (ctx_.settings.show(*format) == ShowSetting::Fail)
        return fail(ShowError::VideoPlayerError, "The video player failed");

    // The close function is needed before open() returns the id, so the id sits in a shared cell
    // that is filled afterwards.
    auto id = std::make_shared<uint64_t>(0);
    auto close = [this, placementId, listener, id] {
        double shownAt = 0;
        for (const auto& f : ctx_.screen.fullScreen())
            if (f.id == *id) shownAt = f.shownAt;
        // A second close finds no entry and stops here, so completion is reported once. The start
        // time is read above because removal drops it.
        if (!ctx_.screen.remove(*id)) return;
        // Opened at 10 s, a close at 15.1 s gives 5.1 and Completed; one at 11 s gives 1 and
        // Skipped.
        const bool completed = ctx_.worker.now() - shownAt >= kCompleteSeconds;
        ctx_.soon([placementId, listener, completed] {
            tell(listener, [&](ShowListener& l) {
                l.onShowComplete(placementId, completed ? ShowCompletionState::Completed
                                                        : ShowCompletionState::Skipped);
            });
        });
    };
    *id = ctx_.screen.open(*format, placementId, ctx_.worker.now(), close);
    if (float after = ctx_.settings.closeSeconds(); after > 0)
        ctx_.worker.schedule(after, [this, id, close] {
            if (ctx_.screen.isOpen(*id)) close();
        });
    ctx_.soon([placementId, listener] {
        tell(listener, [&](ShowListener& l) { l.onShowStart(placementId); });
    });
}

}  // namespace engine::services
