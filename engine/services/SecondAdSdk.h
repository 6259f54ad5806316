// The second advertising SDK: initialise with a game id, load and show placements by id; it
// answers through listener objects.
//
// Threads: listener calls arrive on the services' worker thread, some time after the call
// that caused them and never inside it. Listeners are held weakly: a listener that is gone
// by then hears nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine::services {

enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadError { Unknown, InitializeFailed, Internal, InvalidArgument, NoFill, Timeout };
enum class ShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError,
    Timeout
};
enum class ShowCompletionState { Skipped, Completed, Unknown };

/// The enumerators' own names ("NoFill", "NotReady", "Completed" ...).
std::string_view errorName(InitializationError e);
std::string_view errorName(LoadError e);
std::string_view errorName(ShowError e);
std::string_view completionName(ShowCompletionState s);

class InitializationListener {
public:
    virtual ~InitializationListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener {
public:
    virtual ~LoadListener() = default;
    virtual void onAdLoaded(const std::string& placementId) = 0;
    virtual void onAdFailedToLoad(const std::string& placementId, LoadError error,
                                  const std::string& message) = 0;
};

class ShowListener {
public:
    virtual ~ShowListener() = default;
    virtual void onShowFailure(const std::string& placementId, ShowError error,
                               const std::string& message) = 0;
    virtual void onShowStart(const std::string& placementId) = 0;
    virtual void onShowClick(const std::string& placementId) = 0;
    virtual void onShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

class SecondAdSdk {
public:
    /// The placements the stand-in serves.
    static constexpr const char* kInterstitialPlacement = "Interstitial_Android";
    static constexpr const char* kRewardedPlacement = "Rewarded_Android";

    virtual ~SecondAdSdk() = default;
    virtual void initialize(std::string gameId, bool testMode,
                            std::weak_ptr<InitializationListener> listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual void load(std::string placementId, std::weak_ptr<LoadListener> listener) = 0;
    /// Shows a loaded placement; one that is not loaded fails with NotReady.
    virtual void show(std::string placementId, std::weak_ptr<ShowListener> listener) = 0;
};

}  // namespace engine::services
