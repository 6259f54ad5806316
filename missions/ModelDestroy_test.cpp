// A destroyed model shows its wreck and fire and goes off; its objective entry shows for 2 s
// unless it is a counted target or the player is dead.
#include "missions/ModelDestroy.h"

#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "missions/DevicesTestWorld.h"

namespace game {
namespace {

// Runs DestroyModel once for each row of a case table and checks what is shown afterwards. A row
// gives the counted flag, the health bar's value and the expected panel state. The test builds a
// crate with a wreck and a fire below it, sets the health, then destroys the model. Only the row
// with tanker false and health 100 expects the panel.
struct ModelCase {
    const char* name;
    bool tanker;
    float health;  ///< the HUD health bar's value
    bool panel;
};

class ModelTest : public testing::DevicesTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelTest, TheWreckShowsAndTheEntryOnlyForAnUncountedModelWithThePlayerAlive) {
    const ModelCase& c = GetParam();
    ModelDestroy* model = nullptr;
    engine::GameObject *entry = nullptr, *wreck = nullptr, *fire = nullptr;
    loadWith([&](engine::Scene& s) {
        engine::GameObject& crate = s.create("BombCrate");
        model = &crate.addComponent<ModelDestroy>();
        model->Tanker = c.tanker;
        wreck = &s.create("BombCrateWreck", &crate);
        wreck->setActive(false);
        fire = &s.create("Fire", &crate);
        fire->setActive(false);
        model->DestroyBody = wreck;
        model->Fire = fire;
        entry = &panelEntry(s);
        model->Objective_Which_Is_Completed = entry;
    });
    hudController().HealthbarObj->getComponent<engine::Slider>()->setValue(c.health);
    model->DestroyModel();
    EXPECT_FALSE(model->gameObject().activeSelf());
    // The wreck was created below the crate, which is off by now, so it can be active in the
    // hierarchy only once it has been unparented.
    EXPECT_TRUE(wreck->activeInHierarchy()) << "detached from the model";
    EXPECT_TRUE(fire->activeSelf());
    engine::GameObject* panel = entry->parent()->parent();
    EXPECT_EQ(panel->activeSelf(), c.panel);
    EXPECT_EQ(entry->child(0)->activeSelf(), c.panel);
    // 2.2 s is just past kPanelTime (2), so the hiding has to happen although the model itself is
    // already off.
    seconds(2.2f);
    EXPECT_FALSE(panel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelTest,
                         ::testing::Values(ModelCase{"objective", false, 100, true},
                                           ModelCase{"counted_target", true, 100, false},
                                           ModelCase{"player_dead", false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
