// What the stand-ins have on screen: the full-screen ads in the order they opened, the banner
// views, and the consent form. The placeholders on the "AdStandIn" canvas follow it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdTypes.h"
#include "engine/services/BannerView.h"

namespace engine::services {

class StandInScreen {
public:
    struct FullScreen {
        uint64_t id;
        AdFormat format;
        std::string unit;  ///< unit or placement id
        double shownAt;    ///< s of unscaled time
        std::function<void()> close;
    };

    /// Puts a full-screen ad up; `close` takes it down (the "Close" button, a timed close).
    uint64_t open(AdFormat format, std::string unit, double now, std::function<void()> close);
    /// Takes an ad down; false when it was no longer up.
    bool remove(uint64_t id);
    bool isOpen(uint64_t id) const;
    /// Closes the newest ad of `format` on screen (any format: the newest); false when none.
    bool close(std::optional<AdFormat> format = std::nullopt);
    const std::vector<FullScreen>& fullScreen() const { return fullScreen_; }

    void addBanner(std::shared_ptr<BannerView> view);
    const std::vector<std::shared_ptr<BannerView>>& banners() const { return banners_; }

    /// Puts the consent form up; `answer` runs with true for "Accept", false for "Decline".
    void showConsent(std::function<void(bool)> answer);
    bool consentShown() const { return bool(consentAnswer_); }
    /// The user's answer: the form goes away and its callback runs; false when none was up.
    bool answerConsent(bool accept);

    /// Counts every change, so the placeholders resync only when something moved.
    uint64_t version() const { return version_; }
    void touch() { ++version_; }

private:
    std::vector<FullScreen> fullScreen_;
    std::vector<std::shared_ptr<BannerView>> banners_;
    std::function<void(bool)> consentAnswer_;
    uint64_t nextId_ = 1;
    uint64_t version_ = 0;
};

}  // namespace engine::services
