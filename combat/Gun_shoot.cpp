// Gun: the shot, the action shot's start and staging, and the crosshair.
#include <string>

#include "combat/FPSController.h"
#include "combat/FPSInputController.h"
#include "combat/Gun.h"
#include "combat/Hit_Body.h"
#include "combat/bulletRotation.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/ModelDestroy.h"
#include "missions/SurvalanceCamera.h"

namespace game {

namespace {

/// An objective whose hit may start the action shot.
bool marksActionShot(const engine::GameObject& g) {
    // Having the component is not enough here: its ActiveActionCam must be set too, a flag that
    // CanEnableActionCamOrNot does not look at.
    if (auto* cam = g.getComponent<SurvalanceCamera>(); cam && cam->ActiveActionCam) return true;
    if (auto* model = g.getComponent<ModelDestroy>(); model && model->ActiveActionCam) return true;
    return false;
}

}  // namespace

// Casts through the middle of the view, where the crosshair is drawn. Empty when there is no
// camera or physics world, so callers must test the result and then its gameObject before use.
std::optional<engine::RaycastHit> Gun::centreRay() const {
    const engine::Camera* cam = NormalCamera.get();
    auto* world = engine().system<engine::PhysicsWorld>();
    if (!cam || !world) return std::nullopt;
    const engine::Ray ray = cam->viewportPointToRay({0.5f, 0.5f, 0});
    return world->raycast(ray.origin, ray.direction);
}

// Wider than the test Shoot applies: a body part counts as well, and no flag on the objective is
// read.
bool Gun::CanEnableActionCamOrNot() const {
    const auto hit = centreRay();
    if (!hit || !hit->gameObject) return false;
    const engine::GameObject& g = *hit->gameObject;
    return g.getComponent<SurvalanceCamera>() || g.getComponent<ModelDestroy>() ||
           g.getComponent<Hit_Body>();
}

void Gun::ShootAnimation() {
    if (engine::Animation* anim = AnimationObject.get()) {
        anim->stop();
        anim->play(ShootPose);
    }
}

// Makes the soldier the action bullet's target and holds it still: its AI stops updating, its
// animation stops at speed 0 and its path following ends. Each component is optional.
void Gun::freezeSoldier(engine::GameObject& root) {
    bulletRotation::SniperTarget = &root;
    if (auto* ai = root.getComponent<EnemyAI>()) ai->RunUpdate = false;
    if (auto* a = root.getComponent<engine::Animator>()) a->speed = 0;
    if (auto* agent = root.getComponent<engine::NavMeshAgent>()) {
        // Stopping applies only to an agent that is on the mesh, and has to come before the agent
        // is disabled.
        if (agent->isOnNavMesh()) agent->isStopped = true;
        agent->setEnabled(false);
    }
}

// Fires if the gun is active, ready and more than FireRate past the last shot. An ordinary shot
// spawns BulletNum bullets; an action shot is staged instead. Afterwards the ammunition count
// decides whether UpdateGun goes on with the cooldown or with a reload.
void Gun::Shoot() {
    if (!Active) return;
    const GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get();
    // Comes before the rate check, so even a refused call ends the action shot, unless the game is
    // complete, when the flag keeps its value.
    if (!(end && end->IsGameComplete)) ActionSlowMotion = false;
    const float now = time().time();
    if (!(now - timefire > FireRate && gunState == kReady)) return;
    if (AmmoIn >= 1) {
        if (texOBJ) texOBJ->text = "AmmoIn : " + std::to_string(AmmoIn);
        if (FPSmotor) FPSmotor->Stun(KickPower);
        play(SoundGunFire);
        if (texOBJ) texOBJ->text = "Above Bullet Num : " + std::to_string(BulletNum);
        for (int i = 0; i < BulletNum; ++i) {
            const auto hit = centreRay();
            // Only a shot that has an action bullet to fly becomes the action shot.
            if (hit && hit->gameObject && bulletslow && marksActionShot(*hit->gameObject))
                ActiveSlowMotion();
            // The flag may have been set just above or kept from before by a completed game, so it
            // is read again for each bullet.
            if (ActionSlowMotion && hit && hit->gameObject)
                if (auto* part = hit->gameObject->getComponent<Hit_Body>();
                    part && part->RootObject)
                    freezeSoldier(*part->RootObject);
            if (!ActionSlowMotion && Bullets && NormalCamera) {
                const engine::Transform& cam = NormalCamera->transform();
                point = NormalCamera->viewportToWorldPoint({0.5f, 0.5f, 0});
                const engine::GameObject* parent = NormalCamera->gameObject().parent();
                engine::GameObject& b = engine().instantiate(
                    *Bullets, point, parent ? parent->transform().rotation() : cam.rotation());
                // Replaces the rotation given at creation, so the bullet points along the camera's
                // forward whatever the parent's rotation is.
                b.transform().setRotation(engine::Quat::lookRotation(cam.forward()));
            }
            if (MuzzleFX && MuzzlePoint) {
                const engine::Transform& at = MuzzlePoint->transform();
                engine::GameObject& flash =
                    engine().instantiate(*MuzzleFX, at.position(), at.rotation());
                flash.setParent(MuzzlePoint.get());
                engine().destroy(flash, kFlashLife);
            }
            if (ActionSlowMotion) stageActionShot();
        }
        // Lets the next bolt throw one case again.
        boltout = false;
        ShootAnimation();
        // Two clocks start together: timefire spaces out shots, and cooldowntime is what kFired
        // waits on.
        timefire = cooldowntime = now;
        // A semi-automatic throws its case and chambers at once, so gunState stays kReady and
        // FireRate alone spaces the shots. Otherwise the chamber is emptied and the bolt has to
        // refill it later.
        if (SemiAuto) {
            ejectCase();
            if (Clip < 1) {
                gunState = kReloadRequested;
            } else {
                AmmoIn = 1;
                Clip -= 1;
            }
        } else {
            gunState = kFired;
            AmmoIn -= 1;
        }
    }
    // Overrides kFired as well, so an empty magazine skips the cooldown. With AmmoIn 1 and Clip 1,
    // a bolt-action shot stays in kFired and the bolt then takes Clip to 0; the next shot ends
    // here in kReloadRequested.
    if (Clip <= 0) gunState = kReloadRequested;
}

// Hands the view over from the scope to the action bullet: enemies are frozen, the HUD and input
// go off, the target is chosen and the bullet is created. The normal camera has to exist until the
// end, as the ray and the bullet's start are taken from it.
void Gun::stageActionShot() {
    EnemiesManager::GetInstance(engine()).FreezeEnemies();
    if (ActionCam_painFadeComponenet)
        if (auto* img = ActionCam_painFadeComponenet->getComponent<engine::Image>())
            img->setEnabled(false);
    if (Model_ActionCam) Model_ActionCam->setActive(true);
    if (inputControl) inputControl->setEnabled(false);
    Zooming = true;
    if (const auto hit = centreRay(); hit && hit->gameObject) {
        engine::GameObject& obj = *hit->gameObject;
        // A body part targets its whole soldier, an objective targets itself.
        if (auto* part = obj.getComponent<Hit_Body>(); part && part->RootObject)
            freezeSoldier(*part->RootObject);
        else if (obj.getComponent<SurvalanceCamera>() || obj.getComponent<ModelDestroy>())
            bulletRotation::SniperTarget = &obj;
    }
    if (ZOOMSlider) ZOOMSlider->setActive(false);
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->DisableObj();
    if (gameplayGUI) gameplayGUI->alpha = 0;
    if (engine::Camera* cam = NormalCamera.get(); cam && bulletslow) {
        // The centre goes through screen space so that the bullet can start kActionBulletDepth in
        // front of the camera.
        const engine::Vec3 centre = cam->viewportToScreenPoint({0.5f, 0.5f, 0});
        const engine::Vec3 at = cam->screenToWorldPoint({centre.x, centre.y, kActionBulletDepth});
        // The bullet takes SniperTarget as its target once its fly-in path has ended.
        engine().instantiate(*bulletslow, at, cam->transform().rotation());
    }
    Zooming = true;
    if (Muzzle_ActionCam && MuzzlePoint_ActionCam) {
        const engine::Transform& at = MuzzlePoint_ActionCam->transform();
        engine().destroy(engine().instantiate(*Muzzle_ActionCam, at.position(), at.rotation()),
                         kFlashLife);
    }
    // Comes last, after the bullet's position and rotation have been read from this camera; it
    // also stops drawCrosshair, which needs the camera active.
    if (NormalCamera) NormalCamera->gameObject().setActive(false);
}

void Gun::drawCrosshair() {
    const engine::Camera* cam = NormalCamera.get();
    if (!Active || !cam || !cam->isActiveAndEnabled()) return;
    auto* ui = engine().system<engine::UiSystem>();
    if (!ui) return;
    if (Zooming && CrosshairZoom) {
        // The callback captures its own copies rather than this, so it reads nothing from the gun
        // when it runs.
        ui->gui([tex = CrosshairZoom, img = CrosshairImg, off = Offset](engine::Gui& g) {
            const engine::Vec2 s = g.screenSize();
            // A centred square 1.8 times the screen height, which may overhang the screen: at 1920
            // x 1080 the side is 1944, starting at x = -12, y = -432.
            const float side = 1.8f * s.y;
            g.texture({(s.x - side) / 2, (s.y - side) / 2, side, side}, tex);
            // The label is placed by the size of the unzoomed crosshair, taken as 0 without one. A
            // 100 x 100 image puts it 10 right of and 20 above the centre.
            const float w = img ? float(img->width()) : 0, h = img ? float(img->height()) : 0;
            const std::string text =
                "H " + std::to_string(int(off.x)) + " : V " + std::to_string(int(off.y));
            g.label({s.x / 2 - w * 0.2f + 30, s.y / 2 - h * 0.2f, 200, 30}, text, 24,
                    engine::Color{0, 0, 0, 1});
        });
    } else if (!Zooming && CrosshairImg) {
        ui->gui([tex = CrosshairImg](engine::Gui& g) {
            const engine::Vec2 s = g.screenSize();
            const float w = float(tex->width()), h = float(tex->height());
            g.texture({(s.x - w) / 2, (s.y - h) / 2, w, h}, tex, {1, 1, 1, 0.8f});
        });
    }
}

}  // namespace game
