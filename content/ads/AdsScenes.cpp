/*
 * Assembles the objects through which a scene shows ads, asks for consent and sends analytics, and
 * registers a check scene that drives the ads from buttons. One AdsManager is filled with unit ids
 * and banner places, gets the second network's component and a switched-off overlay as children,
 * and is handed back to the caller. The lab scene makes that facade first, because its grid of
 * buttons is bound to it and reaches its operations by name. The event buttons work apart from the
 * facade, through a CorvexEvents component on the canvas and a lock object that a toggle shows or
 * hides.
 */
#include "content/ads/AdsScenes.h"

#include <optional>
#include <string>

#include "ads/AdsManager.h"
#include "ads/AdsNames.h"
#include "ads/CorvexEvents.h"
#include "ads/CorvexLogEventsData.h"
#include "ads/CorvexManager.h"
#include "ads/GDPRscript.h"
#include "ads/ZandtAds.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace content::ads {

using engine::GameObject;
using engine::services::AdPosition;
using ui::kBottom;
using ui::kTop;
using ui::UiBuilder;
namespace M = game::method;

namespace {

constexpr int kAdBreakSortOrder = 500;  ///< over the game's canvases, under the ads themselves
constexpr engine::Color kAdBreakBack{0.02f, 0.03f, 0.02f, 0.94f};

// The game's own units with the first SDK and its id with the second (test mode swaps the
// first SDK's for its sample units at start).
constexpr const char* kBannerUnit = "kestrel-7731/banner-menu";
constexpr const char* kRectBannerUnit = "kestrel-7731/rect-pause";
constexpr const char* kInterstitialUnit = "kestrel-7731/interstitial-level";
constexpr const char* kAppOpenUnit = "kestrel-7731/app-open";
constexpr const char* kRewardedUnit = "kestrel-7731/rewarded-points";
constexpr const char* kRewardedInterUnit = "kestrel-7731/rewarded-inter";
constexpr const char* kAppId = "kestrel-7731~2210";
constexpr const char* kSecondGameId = "5523107";
constexpr const char* kTestDevice = "8CEC55E70FFED60C5E06750DDD62CA98";

/// The overlay an ad break and the app-open ad put over the game: off until one does.
void adBreakOverlay(UiBuilder& ui, game::AdsManager& facade) {
    GameObject& canvas = ui.canvas(std::string(game::object::kAdsBreak), kAdBreakSortOrder);
    canvas.setParent(&facade.gameObject(), false);
    ui.panel("Back", canvas, kAdBreakBack, false);
    ui.label("Heading", canvas, {.anchor = kTop, .size = {800, 80}, .pos = {0, -200}},
             {.key = "AD_BREAK", .fontSize = 44});
    engine::Text& timer = ui.label(std::string(game::object::kAdsTimer), canvas,
                                   {.size = {300, 200}}, {.text = "3", .fontSize = 120});
    // Only the Canvas component is switched off, not its object. The facade receives this
    // component as AdsBreak, so enabling it is enough to bring up the panel, heading and timer
    // together; with the object itself inactive, enabling the component would show nothing.
    auto* overlay = canvas.getComponent<engine::Canvas>();
    overlay->setEnabled(false);
    facade.AdsBreak = overlay;
    facade.Timer = &timer;
}

}  // namespace

// Each call creates a new facade without looking for an existing one, so a caller that wants a
// single facade must call this once. The returned reference points to a component the scene holds;
// the caller does not own it.
game::AdsManager& buildFacade(engine::Scene& s) {
    GameObject& g = s.create(std::string(kFacadeObject));
    auto& f = g.addComponent<game::AdsManager>();
    f.BannerID = kBannerUnit;
    f.RectBannerId = kRectBannerUnit;
    f.InterstitialID = kInterstitialUnit;
    f.AppOpenAds = kAppOpenUnit;
    f.RewardedVideoID = kRewardedUnit;
    f.RewardInterId = kRewardedInterUnit;
    f.AppID = kAppId;
    f.ZandtID = kSecondGameId;
    f.TestDeviceId = kTestDevice;
    f.ZandtTestMode = true;
    // The three banner kinds get different places, so they can be up at the same time without
    // lying on one another.
    f.BannerPosition = AdPosition::Top;
    f.SmartBannerPosition = AdPosition::Bottom;
    f.RectBannerPosition = AdPosition::Center;
    s.create("ZandtAds", &g).addComponent<game::ZandtAds>();
    UiBuilder ui(s);
    adBreakOverlay(ui, f);
    return f;
}

// These objects stand at the root of the scene and keep no link to the facade, so a scene can have
// them with or without buildFacade.
void buildMenuServices(engine::Scene& s) {
    s.create("GDPR").addComponent<game::GDPRscript>();
    s.create("CorvexManager").addComponent<game::CorvexManager>().initializationDelay =
        kAnalyticsDelay;
    s.create("CorvexEvents").addComponent<game::CorvexEvents>();
}

namespace {

/// One lab button: the operation it calls by name, and the designer string it passes.
struct LabButton {
    const char* method;
    // Empty means a call without an argument. Presence is tested on the optional, not on the
    // pointer, so a designer string of no characters would still be passed as an argument.
    std::optional<const char*> arg{};
};

// Every operation of the ad formats a control may call: no argument, or a designer string.
const LabButton kLabButtons[] = {
    {M::kShowInterstitail},
    {M::kShowPellarZandtInter},
    {M::kHidePellarInterstitial},
    {M::kRequestInterstitial, kInterstitialUnit},
    {M::kShowZandtAdPellarWithAdBreak},
    {M::kCloseadbbreakzandt},
    {M::kDummyCall},
    {M::kShowBanner},
    {M::kHideBanner},
    {M::kShowSmartBanner},
    {M::kHideSmartBanner},
    {M::kShowRectBanner},
    {M::kHideRectBanner},
    {M::kRequestRewardBasedVideo, kRewardedUnit},
    {M::kShowRewardBasedVideo},
    {M::kShowRewardVideo, "points"},
    {M::kShowzandtpellarRewardVideo},
    {M::kGiveReward},
    {M::kRequestRewardVideoInter, kRewardedInterUnit},
    {M::kShowRewardedInterstitialAd},
    {M::kRequestAppOpenAd, kAppOpenUnit},
    {M::kShowOpenAppAdIfAvailable},
    {M::kUnlocAllLevels},
};
// Columns are 310 apart for buttons 300 wide, which leaves gaps of 10; rows are 56 apart for a
// height of 48, which leaves 8. A larger button needs larger steps, or neighbours overlap and take
// each other's clicks.
constexpr int kLabColumns = 4;
constexpr engine::Vec2 kLabButtonSize{300, 48};
constexpr float kLabColumnStep = 310, kLabRowStep = 56, kLabTop = -70;

// The table's order is the order on screen, row by row. The method name serves as object name,
// caption and call target at once, so a changed name constant changes all three.
void labButtons(UiBuilder& ui, GameObject& canvas, game::AdsManager& facade) {
    int i = 0;
    for (const LabButton& b : kLabButtons) {
        // Subtracting half of the last column index centres the grid. For i = 6, col is 2 and row
        // is 1, so x = (2 - 1.5) * 310 = 155 and y = -70 - 56 = -126.
        const float col = float(i % kLabColumns), row = float(i / kLabColumns);
        engine::Button& button =
            ui.button(b.method, canvas,
                      {.anchor = kTop,
                       .size = kLabButtonSize,
                       .pos = {(col - (kLabColumns - 1) / 2.0f) * kLabColumnStep,
                               kLabTop - row * kLabRowStep}},
                      {.text = b.method, .fontSize = 20});
        // The two forms of add differ in what is bound: the name alone, or the name with a string
        // built here from the table's pointer.
        if (b.arg)
            button.onClick.add(facade, b.method, std::string(*b.arg));
        else
            button.onClick.add(facade, b.method);
        ++i;
    }
}

/// The two event buttons and the switch of the object that silences them.
void labEvents(UiBuilder& ui, GameObject& canvas) {
    struct EventButton {
        const char* name;
        std::string_view event;
    };
    const EventButton buttons[] = {
        {"ModeSelectionEvent", game::CorvexLogEventsData::BtnModeSelection},
        {"DravemoorEvent", "btn_dravemoor"},
    };
    // The lab has its own CorvexEvents on the canvas because this one needs the lock label below
    // as its LockedObject.
    auto& events = canvas.addComponent<game::CorvexEvents>();
    engine::Text& lock =
        ui.label("LockedObject", canvas, {.anchor = kBottom, .size = {400, 40}, .pos = {0, 150}},
                 {.text = "events locked", .fontSize = 24});
    events.LockedObject = &lock.gameObject();
    for (size_t i = 0; i < std::size(buttons); ++i) {
        // With two buttons the centres fall at (0 - 0.5) * 320 = -160 and at 160, leaving 20
        // between them. A third entry would land at 480 and the row would no longer be centred.
        engine::Button& b = ui.button(
            buttons[i].name, canvas,
            {.anchor = kBottom, .size = kLabButtonSize, .pos = {(float(i) - 0.5f) * 320, 90}},
            {.text = buttons[i].event, .fontSize = 20});
        b.onClick.add(events, M::kEventCheckForDravemoor, std::string(buttons[i].event));
    }
    // On: the lock object shows and the event buttons are silent.
    engine::Toggle& lockSwitch =
        ui.toggle("LockSwitch", canvas,
                  {.anchor = kBottom, .size = ui::kToggleSize, .pos = {0, 36}}, "LOCKED", {});
    // The lock label is active from its creation, so the switch has to start on to agree with it.
    // Setting it silently, before the listener is added, changes the display of the switch and
    // nothing else.
    lockSwitch.setIsOnWithoutNotify(true);
    // The toggle hands its new value to SetActive, so the label's active state follows the switch
    // from here on.
    lockSwitch.onValueChanged.add(lock.gameObject(), "SetActive");
}

void buildAdsLab(engine::Scene& s) {
    GameObject& cam = s.create("Main Camera");
    cam.setTag(std::string(engine::Camera::kMainCameraTag));
    auto& c = cam.addComponent<engine::Camera>();
    c.clearFlags = engine::Camera::ClearFlags::SolidColor;
    c.backgroundColor = {0.05f, 0.06f, 0.08f, 1};
    game::AdsManager& facade = buildFacade(s);
    UiBuilder ui(s);
    GameObject& canvas = ui.canvas("Canvas");
    labButtons(ui, canvas, facade);
    labEvents(ui, canvas);
}

}  // namespace

// Registration stores only the name and the builder function; the facade and the buttons come into
// being when the scene is built.
void registerScenes(engine::SceneRegistry& registry) {
    registry.add(std::string(kAdsLab), buildAdsLab);
}

}  // namespace content::ads
