/*
 * Keeps the on-foot player's state from frame to frame and turns it into HUD changes and calls on
 * whatever the player looks at. The start step finds the rig's components, and most later steps
 * test those references and skip their work when one is empty. Each update first settles the
 * weapon, menu and time state, then health, meters and aim, and casts the reach ray near the end.
 * The ray's result is kept in fields, so the steps before it work with the previous frame's hit.
 * The late update then places the crosshair and hit marker.
 */
#include "combat/FPSPlayer.h"

#include <algorithm>
#include <cmath>

#include "combat/AmmoPickup.h"
#include "combat/CameraControl.h"
#include "combat/CharacterDamage.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/HealthPickup.h"
#include "combat/InputControl.h"
#include "combat/Ironsights.h"
#include "combat/LevelLoadFade.h"
#include "combat/LocationDamage.h"
#include "combat/MovePlayerAndCamera.h"
#include "combat/PainFade.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponEffects.h"
#include "combat/WeaponPickup2.h"
#include "combat/WeaponPivot.h"
#include "enemies/AIR.h"
#include "enemies/Healing.h"
#include "enemies/NPCRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "missions/ButtonController.h"
#include "missions/HackSystem.h"
#include "missions/TutorialHandling.h"
#include "missions/bombPlanting.h"

namespace game {

engine::ClassWide<engine::Ref<FPSPlayer>> FPSPlayer::Instance;

namespace {

/// Layer pairs that never collide: the rig's own parts and the framework's NPC helpers.
constexpr int kIgnoredLayerPairs[][2] = {
    {game::layer::kPlayer, 12},   {12, 12}, {8, 2},
    {8, game::layer::kNpc},       {8, 12},  {8, game::layer::kPlayer},
    {8, game::layer::kMoveTarget}};

// The current state is compared first, so callers that run every frame touch the object only when
// its activity has to change. An empty reference is ignored.
void show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->setActive(on);
}

engine::Image* imageOf(const engine::Ref<engine::GameObject>& g) {
    return g ? g->getComponent<engine::Image>() : nullptr;
}

engine::Text* textOf(const engine::GameObject* g) {
    return g ? g->getComponent<engine::Text>() : nullptr;
}

}  // namespace

void FPSPlayer::reflect(engine::Reflector<FPSPlayer>& r) {
    using P = FPSPlayer;
    // kDieName and kDisableTextName are registered through the same constants that hungerAndThirst
    // passes to sendMessage and showPickupText passes to invoke, so changing a constant keeps both
    // sides matched.
    r.field("hitPoints", &P::hitPoints)
        .field("maximumHitPoints", &P::maximumHitPoints)
        .field("zoomed", &P::zoomed)
        .field("crosshairEnabled", &P::crosshairEnabled)
        .field("bulletTimeActive", &P::bulletTimeActive)
        .method(kDieName, &P::Die)
        .method("RestartMap", &P::RestartMap)
        .method("UpdateHitTime", &P::UpdateHitTime)
        .method("UpdateHunger", &P::UpdateHunger)
        .method("UpdateThirst", &P::UpdateThirst)
        .method("ActivateBulletTime", &P::ActivateBulletTime)
        .method(kPickupWeaponButtonName, &P::PickupWeaponButton)
        .method(kRunOrWalkName, &P::RunOrWalk)
        .method(kDisableTextName, &P::DisableText)
        .method("QKActive", &P::QKActive)
        .method("AKActive", &P::AKActive)
        .method("RifleActive", &P::RifleActive)
        .method("SigActive", &P::SigActive)
        .method("QKActiveMac", &P::QKActiveMac)
        .method("AKActiveMac", &P::AKActiveMac)
        .method("RifleActiveMac", &P::RifleActiveMac)
        .method("SigActiveMac", &P::SigActiveMac);
}

float FPSPlayer::reachLength() const {
    return reachDistance + (FPSWalkerComponent ? FPSWalkerComponent->playerHeightMod : 0.f);
}

// ------------------------------------------------------------------ start

void FPSPlayer::findRig() {
    engine::Camera* cam = engine::Camera::main(engine());
    if (cam) mainCamObj = &cam->gameObject();
    engine::GameObject& me = gameObject();
    IronsightsComponent = me.getComponent<Ironsights>();
    InputComponent = me.getComponent<InputControl>();
    FPSWalkerComponent = me.getComponent<FPSRigidBodyWalker>();
    if (cam) {
        CameraControlComponent = cam->gameObject().getComponent<CameraControl>();
        if (engine::GameObject* parent = cam->gameObject().parent())
            MouseLookComponent = parent->getComponent<SmoothMouseLook>();
    }
    // A weapon object assigned beforehand wins and the camera's is the fallback, so
    // CameraControlComponent has to be found before this line. The three weapon lookups below then
    // depend on the result.
    if (!weaponObj && CameraControlComponent) weaponObj = CameraControlComponent->weaponObj;
    if (weaponObj) {
        PlayerWeaponsComponent = weaponObj->getComponentInChildren<PlayerWeapons>(true);
        WeaponEffectsComponent = weaponObj->getComponentInChildren<WeaponEffects>(true);
        WeaponPivotComponent = weaponObj->getComponentInChildren<WeaponPivot>(true);
    }
    if (PlayerWeaponsComponent)
        WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
    menuDisplayed = false;
    show(canvasObj, true);
    NPCMgrObj = engine().find(NPCRegistry::kObjectName);
    if (NPCMgrObj) NPCRegistryComponent = NPCMgrObj->getComponent<NPCRegistry>();
}

void FPSPlayer::start() {
    // Set before the Sniper test, so a sniper rig also registers itself here although the rest of
    // its start is skipped.
    Instance = this;
    if (Sniper) return;
    if (removePrefabRoot)
        if (engine::GameObject* root = gameObject().parent()) {
            // The rig's parts stand at the top of the scene; the prefab root goes.
            root->detachChildren();
            // This object is itself a child of that root, which is why the children are detached
            // before the root is destroyed.
            engine().destroy(*root);
        }
    findRig();

    // The overlay is active just for this setup and ends inactive. If it has an image, the image's
    // colour replaces the default PainColor, and the hunger and thirst damage below fade in with
    // that colour.
    if (painFadeObj) {
        painFadeObj->setActive(true);
        painFadeComponent = painFadeObj->getComponent<PainFade>();
        if (engine::Image* img = imageOf(painFadeObj)) PainColor = img->color;
        painFadeObj->setActive(false);
    }

    // The two sources are told apart by index alone: 0 plays the bullet-time clips and 1 the
    // hit-marker clip. Reordering them on the object swaps which source each clip uses.
    otherfx = gameObject().getComponent<engine::AudioSource>(0);
    hitmarkfx = gameObject().getComponent<engine::AudioSource>(1);
    if (otherfx) otherfx->spatialBlend = 0;
    if (hitmarkfx) hitmarkfx->spatialBlend = 0;

    // bulletTime derives each later step from this value, so it must be read before that method
    // first changes the step. Reading it afterwards would apply the time scale twice.
    initialFixedTime = time().fixedDeltaTime();

    if (auto* world = engine().system<engine::PhysicsWorld>())
        for (const auto& pair : kIgnoredLayerPairs)
            world->ignoreLayerCollision(pair[0], pair[1]);

    levelLoadFadeRef = gameObject().getComponent<LevelLoadFade>();
    if (LevelLoadFade* fade = levelLoadFadeRef.get()) {
        fade->LevelLoadFadeobj = levelLoadFadeObj;
        fade->fadeImage = imageOf(levelLoadFadeObj);
        fade->FadeAndLoadLevel(engine::Color::black(), kLevelFadeIn, true);
    }

    show(helpGuiObj, showHelpText);
    show(helpGuiObjShadow, showHelpText);
    if (engine::Image* img = imageOf(crosshairUiObj)) {
        // Without crosshairEnabled the crosshair is drawn fully transparent (every frame, see
        // crosshair()); the reticle colour keeps its alpha, so that the crosshair shows once
        // the briefing's end switches it on.
        if (aimingReticle) img->sprite = aimingReticle;
        img->color = reticleColor;
        if (!crosshairEnabled) img->color.a = 0;
    }
    // Prepared once here, so a change to pickupReticleColor after start does not reach the
    // crosshair.
    pickupColor_ = pickupReticleColor;
    pickupColor_.a = kPickupReticleAlpha;
    if (engine::Image* img = imageOf(hitmarkerUiObj)) img->setEnabled(false);

    show(hungerUiObj, usePlayerHunger);
    show(hungerUiObjShadow, usePlayerHunger);
    show(thirstUiObj, usePlayerThirst);
    show(thirstUiObjShadow, usePlayerThirst);

    const bool waves = prefs().getInt(pref::kGameType) == kWaveGameType;
    for (auto* g : {&waveUiObj, &waveUiObjShadow, &warmupUiObj, &warmupUiObjShadow})
        show(*g, waves);

    if (InputComponent) InputComponent->sprintHold = true;  // the player starts running
}

// ------------------------------------------------------------------ every frame

void FPSPlayer::update() {
    if (Sniper) return;
    // Refreshed each frame so that the steps below see the weapon now in use. Without a
    // PlayerWeapons component the last reference stays.
    if (PlayerWeaponsComponent)
        WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
    const InputControl* in = InputComponent.get();
    if (in) {
        // Opening the menu does not set paused, but closing it clears the flag. The time is
        // stamped in both directions.
        if (in->menuPress) {
            menuDisplayed = !menuDisplayed;
            if (!menuDisplayed) paused = false;
            menuTime = time().time();
        }
        // The time-scale test means a further press while time stands still neither sets the flag
        // again nor moves pauseTime.
        if (in->pausePress && pauseHidesCursor && time().timeScale() > 0) {
            paused = true;
            pauseTime = time().time();
        }
    }
    bulletTime();
    // zoomState ends the aim on release when the button was held longer than this delay. With 0, a
    // hold of any length counts, so the aim lasts while the button is down. With 999, a release
    // practically never ends it and each press toggles. With 0.4, a short tap leaves the aim on,
    // while a longer hold ends it on release. Other modes keep the delay already set.
    if (Ironsights* s = IronsightsComponent.get()) {
        switch (s->zoomMode) {
            case 0:
                zoomDelay = 0;
                break;
            case 1:
                zoomDelay = kZoomDelayToggle;
                break;
            case 2:
                zoomDelay = kZoomDelayTap;
                break;
            default:
                break;
        }
    }
    // The order matters. zoomState can stamp zoomStopTime, which crosshair reads in the same
    // frame. crosshair and useButton run before reachRay, so the pickup reticle and the collider
    // stored on a press come from the previous frame's ray.
    regenerate();
    hungerAndThirst();
    zoomState();
    updateHitmarker();
    crosshair();
    useButton();
    reachRay();
    pickUpBtnState = !(in && in->useHold);
}

// Adapts movement, sound and physics to bullet time. The time scale itself is read here and not
// set.
void FPSPlayer::bulletTime() {
    const float scale = time().timeScale();
    if (allowBulletTime) {
        if (InputComponent && InputComponent->bulletTimePress) {
            bulletTimeActive = !bulletTimeActive;
            // The max keeps bullet time from making the player slower than normal: a
            // sloMoMoveSpeed of 0.5 would still give 1.
            if (FPSRigidBodyWalker* w = FPSWalkerComponent.get())
                w->moveSpeedMult = bulletTimeActive ? std::max(1.f, sloMoMoveSpeed) : 1.f;
        }
        if (otherfx) otherfx->pitch = scale;
        if (hitmarkfx) hitmarkfx->pitch = scale;
        // At scale 0 the step would become 0, so a stopped game keeps its last step.
        // bulletTimeWas_ waits as well: one toggle made while time stands still plays its clip
        // when time resumes, and two toggles cancel out silently.
        if (scale > 0 && !restarting) {
            // Slow motion slows the physics steps too: the step follows the time scale.
            const float step = initialFixedTime * scale;
            // With a starting step of 0.02 s and a scale of 0.35 the step becomes 0.007 s, which
            // keeps about 50 physics steps per real second. The comparison avoids setting the same
            // value again each frame.
            if (step > 0 && step != time().fixedDeltaTime()) timeControl().setFixedDeltaTime(step);
            // Comparing with the last seen state catches a change from the button and from
            // ActivateBulletTime alike, and plays one clip for each change.
            if (bulletTimeActive != bulletTimeWas_ && otherfx) {
                const Clip& fx = bulletTimeActive ? enterBulletTimeFx : exitBulletTimeFx;
                if (fx) otherfx->playOneShot(fx);
            }
            bulletTimeWas_ = bulletTimeActive;
            bullettimefxstate = bulletTimeActive;
        }
    }
}

void FPSPlayer::regenerate() {
    // The rate is per second: 25 points and a 0.02 s frame heal 0.5. Starvation and thirst damage
    // also write timeLastDamaged, and their default 3 s interval is shorter than the 7 s delay, so
    // a full meter holds regeneration off.
    if (regenerateHealth && hitPoints < maxRegenHealth &&
        time().time() > timeLastDamaged + healthRegenDelay)
        HealPlayer(healthRegenRate * time().deltaTime(), false);
}

void FPSPlayer::hungerAndThirst() {
    const float now = time().time();
    if (usePlayerHunger) {
        // UpdateHunger stamps lastHungerTime, which paces this call. At one point per 7 s an empty
        // meter needs about 700 s to fill.
        if (now - lastHungerTime > hungerInterval) UpdateHunger(1);
        // The exact comparison works because UpdateHunger clamps the meter to maxHungerPoints
        // itself.
        if (hungerPoints == maxHungerPoints && now - lastStarveTime > starveInterval && !isDead()) {
            // starveDmgAmt is negative, so adding it takes hit points away. From 100, steps of 5
            // leave 5 after nineteen hits, and the twentieth gives 0, which is below kDeadBelow.
            hitPoints = std::min(hitPoints + starveDmgAmt, maximumHitPoints);
            if (painFadeComponent && painFadeObj) {
                painFadeObj->setActive(true);
                painFadeComponent->startRoutine(painFadeComponent->FadeIn(PainColor, 0.75f));
            }
            if (isDead()) gameObject().sendMessage(kDieName, {}, engine::Receiver::Optional);
            timeLastDamaged = lastStarveTime = now;
        }
    } else {
        show(hungerUiObj, false);
        show(hungerUiObjShadow, false);
    }
    if (usePlayerThirst) {
        if (now - lastThirstTime > thirstInterval) UpdateThirst(1);
        // Thirst keeps its own damage clock, so with both meters full the player loses points to
        // each of them separately.
        if (thirstPoints == maxThirstPoints && now - lastThirstDmgTime > thirstDmgInterval &&
            !isDead()) {
            hitPoints = std::min(hitPoints + thirstDmgAmt, maximumHitPoints);
            if (painFadeComponent && painFadeObj) {
                painFadeObj->setActive(true);
                painFadeComponent->startRoutine(painFadeComponent->FadeIn(PainColor, 0.75f));
            }
            if (isDead()) Die();
            timeLastDamaged = lastThirstDmgTime = now;
        }
    } else {
        show(thirstUiObj, false);
        show(thirstUiObjShadow, false);
    }
}

void FPSPlayer::zoomState() {
    const InputControl* in = InputComponent.get();
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    // Without input or a weapon the aim state freezes, including zoomedLastFrame_, and continues
    // from there once both are present.
    if (!in || !weapon) return;
    const float now = time().time();
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const bool proneMove = walker && walker->proneMove;
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    const bool hidden = walker && walker->hideWeapon;
    if (in->zoomHold) {
        // The conditions are tested on each frame of the hold, so a press during a reload takes
        // effect when the reload ends with the button still down. zoomStartState then falls and
        // limits the hold to one toggle.
        if (weapon->canZoom && !blockState && !reloading && !proneMove && !hidden &&
            zoomStartState) {
            zoomStart = now;
            zoomStartState = false;
            zoomEndState = true;
            zoomed = !zoomed;
        }
    } else {
        // A block is lifted by letting the button go, so holding on after one cannot bring the aim
        // back.
        blockState = false;
        // zoomEndState is set by an accepted press alone, so releasing a refused press leaves the
        // aim as it was.
        if (zoomEndState) {
            zoomEnd = now;
            zoomEndState = false;
            // The limit shrinks with the time scale, so a tap keeps its real length in slow
            // motion: at scale 0.35 the 0.4 s limit becomes 0.14 s of game time.
            if (zoomEnd - zoomStart > zoomDelay * time().timeScale()) zoomed = false;
        }
        zoomStartState = true;
    }
    if (proneMove) zoomed = false;
    // Catches the end of the aim whatever caused it, going prone included, so this has to come
    // after all the changes to zoomed above.
    if (zoomedLastFrame_ && !zoomed) zoomStopTime = now;
    zoomedLastFrame_ = zoomed;
}

void FPSPlayer::updateHitmarker() {
    engine::Image* img = imageOf(hitmarkerUiObj);
    if (!img) return;
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    const bool melee = weapon && (weapon->isMelee() || weapon->meleeActive);
    if (hitTime + kHitMarkerTime > time().time()) {
        // hitMarkerState allows one sound per showing. A new hit inside the 0.3 s window prolongs
        // the marker without playing the clip again. Melee hits show no new marker.
        if (!hitMarkerState && !melee) {
            img->setEnabled(true);
            if (hitmarkfx && hitMarker) hitmarkfx->playOneShot(hitMarker);
            hitMarkerState = true;
        }
    } else {
        if (img->enabled()) img->setEnabled(false);
        hitMarkerState = false;
    }
}

void FPSPlayer::setCrosshairAlpha(float alpha) {
    if (engine::Image* img = imageOf(crosshairUiObj)) img->color.a = alpha;
}

void FPSPlayer::crosshair() {
    engine::Image* img = imageOf(crosshairUiObj);
    if (!img) return;
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    if (!reloading) {
        // After an aim that ended at 10.0 s the crosshair is still off at 10.1 and back at 10.3.
        // While aiming it shows just for weapons that ask for it, and during a reload it is off.
        const bool zoomedCross = weapon && weapon->showZoomedCrosshair;
        const bool on =
            (!zoomed && time().time() - zoomStopTime > kCrosshairDelay) || (zoomed && zoomedCross);
        if (img->enabled() != on) img->setEnabled(on);
    } else if (img->enabled()) {
        img->setEnabled(false);
    }
    const bool visible = crosshairEnabled && (!weapon || weapon->showAimingCrosshair);
    if (pickupReticleShown_ && pickupReticle) {
        img->sprite = pickupReticle;
        img->color = pickupColor_;
    } else {
        if (aimingReticle) img->sprite = aimingReticle;
        img->color = reticleColor;
    }
    // Both branches above rewrite the whole colour, alpha included, so hiding the crosshair has to
    // come last.
    if (!visible) img->color.a = 0;
}

void FPSPlayer::useButton() {
    const InputControl* in = InputComponent.get();
    if (!in) return;
    if (in->usePress) {
        usePressTime = time().time();
        // This holds the collider from the previous ray. If the new ray finds nothing usable,
        // nothingToUse clears it again later in this frame.
        objToPickup = hasHit ? hit.collider : nullptr;
        useState = true;
    }
    if (in->usePressUp) {
        useReleaseTime = time().time();
        useState = false;
    }
}

namespace {

/// The AI a hit NPC body part or root belongs to.
AIR* npcOfPart(engine::GameObject& obj) {
    // A body part leads to its AI through LocationDamage, so that link is tried first, then an AIR
    // on the object itself. The result is null for anything else, and callers test for that.
    if (const LocationDamage* ld = obj.getComponent<LocationDamage>(); ld && ld->AIComponent)
        return ld->AIComponent.get();
    return obj.getComponent<AIR>();
}

}  // namespace

engine::Vec3 FPSPlayer::lookDirection() const {
    return mainCamObj ? mainCamObj->transform().forward() : transform().forward();
}

void FPSPlayer::reachRay() {
    FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    auto* world = engine().system<engine::PhysicsWorld>();
    if (!walker || !world || !mainCamObj) return;
    const float now = time().time();
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    // While busy no ray is cast. The stored hit, the pickup reticle and the weapon panel stay as
    // the last ray left them, and canBackstab alone is cleared.
    const bool busy = (IronsightsComponent && IronsightsComponent->reloading) ||
                      (weapon && weapon->lastReload) ||
                      (PlayerWeaponsComponent && PlayerWeaponsComponent->switching) ||
                      walker->holdingObject || (walker->sprintActive && walker->moving) ||
                      now - walker->sprintStopTime < kSprintReachDelay;
    if (busy) {
        canBackstab = false;
        return;
    }
    const engine::Vec3 dir = lookDirection();
    engine::Vec3 origin = mainCamObj->transform().position();
    // In third person the start moves forward past the camera's distance, so the reach is not
    // spent on that gap. With distances of 2 and 0 the ray starts 2.5 units ahead.
    if (CameraControl* cc = CameraControlComponent.get(); cc && cc->thirdPersonActive)
        origin += dir * (cc->zoomDistance + cc->currentDistance + kThirdPersonRayLead);

    auto found = world->raycast(origin, dir, reachLength(), rayMask);
    hasHit = bool(found);
    // A miss stores an empty hit, so the collider of an earlier frame cannot be picked up by the
    // next press.
    hit = found ? *found : engine::RaycastHit{};
    pickupReticleShown_ = false;
    canBackstab = false;
    // A backstab needs a weapon with a melee swing, an NPC that has the player behind it, and hit
    // points left. AIComponent keeps the last such NPC after the ray moves away.
    if (found && found->gameObject && found->layer == layer::kNpc && weapon &&
        weapon->meleeSwingDelay > 0)
        if (AIR* npc = npcOfPart(*found->gameObject)) {
            const CharacterDamage* cd = npc->CharacterDamageComponent.get();
            if (cd) {
                AIComponent = npc;
                canBackstab = npc->playerIsBehind && cd->hitPoints > 0;
            }
        }

    bool used = false;
    // No use key is tested here: a usable object is worked on each frame the ray rests on it.
    // Commanding an NPC and ordering a move do need the key held.
    if (found && found->gameObject && found->tag == tag::kUsable)
        used = useUsable(*found->gameObject, found->collider);
    if (!used) {
        nothingToUse();
        if (found && found->gameObject)
            if (AIR* npc = npcOfPart(*found->gameObject);
                npc && npc->factionNum == 1 && npc->followOnUse && npc->isActiveAndEnabled()) {
                AIComponent = npc;
                pickupReticleShown_ = true;
                if (InputComponent && InputComponent->useHold) {
                    npc->CommandNPC();
                    walker->cancelSprint = true;
                }
            }
    }
    // The far ray runs when nothing is within reach. An order given at 12.0 s blocks it until
    // after 12.5 s. A frame without an order does not stamp the time, so the ray is then cast
    // again on the next one.
    if (!found && now - moveCommandedTime > kMoveCommandInterval) {
        auto far = world->raycast(origin, dir, kMoveOrderDistance, rayMask);
        hasHit2 = bool(far);
        hit2 = far ? *far : engine::RaycastHit{};
        if (far && (far->layer == layer::kMoveTarget || far->layer == 0) && InputComponent &&
            InputComponent->useHold) {
            if (NPCRegistry* reg = NPCRegistryComponent.get()) reg->MoveFolowingNpcs(far->point);
            moveCommandedTime = now;
        }
    }
}

bool FPSPlayer::useUsable(engine::GameObject& obj, engine::Collider* col) {
    // The first matching component decides, so an object with both an ammo and a weapon pickup
    // counts as ammo.
    if (obj.getComponent<AmmoPickup>()) {
        showPickupText("Ammo Pickup");
        afterPickup(col);
    } else if (obj.getComponent<HealthPickup>()) {
        showPickupText("Health Pickup");
        afterPickup(col);
    } else if (HackSystem* hack = obj.getComponent<HackSystem>()) {
        hack->Hacking();
    } else if (bombPlanting* site = obj.getComponent<bombPlanting>()) {
        // The HUD gets this site's beam before planting goes on, because nothingToUse switches the
        // beam back on through that reference when the player looks away.
        if (ButtonController* hud = ButtonController::Instance.get())
            if (engine::GameObject* beam = obj.child(bombPlanting::kBeamChild))
                hud->BombBeemObj = beam;
        site->PlantBombProcess();
    } else if (Healing* heal = obj.getComponent<Healing>()) {
        heal->HealingProcess();
    } else if (WeaponPickup2* pickup = obj.getComponent<WeaponPickup2>()) {
        showWeaponPanel(*pickup);
    } else {
        afterPickup(col);  // a "Usable" object of another kind: the same messages
    }
    // The fallback counts as a use too, so for any object with the usable tag reachRay skips
    // nothingToUse and the NPC test.
    return true;
}

void FPSPlayer::showPickupText(std::string_view text) {
    ButtonController* hud = ButtonController::Instance.get();
    if (!hud || !hud->PickUpText) return;
    if (engine::Text* t = textOf(hud->PickUpText.get())) t->text = std::string(text);
    hud->PickUpText->setActive(true);
    // Drops the hide still pending from an earlier pickup. With texts at 10.0 s and 11.5 s, that
    // one would hide the second at 12.0 instead of 13.5.
    cancelInvoke(kDisableTextName);
    invoke(kDisableTextName, kPickupTextTime);
}

void FPSPlayer::afterPickup(engine::Collider* col) {
    log().info("Pickup");
    if (col) {
        engine::GameObject& g = col->gameObject();
        // The message goes upwards from the collider, so the pickup code may sit on a parent
        // object. It carries the player's object as the receiver's argument.
        g.sendMessageUpwards(method::kPickUpItem, engine::Ref<engine::GameObject>(&gameObject()),
                             engine::Receiver::Optional);
        g.sendMessageUpwards("ActivateObject", {}, engine::Receiver::Optional);
    }
    // Marks the press as used, so code reading usePress later in the frame does not act on it
    // again.
    if (InputControl* in = InputComponent.get()) in->usePress = false;
    if (FPSRigidBodyWalker* w = FPSWalkerComponent.get()) w->cancelSprint = true;
    usePressTime = -8;
    objToPickup.reset();
}

// Undoes what looking at a usable object switched on. It runs on each ray without such an object,
// so looking away is enough to close the weapon panel and reset the planting bar to empty.
void FPSPlayer::nothingToUse() {
    show(WeaponPickUpObj, false);
    lastWeaponPickup.reset();
    if (ButtonController* hud = ButtonController::Instance.get()) {
        if (engine::GameObject* bar = hud->PlantingBombBar.get()) {
            if (engine::Image* img = bar->getComponent<engine::Image>()) img->fillAmount = 0;
            if (bar->activeSelf()) bar->setActive(false);
        }
        if (hud->BombBeemObj && !hud->BombBeemObj->activeSelf()) hud->BombBeemObj->setActive(true);
    }
    objToPickup.reset();
}

void FPSPlayer::showWeaponPanel(WeaponPickup2& pickup) {
    // Stored for PickupWeaponButton, which has no argument and takes the pickup from here.
    lastWeaponPickup = &pickup;
    PlayerWeapons* inv = PlayerWeaponsComponent.get();
    const WeaponBehavior* w = inv ? inv->behaviourAt(pickup.weaponNumber) : nullptr;
    if (!w) {
        // A pickup whose number names no slot of the inventory offers nothing.
        if (lastWarnedPickup_.get() != &pickup)
            log().warning("weapon pickup '{0}' names weapon {1}, which the inventory lacks",
                          pickup.gameObject().path(), pickup.weaponNumber);
        // This method runs each frame the ray stays on the pickup, so remembering it keeps the log
        // to one line instead of one per frame.
        lastWarnedPickup_ = &pickup;
        show(WeaponPickUpObj, false);
        return;
    }
    engine::GameObject* panel = WeaponPickUpObj.get();
    if (!panel) return;
    const bool have = w->haveWeapon;
    if (engine::GameObject* g = panel->child(kPickupHeldGroup)) g->setActive(have);
    if (engine::GameObject* g = panel->child(kPickupNewGroup)) g->setActive(!have);
    const char* label = nullptr;
    // The number picks the picture, and have picks the group. Weapon 10 already held calls
    // RifleActiveMac, which shows picture 2 of group 3, with the text "STG". Numbers not listed
    // leave the picture and text as they were.
    switch (pickup.weaponNumber) {
        case 5:
            have ? QKActiveMac() : QKActive();
            label = "K98";
            break;
        case 6:
            have ? AKActiveMac() : AKActive();
            label = "MP 40";
            break;
        case 10:
            have ? RifleActiveMac() : RifleActive();
            label = "STG";
            break;
        case 3:
            have ? SigActiveMac() : SigActive();
            label = "LUGER";
            break;
        default:
            break;
    }
    if (label)
        if (engine::Text* t = textOf(panel->child(kPickupText))) t->text = label;
    // The panel appears after its group, picture and text are set, so it does not open with the
    // previous weapon's contents.
    show(WeaponPickUpObj, true);
}

void FPSPlayer::showPicture(size_t group, size_t picture) {
    engine::GameObject* g = WeaponPickUpObj ? WeaponPickUpObj->child(group) : nullptr;
    if (!g) return;
    // The four children are exclusive: the chosen index is switched on and the other three off in
    // one pass.
    for (size_t i = 0; i < 4; ++i)
        if (engine::GameObject* p = g->child(i)) p->setActive(i == picture);
}

void FPSPlayer::lateUpdate() {
    if (Sniper) return;
    // The centre of the view is used when the crosshair does not follow a ray.
    engine::Vec2 at{0.5f, 0.5f};
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    engine::Camera* cam = mainCamObj ? mainCamObj->getComponent<engine::Camera>() : nullptr;
    if (raycastCrosshair && weapon && !weapon->unarmed && cam) {
        constexpr float kAimRange = 100;  // units, the weapon's default range
        const engine::Vec3 origin = mainCamObj->transform().position();
        const engine::Vec3 dir = lookDirection();
        // If the ray hits nothing, the point 100 units ahead stands in, so there is still
        // something to project onto the screen.
        engine::Vec3 point = origin + dir * kAimRange;
        if (auto* world = engine().system<engine::PhysicsWorld>())
            if (auto h = world->raycast(origin, dir, kAimRange, rayMask)) point = h->point;
        const engine::Vec3 vp = cam->worldToViewportPoint(point);
        at = {vp.x, vp.y};
    }
    // Both anchors get the same point, which pins the element there without stretching it. They
    // are written just when the point has changed.
    for (const auto* g : {&crosshairUiObj, &hitmarkerUiObj})
        if (*g)
            if (auto* rt = (*g)->getComponent<engine::RectTransform>())
                if (rt->anchorMin != at || rt->anchorMax != at) rt->anchorMin = rt->anchorMax = at;
    if (engine::Image* img = imageOf(hitmarkerUiObj)) {
        img->color = hitmarkerColor;
        img->color.a = kHitmarkerAlpha;
    }
}

// ------------------------------------------------------------------ meters and buttons

void FPSPlayer::UpdateHunger(float hungerAmt) {
    // A NaN would pass into the meter, and the test for a full meter in hungerAndThirst could then
    // never be true. Negative amounts lower the meter, down to 0.
    if (isDead() || !std::isfinite(hungerAmt)) return;
    hungerPoints = engine::mathf::clamp(hungerPoints + hungerAmt, 0.f, maxHungerPoints);
    for (auto* g : {&hungerUiObj, &hungerUiObjShadow})
        if (engine::Text* t = textOf(g->get()))
            t->text = std::to_string(engine::mathf::roundToInt(hungerPoints));
    if (engine::Text* t = textOf(hungerUiObj.get())) {
        // The text's own colour is saved before the first overwrite, so it can come back when the
        // meter drops. At 65 the text has that colour, at 66 it is yellow, at 85 still yellow and
        // at 86 red.
        if (!hungerColourKept_) {
            hungerColour_ = t->color;
            hungerColourKept_ = true;
        }
        t->color = hungerPoints > kHungerRed      ? engine::Color::red()
                   : hungerPoints > kHungerYellow ? engine::Color::yellow()
                                                  : hungerColour_;
    }
    // Any change restarts the interval, so after eating the next point comes a full hungerInterval
    // later.
    lastHungerTime = time().time();
}

void FPSPlayer::UpdateThirst(float thirstAmt) {
    if (isDead() || !std::isfinite(thirstAmt)) return;
    thirstPoints = engine::mathf::clamp(thirstPoints + thirstAmt, 0.f, maxThirstPoints);
    for (auto* g : {&thirstUiObj, &thirstUiObjShadow})
        if (engine::Text* t = textOf(g->get()))
            t->text = std::to_string(engine::mathf::roundToInt(thirstPoints));
    if (engine::Text* t = textOf(thirstUiObj.get())) {
        if (!thirstColourKept_) {
            thirstColour_ = t->color;
            thirstColourKept_ = true;
        }
        // Thirst shares the hunger thresholds, so changing kHungerRed or kHungerYellow moves both
        // displays.
        t->color = thirstPoints > kHungerRed      ? engine::Color::red()
                   : thirstPoints > kHungerYellow ? engine::Color::yellow()
                                                  : thirstColour_;
    }
    lastThirstTime = time().time();
}

engine::Routine FPSPlayer::ActivateBulletTime(float duration) {
    // A call during bullet time switches it off and returns. The routine already waiting sees the
    // cleared flag at its next check and ends as well.
    if (bulletTimeActive) {
        bulletTimeActive = false;
        co_return;
    }
    bulletTimeActive = true;
    const float start = time().time();
    // Checking in short waits lets the button end bullet time early. The end can come up to about
    // 0.1 s after duration has run out.
    while (bulletTimeActive && time().time() - start < duration)
        co_await engine::WaitSeconds{kBulletTimeCheck};
    bulletTimeActive = false;
}

void FPSPlayer::PickupWeaponButton() {
    if (WeaponPickup2* p = lastWeaponPickup.get()) p->PickUpItem();
    // Clearing the reference makes a second press do nothing until the ray finds a weapon pickup
    // again.
    lastWeaponPickup.reset();
    show(WeaponPickUpObj, false);
}

void FPSPlayer::DisableText() {
    if (ButtonController* hud = ButtonController::Instance.get()) show(hud->PickUpText, false);
}

void FPSPlayer::RunOrWalk() {
    // Clearing WalkRun lets this tutorial step run once. The press then goes on to the normal
    // toggle below, so it changes the mode as well.
    if (TutorialHandling* t = TutorialHandling::Instance.get(); t && t->WalkRun) {
        t->WalkRun = false;
        t->DogAttackButton = true;
        t->OnlyOnceTrue();
        if (MovePlayerAndCamera* m = MovePlayerAndCamera::Instance.get()) m->MovePlayer1 = true;
    }
    InputControl* in = InputComponent.get();
    if (!in) return;
    in->sprintHold = !in->sprintHold;
    // Choosing to walk ends a run under way at once.
    if (!in->sprintHold)
        if (FPSRigidBodyWalker* w = FPSWalkerComponent.get()) w->sprintActive = false;
    // The button shows the mode a press chooses, as the HUD's own run/walk handler does.
    ButtonController* hud = ButtonController::Instance.get();
    if (engine::Image* img = hud ? imageOf(hud->RunButtonObj) : nullptr)
        img->sprite = in->sprintHold ? hud->WalkTexture : hud->RunTexture;
}

}  // namespace game
