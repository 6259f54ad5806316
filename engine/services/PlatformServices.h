// The engine module that offers the platform services to the game's facades: reachability,
// the two advertising SDKs and analytics, each through its interface, with the local stand-ins
// behind them. Nothing leaves the machine: the stand-ins answer from their settings.
//
// Threads: callbacks run on one worker thread once their delay has passed on the unscaled
// clock. The worker runs in step with the frame: in the animate step the game thread lets it
// deliver everything that fell due and waits for it, so a run repeats exactly. Callbacks that
// their own delivery schedules wait for the next frame's pass.
//
// On screen: the canvas "AdStandIn" in the persistent scene, above every other canvas, holds
// the placeholders ("Banner", "SmartBanner", "RectBanner", the full-screen panels with their
// "Close" button and "ConsentForm" with "Accept" and "Decline"), each active only while on
// screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/System.h"
#include "engine/services/AdSdk.h"
#include "engine/services/Analytics.h"
#include "engine/services/Reachability.h"
#include "engine/services/SecondAdSdk.h"
#include "engine/services/ServiceSettings.h"

namespace engine {
class Engine;
}

namespace engine::services {

class ServiceWorker;
class StandInAdSdk;
class StandInAnalytics;
class StandInReachability;
class StandInSecondAdSdk;
class AdStandInCanvas;
class StandInScreen;

class PlatformServices : public System {
public:
    explicit PlatformServices(Engine& engine, ServiceSettings settings = {});
    ~PlatformServices() override;
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    Reachability& reachability();
    AdSdk& ads();
    SecondAdSdk& secondAds();
    Analytics& analytics();

    const ServiceSettings& settings() const { return settings_; }
    /// Changes one setting mid-run (the script verb `service NAME VALUE`); a bad one is a log
    /// line and changes nothing.
    bool set(std::string_view name, std::string_view value);

    /// Every call the facades made of the stand-ins, oldest first ("ads.initialize",
    /// "banner.load unit 320x50 TopLeft" ...), for tests.
    std::vector<std::string> calls() const;
    void clearCalls();
    std::thread::id workerThread() const;
    size_t pendingCallbacks() const;
    /// Delivers what fell due by now and updates the placeholders, as the frame does.
    void deliverDue();

    /// The stand-in behind each interface, what they have on screen and its placeholders.
    StandInAdSdk& adStandIn() { return *ads_; }
    StandInSecondAdSdk& secondStandIn() { return *second_; }
    StandInScreen& screen();
    AdStandInCanvas& placeholders();

    // System hooks.
    void animate() override;
    void applicationPause(bool paused) override;
    bool scriptCommand(std::string_view verb, const std::vector<std::string>& args) override;

private:
    struct Shared;
    void applyMemory();

    Engine& engine_;
    ServiceSettings settings_;
    std::unique_ptr<Shared> shared_;
    std::unique_ptr<ServiceWorker> worker_;
    std::unique_ptr<StandInReachability> reachability_;
    std::unique_ptr<StandInAdSdk> ads_;
    std::unique_ptr<StandInSecondAdSdk> second_;
    std::unique_ptr<StandInAnalytics> analytics_;
    std::unique_ptr<AdStandInCanvas> canvas_;
};

}  // namespace engine::services
