// Places the whole player rig at a position and view direction (the level director's start
// point, the tutorial's moves): a caller writes movePos, moveCamYaw and moveCamPitch and
// raises MovePlayer1, and the rig moves there on its next frame. Also the framework's free
// "cinema" camera and its keyboard shortcuts.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"

namespace game {

class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class Ironsights;
class PlayerCharacter;
class PlayerWeapons;
class SmoothMouseLook;

class MovePlayerAndCamera : public engine::Behaviour<MovePlayerAndCamera> {
public:
    static constexpr float kShortcutDelay = 0.2f;  ///< s into the scene before the keys work

    static engine::ClassWide<engine::Ref<MovePlayerAndCamera>> Instance;

    engine::Ref<engine::GameObject> CinemaCameraObj;
    engine::Ref<engine::GameObject> movePos;  ///< the target's object (position)
    float moveCamPitch = 0, moveCamYaw = 0;   ///< degrees; a yaw of 0 keeps the view
    bool MovePlayer1 = false;                 ///< the move request
    bool toggleState = false, toggleGuiState = false, noCrosshair = false,
         playerModelToggleState = false;
    engine::Ref<engine::GameObject> FPSWeaponsObj, FPSPlayerObj, FPSCameraObj, MainCameraObj,
        PlayerCharacterObj;
    engine::Ref<PlayerCharacter> PlayerCharacterComponent;
    engine::Ref<CameraControl> CameraControlComponent;
    engine::Ref<SmoothMouseLook> MouseLookComponent;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<Ironsights> IronsightsComponent;

    static void reflect(engine::Reflector<MovePlayerAndCamera>& r);

    void start() override;
    void update() override;

    /// Moves the rig so that the player stands at `position`, facing `camYaw` and
    /// `camPitch` (unchanged when camYaw is 0). Nothing while the player is inactive.
    void MovePlayer(const engine::Vec3& position, float camYaw, float camPitch);
    void CancelPlayerActions();
    void ReleaseMainCamera();
    void ReleaseMainCameraAndMovePlayer();
    void ToggleGuiDisplay() { toggleGuiState = !toggleGuiState; }
    void ToggleCinemaCamera();
    void TogglePlayerCharacterVisibility();

private:
    void moveToTarget();
    void showRig(bool on);
    bool warnedNoTarget_ = false;
};

}  // namespace game
