/*
 * Exercises the weapon inventory in three settings. The mission-table and slow-motion tests build
 * a bare engine with only the components they need, while the inventory and grenade-button tests
 * run on the full rig through GameTest. On the rig, withWeapons stores a hook that edits the
 * weapons before they wake and then loads the level; settle runs past the opening seconds, in
 * which switches behave differently; pressFor then feeds one frame of input. Many expectations are
 * samples on a timeline, so the waits between them matter as much as the calls.
 */
#include "combat/PlayerWeapons.h"

#include <gtest/gtest.h>

#include "combat/CombatNames.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponEnableAndIKAccordingToTheWeaponSelected.h"
#include "content/audio/SynthClips.h"
#include "content/rig/RigWeapons.h"
#include "content/testing/GameTest.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "missions/TutorialHandling.h"

namespace game {
namespace {

using content::testing::GameTest;

// --- The mission table, on an inventory without a rig ------------------------------------

struct MissionCase {
    int mission;
    // Expected value after the first frame; 7 is what the scene sets, so a row with 7 means the
    // mission leaves it alone.
    int firstWeapon;
    // At most one of these is true in a row, and none is when slot is -1.
    bool rifle, pistol, dual;
    int slot;  ///< action-camera entry shown; -1: none
};

class MissionTableTest : public ::testing::TestWithParam<MissionCase> {};

// Builds a scene with a full set of action-camera lists, runs one frame and checks which entry the
// mission picked from each list.
TEST_P(MissionTableTest, SetsTheFirstWeaponAndTheActionCameraEntry) {
    const MissionCase c = GetParam();
    engine::Engine e;
    e.log().setEcho(false);
    // Written before the scene loads, so that the components find the mission number when they
    // start.
    e.prefs().setInt("LevelSelected", c.mission);
    e.scenes().add("M", [&](engine::Scene& s) {
        engine::GameObject& model = s.create("Model");
        auto& ik = model.addComponent<WeaponEnableAndIKAccordingToTheWeaponSelected>();
        // Every list gets one entry per slot, so index k means the same weapon in all of them.
        for (int k = 0; k < PlayerWeapons::kActionCamSlots; ++k) {
            const std::string n = std::to_string(k);
            // Makes a child of the model named by kind and index, such as Weapon3, and appends it,
            // so list position and name agree.
            auto add = [&](std::vector<engine::Ref<engine::GameObject>>& list, const char* what) {
                engine::GameObject& g = s.create(what + n, &model);
                list.push_back(&g);
                return &g;
            };
            // Models start hidden; one that is active after the frame must have been shown by the
            // code under test.
            add(ik.WeaponModel, "Weapon")->setActive(false);
            add(ik.WeaponIk, "Left");
            add(ik.WeaponIkRightHand, "Right");
            add(ik.Muzzle, "Flash");
            add(ik.MuzzlePoint, "Mount");
            add(ik.ActionBullet, "Bullet");
            // The numbers encode the index: entry 3 has time 0.3 and x position 3, so a value
            // taken from the wrong entry fails the comparison.
            ik.MuzzleTime.push_back(0.1f * float(k));
            ik.WeaponPos.push_back({float(k), 0, 0});
            ik.WeaponRot.push_back({0, float(k), 0});
        }
        auto& inv = s.create("Weapons").addComponent<PlayerWeapons>();
        inv.firstWeapon = 7;  // the designer's value
        inv.Model_ActionCam = &s.create("ActionModel");
    });
    // An assertion rather than an expectation, because the lines below dereference both instances.
    ASSERT_TRUE(e.loadSceneNow("M"));
    e.frame(1.0f / 30);
    auto& inv = *PlayerWeapons::Instance.get();
    auto& ik = *WeaponEnableAndIKAccordingToTheWeaponSelected::Instance.get();
    EXPECT_EQ(inv.firstWeapon, c.firstWeapon);
    EXPECT_EQ(ik.Rifle, c.rifle);
    EXPECT_EQ(ik.Pistol, c.pistol);
    EXPECT_EQ(ik.DualPistol, c.dual);
    EXPECT_EQ(ik.RightHandIK, c.mission == 2) << "only the twin pistols use both hands";
    for (int k = 0; k < PlayerWeapons::kActionCamSlots; ++k) {
        // Mission 2 shows two models, entry 1 from its slot and entry 2 for the other hand;
        // elsewhere the slot's model is the only one active.
        const bool shown = k == c.slot || (c.mission == 2 && k == 2);
        EXPECT_EQ(ik.WeaponModel[size_t(k)]->activeSelf(), shown) << "model " << k;
    }
    // Without an entry the references stay empty. The return also keeps -1 from being cast to
    // size_t and used as an index below.
    if (c.slot < 0) {
        EXPECT_FALSE(inv.bulletslow);
        EXPECT_FALSE(ik.leftHandIkTarget);
        return;
    }
    const size_t k = size_t(c.slot);
    // Bullet, muzzle, mount point and left-hand target must all come from the same index k.
    EXPECT_EQ(inv.bulletslow.get(), ik.ActionBullet[k].get());
    EXPECT_EQ(inv.Muzzle_ActionCam.get(), ik.Muzzle[k].get());
    EXPECT_EQ(inv.MuzzlePoint_ActionCam.get(), ik.MuzzlePoint[k].get());
    EXPECT_EQ(ik.leftHandIkTarget.get(), ik.WeaponIk[k].get());
    EXPECT_FLOAT_EQ(inv.MuzzleTime, 0.1f * float(k));
    // The action model is moved to WeaponPos[k], whose x is k.
    EXPECT_FLOAT_EQ(inv.Model_ActionCam->transform().localPosition().x, float(k));
    if (c.mission == 2) {
        EXPECT_EQ(ik.rightHandIKTarget.get(), ik.WeaponIkRightHand[1].get());
    }
}

// The first weapon and the camera entry are independent: missions 9, 13 and 15 all start with
// weapon 26, but 9 and 15 use entry 3 while 13 has none. Missions 11 and 0 keep the designer's 7.
INSTANTIATE_TEST_SUITE_P(
    Missions, MissionTableTest,
    ::testing::Values(
        MissionCase{2, 23, false, false, true, 1}, MissionCase{3, 27, true, false, false, 3},
        MissionCase{4, 10, true, false, false, 8}, MissionCase{6, 24, false, false, false, -1},
        MissionCase{7, 16, true, false, false, 5}, MissionCase{9, 26, true, false, false, 3},
        MissionCase{10, 20, false, true, false, 4}, MissionCase{11, 7, false, false, false, -1},
        MissionCase{12, 24, false, false, false, -1}, MissionCase{13, 26, false, false, false, -1},
        MissionCase{14, 12, false, false, false, -1}, MissionCase{15, 26, true, false, false, 3},
        MissionCase{18, 24, true, false, false, 9}, MissionCase{20, 27, false, true, false, 10},
        MissionCase{0, 7, false, false, false, -1}));

// A list shorter than the mission's entry must be reported in the log and must not stop the rest
// of the mission setup.
TEST(MissionTable, ShortActionCameraListsShowNoModelAndSayWhy) {
    engine::Engine e;
    e.log().setEcho(false);
    e.prefs().setInt("LevelSelected", 20);  // entry 10
    e.scenes().add("M", [&](engine::Scene& s) {
        auto& ik = s.create("Model").addComponent<WeaponEnableAndIKAccordingToTheWeaponSelected>();
        // The list has index 0 only, so entry 10 lies past its end.
        ik.WeaponModel.push_back(&s.create("Only"));
        s.create("Weapons").addComponent<PlayerWeapons>();
    });
    ASSERT_TRUE(e.loadSceneNow("M"));
    e.frame(1.0f / 30);
    // The first weapon is still set, as it does not depend on the camera lists.
    EXPECT_EQ(PlayerWeapons::Instance->firstWeapon, 27);
    EXPECT_FALSE(PlayerWeapons::Instance->bulletslow);
    EXPECT_TRUE(e.log().contains("has no entry 10"));
}

// --- Slow motion ---------------------------------------------------------------------------

struct SlowCase {
    // Copied to CurvyPathEnd and CloseToHitTarget.
    bool curveEnded, close;
    float scale;
};

class SlowMotionTest : public ::testing::TestWithParam<SlowCase> {};

// Starting slow motion stops time at once; the following frame picks the scale from the two bullet
// flags and sets the physics step to 0.02 s times that scale. At 0.085 the step is 0.0017 s.
TEST_P(SlowMotionTest, TheTimeScaleFollowsTheBulletAndTheStepFollowsTheScale) {
    const SlowCase c = GetParam();
    engine::Engine e;
    auto& inv = e.createObject("Weapons").addComponent<PlayerWeapons>();
    // Lets the component start before slow motion is asked for.
    e.frame(1.0f / 30);
    inv.ActiveSlowMotion();
    EXPECT_EQ(e.time().timeScale(), 0) << "until the next frame";
    // The flags are set between the call and the frame, so this frame is the one that reads them.
    inv.CurvyPathEnd = c.curveEnded;
    inv.CloseToHitTarget = c.close;
    e.frame(1.0f / 30);
    EXPECT_NEAR(e.time().timeScale(), c.scale, 1e-6f);
    EXPECT_NEAR(inv.TempFixedDeltaTime, 0.02f * c.scale, 1e-7f);
    EXPECT_NEAR(e.time().fixedDeltaTime(), 0.02f * c.scale, 1e-7f);
}

// Closeness to the target matters only once the curve has ended: the first two rows share 0.085,
// while the last two differ, 0.415 far away and 0.065 close.
INSTANTIATE_TEST_SUITE_P(Scales, SlowMotionTest,
                         ::testing::Values(SlowCase{false, false, 0.085f},
                                           SlowCase{false, true, 0.085f},
                                           SlowCase{true, false, 0.415f},
                                           SlowCase{true, true, 0.065f}));

// With slow motion on, a scale of 2 must be brought back to exactly 1 within a frame and the
// shared flag cleared.
TEST(SlowMotion, AScaleAboveOneEndsIt) {
    engine::Engine e;
    auto& inv = e.createObject("Weapons").addComponent<PlayerWeapons>();
    e.frame(1.0f / 30);
    inv.ActionSlowMotion = true;
    PlayerWeapons::isSlowMoTrue = true;
    e.time().setTimeScale(2);
    e.frame(1.0f / 30);
    EXPECT_EQ(e.time().timeScale(), 1);
    EXPECT_FALSE(PlayerWeapons::isSlowMoTrue.get());
}

// --- The inventory on the rig ------------------------------------------------------------

using content::rig::kBackupSlot;   // empty hands, held
using content::rig::kGrenadeSlot;  // the frag grenade
using content::rig::kRifleSlot;    // not held
using content::rig::kSmgSlot;      // not held
using content::rig::kStartWeapon;  // held, in the hands at start
// These strings must match the rig's input button names, since pressFor hands them on unchanged.
constexpr const char* kNext = "Select Next Weapon";
constexpr const char* kPrev = "Select Previous Weapon";
constexpr const char* kDrop = "Drop Weapon";
constexpr const char* kGrenadeSelect = "Select Next Grenade";

/// The slot of the rig's weapon `name`.
int slotOf(const char* name) {
    // An unknown name gives -1, which is no valid slot.
    const content::rig::WeaponDef* def = content::rig::findWeapon(name);
    return def ? def->slot : -1;
}

/// The `n`th slot (from 0) that no row of the rig's table takes.
constexpr int freeSlot(int n) {
    // Counts n down only on free slots, because the short circuit skips the decrement on taken
    // ones. If slots 0 to 5 and 7 were taken, freeSlot(0) would be 6 and freeSlot(1) would be 8.
    for (int slot = 0; slot < content::rig::kWeaponSlots; ++slot) {
        bool taken = false;
        for (const content::rig::WeaponDef& def : content::rig::kRigWeapons)
            taken = taken || def.slot == slot;
        if (!taken && n-- == 0) return slot;
    }
    // Reached when the table leaves n or fewer slots free.
    return -1;
}

// Fixture for tests on the rig. Call withWeapons first, as it loads the level; the accessors below
// need a woken inventory.
class InventoryTest : public GameTest {
public:
    // Looked up on each call and not kept, since a test may load the level more than once.
    PlayerWeapons& inv() { return *PlayerWeapons::Instance.get(); }
    // Dereferences the result, so the slot must hold a weapon.
    WeaponBehavior& slot(int i) { return *inv().behaviourAt(i); }
    const int knife = slotOf("Knife");  // held at start, counted
    const int rifle2 = slotOf("STG");   // not held

    /// Before the rig wakes: the rig's weapon in `at` is held or not (and with `ammo` >= 0
    /// has that reserve); with a name, a new weapon fills the free slot `at` instead.
    struct Extra {
        int at;
        bool held;
        // Negative keeps the rig's reserve; 0 is a real value and empties it.
        int ammo = -1;
        const char* name = nullptr;
    };
    // The hook copies both arguments, as it is kept in the fixture. Extras are applied first and
    // the optional callback runs last, so the callback can rely on the new weapons being in their
    // slots.
    void withWeapons(std::vector<Extra> extra, std::function<void(PlayerWeapons&)> more = {}) {
        designer = [this, extra, more](engine::Scene& s) {
            auto& inventory = *rig.weapons->getComponent<PlayerWeapons>();
            // New weapons are hung under the same parent as the start weapon.
            engine::GameObject* pivot = inventory.weaponOrder[kStartWeapon]->parent();
            for (const Extra& x : extra) {
                // A reference into the list, so assigning to it below fills the slot; at() throws
                // on an index past the end.
                auto& entry = inventory.weaponOrder.at(size_t(x.at));
                WeaponBehavior* w = nullptr;
                if (x.name) {
                    // A failed assertion in here leaves only the hook, not the calling test.
                    ASSERT_FALSE(entry) << "slot " << x.at << " is the rig's";
                    engine::GameObject& g = s.create(x.name, pivot);
                    w = &g.addComponent<WeaponBehavior>();
                    entry = &g;
                } else {
                    ASSERT_TRUE(entry) << "slot " << x.at << " holds none of the rig's weapons";
                    w = entry->getComponent<WeaponBehavior>();
                }
                w->haveWeapon = x.held;
                if (x.ammo >= 0) w->ammo = x.ammo;
            }
            if (more) more(inventory);
        };
        load();
    }
    /// Past the level's first two seconds and the start switch.
    void settle() { seconds(2.2f); }
    /// One frame with the named button pressed.
    void pressFor(const char* button) {
        input.press(button);
        frames(1);
    }
};

// Each case reloads the rig, sets up one reason to refuse and checks that the selection routine
// ends with the start weapon still in the hands.
TEST_F(InventoryTest, RefusedSwitchesLeaveTheWeaponInTheHands) {
    struct Case {
        const char* what;
        int target;
        std::function<void(InventoryTest&)> arrange;
    };
    // The rows that arrange something aim at the backup, which is held, so the arranged state is
    // the only thing that can refuse it. The last row's target is one past the highest slot.
    const Case cases[] = {
        {"not held", kRifleSlot, {}},
        {"not cycle-selectable", kBackupSlot,
         [](InventoryTest& t) { t.slot(kBackupSlot).cycleSelect = false; }},
        {"weapon lowered", kBackupSlot, [](InventoryTest& t) { t.walker().hideWeapon = true; }},
        {"grenade pulled", kBackupSlot, [](InventoryTest& t) { t.inv().pullGrenadeState = true; }},
        {"empty slot", freeSlot(0), {}},
        {"no such slot", content::rig::kWeaponSlots, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        withWeapons({});
        settle();
        ASSERT_EQ(inv().currentWeapon, kStartWeapon);
        ASSERT_TRUE(slot(kBackupSlot).haveWeapon);
        if (c.arrange) c.arrange(*this);
        inv().startRoutine(inv().SelectWeapon(c.target));
        // Longer than the quarter second in which a granted switch changes weapons, so a wrongly
        // accepted one would show.
        seconds(0.5f);
        EXPECT_EQ(inv().currentWeapon, kStartWeapon);
        EXPECT_TRUE(slot(kStartWeapon).gameObject().activeSelf());
    }
}

TEST_F(InventoryTest, TheFirstSecondsOfTheLevelSwitchAtOnceAndSilently) {
    withWeapons({});
    // A change sound has to be assigned, or the check for silence would prove nothing.
    inv().changesnd =
        content::audio::SynthClips(engine.resources()).get("click", engine::synth::click);
    frames(1);
    ASSERT_EQ(inv().currentWeapon, kStartWeapon);
    // Within 1 s: no change sound; within 2 s: no wait, the new weapon is in at once.
    inv().startRoutine(inv().SelectWeapon(kBackupSlot));
    // No frame runs between starting the routine and this check: the switch must be finished when
    // startRoutine returns.
    EXPECT_EQ(inv().currentWeapon, kBackupSlot);
    EXPECT_FALSE(inv().aSource->isPlaying());
    // Moves past the 1 s sound limit while staying below the 2 s wait limit.
    seconds(1.2f);
    inv().startRoutine(inv().SelectWeapon(kStartWeapon));
    EXPECT_EQ(inv().currentWeapon, kStartWeapon) << "still no wait before 2 s";
    EXPECT_TRUE(inv().aSource->isPlaying()) << "the change sound after 1 s";
    // Now about 2.4 s in, beyond both limits.
    seconds(1.2f);
    inv().startRoutine(inv().SelectWeapon(kBackupSlot));
    EXPECT_EQ(inv().currentWeapon, kStartWeapon) << "after 2 s the old weapon goes down first";
    seconds(0.25f);
    EXPECT_EQ(inv().currentWeapon, kBackupSlot);
}

// Samples one switch at about 0.33, 0.67 and 0.97 s: the lock must still be on at the first and
// gone at the last.
TEST_F(InventoryTest, ASwitchHoldsBackSelectionFor087Seconds) {
    withWeapons({{kRifleSlot, true}, {kSmgSlot, true}});
    settle();
    ASSERT_EQ(inv().currentWeapon, kStartWeapon);
    pressFor(kNext);
    seconds(0.3f);
    ASSERT_EQ(inv().currentWeapon, kRifleSlot);
    EXPECT_TRUE(inv().switching);
    pressFor(kNext);  // 0.37 s after the switch began
    seconds(0.3f);
    // The press made during the lock is dropped, not queued; a queued one would bring in the SMG
    // later without another press.
    EXPECT_EQ(inv().currentWeapon, kRifleSlot);
    seconds(0.3f);
    EXPECT_FALSE(inv().switching);
    pressFor(kNext);
    seconds(0.3f);
    EXPECT_EQ(inv().currentWeapon, kSmgSlot);
}

// Walks the whole ring forwards and then backwards, ending each round on the start weapon.
TEST_F(InventoryTest, CyclingSkipsEmptyAndUnheldSlotsAndWraps) {
    // Held: the backup, the knife, the start weapon, the SMG and the STG; between them slots
    // of weapons not held and slots no weapon takes; the grenade's slot 0 is let go of by the
    // start switch.
    withWeapons({{kSmgSlot, true}, {rifle2, true}});
    settle();
    // These two checks make sure the step from the SMG to the STG really crosses an empty slot; a
    // changed rig table would otherwise weaken the test unnoticed.
    ASSERT_LT(kSmgSlot, freeSlot(0));
    ASSERT_LT(freeSlot(0), rifle2);
    // With slot 0 not held, wrapping past the end has to land on the backup.
    ASSERT_FALSE(slot(kGrenadeSlot).haveWeapon);
    const int nexts[] = {kSmgSlot, rifle2, kBackupSlot, knife, kStartWeapon};
    for (int want : nexts) {
        pressFor(kNext);
        // Longer than the 0.87 s lock, so the next press is accepted.
        seconds(1);
        EXPECT_EQ(inv().currentWeapon, want) << "next";
    }
    const int prevs[] = {knife, kBackupSlot, rifle2, kSmgSlot, kStartWeapon};
    for (int want : prevs) {
        pressFor(kPrev);
        seconds(1);
        EXPECT_EQ(inv().currentWeapon, want) << "previous";
    }
}

// Five weapons are held at the recount, the grenade and the backup among them, and the total must
// be 3.
TEST_F(InventoryTest, TotalWeaponsCountsNeitherSlotZeroNorTheBackup) {
    withWeapons({{kRifleSlot, true}});
    frames(1);
    slot(kGrenadeSlot).haveWeapon = true;  // the start switch let it go
    ASSERT_TRUE(slot(kBackupSlot).haveWeapon);
    // Called by hand because the held flag was changed directly.
    inv().UpdateTotalWeapons();
    EXPECT_EQ(inv().totalWeapons, 3) << "the knife, the start weapon and the rifle";
    EXPECT_FALSE(slot(kBackupSlot).droppable);
    EXPECT_FALSE(slot(kBackupSlot).addsToTotalWeaps);
}

// Drops three times in a row: start weapon, knife, then an attempt on the backup.
TEST_F(InventoryTest, DropsGoToTheNextCountedWeaponThenTheBackup) {
    // Counted and held: the knife below the start weapon, with the backup below both.
    withWeapons({});
    settle();
    ASSERT_EQ(inv().currentWeapon, kStartWeapon);
    // With the backup in the lower slot, moving to the knife shows that the backup is passed over
    // while a counted weapon is left.
    ASSERT_LT(kBackupSlot, knife);
    ASSERT_EQ(inv().totalWeapons, 2);
    pressFor(kDrop);
    // The held flag and the total change in the frame of the press, before the next weapon is up.
    EXPECT_FALSE(slot(kStartWeapon).haveWeapon);
    EXPECT_EQ(inv().totalWeapons, 1);
    seconds(1);
    EXPECT_EQ(inv().currentWeapon, knife) << "the next counted weapon, not the backup";
    pressFor(kDrop);
    seconds(1);
    EXPECT_EQ(inv().totalWeapons, 0);
    EXPECT_EQ(inv().currentWeapon, kBackupSlot) << "the last one dropped: the backup";
    pressFor(kDrop);
    seconds(1);
    EXPECT_TRUE(slot(kBackupSlot).haveWeapon) << "the backup is never dropped";
}

// Reads the impulse back from the dropped copy's velocity for each walking direction, alive and
// dead.
TEST_F(InventoryTest, TheDropTemplateIsThrownHarderWalkingForward) {
    struct Case {
        float inputY;
        bool dead;
        float impulse;
    };
    // Alive, the impulse is 8 forwards, 4 standing and 2 backwards. Death halves the first two to
    // 4 and 2, but backwards stays at 2.
    const Case cases[] = {{1, false, 8}, {0, false, 4}, {-1, false, 2},
                          {1, true, 4},  {0, true, 2},  {-1, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "inputY " << c.inputY << " dead " << c.dead);
        engine::GameObject* tmpl = nullptr;
        // The level hook has to make the template before the designer hook below reads the
        // pointer; both run while withWeapons loads.
        level = [&](engine::Scene& s) {
            tmpl = &s.createTemplate("A Pickup");
            tmpl->addComponent<engine::SphereCollider>().setRadius(0.1f);
            // With mass 1 the change in velocity equals the impulse, so the table's numbers can be
            // compared directly.
            tmpl->addComponent<engine::Rigidbody>().setMass(1);
        };
        withWeapons({}, [&](PlayerWeapons& i) {
            i.weaponOrder[kStartWeapon]->getComponent<WeaponBehavior>()->weaponDropObj = tmpl;
        });
        frames(1);
        engine.time().setTimeScale(0);  // keep the copy where the impulse left it
        // Set by hand, as only one frame has run and the test does not wait for the start switch.
        inv().currentWeapon = kStartWeapon;
        walker().inputY = c.inputY;
        if (c.dead) player().hitPoints = 0;
        inv().DropWeapon(kStartWeapon);
        engine::GameObject* copy = engine.find("A Pickup");
        ASSERT_NE(copy, nullptr);
        const engine::Vec3 v = copy->getComponent<engine::Rigidbody>()->velocity();
        // Only the part along the player's forward direction is compared; other components of the
        // throw are ignored.
        EXPECT_NEAR(engine::Vec3::dot(v, rig.player->transform().forward()), c.impulse, 1e-3f);
        // The loop goes on with the same engine, so time must run again before the next pass.
        engine.time().setTimeScale(1);
    }
}

// On death slot 0 is selected even though its weapon is not held, a state that refuses an ordinary
// switch.
TEST_F(InventoryTest, DeathDropsTheWeaponOnceAndTakesSlotZero) {
    withWeapons({{kGrenadeSlot, false}});
    settle();
    ASSERT_EQ(inv().currentWeapon, kStartWeapon);
    player().hitPoints = 0;
    frames(1);
    EXPECT_TRUE(inv().deadDropped);
    EXPECT_FALSE(slot(kStartWeapon).haveWeapon);
    seconds(1);
    EXPECT_EQ(inv().currentWeapon, 0);
}

// Adds a grenade button, and on request a tutorial, to the rig's scene before it wakes.
class GrenadeButtonTest : public InventoryTest {
protected:
    // Both pointers are filled by build; the tutorial only when it is asked for.
    engine::Button* button = nullptr;
    TutorialHandling* tutorial = nullptr;
    // The grenade is marked as not held but given a reserve, so the reserve decides whether the
    // button can throw.
    void build(int grenades, bool withTutorial = false) {
        withWeapons({{kGrenadeSlot, false, grenades}}, [this, withTutorial](PlayerWeapons& i) {
            engine::Scene& s = *rig.weapons->scene();
            engine::GameObject& b = s.create("GernadeButton");
            button = &b.addComponent<engine::Button>();
            i.GernadeButton = &b;
            if (withTutorial) tutorial = &s.create("Tutorial").addComponent<TutorialHandling>();
        });
    }
};

// Times count from the press. The samples fall at about 0.33, 1.13, 1.93, 2.23 and 3.03 s, each
// between two scheduled events, so a frame more or less does not matter.
TEST_F(GrenadeButtonTest, ThrowsAt1sReturnsAt18sAndEnablesAt28s) {
    build(3);
    settle();
    ASSERT_EQ(inv().currentWeapon, kStartWeapon);
    seconds(1);
    inv().GernadeThrow();
    frames(1);
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(inv().GernadeIsThrowing);
    inv().GernadeThrow();  // a second press while disabled does nothing
    seconds(0.3f);
    EXPECT_EQ(inv().currentWeapon, kGrenadeSlot);
    EXPECT_TRUE(inv().isInvoking(method::kThrowGernade));
    seconds(0.8f);  // 1.1 s: thrown, the way back is scheduled
    EXPECT_FALSE(inv().isInvoking(method::kThrowGernade));
    EXPECT_TRUE(inv().isInvoking(method::kWeaponChangeAfterGernadeThrow));
    seconds(0.8f);  // 1.9 s: the weapon of before is on its way
    EXPECT_FALSE(inv().GernadeIsThrowing);
    seconds(0.3f);
    EXPECT_EQ(inv().currentWeapon, kStartWeapon);
    // The old weapon is back at about 2.2 s, but the button waits until 2.8 s.
    EXPECT_FALSE(button->interactable);
    seconds(0.8f);  // 3.0 s
    EXPECT_TRUE(button->interactable);
}

// Covers two ways in which a press leads to no throw: an empty reserve, and a switch made too
// early in the level.
TEST_F(GrenadeButtonTest, WithoutGrenadesOrBeforeTheLevelSettlesTheButtonStaysUsable) {
    build(0);
    settle();
    inv().GernadeThrow();
    EXPECT_TRUE(button->interactable) << "no grenades: nothing happens";

    build(3);
    frames(1);  // the first second: the switch schedules no throw
    inv().GernadeThrow();
    EXPECT_TRUE(button->interactable) << "a press that cannot throw gives the button back";
    EXPECT_FALSE(inv().isInvoking(method::kThrowGernade));
}

// The step flags change inside the call itself; no frame runs before they are checked.
TEST_F(GrenadeButtonTest, TheTutorialGrenadeStepMovesToJump) {
    build(3, true);
    TutorialHandling& tut = *tutorial;
    settle();
    tut.Gernade = true;
    inv().GernadeThrow();
    EXPECT_FALSE(tut.Gernade);
    EXPECT_TRUE(tut.Jump);
}

// Follows the off-hand throw from the button press to the return of the earlier weapon, which the
// inventory remembers as an index.
TEST_F(InventoryTest, AnOffhandThrowTakesTheGrenadeAndComesBackWhenItIsThrown) {
    // The rig's own off-hand grenade: the frag grenade.
    withWeapons({});
    settle();
    ASSERT_EQ(inv().grenadeOrder.size(), 1u);
    ASSERT_EQ(inv().grenadeWeapon, kGrenadeSlot);
    pressFor("Throw Grenade");
    EXPECT_TRUE(inv().pullGrenadeState);
    EXPECT_TRUE(inv().offhandThrowActive);
    EXPECT_EQ(inv().prevWepToGrenIndex, kStartWeapon);
    seconds(0.3f);
    EXPECT_EQ(inv().currentWeapon, kGrenadeSlot);
    inv().pullGrenadeState = false;   // the button let go of
    inv().grenadeThrownState = true;  // and the grenade left the hand
    frames(1);
    // One frame after the throw all three flags must be cleared, while the switch back is still
    // under way.
    EXPECT_FALSE(inv().pullGrenadeState || inv().offhandThrowActive || inv().grenadeThrownState);
    seconds(0.3f);
    EXPECT_EQ(inv().currentWeapon, kStartWeapon);
}

// Two grenades fill free slots; only the smoke is held, so selecting the next one has to stay on
// it.
TEST_F(InventoryTest, GrenadeSelectShowsTheNextReadyGrenadeForASecond) {
    const int smoke = freeSlot(0), flash = freeSlot(1);
    withWeapons({{smoke, true, 2, "Smoke"}, {flash, false, 2, "Flash"}},
                [smoke, flash](PlayerWeapons& i) {
                    // Replaces the rig's own list: index 0 is the smoke and index 1 the flash.
                    // This works only because the callback runs after the slots are filled.
                    i.grenadeOrder = {i.weaponOrder[size_t(smoke)], i.weaponOrder[size_t(flash)]};
                });
    settle();
    pressFor(kGrenadeSelect);
    EXPECT_EQ(inv().currentGrenade, 0) << "the next one is not held: it stays";
    EXPECT_TRUE(inv().displayingGrenade);
    seconds(0.3f);
    EXPECT_EQ(inv().currentWeapon, smoke);
    // About 1.3 s after the press, past the 1 s display; the further second below passes the 2 s
    // at which the flag is cleared.
    seconds(1);
    EXPECT_EQ(inv().currentWeapon, kStartWeapon) << "back after 1 s";
    seconds(1);
    EXPECT_FALSE(inv().displayingGrenade) << "cleared 2 s after";
}

// The weapon does not change, so the test proves the reselection by its side effects: a newer
// switch time and reset gun angles.
TEST_F(InventoryTest, ACameraActionResetSelectsTheCurrentWeaponAgain) {
    withWeapons({});
    settle();
    ASSERT_EQ(inv().currentWeapon, kStartWeapon);
    // A marker value that only a real reselection sets back to zero.
    slot(kStartWeapon).gunAnglesTarget = {1, 2, 3};
    const float before = inv().switchTime;
    inv().cameraToggleState = true;
    frames(1);
    EXPECT_FALSE(inv().cameraToggleState);
    EXPECT_GT(inv().switchTime, before);
    EXPECT_EQ(slot(kStartWeapon).gunAnglesTarget, engine::Vec3{});
    seconds(0.3f);
    EXPECT_EQ(inv().currentWeapon, kStartWeapon);
}

}  // namespace
}  // namespace game
