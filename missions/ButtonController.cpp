/*
 * Turns presses on the HUD into changes to the player's rig, the mission bar, the bombs and the
 * tutorial. reflect() registers the handlers under the names that scenes bind and that the delayed
 * invoke() calls use. The run/walk mode is read back from the rig by running(), and RunButton()
 * writes it to the walker, the input and the button's picture together. BlastBomb() passes each
 * active bomb to detonate(), which finishes the wide sphere before it queries the close one.
 * Instance and the weapon flags are class-wide, and awake() sets them anew for the controller that
 * woke last.
 */
#include "missions/ButtonController.h"

#include <algorithm>
#include <charconv>

#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/InputControl.h"
#include "combat/WeaponEffects.h"
#include "enemies/AlliesBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyNames.h"
#include "enemies/ReportSoldierKill.h"
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/TutorialHandling.h"

namespace game {

// Class-wide values outlast the HUD object and its scene, so a press would carry over into the
// next mission if awake() did not clear them.
engine::ClassWide<bool> ButtonController::NextWeapon{false};
engine::ClassWide<bool> ButtonController::PrevWeapon{false};
engine::ClassWide<bool> ButtonController::PickUpWeapon{false};
engine::ClassWide<engine::Ref<ButtonController>> ButtonController::Instance;

namespace {

// Null both for an unset reference and for an object without an image, so callers need a single
// test.
engine::Image* imageOf(const engine::Ref<engine::GameObject>& g) {
    return g ? g->getComponent<engine::Image>() : nullptr;
}

// An unset reference is passed over, which lets a scene leave out a button.
void hide(const engine::Ref<engine::GameObject>& g) {
    if (g) g->setActive(false);
}

/// The player's stats: the rig's own, for the allies sent after it. May be null.
CharacterStats* playerStats() {
    FPSPlayer* p = FPSPlayer::Instance.get();
    return p ? p->getComponent<CharacterStats>() : nullptr;
}

}  // namespace

// Bindings go by these strings and not by the C++ names: a renamed method must keep its string, or
// the scenes that use it lose their handler.
void ButtonController::reflect(engine::Reflector<ButtonController>& r) {
    using C = ButtonController;
    r.method(kRunButtonName, &C::RunButton)
        .method(kBlastBombName, &C::BlastBomb)
        .method(kGainHealthButtonName, &C::GainHealthButton)
        .method(kEarnBarFuncName, &C::EarnBarFunc)
        .method(kEarnBarIncreaseFuncName, &C::EarnBarIncreaseFunc)
        .method(kEarnTimeButtonName, &C::EarnTimeButton)
        .method(kTimeButtonName, &C::TimeButton)
        .method(kSettingSliderName, &C::SettingSlider)
        .method(kClickTextureFuncName, &C::ClickTextureFunc)
        .method(kDefaultTextureFuncName, &C::DefaultTextureFunc)
        .method("NextButton", &C::NextButton)
        .method("PreviousButton", &C::PreviousButton)
        .method("PickUpWeaponButton", &C::PickUpWeaponButton)
        .method("ShowInterstitial_Ad", &C::ShowInterstitial_Ad)
        .method("ActiveAutoTarget", &C::ActiveAutoTarget)
        .method("DeactiveAutoTarget", &C::DeactiveAutoTarget)
        .method("RewardVideo", &C::RewardVideo)
        .method("ZoomButton", &C::ZoomButton)
        .method("RestartButton", &C::RestartButton)
        .method("JumpButton", &C::JumpButton)
        .method("TimeSlowFunction", &C::TimeSlowFunction)
        .method("EndTimeSlowFunction", &C::EndTimeSlowFunction)
        .method("SecondGunButton", &C::SecondGunButton)
        .method("WalkToRun", &C::WalkToRun)
        .method("GetUpButton", &C::GetUpButton)
        .method("RunToWalk", &C::RunToWalk)
        .field("TimeSlow", &C::TimeSlow)
        .field("Running", &C::Running);
}

void ButtonController::awake() {
    Instance = this;
    NextWeapon = false;
    PrevWeapon = false;
    PickUpWeapon = false;
}

// RunButton() is a toggle, so the test is what keeps a mission that already runs from being
// switched to walking.
void ButtonController::start() {
    // The mission starts running, whichever of the HUD and the rig started first.
    if (!running()) RunButton();
}

// The input's hold decides whenever the player has an input component, and the walker's own flag
// is only the fallback without one. With no player the answer is false.
bool ButtonController::running() const {
    FPSPlayer* player = FPSPlayer::Instance.get();
    if (!player) return false;
    if (const InputControl* in = player->InputComponent.get()) return in->sprintHold;
    const auto* walker = player->getComponent<FPSRigidBodyWalker>();
    return walker && walker->sprintActive;
}

void ButtonController::RunButton() {
    FPSPlayer* player = FPSPlayer::Instance.get();
    FPSRigidBodyWalker* walker = player ? player->getComponent<FPSRigidBodyWalker>() : nullptr;
    // Without a walker nothing is written, not even the input's hold, so the two are not left half
    // switched.
    if (!walker) return;
    // The mode is the input's run hold, which the walker reads each step and the rig's own
    // run/walk control toggles: the walker's run alone is off whenever the player stands, and
    // switching it without the hold would leave the player running in walk mode.
    InputControl* in = player->InputComponent.get();
    // Worked out before the writes below, because running() reads the very values they change.
    const bool run = !running();
    walker->sprintActive = run;
    if (in) in->sprintHold = run;
    Running = run;
    if (engine::Image* img = imageOf(RunButtonObj)) img->sprite = run ? WalkTexture : RunTexture;
}

void ButtonController::BlastBomb() {
    // detonate() switches a bomb off, so a second press passes over it unless something has
    // switched it on again.
    for (const engine::Ref<engine::GameObject>& bomb : Bombs)
        if (bomb && bomb->activeInHierarchy()) detonate(*bomb);
    hide(BombBlastButtonObj);
}

void ButtonController::detonate(engine::GameObject& bomb) {
    const engine::Vec3 at = bomb.transform().position();
    CharacterStats* player = playerStats();
    // Without a physics world nobody is hit, but the bomb still disappears with its effect.
    if (const auto* physics = engine().system<engine::PhysicsWorld>()) {
        // The victims first, then their kill steps: a step may move or switch colliders.
        std::vector<engine::Ref<engine::GameObject>> soldiers;
        // The query returns colliders, so a soldier with two of them is listed twice and the count
        // step has to cope with that. Layer and stats are looked up on the collider's own object:
        // a collider on a child without stats is not taken for a soldier.
        for (engine::Collider* c : physics->overlapSphere(at, kBlastReach)) {
            engine::GameObject& g = c->gameObject();
            if (g.layer() == soldier::kLayer && g.getComponent<CharacterStats>())
                soldiers.emplace_back(&g);
        }
        ReportSoldierKill::Options row = ReportSoldierKill::blastButton(player);
        row.alertRange = kBlastAlertRange;
        for (const auto& ref : soldiers) {
            engine::GameObject* g = ref.get();
            // The steps run for an earlier victim may have ended this one, so the reference is
            // tested again here.
            if (!g) continue;
            // Keep the order: the dog and alert steps see the soldier with its old health, and the
            // count step runs once the health is -1.
            ReportSoldierKill::runStep(ReportSoldierKill::kLeaveDog, *g, row);
            ReportSoldierKill::runStep(ReportSoldierKill::kAlert, *g, row);
            if (auto* stats = g->getComponent<CharacterStats>()) stats->health = -1;
            // Guarded: a soldier caught by two bombs, or not yet ticked since, counts once.
            ReportSoldierKill::runStep(ReportSoldierKill::kCount, *g, row);
        }

        // Queried after the kill steps, so it sees the colliders as those left them. A soldier 3
        // units away is in both lists and sends out the wider alert of 40 units here too, while
        // one at 12 units is only in the first list. There is no layer test and no counting in
        // this pass.
        std::vector<engine::Ref<engine::GameObject>> close;
        for (engine::Collider* c : physics->overlapSphere(at, kCloseReach))
            close.emplace_back(&c->gameObject());
        for (const auto& ref : close) {
            engine::GameObject* g = ref.get();
            if (!g) continue;
            // Must come before the test for CharacterStats: the rig can carry those as well, and
            // the other branch would set them to -1 instead of dealing damage.
            if (auto* fps = g->getComponent<FPSPlayer>()) {
                fps->ApplyDamage(kBlastDamage);
            } else if (auto* stats = g->getComponent<CharacterStats>()) {
                if (auto* allies = g->getComponent<AlliesBehavior>())
                    allies->AlertEveryoneInsideRangeTowardsPlayer(kCloseAlertRange, player);
                stats->health = -1;
            }
        }
    }
    bomb.setActive(false);
    if (WeaponEffects* fx = WeaponEffects::Instance.get()) fx->ExplosionEffect(at);
}

void ButtonController::GainHealthButton() {
    BarForCompletingAndOverGame* bar = BarForCompletingAndOverGame::Instance.get();
    if (bar && engine().activeSceneName() != kHealScene) {
        // A fill of 0.3 becomes 0.8, while 0.7 would reach 1.2 and stops at 1.
        if (engine::Image* fill = bar->image())  // a bar without its image is logged there
            fill->fillAmount = std::min(1.f, fill->fillAmount + kBarGain);
    } else {
        // Capped at the rig's maximum: the bar and the rig would otherwise hold more than
        // either can show or lose.
        FPSPlayer* p = FPSPlayer::Instance.get();
        // The 0 without a player is not used as a limit: in that case the slider below rises
        // uncapped. With a maximum of 200, 180 points become 200 and not 230.
        const float cap = p ? p->maximumHitPoints : 0;
        // The slider and the hit points are each raised from their own value, so they agree
        // afterwards only if they agreed before.
        auto* slider = HealthbarObj ? HealthbarObj->getComponent<engine::Slider>() : nullptr;
        if (slider)
            slider->setValue(p ? std::min(slider->value() + kHealthGain, cap)
                               : slider->value() + kHealthGain);
        if (p) p->hitPoints = std::min(p->hitPoints + kHealthGain, cap);
    }
    hide(EarnHealthButtonObj);
}

void ButtonController::EarnBarFunc() {
    hide(EarnBarButtonObj);
}

void ButtonController::EarnTimeButton() {
    hide(EarnTimeButtonObj);
}

void ButtonController::TimeButton() {
    engine::GameObject* button = TimeButtonObj.get();
    engine::Text* text = button && button->childCount() > 0
                             ? button->child(0)->getComponent<engine::Text>()
                             : nullptr;
    if (!text) {
        log().warning("{0}: the slow-time button has no text for its uses", gameObject().name());
        return;
    }
    int n = 0;
    const std::string& s = text->text;
    // from_chars stops at the first character that is no digit, so "2x" yields 2 with the end
    // before the x. Comparing the end with the text's own end rejects it. Empty text and numbers
    // too large for an int are reported through ec.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size()) {
        log().warning("{0}: the slow-time uses '{1}' are no integer; nothing changes",
                      gameObject().name(), s);
        return;
    }
    // With uses left, a press turns "3" into "2", but during slow time it only clears the flag and
    // the text stays. At 0 a press does something only during slow time: it refills the image and
    // clears the flag.
    if (n >= 1) {
        if (TimeSlow) {
            TImeSlowButtonPressed = false;
        } else {
            text->text = std::to_string(n - 1);
            TImeSlowButtonPressed = true;
        }
    } else if (TimeSlow) {
        if (button->childCount() > 1)
            if (auto* img = button->child(1)->getComponent<engine::Image>()) img->fillAmount = 1;
        TImeSlowButtonPressed = false;
    }
}

void ButtonController::SettingSlider() {
    if (TutorialHandling* t = TutorialHandling::Instance.get()) {
        bool changed = true;
        // One step for each press. With separate tests in place of the else chain, a single press
        // would set SensitivityAdjust and at once go on to Gernade.
        if (t->Setting) {
            t->Setting = false;
            t->SensitivityAdjust = true;
        } else if (t->AgainSetting) {
            t->AgainSetting = false;
            t->Gernade = true;
        } else if (t->SensitivityAdjust) {
            t->SensitivityAdjust = false;
            t->Gernade = true;
        } else {
            changed = false;
        }
        if (changed) t->OnlyOnceTrue();
    }
    engine::Image* img = imageOf(SettingSliderButton);
    // The button's picture doubles as the panel's state, and a missing image counts as closed. The
    // picture itself changes only kTextureDelay after the press, while the panel's clip starts at
    // once.
    const bool closed = !img || img->sprite.texture == DefaultTexture.texture;
    invoke(closed ? kClickTextureFuncName : kDefaultTextureFuncName, kTextureDelay);
    if (auto* clips = SettingPanel ? SettingPanel->getComponent<engine::Animation>() : nullptr)
        clips->play(closed ? kSettingOn : kSettingOf);
}

// The alpha is set along with the sprite, so the picture shows even if the image was transparent.
void ButtonController::showTexture(const engine::Sprite& sprite) {
    engine::Image* img = imageOf(SettingSliderButton);
    if (!img) return;
    img->color.a = 1;
    img->sprite = sprite;
}

void ButtonController::ClickTextureFunc() {
    showTexture(ClickTexture);
}

void ButtonController::DefaultTextureFunc() {
    showTexture(DefaultTexture);
}

void ButtonController::ShowInterstitial_Ad() {
    log().info("INTERSTITIAL AD");
}

}  // namespace game
