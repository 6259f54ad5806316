/*
 * Plays an advertising SDK locally, ending loads by rule and putting up placeholders where real
 * ads would be. Calls are recorded first, and their results are posted through later() or soon(),
 * so game handlers run after the call has returned. Tasks belonging to an ad hold it weakly and do
 * nothing once it is gone or destroyed. loadOutcome() decides how each load ends, and putUp()
 * carries a full-screen show from opening to close. Banners, interstitials and rewarded ads exist
 * before they load, while the other two kinds are created by a successful load. keep() gives the
 * SDK shared ownership of every ad it makes.
 */
#include "engine/services/StandInAdSdk.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine::services {

namespace {

// Error codes as the SDK numbers them.
constexpr int kInternalError = 0;
constexpr int kInvalidRequest = 1;
constexpr int kNetworkError = 2;
constexpr int kNoFill = 3;
constexpr int kNotReady = 4;
constexpr int kShowFailed = 5;

// Both rewarded formats hand out this same value, so a long enough watch yields 10 coins whichever
// of the two was shown.
const Reward kReward{10, "coins"};
// Raised by rewarded interstitial and app-open shows; the other formats here raise no paid event.
const AdValue kPaid{"USD", 25000};

// Used in the call log. A full-width size puts "full" where the width would be: height 50 gives
// "fullx50", while 300 by 250 gives "300x250".
std::string sizeText(AdSize s) {
    return s.fullWidth ? "fullx" + std::to_string(s.height)
                       : std::to_string(s.width) + "x" + std::to_string(s.height);
}

// The fill and show settings are looked up by format, so a banner's kind has to be derived from
// its size. Full width is tested first and wins whatever the other fields hold; a size that is
// neither full width nor the medium rectangle counts as a plain Banner.
AdFormat bannerKind(AdSize s) {
    if (s.fullWidth) return AdFormat::SmartBanner;
    return s == AdSize::mediumRectangle() ? AdFormat::RectBanner : AdFormat::Banner;
}

/// What every full-screen ad shares: its unit, its loaded and destroyed state, and the show
/// that puts its placeholder up until it is closed.
struct FullScreenState {
    std::string unit;
    // Cleared as a show begins, before the show setting is consulted, so a show that fails uses
    // the ad up just as a good one does.
    bool loaded = false;
    // Set by destroy() and never cleared. Deferred steps test it before raising, which silences an
    // ad whose load or close was still pending.
    bool isDestroyed = false;
    uint64_t screenId = 0;  ///< on screen while the screen holds it
};

template <class Self>
std::weak_ptr<Self> weakOf(Self* self) {
    return std::static_pointer_cast<Self>(self->shared_from_this());
}

// ---------------------------------------------------------------- banner view

class StandInBanner : public BannerView, public std::enable_shared_from_this<StandInBanner> {
public:
    StandInBanner(StandInAdSdk& sdk, std::string unit, AdSize size, AdPosition position)
        : sdk_(sdk), unit_(std::move(unit)), size_(size), position_(position) {}

    const std::string& unitId() const override { return unit_; }
    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }
    bool loaded() const override { return loaded_; }
    // Worked out from three independent flags, so the order of calls doesn't matter: hide() during
    // a pending load keeps the banner off screen when the load completes, until show() clears
    // hidden_.
    bool onScreen() const override { return loaded_ && !hidden_ && !destroyed_; }
    bool destroyed() const { return destroyed_; }

    void loadAd(const AdRequest&) override {
        const auto& ctx = sdk_.context();
        ctx.calls.add("banner.load " + unit_ + " " + sizeText(size_) + " " +
                      std::string(positionName(position_)));
        // The weak pointer keeps a pending load from extending the banner's life, and the lock
        // inside holds the banner alive while its handlers run.
        ctx.later(DelayStep::Load, [w = weak_from_this()] {
            auto self = w.lock();
            if (!self || self->destroyed_) return;
            auto& c = self->sdk_.context();
            // The outcome is judged when the delay ends, not when the load was asked for, so the
            // network state at that later moment counts. A failed reload leaves loaded_ alone, and
            // a banner that had loaded before stays up.
            if (auto error = self->sdk_.loadOutcome(bannerKind(self->size_), self->unit_)) {
                self->onAdFailedToLoad.raise(*error);
                return;
            }
            self->loaded_ = true;
            // Each change to a flag that onScreen() reads is followed by a touch() of the screen;
            // keep the pair together when adding another such flag.
            c.screen.touch();
            self->onAdLoaded.raise();
        });
    }
    void show() override {
        const auto& ctx = sdk_.context();
        ctx.calls.add("banner.show " + unit_ + " " + sizeText(size_));
        // A failing show leaves hidden_ as it was: a hidden banner stays hidden, and one already
        // visible stays visible. No event reports it.
        if (ctx.settings.show(bannerKind(size_)) == ShowSetting::Fail) return;
        hidden_ = false;
        ctx.screen.touch();
    }
    void hide() override {
        sdk_.context().calls.add("banner.hide " + unit_ + " " + sizeText(size_));
        hidden_ = true;
        sdk_.context().screen.touch();
    }
    void destroy() override {
        sdk_.context().calls.add("banner.destroy " + unit_);
        // Just marks the banner; the object lives on while someone owns it. onScreen() turns false
        // at once, and a load still pending ends without an event.
        destroyed_ = true;
        sdk_.context().screen.touch();
    }

private:
    // Held by reference, as in the other ad classes, so the SDK must outlive any use of the ad.
    StandInAdSdk& sdk_;
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false, hidden_ = false, destroyed_ = false;
};

// ---------------------------------------------------------------- full-screen helpers

/// Puts the ad up; when it is closed (button or `close_seconds`), `closed` runs on the worker
/// with the seconds it was up.
template <class Ad>
void putUp(StandInAdSdk& sdk, const std::shared_ptr<Ad>& ad, FullScreenState& st, AdFormat format,
           std::function<void(Ad&, double)> closed) {
    const auto& ctx = sdk.context();
    std::weak_ptr<Ad> w = ad;
    // One closure serves both the button and the timer. It refers to st, which lives inside the
    // ad, so st may be read only after the lock has succeeded.
    auto close = [w, &sdk, &st, closed] {
        auto self = w.lock();
        if (!self) return;
        const auto& c = sdk.context();
        // The opening time has to be read before remove() takes the entry off the screen.
        double shownAt = 0;
        for (const auto& f : c.screen.fullScreen())
            if (f.id == st.screenId) shownAt = f.shownAt;
        // Guards against a second close: whichever of button and timer comes later finds nothing
        // to remove and stops, so `closed` is not run twice for one showing.
        if (!c.screen.remove(st.screenId)) return;
        // Measured here and not in the posted task, so time spent waiting in the queue doesn't
        // count. Opened at 2.0 and closed at 7.1 gives 5.1 s, enough for a reward.
        const double watched = c.worker.now() - shownAt;
        // The ad is locked anew when the task runs, because the last owner may have let go of it
        // in the meantime.
        c.soon([w, closed, watched] {
            if (auto s = w.lock()) closed(*s, watched);
        });
    };
    st.screenId = ctx.screen.open(format, st.unit, ctx.worker.now(), close);
    // With zero or a negative value no timer is set, and the ad stays up until its button is
    // pressed.
    if (float after = ctx.settings.closeSeconds(); after > 0) {
        // The id is copied so that the timer is tied to this one showing; if the ad has already
        // been closed by then, isOpen() is false and the timer does nothing.
        const uint64_t id = st.screenId;
        ctx.worker.schedule(after, [&sdk, id, close] {
            if (sdk.context().screen.isOpen(id)) close();
        });
    }
}

// ---------------------------------------------------------------- interstitial

class StandInInterstitial : public InterstitialAd,
                            public std::enable_shared_from_this<StandInInterstitial> {
public:
    StandInInterstitial(StandInAdSdk& sdk, std::string unit) : sdk_(sdk) {
        st_.unit = std::move(unit);
    }
    const std::string& unitId() const override { return st_.unit; }
    // False for a destroyed ad even if its load had completed, so show() needs this one test to
    // refuse both cases.
    bool isLoaded() const override { return st_.loaded && !st_.isDestroyed; }
    bool destroyed() const override { return st_.isDestroyed; }

    void loadAd(const AdRequest&) override {
        sdk_.context().calls.add("interstitial.load " + st_.unit);
        sdk_.context().later(DelayStep::Load, [w = weak_from_this()] {
            auto self = w.lock();
            if (!self || self->st_.isDestroyed) return;
            if (auto error = self->sdk_.loadOutcome(AdFormat::Interstitial, self->st_.unit)) {
                self->onAdFailedToLoad.raise(*error);
                return;
            }
            self->st_.loaded = true;
            self->onAdLoaded.raise();
        });
    }
    void show() override {
        const auto& ctx = sdk_.context();
        ctx.calls.add("interstitial.show " + st_.unit);
        // Refused with a warning alone: an interstitial raises no failure event for a show, so the
        // game hears neither opening nor closed.
        if (!isLoaded()) {
            ctx.log.warning("ad stand-in: interstitial '{0}' is not loaded; nothing is shown",
                            st_.unit);
            return;
        }
        st_.loaded = false;  // an ad shows once
        if (ctx.settings.show(AdFormat::Interstitial) == ShowSetting::Fail) {
            ctx.log.warning("ad stand-in: interstitial '{0}' failed to show", st_.unit);
            return;
        }
        // The placeholder is up before show() returns, whereas the opening event is posted and
        // reaches the game later.
        putUp<StandInInterstitial>(sdk_, shared_from_this(), st_, AdFormat::Interstitial,
                                   [](StandInInterstitial& ad, double) {
                                       if (!ad.st_.isDestroyed) ad.onAdClosed.raise();
                                   });
        ctx.soon([w = weak_from_this()] {
            if (auto self = w.lock(); self && !self->st_.isDestroyed) self->onAdOpening.raise();
        });
    }
    void destroy() override {
        sdk_.context().calls.add("interstitial.destroy " + st_.unit);
        // A placeholder already on screen is not taken down here. Closing it still removes it, but
        // the close step sees this flag and raises nothing.
        st_.isDestroyed = true;
    }

private:
    StandInAdSdk& sdk_;
    FullScreenState st_;
};

// ---------------------------------------------------------------- rewarded

class StandInRewarded : public RewardedAd, public std::enable_shared_from_this<StandInRewarded> {
public:
    StandInRewarded(StandInAdSdk& sdk, std::string unit) : sdk_(sdk) { st_.unit = std::move(unit); }
    const std::string& unitId() const override { return st_.unit; }
    bool isLoaded() const override { return st_.loaded && !st_.isDestroyed; }
    bool destroyed() const override { return st_.isDestroyed; }

    void loadAd(const AdRequest&) override {
        sdk_.context().calls.add("rewarded.load " + st_.unit);
        sdk_.context().later(DelayStep::Load, [w = weak_from_this()] {
            auto self = w.lock();
            if (!self || self->st_.isDestroyed) return;
            if (auto error = self->sdk_.loadOutcome(AdFormat::Rewarded, self->st_.unit)) {
                self->onAdFailedToLoad.raise(*error);
                return;
            }
            self->st_.loaded = true;
            self->onAdLoaded.raise();
        });
    }
    void show() override {
        const auto& ctx = sdk_.context();
        ctx.calls.add("rewarded.show " + st_.unit);
        // Both failures go through soon(), so the handler never runs inside show(). The error is
        // moved into the task because the task outlives this call's locals.
        auto fail = [&](int code, std::string message) {
            ctx.soon([w = weak_from_this(), error = AdError{code, std::move(message)}] {
                if (auto self = w.lock(); self && !self->st_.isDestroyed)
                    self->onAdFailedToShow.raise(error);
            });
        };
        // An ad that was never loaded, was already shown or is destroyed ends here with kNotReady;
        // in the destroyed case the posted task then drops the event.
        if (!isLoaded()) return fail(kNotReady, "The ad is not loaded");
        st_.loaded = false;
        if (ctx.settings.show(AdFormat::Rewarded) == ShowSetting::Fail)
            return fail(kShowFailed, "The ad failed to show");
        putUp<StandInRewarded>(sdk_, shared_from_this(), st_, AdFormat::Rewarded,
                               [](StandInRewarded& ad, double watched) {
                                   if (ad.st_.isDestroyed) return;
                                   // The limit is inclusive: 4.9 s pays nothing, 5.0 s pays. The
                                   // reward is raised before the close event, so a handler for the
                                   // close can already rely on it.
                                   if (watched >= StandInAdSdk::kRewardSeconds)
                                       ad.onUserEarnedReward.raise(kReward);
                                   ad.onAdClosed.raise();
                               });
        ctx.soon([w = weak_from_this()] {
            if (auto self = w.lock(); self && !self->st_.isDestroyed) self->onAdOpening.raise();
        });
    }
    void destroy() override {
        sdk_.context().calls.add("rewarded.destroy " + st_.unit);
        st_.isDestroyed = true;
    }

private:
    StandInAdSdk& sdk_;
    FullScreenState st_;
};

// ---------------------------------------------------------------- rewarded interstitial

class StandInRewardedInterstitial
    : public RewardedInterstitialAd,
      public std::enable_shared_from_this<StandInRewardedInterstitial> {
public:
    StandInRewardedInterstitial(StandInAdSdk& sdk, std::string unit) : sdk_(sdk) {
        st_.unit = std::move(unit);
        st_.loaded = true;  // handed out only once loaded
    }
    const std::string& unitId() const override { return st_.unit; }
    bool destroyed() const override { return st_.isDestroyed; }

    void show(RewardCallback onReward) override {
        const auto& ctx = sdk_.context();
        ctx.calls.add("rewarded_interstitial.show " + st_.unit);
        if (st_.isDestroyed) {
            ctx.log.warning(
                "ad stand-in: rewarded interstitial '{0}' was destroyed; nothing "
                "is shown",
                st_.unit);
            return;
        }
        // A second show and a show set to fail are reported alike, with kShowFailed; there is no
        // separate "not ready" error as for rewarded ads. A destroyed ad has been turned away
        // above.
        if (!st_.loaded || ctx.settings.show(AdFormat::RewardedInterstitial) == ShowSetting::Fail) {
            st_.loaded = false;
            ctx.soon([w = weak_from_this()] {
                if (auto self = w.lock(); self && !self->st_.isDestroyed)
                    self->onAdFailedToPresentFullScreenContent.raise(
                        AdError{kShowFailed, "The ad failed to present"});
            });
            return;
        }
        st_.loaded = false;
        // The close step keeps its own copy of onReward, since the reward falls due long after
        // show() has returned. A null callback is allowed: the reward is skipped and the dismissal
        // is still raised.
        putUp<StandInRewardedInterstitial>(
            sdk_, shared_from_this(), st_, AdFormat::RewardedInterstitial,
            [onReward](StandInRewardedInterstitial& ad, double watched) {
                if (ad.st_.isDestroyed) return;
                if (watched >= StandInAdSdk::kRewardSeconds && onReward) onReward(kReward);
                ad.onAdDidDismissFullScreenContent.raise();
            });
        // Presentation and payment are raised in one task, in that order.
        ctx.soon([w = weak_from_this()] {
            auto self = w.lock();
            if (!self || self->st_.isDestroyed) return;
            self->onAdDidPresentFullScreenContent.raise();
            self->onPaidEvent.raise(kPaid);
        });
    }
    void destroy() override {
        sdk_.context().calls.add("rewarded_interstitial.destroy " + st_.unit);
        st_.isDestroyed = true;
    }

private:
    StandInAdSdk& sdk_;
    FullScreenState st_;
};

// ---------------------------------------------------------------- app-open

class StandInAppOpen : public AppOpenAd, public std::enable_shared_from_this<StandInAppOpen> {
public:
    StandInAppOpen(StandInAdSdk& sdk, std::string unit) : sdk_(sdk) {
        st_.unit = std::move(unit);
        // True from the start because loadAppOpen() constructs the ad only after the load has
        // succeeded; the first show clears it.
        st_.loaded = true;
    }
    const std::string& unitId() const override { return st_.unit; }
    bool destroyed() const override { return st_.isDestroyed; }

    void show() override {
        const auto& ctx = sdk_.context();
        ctx.calls.add("app_open.show " + st_.unit);
        if (st_.isDestroyed) {
            ctx.log.warning("ad stand-in: app-open ad '{0}' was destroyed; nothing is shown",
                            st_.unit);
            return;
        }
        // Testing `loaded` first means a used-up ad fails whatever the show setting says. Either
        // way the ad can't be shown afterwards.
        if (!st_.loaded || ctx.settings.show(AdFormat::AppOpen) == ShowSetting::Fail) {
            st_.loaded = false;
            ctx.soon([w = weak_from_this()] {
                if (auto self = w.lock(); self && !self->st_.isDestroyed)
                    self->onAdFailedToPresentFullScreenContent.raise(
                        AdError{kShowFailed, "The ad failed to present"});
            });
            return;
        }
        st_.loaded = false;
        putUp<StandInAppOpen>(sdk_, shared_from_this(), st_, AdFormat::AppOpen,
                              [](StandInAppOpen& ad, double) {
                                  if (!ad.st_.isDestroyed)
                                      ad.onAdDidDismissFullScreenContent.raise();
                              });
        // Raises presented, impression and paid in this fixed order, all ahead of the dismissal
        // that a later close brings.
        ctx.soon([w = weak_from_this()] {
            auto self = w.lock();
            if (!self || self->st_.isDestroyed) return;
            self->onAdDidPresentFullScreenContent.raise();
            self->onAdDidRecordImpression.raise();
            self->onPaidEvent.raise(kPaid);
        });
    }
    void destroy() override {
        sdk_.context().calls.add("app_open.destroy " + st_.unit);
        st_.isDestroyed = true;
    }

private:
    StandInAdSdk& sdk_;
    FullScreenState st_;
};

}  // namespace

// ---------------------------------------------------------------- the SDK

StandInAdSdk::StandInAdSdk(StandInContext ctx) : ctx_(ctx), consent_(ctx) {}
StandInAdSdk::~StandInAdSdk() = default;

void StandInAdSdk::setIOSAppPauseOnBackground(bool pause) {
    ctx_.calls.add(std::string("ads.pauseOnBackground ") + (pause ? "true" : "false"));
}

void StandInAdSdk::setRequestConfiguration(const RequestConfiguration& config) {
    // The device ids are appended to one log entry: ids "a" and "b" give "ads.requestConfiguration
    // a b". The whole configuration replaces the former one; nothing is merged.
    std::string call = "ads.requestConfiguration";
    for (const std::string& id : config.testDeviceIds)
        call += " " + id;
    ctx_.calls.add(std::move(call));
    config_ = config;
}

void StandInAdSdk::initialize(InitCallback done) {
    ctx_.calls.add("ads.initialize");
    // Throw and Silent are settled here, inside the call, and post no task. Fail goes on like Ok,
    // since it is a completion that arrives after the delay with `ready` false.
    switch (ctx_.settings.start()) {
        case StartSetting::Throw:
            throw ServiceError("the ad SDK failed to start");
        case StartSetting::Silent:
            return;  // the completion never comes
        case StartSetting::Ok:
        case StartSetting::Fail:
            break;
    }
    ctx_.later(DelayStep::Start, [this, done = std::move(done)] {
        InitializationStatus status;
        // The setting is read again at completion time. An empty callback is accepted, and the
        // start then ends unnoticed.
        status.ready = ctx_.settings.start() != StartSetting::Fail;
        if (!status.ready) status.description = "The ad SDK could not start";
        if (done) done(status);
    });
}

std::string StandInAdSdk::sampleUnit(AdFormat format) const {
    // The three banner kinds share one sample unit, "kestrel-sample/banner"; other formats use
    // their own name, as in "kestrel-sample/app_open".
    switch (format) {
        case AdFormat::Banner:
        case AdFormat::SmartBanner:
        case AdFormat::RectBanner:
            return std::string(kSamplePublisher) + "/banner";
        default:
            return std::string(kSamplePublisher) + "/" + std::string(formatName(format));
    }
}

std::optional<AdError> StandInAdSdk::loadOutcome(AdFormat format, const std::string& unit) const {
    // Checked before anything else, so while offline even a malformed unit id reports a network
    // error.
    if (ctx_.offline()) return AdError{kNetworkError, "Network error: the device is offline"};
    const size_t slash = unit.find('/');
    // Both sides of the first slash must be non-empty. For "pub/" the slash is at 3 and the size
    // is 4, so slash + 1 equals the size and the id is refused; "/x" fails with the slash at 0.
    // Blanks, tabs and line ends are refused anywhere.
    if (unit.empty() || slash == 0 || slash == std::string::npos || slash + 1 == unit.size() ||
        unit.find_first_of(" \t\r\n") != std::string::npos)
        return AdError{kInvalidRequest, "Invalid ad unit id '" + unit + "'"};
    // Units of the sample publisher are tied to a format: "kestrel-sample/banner" asked for as
    // app-open differs from "kestrel-sample/app_open" and is refused. Other publishers' units are
    // not matched against the format.
    if (unit.starts_with(std::string(kSamplePublisher) + "/") && unit != sampleUnit(format))
        return AdError{kInvalidRequest, "Ad unit '" + unit + "' is not a " +
                                            std::string(formatName(format)) + " unit"};
    // Consulted last, so the fill setting matters just for a well-formed unit on a working
    // network.
    switch (ctx_.settings.fill(format)) {
        case FillSetting::NoFill:
            return AdError{kNoFill, "No fill"};
        case FillSetting::Error:
            return AdError{kInternalError, "Internal error"};
        case FillSetting::Ok:
            break;
    }
    return std::nullopt;
}

template <class T>
std::shared_ptr<T> StandInAdSdk::keep(std::shared_ptr<T> ad) {
    AdFormat format;
    // The branches compare concrete classes, so T must be the class that was constructed, not its
    // interface. Whatever is not listed counts as app-open; a new ad class needs its own branch.
    if constexpr (std::is_same_v<T, StandInBanner>)
        format = bannerKind(ad->size());
    else if constexpr (std::is_same_v<T, StandInInterstitial>)
        format = AdFormat::Interstitial;
    else if constexpr (std::is_same_v<T, StandInRewarded>)
        format = AdFormat::Rewarded;
    else if constexpr (std::is_same_v<T, StandInRewardedInterstitial>)
        format = AdFormat::RewardedInterstitial;
    else
        format = AdFormat::AppOpen;
    // The entry erases the ad's type to void, so the typed pointer for destroyed() is captured
    // here. It stays valid because the same entry owns the ad.
    T* raw = ad.get();
    made_.push_back({format, ad, [raw] { return raw->destroyed(); }});
    return ad;
}

std::shared_ptr<BannerView> StandInAdSdk::createBanner(std::string unitId, AdSize size,
                                                       AdPosition position) {
    // Recorded before unitId is moved into the view on the next statement; after that the string
    // can't be relied on.
    ctx_.calls.add("banner.create " + unitId + " " + sizeText(size) + " " +
                   std::string(positionName(position)));
    auto view = keep(std::make_shared<StandInBanner>(*this, std::move(unitId), size, position));
    // A banner joins the screen once, at creation, while a full-screen ad joins it at each show
    // through putUp().
    ctx_.screen.addBanner(view);
    return view;
}

std::shared_ptr<InterstitialAd> StandInAdSdk::createInterstitial(std::string unitId) {
    ctx_.calls.add("interstitial.create " + unitId);
    return keep(std::make_shared<StandInInterstitial>(*this, std::move(unitId)));
}

std::shared_ptr<RewardedAd> StandInAdSdk::createRewarded(std::string unitId) {
    ctx_.calls.add("rewarded.create " + unitId);
    return keep(std::make_shared<StandInRewarded>(*this, std::move(unitId)));
}

void StandInAdSdk::loadRewardedInterstitial(std::string unitId, const AdRequest&,
                                            RewardedInterstitialAd::LoadCallback done) {
    ctx_.calls.add("rewarded_interstitial.load " + unitId);
    ctx_.later(DelayStep::Load, [this, unitId = std::move(unitId), done = std::move(done)] {
        // Without a callback nobody could receive the ad, so none is made and the outcome isn't
        // even worked out.
        if (!done) return;
        if (auto error = loadOutcome(AdFormat::RewardedInterstitial, unitId)) {
            done(nullptr, error);
            return;
        }
        // The callback gets either an ad or an error, never both. keep() comes first, so the SDK
        // already shares ownership when the game sees the ad.
        done(keep(std::make_shared<StandInRewardedInterstitial>(*this, unitId)), std::nullopt);
    });
}

// Works like loadRewardedInterstitial(); the orientation and the request have no influence on the
// result.
void StandInAdSdk::loadAppOpen(std::string unitId, ScreenOrientation, const AdRequest&,
                               AppOpenAd::LoadCallback done) {
    ctx_.calls.add("app_open.load " + unitId);
    ctx_.later(DelayStep::Load, [this, unitId = std::move(unitId), done = std::move(done)] {
        if (!done) return;
        if (auto error = loadOutcome(AdFormat::AppOpen, unitId)) {
            done(nullptr, error);
            return;
        }
        done(keep(std::make_shared<StandInAppOpen>(*this, unitId)), std::nullopt);
    });
}

void StandInAdSdk::appPaused(bool paused) {
    const AppState state = paused ? AppState::Background : AppState::Foreground;
    ctx_.calls.add("app." + std::string(paused ? "background" : "foreground"));
    // The state is copied into the task, so a quick pause and resume delivers both values instead
    // of the latest one twice.
    ctx_.soon([this, state] { appState_.raise(state); });
}

int StandInAdSdk::undestroyed(AdFormat format) const {
    // Banner kinds are counted apart: a medium rectangle counts under RectBanner and not under
    // Banner. Closing an ad doesn't lower the count; destroy() does.
    return int(std::count_if(made_.begin(), made_.end(),
                             [&](const Made& m) { return m.format == format && !m.destroyed(); }));
}

}  // namespace engine::services
