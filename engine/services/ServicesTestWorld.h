// Test helper (not part of the library): an engine with the platform services, frames of
// 1/30 s on the unscaled clock, and the settings given as `NAME VALUE` lines.
#pragma once

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/StandInAdSdk.h"
#include "engine/services/StandInScreen.h"
#include "engine/services/StandInSecondAdSdk.h"
#include "engine/ui/UiSystem.h"

namespace engine::services::testing {

struct ServicesWorld {
    static constexpr float kFrame = 1.0f / 30;  ///< s

    Engine engine;
    PlatformServices& services;

    /// With `ui`, the UI module comes first and the placeholders are built.
    explicit ServicesWorld(std::string_view settings = {}, bool ui = false)
        : services(install(engine, settings, ui)) {}

    /// Runs frames until `s` more seconds of unscaled time have passed.
    void seconds(double s) {
        const double end = engine.time().unscaledTimeAsDouble() + s - kFrame * 0.5;
        while (engine.time().unscaledTimeAsDouble() < end)
            engine.frame(kFrame);
    }
    AdSdk& ads() { return services.ads(); }
    SecondAdSdk& second() { return services.secondAds(); }
    StandInScreen& screen() { return services.screen(); }
    bool logged(std::string_view text) { return engine.log().contains(text); }

private:
    static PlatformServices& install(Engine& e, std::string_view settings, bool ui) {
        e.log().setEcho(false);
        if (ui) e.addSystem<UiSystem>(e);
        ServiceSettings s;
        s.read(settings, e.log());
        return e.addSystem<PlatformServices>(e, s);
    }
};

}  // namespace engine::services::testing
