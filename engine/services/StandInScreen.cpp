/*
 * Keeps the list of open full-screen ads, the banners and a pending consent answer, and raises the
 * version when one of them changes. An ad leaves the list through remove(); close() just runs the
 * callback given to open(), which is expected to call remove() itself.
 */
#include "engine/services/StandInScreen.h"

#include <algorithm>
#include <utility>

namespace engine::services {

uint64_t StandInScreen::open(AdFormat format, std::string unit, double now,
                             std::function<void()> close) {
    // Ids start at 1, so callers can use 0 for an ad not opened yet.
    fullScreen_.push_back({nextId_, format, std::move(unit), now, std::move(close)});
    touch();
    return nextId_++;
}

bool StandInScreen::remove(uint64_t id) {
    auto it = std::find_if(fullScreen_.begin(), fullScreen_.end(),
                           [&](const FullScreen& f) { return f.id == id; });
    if (it == fullScreen_.end()) return false;
    fullScreen_.erase(it);
    touch();
    return true;
}

bool StandInScreen::isOpen(uint64_t id) const {
    return std::any_of(fullScreen_.begin(), fullScreen_.end(),
                       [&](const FullScreen& f) { return f.id == id; });
}

bool StandInScreen::close(std::optional<AdFormat> format) {
    for (auto it = fullScreen_.rbegin(); it != fullScreen_.rend(); ++it) {
        if (format && it->format != *format) continue;
        // A copy, because erasing the entry would destroy the function while it runs.
        auto close = it->close;  // the close takes the entry away
        close();
        return true;
    }
    return false;
}

void StandInScreen::addBanner(std::shared_ptr<BannerView> view) {
    banners_.push_back(std::move(view));
    touch();
}

void StandInScreen::showConsent(std::function<void(bool)> answer) {
    consentAnswer_ = std::move(answer);
    touch();
}

bool StandInScreen::answerConsent(bool accept) {
    if (!consentAnswer_) return false;
    auto answer = std::move(consentAnswer_);
    // Cleared before the answer runs, so a new form put up from inside the answer is kept.
    consentAnswer_ = nullptr;
    touch();
    answer(accept);
    return true;
}

}  // namespace engine::services
