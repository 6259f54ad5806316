// Test helper (not part of the library): the game test world with the advertising facade set
// of the scenes, the stand-ins' settings and call record, and log lookups.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ads/AdsManager.h"
#include "content/ads/AdsScenes.h"
#include "content/testing/GameTest.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/StandInAdSdk.h"

namespace game::testing {

class AdsTest : public content::testing::GameTest {
protected:
public:
    static constexpr float kStarted = 5.5f;  ///< s: the first read saw the device online
    static constexpr float kLoaded = 13;     ///< s: the loading sequence's loads have ended

protected:
    engine::services::PlatformServices& services() {
        return *engine.system<engine::services::PlatformServices>();
    }
    engine::services::StandInScreen& screen() { return services().screen(); }
    /// Applies stand-in settings, `{name, value}` pairs.
    void set(std::initializer_list<std::pair<std::string_view, std::string_view>> settings) {
        for (const auto& [name, value] : settings)
            ASSERT_TRUE(services().set(name, value)) << name << " " << value;
    }
    /// Loads a scene holding the facade set (and what `extra` adds); returns the facade.
    AdsManager& load(const Builder& extra = {}) {
        scene([extra](engine::Scene& s) {
            content::ads::buildFacade(s);
            if (extra) extra(s);
        });
        return *AdsManager::Instance.get();
    }

    /// How many kept log lines read exactly `text`.
    int lines(std::string_view text) {
        int n = 0;
        for (const auto& l : engine.log().last(engine::Log::kRingLines))
            n += l.text == text;
        return n;
    }
    bool logged(std::string_view text) { return lines(text) > 0; }
    /// Whether some kept log line starts with `prefix`.
    bool loggedStart(std::string_view prefix) {
        for (const auto& l : engine.log().last(engine::Log::kRingLines))
            if (l.text.starts_with(prefix)) return true;
        return false;
    }
    /// The stand-ins' calls that start with `prefix`, oldest first.
    std::vector<std::string> calls(std::string_view prefix = {}) {
        std::vector<std::string> out;
        for (const std::string& c : services().calls())
            if (c.starts_with(prefix)) out.push_back(c);
        return out;
    }
    int count(std::string_view prefix) { return int(calls(prefix).size()); }
    /// Seconds from now to the pending call of `method` on the facade; negative when none.
    double dueIn(const AdsManager& m, const char* method) {
        const double due = engine.scheduler().dueTime(m, method);
        return due < 0 ? -1 : due - engine.time().timeAsDouble();
    }
    /// Closes the newest full-screen ad, as its "Close" button does.
    bool close() { return screen().close(); }
};

}  // namespace game::testing
