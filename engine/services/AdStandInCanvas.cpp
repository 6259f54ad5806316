/*
 * Shows ads and the consent form as UI objects that mirror the state of screen_. The entry point
 * is sync(): it calls build() once something has been shown, and from then on updates the objects
 * whenever the screen's version changes. There is one object per ad format, switched on or off and
 * never recreated by sync(). Button clicks go to an AdStandInPanel, which holds a pointer to the
 * same screen.
 */
#include "engine/services/AdStandInCanvas.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/services/AdStandInPanel.h"
#include "engine/services/StandInScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::services {

namespace {

constexpr Color kAdColor{0.2f, 0.25f, 0.45f, 0.95f};
constexpr Color kButtonColor{0.8f, 0.8f, 0.8f, 1};
constexpr Color kTextColor{1, 1, 1, 1};
constexpr Vec2 kButtonSize{160, 56};  ///< px

struct Kind {
    AdFormat format;
    const char* name;
};
// The format's value is also the index into units_ and objects_, so it must stay below
// kAdFormatCount. The names become the names of the UI objects.
constexpr Kind kKinds[] = {
    {AdFormat::Banner, "Banner"},
    {AdFormat::SmartBanner, "SmartBanner"},
    {AdFormat::RectBanner, "RectBanner"},
    {AdFormat::Interstitial, "Interstitial"},
    {AdFormat::Rewarded, "Rewarded"},
    {AdFormat::RewardedInterstitial, "RewardedInterstitial"},
    {AdFormat::AppOpen, "AppOpen"},
    {AdFormat::SecondInterstitial, "SecondInterstitial"},
    {AdFormat::SecondRewarded, "SecondRewarded"},
};

bool isBanner(AdFormat f) {
    return f == AdFormat::Banner || f == AdFormat::SmartBanner || f == AdFormat::RectBanner;
}

// Anchors are fractions of the parent, with {0, 0} at the bottom left. Center leaves the switch
// and takes the return at the end.
Vec2 anchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return {0.5f, 1};
        case AdPosition::Bottom:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::Center:
            break;
    }
    return {0.5f, 0.5f};
}

// Full width is tested first, so such a banner is a SmartBanner whatever its height; a size that
// matches neither test counts as Banner.
AdFormat kindOf(const BannerView& v) {
    if (v.size().fullWidth) return AdFormat::SmartBanner;
    return v.size() == AdSize::mediumRectangle() ? AdFormat::RectBanner : AdFormat::Banner;
}

Text& label(Engine& e, GameObject& parent, const std::string& text, int size) {
    GameObject& g = e.createObject("Unit", &parent);
    g.addComponent<RectTransform>().stretch();
    auto& t = g.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = kTextColor;
    t.alignment = TextAnchor::MiddleCenter;
    // Lets clicks pass through the text to the button under it.
    t.raycastTarget = false;
    return t;
}

// The name serves as object name, caption and the string registered with onClick, so changing it
// also changes what the panel is told. The anchor is also the pivot: {1, 1} with offset {-24, -24}
// puts the button 24 px inside the top right corner.
void button(Engine& e, GameObject& parent, const char* name, Vec2 anchor, Vec2 pos,
            AdStandInPanel& target) {
    GameObject& g = e.createObject(name, &parent);
    g.addComponent<RectTransform>().place(anchor, kButtonSize, pos, anchor);
    g.addComponent<Image>().color = kButtonColor;
    g.addComponent<Button>().onClick.add(target, name);
    Text& t = label(e, g, name, 24);
    t.color = Color{0, 0, 0, 1};
}

}  // namespace

void AdStandInCanvas::build() {
    // Set apart from root_, so that if the root is ever destroyed sync() stops at its null check
    // and does not build a second one.
    built_ = true;
    root_ = &engine_.createObject("AdStandIn");
    // Keeps the objects through scene loads, as build() runs only once.
    engine_.keepAcrossLoads(*root_);
    root_->addComponent<RectTransform>();
    root_->addComponent<Canvas>().sortOrder = kSortOrder;
    for (const Kind& k : kKinds) {
        GameObject& g = engine_.createObject(k.name, root_.get());
        // Switched off before its components are added; sync() turns it on when the format is on
        // screen.
        g.setActive(false);
        auto& rt = g.addComponent<RectTransform>();
        if (isBanner(k.format)) {
            rt.place({0.5f, 0.5f}, {320, 50});
        } else {
            rt.stretch();
            auto& panel = g.addComponent<AdStandInPanel>();
            panel.format = k.format;
            panel.screen = &screen_;
            button(engine_, g, "Close", {1, 1}, {-24, -24}, panel);
        }
        g.addComponent<Image>().color = kAdColor;
        units_[size_t(k.format)] = &label(engine_, g, "", isBanner(k.format) ? 18 : 32);
        objects_[size_t(k.format)] = &g;
    }
    GameObject& form = engine_.createObject("ConsentForm", root_.get());
    form.setActive(false);
    form.addComponent<RectTransform>().place({0.5f, 0.5f}, {640, 360});
    form.addComponent<Image>().color = kAdColor;
    auto& panel = form.addComponent<AdStandInPanel>();
    panel.screen = &screen_;
    label(engine_, form, "Consent", 32);
    // With a width of 160 and offsets of -100 and 100, the two buttons span -180 to -20 and 20 to
    // 180 around the middle, leaving 40 px between them.
    button(engine_, form, "Accept", {0.5f, 0}, {-100, 24}, panel);
    button(engine_, form, "Decline", {0.5f, 0}, {100, 24}, panel);
    consent_ = &form;
}

void AdStandInCanvas::sync() {
    if (!built_) {
        // Built once something goes on screen: runs without ads keep their scenes as they are.
        if (screen_.version() == 0 || !engine_.system<UiSystem>()) return;
        build();
    }
    if (!root_ || synced_ == screen_.version()) return;
    synced_ = screen_.version();

    // Both start out empty, so a format that no longer appears on the screen is hidden and its
    // text cleared by the last loop.
    std::array<bool, kAdFormatCount> up{};
    std::array<std::string, kAdFormatCount> unit;
    for (const auto& f : screen_.fullScreen()) {
        up[size_t(f.format)] = true;
        unit[size_t(f.format)] = f.unit;  // the newest one's id
    }
    for (const auto& view : screen_.banners()) {
        if (!view->onScreen()) continue;
        // Banners of the same kind share one object, so the last one on screen in the list decides
        // its id, place and size.
        const size_t k = size_t(kindOf(*view));
        up[k] = true;
        unit[k] = view->unitId();
        if (GameObject* g = objects_[k].get()) {
            auto* rt = g->getComponent<RectTransform>();
            const Vec2 a = anchorOf(view->position());
            const AdSize s = view->size();
            // Anchors at x 0 and 1 with a zero width delta stretch the bar across the parent.
            // Pivot and anchor share a.y, so a Top banner, where it is 1, hangs down from the top
            // edge.
            if (s.fullWidth) {
                rt->anchorMin = {0, a.y};
                rt->anchorMax = {1, a.y};
                rt->pivot = {0.5f, a.y};
                rt->sizeDelta = {0, float(s.height)};
                rt->anchoredPosition = {};
            } else {
                rt->place(a, {float(s.width), float(s.height)}, {}, a);
            }
        }
    }
    for (const Kind& k : kKinds) {
        const size_t i = size_t(k.format);
        if (Text* t = units_[i].get()) t->text = unit[i];
        if (GameObject* g = objects_[i].get()) g->setActive(up[i]);
    }
    if (GameObject* form = consent_.get()) form->setActive(screen_.consentShown());
}

}  // namespace engine::services
