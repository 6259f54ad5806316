// A banner view of the first advertising SDK: made for one unit id, size and anchor, loaded
// once, then shown and hidden as often as the game likes.
#pragma once

#include <string>

#include "engine/services/AdTypes.h"
#include "engine/services/Event.h"

namespace engine::services {

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual const std::string& unitId() const = 0;
    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
    virtual bool loaded() const = 0;
    /// Loaded and not hidden: the box is on screen.
    virtual bool onScreen() const = 0;

    Event<> onAdLoaded;
    Event<const AdError&> onAdFailedToLoad;
    Event<> onAdOpening;
    Event<> onAdClosed;
};

}  // namespace engine::services
