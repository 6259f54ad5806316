/*
 * Gives the executable its scenes and its engine modules. registerScenes hands one registry to
 * each content area in turn and then names the scene to start in. installSystems turns the run
 * settings into module settings and adds the modules in dependency order, since the renderer takes
 * the window and the debug line sources need the renderer, physics and navigation to exist. The
 * windowed flag decides most of it: whether a window is shown, whether each frame is drawn and
 * whether sound may reach the card.
 */
#include "content/Content.h"

#include <vector>

#include "content/ads/AdsScenes.h"
#include "content/alt/AltCourse.h"
#include "content/blast/BlastRange.h"
#include "content/demo/Demo.h"
#include "content/devices/DeviceYard.h"
#include "content/dog/DogYard.h"
#include "content/env/TerrainYard.h"
#include "content/env/VillageYard.h"
#include "content/fixtures/Fixtures.h"
#include "content/gunner/GunnerPost.h"
#include "content/hostages/HostageYard.h"
#include "content/hostages/RescueYard.h"
#include "content/input/GameInput.h"
#include "content/machines/CarYard.h"
#include "content/machines/GoalYard.h"
#include "content/machines/HeliRide.h"
#include "content/machines/TankYard.h"
#include "content/machines/TrafficYard.h"
#include "content/machines/TurretYard.h"
#include "content/machines/VehicleYard.h"
#include "content/missions/MissionYard.h"
#include "content/missions/WaveYard.h"
#include "content/npc/NpcSkirmish.h"
#include "content/orbit/OrbitYard.h"
#include "content/props/PropYard.h"
#include "content/range/FiringRange.h"
#include "content/range/TargetRange.h"
#include "content/shell/ShellScenes.h"
#include "content/sniper/SniperPosition.h"
#include "content/soldiers/CombatYard.h"
#include "content/soldiers/FriendlyYard.h"
#include "content/soldiers/Garrison.h"
#include "content/soldiers/PatrolYard.h"
#include "content/soldiers/PlayerSideLinks.h"
#include "content/soldiers/ProtectYard.h"
#include "content/soldiers/Soldier.h"
#include "content/training/AttachmentRange.h"
#include "content/training/PickupLane.h"
#include "content/training/TrainingGround.h"
#include "content/tutorial/TutorialCourse.h"
#include "content/world/Worlds.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/UiSystem.h"
#include "shell/ShellNames.h"

namespace content {

// The scene checks take their list from the names registered here, so a scene added to this
// function is also run for two simulated seconds and fails on an unexpected warning. They call it
// on a bare registry with no engine behind it, so registering must not depend on a running engine
// or its modules.
void registerScenes(engine::SceneRegistry& registry) {
    fixtures::registerScenes(registry);
    demo::registerScenes(registry);
    shell::registerScenes(registry);
    training::registerScenes(registry);
    training::registerAttachmentRange(registry);
    training::registerPickupLane(registry);
    ads::registerScenes(registry);
    range::registerScenes(registry);
    targetrange::registerScenes(registry);
    soldiers::registerPatrolYard(registry);
    missions::registerWaveYard(registry);
    missions::registerMissionYard(registry);
    soldiers::registerCombatYard(registry);
    soldiers::registerFriendlyYard(registry);
    soldiers::registerProtectYard(registry);
    soldiers::registerGarrison(registry);
    props::registerScenes(registry);
    blast::registerBlastRange(registry);
    machines::registerTankYard(registry);
    machines::registerTurretYard(registry);
    machines::registerCarYard(registry);
    machines::registerHeliRide(registry);
    machines::registerGoalYard(registry);
    dog::registerDogYard(registry);
    hostages::registerHostageYard(registry);
    hostages::registerRescueYard(registry);
    sniper::registerSniperPosition(registry);
    npc::registerNpcSkirmish(registry);
    machines::registerVehicleYard(registry);
    machines::registerTrafficYard(registry);
    gunner::registerGunnerPost(registry);
    tutorial::registerTutorialCourse(registry);
    alt::registerAltCourse(registry);
    env::registerVillageYard(registry);
    devices::registerDeviceYard(registry);
    orbit::registerOrbitYard(registry);
    env::registerTerrainYard(registry);
    world::registerWorlds(registry);
    // The loading-dots start: no intro video to show, and the back key reloads this scene.
    registry.setFirstScene(std::string(game::scene::kLoading));
}

// Returns false only when a requested window does not open. By then the window system has already
// been added to the engine but nothing after it has, so a caller must not go on to load scenes.
bool installSystems(engine::Engine& engine, const SystemSettings& settings) {
    engine::Window::Settings window;
    window.visible = settings.windowed;
    // Pictures matter only to a headless run: windowed false with pictures true gives an offscreen
    // context, while windowed true leaves this false whatever pictures says. With both false the
    // window is neither visible nor offscreen.
    window.offscreen = !settings.windowed && settings.pictures;
    window.fullscreen = settings.fullscreen;
    auto& w = engine.addSystem<engine::Window>(engine, window);
    // A headless run skips this test and carries on even if the window reports that it is not
    // open.
    if (settings.windowed && !w.isOpen()) return false;
    engine::Renderer::Settings render;
    render.drawEveryFrame = settings.windowed;  // headless: draw only the pictures asked for
    // The renderer gets the window's address even in a headless run, so the window must be added
    // first.
    auto& renderer = engine.addSystem<engine::Renderer>(engine, &w, render);
    auto& ui = engine.addSystem<engine::UiSystem>(engine);
    input::applyDesktopBindings(ui.bindings());
    engine::AudioSystem::Settings audio;
    // A headless run never plays to the sound card, even where there is one.
    audio.output =
        settings.windowed ? engine::AudioSystem::Output::Auto : engine::AudioSystem::Output::Silent;
    engine.addSystem<engine::AudioSystem>(engine, audio);
    engine.addSystem<engine::AnimationSystem>(engine);
    // Both references are kept because the debug line callbacks below capture them. Those
    // callbacks hold no ownership, so they may be called only while the physics and navigation
    // systems exist.
    auto& physics = engine.addSystem<engine::PhysicsWorld>(engine);
    auto& nav = engine.addSystem<engine::NavWorld>(engine);
    // The modules' debug lines reach the renderer, which shows them only while its debug
    // lines are on (and each module only while its own debug drawing is).
    renderer.addDebugLineSource(
        [&physics](std::vector<engine::DebugLine>& out) { physics.debugLines(out); });
    renderer.addDebugLineSource(
        [&nav](std::vector<engine::DebugLine>& out) { nav.debugLines(out); });
    engine.addSystem<engine::services::PlatformServices>(engine, settings.services);
    // Comes after every module has been added, so the player side can find any of them on the
    // engine.
    soldiers::installPlayerSide(engine);
    return true;
}

}  // namespace content
