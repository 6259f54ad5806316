#include "engine/services/PlatformServices.h"

#include "engine/core/Engine.h"
#include "engine/services/AdStandInCanvas.h"
#include "engine/services/StandInAdSdk.h"
#include "engine/services/StandInAnalytics.h"
#include "engine/services/StandInReachability.h"
#include "engine/services/StandInSecondAdSdk.h"

namespace engine::services {

// The call record and the screen are shared by every stand-in; they live with the module.
struct PlatformServices::Shared {
    CallRecord calls;
    StandInScreen screen;
};

PlatformServices::PlatformServices(Engine& engine, ServiceSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      shared_(std::make_unique<Shared>()),
      worker_(std::make_unique<ServiceWorker>(
          [&engine] { return engine.time().unscaledTimeAsDouble(); })) {
    StandInContext ctx{engine.log(), settings_, *worker_, shared_->calls, shared_->screen};
    reachability_ = std::make_unique<StandInReachability>(ctx);
    ads_ = std::make_unique<StandInAdSdk>(ctx);
    second_ = std::make_unique<StandInSecondAdSdk>(ctx);
    analytics_ = std::make_unique<StandInAnalytics>(ctx);
    canvas_ = std::make_unique<AdStandInCanvas>(engine, shared_->screen);
    // Settings given at construction never pass through set(), so their memory figure is handed to
    // the device here.
    applyMemory();
}

PlatformServices::~PlatformServices() {
    // The worker stops first: no callback may run into stand-ins being taken apart.
    worker_.reset();
}

Reachability& PlatformServices::reachability() {
    return *reachability_;
}
AdSdk& PlatformServices::ads() {
    return *ads_;
}
SecondAdSdk& PlatformServices::secondAds() {
    return *second_;
}
Analytics& PlatformServices::analytics() {
    return *analytics_;
}

bool PlatformServices::set(std::string_view name, std::string_view value) {
    const bool ok = settings_.apply(name, value, engine_.log());
    // A refused value must not reach the device, which keeps its earlier figure.
    if (ok && name == "memory_mb") applyMemory();
    return ok;
}

void PlatformServices::applyMemory() {
    if (auto mb = settings_.memoryMB()) engine_.device().setSystemMemoryMB(*mb);
}

std::vector<std::string> PlatformServices::calls() const {
    return shared_->calls.all();
}

void PlatformServices::clearCalls() {
    shared_->calls.clear();
}

std::thread::id PlatformServices::workerThread() const {
    return worker_->id();
}

size_t PlatformServices::pendingCallbacks() const {
    return worker_->pending();
}

StandInScreen& PlatformServices::screen() {
    return shared_->screen;
}

AdStandInCanvas& PlatformServices::placeholders() {
    return *canvas_;
}

void PlatformServices::deliverDue() {
    // Callbacks run first, so what they show or close is on the placeholders in the same frame.
    worker_->deliver();
    canvas_->sync();
}

void PlatformServices::animate() {
    deliverDue();
}

void PlatformServices::applicationPause(bool paused) {
    ads_->appPaused(paused);
}

bool PlatformServices::scriptCommand(std::string_view verb, const std::vector<std::string>& args) {
    // A wrong argument count leaves the command unclaimed, while a refused value still counts as
    // handled.
    if (verb != "service" || args.size() != 2) return false;
    set(args[0], args[1]);
    return true;
}

}  // namespace engine::services
