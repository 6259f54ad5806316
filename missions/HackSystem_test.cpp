// Planting and hacking under the rig's reach ray: looking away empties the bar and the next
// look starts over; a planted spot shows its bomb and removes its other side; a hack shows
// the next step, moves the chain on and leaves 2 s later; a hacked system cannot be hacked.
#include "missions/HackSystem.h"

#include <gtest/gtest.h>

#include "combat/CombatNames.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "missions/DevicesTestWorld.h"
#include "missions/PointCollision.h"
#include "missions/PointsCollection.h"
#include "missions/bombPlanting.h"

namespace game {
namespace {

// Drives devices through the real reach ray instead of calling their methods, so a test works by
// aiming and letting time pass.
class UseTest : public testing::DevicesTest {
protected:
    engine::GameObject* device = nullptr;

    /// A "Usable" box 1 m before the rig's eyes, built by `more` into a device.
    void build(const std::function<void(engine::Scene&, engine::GameObject&)>& more) {
        loadWith([&](engine::Scene& s) {
            device = &s.create("Device");
            device->setTag(std::string(tag::kUsable));
            device->transform().setLocalScale({0.6f, 0.6f, 0.2f});
            device->addComponent<engine::BoxCollider>();
            more(s, *device);
        });
        // The box is kept off the ray during the wait, so no progress builds up before the test's
        // own timing starts.
        aimAt(false);
        seconds(1);  // past the start's weapon switch, which holds the reach ray back
        aimAt(true);
    }
    void aimAt(bool on) {
        const engine::Vec3 eye = rig.mainCamera->transform().position();
        // The device moves, not the camera: 1 m ahead of the eye to be looked at, or 20 m to the
        // side to be out of reach. The frame that follows lets the ray notice the change.
        device->transform().setPosition(eye + engine::Vec3{on ? 0.f : 20.f, 0, 1});
        frames(1);
    }
    float fill() {
        return hudController().PlantingBombBar->getComponent<engine::Image>()->fillAmount;
    }
    bool barShown() { return hudController().PlantingBombBar->activeSelf(); }
};

TEST_F(UseTest, LookingAwayFromAPlantingSpotStartsItOver) {
    bombPlanting* spot = nullptr;
    engine::GameObject* other = nullptr;
    build([&](engine::Scene& s, engine::GameObject& d) {
        spot = &d.addComponent<bombPlanting>();
        spot->speed = 0.5f;
        // Creation order matters, because the checks below read child 0 as the unplanted look and
        // child 1 as the planted one.
        s.create("Unplanted", &d);
        s.create("Planted", &d).setActive(false);
        s.create("Beam", &d);
        other = &s.create("PlantSite_B");
        spot->DeactiveOtherSideBomb = other;
    });
    seconds(1);
    EXPECT_NEAR(fill(), 0.5f, 0.1f);
    EXPECT_TRUE(barShown());
    aimAt(false);
    EXPECT_EQ(fill(), 0);
    EXPECT_FALSE(barShown());
    aimAt(true);
    // Half a second at speed 0.5 gives 0.25. Had the earlier 0.5 been kept, the bar would read
    // about 0.75, far outside the tolerance.
    seconds(0.5f);
    EXPECT_NEAR(fill(), 0.25f, 0.1f) << "the next look starts from 0";
    // The remaining 0.75 needs 1.5 s, so 2 s surely finish the planting.
    seconds(2);
    EXPECT_FALSE(device->child(0)->activeSelf());
    EXPECT_TRUE(device->child(1)->activeSelf());
    EXPECT_FALSE(engine.find("PlantSite_B")) << "the other side is removed";
    EXPECT_FALSE(device->getComponent<bombPlanting>());
    EXPECT_FALSE(barShown());
}

TEST_F(UseTest, AHackShowsTheNextStepMovesTheChainOnAndLeavesTwoSecondsLater) {
    HackSystem* hack = nullptr;
    engine::GameObject *screen = nullptr, *entry = nullptr, *next = nullptr;
    build([&](engine::Scene& s, engine::GameObject& d) {
        hack = &d.addComponent<HackSystem>();
        hack->speed = 1;
        screen = &s.create("Screen", &d);
        hack->SystemOff = screen;
        entry = &panelEntry(s);
        hack->Objective_Which_Is_Completed = entry;
        engine::GameObject& chainObj = s.create("Chain");
        auto& chain = chainObj.addComponent<PointsCollection>();
        for (const char* name : {"Point_1", "Point_2", "Point_3"}) {
            engine::GameObject& leg = s.create(std::string("Leg of ") + name, &chainObj);
            engine::GameObject& p = s.create(name, &leg);
            p.addComponent<PointCollision>();
            chain.Points.emplace_back(&p);
            // The size is 1 only just after the first point was added, so Point_1 starts active
            // and the other two wait their turn.
            p.setActive(chain.Points.size() == 1);
        }
        next = chain.Points[1].get();
    });
    // At speed 1 the bar is full after about 1 s; at 1.3 s the hack is done and the objective
    // panel is still within its 2 s.
    seconds(1.3f);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(entry->parent()->parent()->activeSelf());
    EXPECT_TRUE(entry->child(1)->activeSelf());
    EXPECT_TRUE(next->activeSelf()) << "the chain moved on";
    // With three points in the chain, a hack that stepped twice would show here as 2.
    EXPECT_EQ(int(PointsCollection::Index), 1) << "one step for one hack";
    EXPECT_EQ(device->tag(), engine::GameObject::kUntagged);
    EXPECT_FALSE(barShown());
    // This reaches about 3.5 s, past the panel's end at roughly 1 + 2 = 3 s.
    seconds(2.2f);
    EXPECT_FALSE(entry->parent()->parent()->activeSelf());
    EXPECT_FALSE(device->getComponent<HackSystem>());
}

TEST_F(UseTest, AHackedSystemCannotBeHackedAndANegativeSpeedMakesNoProgress) {
    for (bool hacked : {true, false}) {
        SCOPED_TRACE(hacked ? "hacked" : "negative speed");
        build([&](engine::Scene& s, engine::GameObject& d) {
            auto& hack = d.addComponent<HackSystem>();
            hack.SystemHacked = hacked;
            // The hacked case gets a working speed, so the flag alone must hold it back; the other
            // case leaves the flag clear, so the negative speed alone must.
            hack.speed = hacked ? 1.f : -1.f;
            hack.SystemOff = &s.create("Screen", &d);
        });
        // Twice the time a hack at speed 1 needs, so an unchanged screen and an empty bar mean
        // that no work was done.
        seconds(2);
        EXPECT_TRUE(device->child(0)->activeSelf());
        EXPECT_EQ(fill(), 0);
    }
}

}  // namespace
}  // namespace game
