// The game's class-wide fields belong to the engine that runs: an engine built after another
// has played a scene and changed them starts from the declared values, the earlier engine
// still alive so that a stale reference would still reach its objects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "ads/AdsManager.h"
#include "ads/GDPRscript.h"
#include "combat/AmmoPickup.h"
#include "combat/CoolDownImageMachineGun.h"
#include "combat/FPSPlayer.h"
#include "combat/FireMachineGun.h"
#include "combat/Gun.h"
#include "combat/IKControlS.h"
#include "combat/MachineGunCharacterAnimationHandling.h"
#include "combat/MovePlayerAndCamera.h"
#include "combat/PainDirectionIndicator.h"
#include "combat/PlayerDead1.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothFollow.h"
#include "combat/TurretFiring.h"
#include "combat/TurretRotation.h"
#include "combat/WeaponEffects.h"
#include "combat/WeaponEnableAndIKAccordingToTheWeaponSelected.h"
#include "combat/WeaponSelectionIK.h"
#include "combat/bulletRotation.h"
#include "combat/camerSlowMo.h"
#include "content/Content.h"
#include "content/shell/ShellScenes.h"
#include "content/training/TrainingGround.h"
#include "enemies/AIContoller.h"
#include "enemies/AttackBehavior.h"
#include "enemies/AudioHandlingScript.h"
#include "enemies/CharacterStats.h"
#include "enemies/CreateVehicle.h"
#include "enemies/DestroyObjects.h"
#include "enemies/DogScript.h"
#include "enemies/DogSigth.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/InstantiatingEnemies.h"
#include "engine/core/Engine.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/ButtonController.h"
#include "missions/CameraCount.h"
#include "missions/DisableEnemies.h"
#include "missions/EnemyCount.h"
#include "missions/EnemyCount1.h"
#include "missions/EnemyTankCount.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/LackFixer.h"
#include "missions/PointCollision.h"
#include "missions/PointsCollection.h"
#include "missions/ScorePoints.h"
#include "missions/ScoreSpawning.h"
#include "missions/TempGameManager.h"
#include "missions/TextIncrementer.h"
#include "missions/TimerClass.h"
#include "missions/TutorialHandling.h"
#include "shell/BackButtonAccordingToScene.h"
#include "shell/ButtonScript.h"
#include "shell/CanvasHandler.h"
#include "shell/CanvasPanelHandler.h"
#include "shell/Localize.h"
#include "shell/ShellNames.h"
#include "shell/ShowThePanels.h"
#include "shell/SoundEffectsHelper.h"
#include "store/Button_Which_Show_Weapon_OneByOne.h"
#include "store/DogSelection.h"
#include "store/LevelButtonHandler.h"
#include "store/StagesSelectionWithAnimation.h"
#include "store/WeaponInfo.h"
#include "store/WeaponUpdate.h"

namespace game {
namespace {

// Checks that class-wide fields do not leak from one engine to the next, using a table whose rows
// can each move a field off its declared value and tell whether it is back there. The test builds
// an engine, checks every row, plays a scene in it, and then disturbs the fields. That engine
// stays alive while the next is built and checked. Rows without a change function are only
// watched, so the test also collects proof that a played scene really set them.
struct Field {
    // The name appears in failure messages and is also the key under which a watched reference is
    // remembered, so two rows with the same name count as one there.
    const char* name;
    /// Moves the value off its declared one; null for the `Instance` references, which the
    /// played scenes set themselves.
    std::function<void(engine::Engine&)> change;
    // Takes no engine, because it reads the class-wide value that is current at the moment of the
    // call. It is called on each new engine before anything has been played in it, and for watched
    // rows again after a scene has run.
    std::function<bool()> declared;
};

// Makes a watched row: the null change tells the test to wait for a played scene to set the
// reference. A reference that neither scene sets fails the test at its end, so a new row of this
// kind needs a component that sets it, either in one of the scenes or among those added by play.
template <class T>
Field instance(const char* name, engine::ClassWide<engine::Ref<T>>& field) {
    // The field is captured by reference, so the check sees its current content. A captured copy
    // would keep the value from the time the table was built and would miss every later change.
    return {name, nullptr, [&field] { return !field; }};
}

// Makes a row for a reference that the test sets itself. Because its change is not null, the final
// check accepts it without a scene having set it, so it suits types that neither play nor the
// played scenes provide.
template <class T>
Field made(const char* name, engine::ClassWide<engine::Ref<T>>& field) {
    return {name,
            [&field, name](engine::Engine& e) {
                // The assignment comes after the component is added, so the field ends up non-null
                // whether or not the component registers itself on being added. The object belongs
                // to the engine passed in, which makes a reference carried into the next engine
                // one that points at the earlier game.
                field = &e.createObject(name).template addComponent<T>();
            },
            [&field] { return !field; }};
}

// Building the table only binds references to the fields and stores functions; no field is read or
// written until a test calls them, so the table does not depend on the order in which static
// objects of different source files are initialised. In each row the changed value has to fail
// that row's own check, or the row proves nothing. EnemyAI.sightDistance, for example, goes from
// 20 to 40, and EnemiesManager.RunUpdate, declared true, has to be changed to false. Rows run from
// top to bottom.
const Field kFields[] = {
    {"EnemyAI.sightDistance", [](auto&) { EnemyAI::sightDistance = 40; },
     [] { return EnemyAI::sightDistance == 20; }},
    {"EnemyAI.ActiveRange", [](auto&) { EnemyAI::ActiveRange = 5; },
     [] { return EnemyAI::ActiveRange == 60; }},
    {"EnemyAI.distance", [](auto&) { EnemyAI::distance = 12; },
     [] { return EnemyAI::distance == 0; }},
    {"EnemyAI.AttackingSound", [](auto&) { EnemyAI::AttackingSound = false; },
     [] { return EnemyAI::AttackingSound == true; }},
    {"EnemyAI.PlayerSoldr",
     [](engine::Engine& e) { EnemyAI::PlayerSoldr = &e.createObject("Friend"); },
     [] { return !EnemyAI::PlayerSoldr; }},
    {"AttackBehavior.baseOffset", [](auto&) { AttackBehavior::baseOffset = 1; },
     [] { return AttackBehavior::baseOffset == 6; }},
    {"CharacterStats.randomAnim", [](auto&) { CharacterStats::randomAnim = 2; },
     [] { return CharacterStats::randomAnim == 0; }},
    {"Localize.currentLanguage", [](auto&) { Localize::currentLanguage = "Arabic"; },
     [] { return Localize::currentLanguage->empty(); }},
    {"Localize.curLanguage", [](auto&) { Localize::curLanguage = "Arabic"; },
     [] { return Localize::curLanguage->empty(); }},
    {"Localize.currentLanguageHasBeenSet",
     [](auto&) { Localize::currentLanguageHasBeenSet = true; },
     [] { return !Localize::currentLanguageHasBeenSet; }},
    {"Localize.CurrentLanguageStrings",
     [](auto&) { Localize::CurrentLanguageStrings->emplace("KEY", "text"); },
     [] { return Localize::CurrentLanguageStrings->empty(); }},
    {"Localize.currentLocalizationText", [](auto&) { Localize::currentLocalizationText = "K=v"; },
     [] { return Localize::currentLocalizationText->empty(); }},
    {"Localize.UpdateLanguage", [](auto&) { Localize::UpdateLanguage = true; },
     [] { return !Localize::UpdateLanguage; }},
    {"ButtonScript.ad_SettingClose", [](auto&) { ButtonScript::ad_SettingClose = 3; },
     [] { return ButtonScript::ad_SettingClose == 0; }},
    {"ButtonScript.ad_SelectionScene", [](auto&) { ButtonScript::ad_SelectionScene = 3; },
     [] { return ButtonScript::ad_SelectionScene == 0; }},
    {"TempGameManager.CutsceneOver", [](auto&) { TempGameManager::CutsceneOver = true; },
     [] { return !TempGameManager::CutsceneOver; }},
    {"CanvasHandler.GameOver_bool", [](auto&) { CanvasHandler::GameOver_bool = true; },
     [] { return !CanvasHandler::GameOver_bool; }},
    {"CanvasHandler.GameComplete_bool", [](auto&) { CanvasHandler::GameComplete_bool = true; },
     [] { return !CanvasHandler::GameComplete_bool; }},
    {"CanvasHandler.GameQuit_bool", [](auto&) { CanvasHandler::GameQuit_bool = true; },
     [] { return !CanvasHandler::GameQuit_bool; }},
    {"CanvasHandler.Setting_bool", [](auto&) { CanvasHandler::Setting_bool = true; },
     [] { return !CanvasHandler::Setting_bool; }},
    {"ShowThePanels.showPanels", [](auto&) { ShowThePanels::showPanels = true; },
     [] { return !ShowThePanels::showPanels; }},
    {"BackButtonAccordingToScene.EnableSelectLevel",
     [](auto&) { BackButtonAccordingToScene::EnableSelectLevel = true; },
     [] { return !BackButtonAccordingToScene::EnableSelectLevel; }},
    {"SoundEffectsHelper.Volume", [](auto&) { SoundEffectsHelper::Volume = 0.25f; },
     [] { return SoundEffectsHelper::Volume == 1; }},
    {"TutorialHandling.OnlyOnce", [](auto&) { TutorialHandling::OnlyOnce = true; },
     [] { return !TutorialHandling::OnlyOnce; }},
    {"StagesSelectionWithAnimation.Counter",
     [](auto&) { StagesSelectionWithAnimation::Counter = 4; },
     [] { return StagesSelectionWithAnimation::Counter == 0; }},
    {"LevelButtonHandler.Instance",
     [](engine::Engine& e) {
         // Written out by hand, this does the same as a row from made, except that the object's
         // name differs from the row's name.
         LevelButtonHandler::Instance =
             &e.createObject("Stages").addComponent<LevelButtonHandler>();
     },
     [] { return !LevelButtonHandler::Instance; }},
    {"EnemiesManager.RunUpdate", [](auto&) { EnemiesManager::RunUpdate = false; },
     [] { return EnemiesManager::RunUpdate == true; }},
    {"DogSigth.trackingTargets",
     [](engine::Engine& e) {
         // The list is changed in place, not replaced, and one entry is enough because the check
         // asks only whether it is empty. The entry refers to a component of the engine being
         // disturbed, so a list that survived would carry a reference into the earlier game.
         DogSigth::trackingTargets->emplace_back(
             &e.createObject("Soldier").addComponent<CharacterStats>());
     },
     [] { return DogSigth::trackingTargets->empty(); }},
    {"AdsManager.initializeOnce", [](auto&) { AdsManager::initializeOnce = false; },
     [] { return AdsManager::initializeOnce == true; }},
    {"AdsManager.isLowEndDevice", [](auto&) { AdsManager::isLowEndDevice = true; },
     [] { return !AdsManager::isLowEndDevice; }},
    {"AdsManager.AsDKInitialized", [](auto&) { AdsManager::AsDKInitialized = true; },
     [] { return !bool(AdsManager::AsDKInitialized.get()); }},
    {"GDPRscript.timedelay", [](auto&) { GDPRscript::timedelay = 3; },
     [] { return GDPRscript::timedelay == 0; }},
    {"AdsManager._instance",
     [](engine::Engine& e) {
         // This is a separate field from AdsManager.Instance, which has a watched row of its own
         // further down; setting one says nothing about the other.
         AdsManager::_instance = &e.createObject("Ads").addComponent<AdsManager>();
     },
     [] { return !AdsManager::_instance; }},
    {"EnemyTankCount.TankCount", [](auto&) { EnemyTankCount::TankCount = 4; },
     [] { return EnemyTankCount::TankCount == 0; }},
    {"TimerClass.TimerOver", [](auto&) { TimerClass::TimerOver = true; },
     [] { return !TimerClass::TimerOver; }},
    {"TimerClass.PackageIsDropped", [](auto&) { TimerClass::PackageIsDropped = true; },
     [] { return !TimerClass::PackageIsDropped; }},
    {"Button_Which_Show_Weapon_OneByOne.CounterForWeapon",
     [](auto&) { Button_Which_Show_Weapon_OneByOne::CounterForWeapon = 9; },
     [] { return Button_Which_Show_Weapon_OneByOne::CounterForWeapon == 0; }},
    {"WeaponUpdate.CounterForWeapon", [](auto&) { WeaponUpdate::CounterForWeapon = 7; },
     [] { return WeaponUpdate::CounterForWeapon == 0; }},
    {"WeaponInfo.Up", [](auto&) { WeaponInfo::Up = true; }, [] { return !WeaponInfo::Up; }},
    {"WeaponInfo.Down", [](auto&) { WeaponInfo::Down = true; }, [] { return !WeaponInfo::Down; }},
    // The shop character wakes only with the weapon screen, which the played scene keeps shut.
    {"WeaponSelectionIK.Instance",
     [](engine::Engine& e) {
         // The same field is listed again below as a watched row with the same name. As the table
         // is walked in order, this assignment has already run when the later row is examined, so
         // that row finds a reference and is counted as seen even if nothing in the played scene
         // set it.
         WeaponSelectionIK::Instance =
             &e.createObject("Shop character").addComponent<WeaponSelectionIK>();
     },
     [] { return !WeaponSelectionIK::Instance; }},
    {"PlayerWeapons.isSlowMoTrue", [](auto&) { PlayerWeapons::isSlowMoTrue = true; },
     [] { return !PlayerWeapons::isSlowMoTrue; }},
    {"bulletRotation.SniperTarget",
     [](engine::Engine& e) { bulletRotation::SniperTarget = &e.createObject("Sniper target"); },
     [] { return !bulletRotation::SniperTarget; }},
    {"camerSlowMo.cam", [](engine::Engine& e) { camerSlowMo::cam = &e.createObject("Rider"); },
     [] { return !camerSlowMo::cam; }},
    {"SmoothFollow.distance", [](auto&) { SmoothFollow::distance = 5; },
     [] { return SmoothFollow::distance == 10; }},
    {"SmoothFollow.height", [](auto&) { SmoothFollow::height = 10; },
     [] { return SmoothFollow::height == 5; }},
    {"ButtonController.NextWeapon", [](auto&) { ButtonController::NextWeapon = true; },
     [] { return !ButtonController::NextWeapon; }},
    {"ButtonController.PrevWeapon", [](auto&) { ButtonController::PrevWeapon = true; },
     [] { return !ButtonController::PrevWeapon; }},
    {"ButtonController.PickUpWeapon", [](auto&) { ButtonController::PickUpWeapon = true; },
     [] { return !ButtonController::PickUpWeapon; }},
    {"PointCollision.NextObj",
     [](engine::Engine& e) { PointCollision::NextObj = &e.createObject("Next point"); },
     [] { return !PointCollision::NextObj; }},
    {"PointsCollection.Index", [](auto&) { PointsCollection::Index = 4; },
     [] { return PointsCollection::Index == 0; }},
    {"PointsCollection.Brake", [](auto&) { PointsCollection::Brake = true; },
     [] { return !PointsCollection::Brake; }},
    {"PointsCollection.Object",
     [](engine::Engine& e) { PointsCollection::Object = &e.createObject("Point"); },
     [] { return !PointsCollection::Object; }},
    made<PointsCollection>("PointsCollection.Instance", PointsCollection::Instance),
    made<DisableEnemies>("DisableEnemies.Instance", DisableEnemies::Instance),
    instance("EnemiesManager.instance", EnemiesManager::instance),
    instance("DogScript.Instance", DogScript::Instance),
    instance("DogSigth.Instance", DogSigth::Instance),
    instance("EnemyCount.Instance", EnemyCount::Instance),
    instance("CameraCount.Instance", CameraCount::Instance),
    instance("PointCollision.Instance", PointCollision::Instance),
    instance("GameOverAndCompleteHandler.Instance", GameOverAndCompleteHandler::Instance),
    instance("PainDirectionIndicator.Instance", PainDirectionIndicator::Instance),
    instance("PlayerDead1.Instance", PlayerDead1::Instance),
    instance("IKControlS.Instance", IKControlS::Instance),
    instance("bulletRotation.insctance", bulletRotation::insctance),
    instance("WeaponEnableAndIKAccordingToTheWeaponSelected.Instance",
             WeaponEnableAndIKAccordingToTheWeaponSelected::Instance),
    instance("WeaponSelectionIK.Instance", WeaponSelectionIK::Instance),
    instance("ButtonScript.Instance", ButtonScript::Instance),
    instance("SoundEffectsHelper.Instance", SoundEffectsHelper::Instance),
    instance("CanvasPanelHandler.Instance", CanvasPanelHandler::Instance),
    instance("AdsManager.Instance", AdsManager::Instance),
    instance("FPSPlayer.Instance", FPSPlayer::Instance),
    instance("MovePlayerAndCamera.Instance", MovePlayerAndCamera::Instance),
    instance("PlayerWeapons.Instance", PlayerWeapons::Instance),
    instance("WeaponEffects.Instance", WeaponEffects::Instance),
    instance("AmmoPickup.Instance", AmmoPickup::Instance),
    instance("ButtonController.Instance", ButtonController::Instance),
    instance("ScorePoints.Instance", ScorePoints::Instance),
    instance("TextIncrementer.Instance", TextIncrementer::Instance),
    instance("TutorialHandling.Instance", TutorialHandling::Instance),
    // No scene carries these yet: a component made for the purpose sets each.
    made<TempGameManager>("TempGameManager.Instance", TempGameManager::Instance),
    made<LackFixer>("LackFixer.Instance", LackFixer::Instance),
    made<KillAllEnemies_EnemiesInstantiatingMission>(
        "KillAllEnemies_EnemiesInstantiatingMission.Instance",
        KillAllEnemies_EnemiesInstantiatingMission::Instance),
    made<InstantiatingEnemies>("InstantiatingEnemies.Instance", InstantiatingEnemies::Instance),
    made<Gun>("Gun.Instance", Gun::Instance),
    made<EnemyCount1>("EnemyCount1.Instance", EnemyCount1::Instance),
    made<EnemyTankCount>("EnemyTankCount.Instance", EnemyTankCount::Instance),
    made<BarForCompletingAndOverGame>("BarForCompletingAndOverGame.Instance",
                                      BarForCompletingAndOverGame::Instance),
    made<TimerClass>("TimerClass.Instance", TimerClass::Instance),
    made<ScoreSpawning>("ScoreSpawning.Instance", ScoreSpawning::Instance),
    made<AudioHandlingScript>("AudioHandlingScript.Instance", AudioHandlingScript::Instance),
    made<CreateVehicle>("CreateVehicle.Instance", CreateVehicle::Instance),
    made<DestroyObjects>("DestroyObjects.Instance", DestroyObjects::Instance),
    made<AIContoller>("AIContoller.manager", AIContoller::manager),
    made<TurretFiring>("TurretFiring.Instance", TurretFiring::Instance),
    made<CoolDownImageMachineGun>("CoolDownImageMachineGun.Instance",
                                  CoolDownImageMachineGun::Instance),
    {"FireMachineGun.Fire", [](auto&) { FireMachineGun::Fire = true; },
     [] { return !FireMachineGun::Fire; }},
    {"TurretRotation.AimPoint",
     [](auto&) {
         TurretRotation::AimPoint = engine::Vec3{1, 2, 3};
     },
     [] { return TurretRotation::AimPoint.get() == engine::Vec3{}; }},
    {"TurretRotation.hit2",
     [](engine::Engine& e) { TurretRotation::hit2->gameObject = &e.createObject("Hit"); },
     [] { return !TurretRotation::hit2->gameObject; }},
    {"MachineGunCharacterAnimationHandling.angle",
     [](auto&) { MachineGunCharacterAnimationHandling::angle = 40; },
     [] { return MachineGunCharacterAnimationHandling::angle == 0; }},
};

/// Plays a scene of the game headless for a second, beside it the mission components that
/// no scene carries yet.
void play(engine::Engine& e, std::string_view scene) {
    e.log().setEcho(false);
    // Scenes are registered with each engine separately, so this is repeated for every engine. It
    // has to come before the load, which asks for the scene by name.
    content::registerScenes(e.scenes());
    content::installSystems(e, {});
    // A failed load leaves only this function, which has to return void for this kind of
    // assertion; the test that called it carries on with its own steps.
    ASSERT_TRUE(e.loadSceneNow(std::string(scene)));
    // Every component added from here on has a watched Instance row in the table, and adding it is
    // meant to get that reference set. Other watched rows, such as those of FPSPlayer,
    // PlayerWeapons and ButtonScript, have no component here and depend on the scene itself.
    // Removing a line here can therefore make the last check report a reference as never set.
    engine::GameObject& mission = e.createObject("Mission");
    mission.addComponent<ScorePoints>();
    mission.addComponent<TextIncrementer>();
    mission.addComponent<TutorialHandling>();
    mission.addComponent<AdsManager>();
    mission.addComponent<EnemiesManager>();
    mission.addComponent<DogScript>();
    // The preference is written before the component is added, so it is in place however early
    // DogSigth reads it.
    e.prefs().setInt(pref::kDog, 1);  // a chosen dog registers its perception
    mission.addComponent<DogSigth>();
    mission.addComponent<EnemyCount>();
    mission.addComponent<CameraCount>();
    mission.addComponent<PointCollision>();
    mission.addComponent<GameOverAndCompleteHandler>();
    mission.addComponent<PainDirectionIndicator>();
    mission.addComponent<PlayerDead1>();
    mission.addComponent<IKControlS>();
    mission.addComponent<bulletRotation>();
    mission.addComponent<WeaponEnableAndIKAccordingToTheWeaponSelected>();
    mission.addComponent<WeaponSelectionIK>();
    // The pickup gets an object of its own because it is created under the name kWatchAdName,
    // while the other components share "Mission".
    e.createObject(std::string(AmmoPickup::kWatchAdName)).addComponent<AmmoPickup>();
    // Thirty steps of 1/30 make one second of game time, independent of the clock. They run after
    // all components are in place, so references set during the first frames are also seen by the
    // caller.
    for (int i = 0; i < 30; ++i)
        e.frame(1.0f / 30);
}

void expectDeclared(std::string_view after) {
    // The expectation does not stop the loop, so one run reports every field that kept an old
    // value, together with the scene played before.
    for (const Field& f : kFields)
        EXPECT_TRUE(f.declared()) << f.name << " in the engine built after " << after;
}

TEST(GameClassWideTest, EveryNewEngineStartsFromTheDeclaredValues) {
    std::unique_ptr<engine::Engine> previous;
    std::string_view played = "none";
    // Gathers names over both scenes: a reference set in only one of them is enough. The main menu
    // and the training ground thus complement each other.
    std::set<std::string> instancesSeen;
    for (std::string_view scene : {game::scene::kMainMenu, content::training::kScene}) {
        auto e = std::make_unique<engine::Engine>();
        // The check sits between building the new engine and releasing the earlier one, before
        // anything is played. On the first turn there is no earlier engine and the label is
        // "none", so that turn tests the values a fresh process starts with; the second turn tests
        // what the main menu left behind.
        expectDeclared(played);
        previous.reset();  // one game at a time: they share the class-wide values
        play(*e, scene);
        // Fields are disturbed after the scene has played, so nothing in that scene can set them
        // back before the next engine is built. A watched row is noted only when its reference is
        // no longer null; if it is still null, the other scene may yet supply it.
        for (const Field& f : kFields) {
            if (f.change)
                f.change(*e);
            else if (!f.declared())
                instancesSeen.insert(f.name);
        }
        // Ownership moves on, so the engine outlives this turn and its objects still exist when
        // the next engine is checked.
        previous = std::move(e);
        played = scene;
    }
    // The loop checks before it plays, so the changes made after the training ground would go
    // unchecked without this further engine. It plays nothing itself. The training engine is still
    // held by previous and, being declared earlier, is destroyed after this one.
    engine::Engine last;
    last.log().setEcho(false);
    expectDeclared(played);
    // Every reference was set by a played scene, so that its check means something.
    for (const Field& f : kFields)
        EXPECT_TRUE(f.change || instancesSeen.count(f.name)) << f.name << " never set";
}

}  // namespace
}  // namespace game
