// The fitting in a mission: nothing without keys, the extended clip's magazine 0.2 s after
// the start, the pair of weapon 1, a short weapon list, and a weapon without a behaviour.
#include "store/WeaponUpdateInScene.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/WeaponBehavior.h"
#include "content/testing/GameTest.h"

namespace game {
namespace {

using engine::GameObject;

// Builds a mission scene around one WeaponUpdateInScene and lets time run, so the delayed fitting
// is tested through start() and not by a direct call.
class FittingTest : public content::testing::GameTest {
protected:
    WeaponUpdateInScene* fit = nullptr;

    /// Weapons 0..count-1, each with a behaviour (clip 30, reserve 100) and every part.
    void open(int count, std::initializer_list<std::string> keys, int withoutBehaviour = -1) {
        // The keys go in before the scene exists, so they are there whenever the fitting reads
        // them.
        for (const std::string& k : keys)
            engine.prefs().setFloat(k, 1.0f);
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            GameObject& root = s.create("Fitting");
            fit = &root.addComponent<WeaponUpdateInScene>();
            // Eleven weapons and their parts are made whatever count is; only the first count go
            // into Weapons, so a short weapon list meets full part arrays.
            for (int i = 0; i < 11; ++i) {
                GameObject& w = s.create("Weapon" + std::to_string(i), &root);
                if (i != withoutBehaviour) {
                    auto& b = w.addComponent<WeaponBehavior>();
                    b.bulletsLeft = b.bulletsPerClip = 30;
                    // 10 differs from the clip's 30, so an untouched weapon can be told from one
                    // whose three counts were all set alike.
                    b.bulletsToReload = 10;
                    b.ammo = 100;
                }
                if (i < count) fit->Weapons.emplace_back(&w);
                for (auto [parts, standard] : {std::pair{&fit->Muzzle, &fit->DeactiveMuzzle},
                                               {&fit->Grip, &fit->DeactiveGrip},
                                               {&fit->Clip, &fit->DeactiveClip},
                                               {&fit->Sight, &fit->DeactiveSight}}) {
                    GameObject& part = s.create("Part", &w);
                    part.setActive(false);
                    parts->emplace_back(&part);
                    standard->emplace_back(&s.create("Standard", &w));
                }
            }
        }));
    }
    // Needs an index below count and a weapon that has its behaviour, since neither the list
    // access nor the pointer is checked.
    WeaponBehavior& weapon(int i) {
        return *fit->Weapons[size_t(i)]->getComponent<WeaponBehavior>();
    }
    bool shown(const WeaponUpdateInScene::Objects& list, int i) {
        return list[size_t(i)]->activeSelf();
    }
};

TEST_F(FittingTest, WithoutKeysNothingChanges) {
    open(11, {});
    seconds(0.5f);
    for (int i = 0; i < 11; ++i) {
        EXPECT_FALSE(shown(fit->Muzzle, i));
        EXPECT_TRUE(shown(fit->DeactiveClip, i));
        EXPECT_EQ(weapon(i).bulletsPerClip, 30);
    }
}

TEST_F(FittingTest, ABoughtClipGivesItsMagazinePointTwoSecondsAfterTheStart) {
    struct Case {
        int weapon, magazine;
    };
    // Weapons 0 and 7 have a clip to show but no extended size, so their magazine stays at 30
    // while the part still changes.
    const Case cases[] = {{0, 30}, {1, 50}, {5, 90}, {7, 30}, {8, 300}, {9, 60}, {10, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        // Drops the key of the case before, so each pass fits one clip only.
        engine.prefs().deleteAll();
        open(11, {"Clip_" + std::to_string(c.weapon)});
        frames(2);
        EXPECT_EQ(weapon(c.weapon).bulletsPerClip, 30);  // not yet
        seconds(0.3f);
        WeaponBehavior& w = weapon(c.weapon);
        EXPECT_EQ(w.bulletsLeft, c.magazine);
        EXPECT_EQ(w.bulletsPerClip, c.magazine);
        EXPECT_EQ(w.bulletsToReload, c.magazine == 30 ? 10 : c.magazine);
        EXPECT_EQ(w.ammo, 100);  // the reserve is not touched
        EXPECT_TRUE(shown(fit->Clip, c.weapon));
        EXPECT_FALSE(shown(fit->DeactiveClip, c.weapon));
    }
}

TEST_F(FittingTest, WeaponOneFitsItsPair) {
    open(11, {"Muzzle_1"});
    seconds(0.3f);
    EXPECT_TRUE(shown(fit->Muzzle, 1));
    // Only weapon 1 has a key, so position 2 can have changed only through the pair.
    EXPECT_TRUE(shown(fit->Muzzle, 2));
    EXPECT_FALSE(shown(fit->DeactiveMuzzle, 1));
    EXPECT_FALSE(shown(fit->DeactiveMuzzle, 2));
}

TEST_F(FittingTest, TheWeaponListBoundsTheFitting) {
    // Nine weapons are indices 0 to 8, so the loop ends before 9 and 10 although their clips are
    // bought and their parts exist.
    open(9, {"Clip_9", "Clip_10", "Sight_3", "Grip_9"});
    seconds(0.3f);
    EXPECT_TRUE(shown(fit->Sight, 3));  // every weapon, whatever the mission's own
    EXPECT_FALSE(shown(fit->Clip, 9));
    EXPECT_FALSE(shown(fit->Clip, 10));
}

TEST_F(FittingTest, AClipOnAWeaponWithoutBehaviourIsLoggedAndSkipped) {
    // Weapon 5 comes first in the loop; weapon 8 reaching 300 shows that the fitting goes on after
    // the warning.
    open(11, {"Clip_5", "Clip_8"}, 5);
    seconds(0.3f);
    EXPECT_TRUE(engine.log().contains("upgrade weapon 5 has no weapon behaviour"));
    EXPECT_EQ(weapon(8).bulletsPerClip, 300);
}

}  // namespace
}  // namespace game
