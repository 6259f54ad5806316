// The ammunition counter text: its two forms and its rewriting only on a change.
#include "combat/AmmoText.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

TEST(AmmoTextTest, ShowsClipAndReserveOrTheReserveAloneAndRewritesOnlyOnAChange) {
    struct Case {
        bool showMags;
        const char* text;
    };
    for (const Case& c : {Case{true, "Ammo : 12 / 90"}, Case{false, "Ammo : 90"}}) {
        engine::Engine e;
        e.log().setEcho(false);
        engine::GameObject& g = e.createObject("Ammo");
        auto& text = g.addComponent<engine::Text>();
        auto& ammo = g.addComponent<AmmoText>();
        ammo.showMags = c.showMags;
        ammo.ammoGui = 12;
        ammo.ammoGui2 = 90;
        e.frame(1.0f / 30);
        EXPECT_EQ(text.text, c.text);
        text.text = "kept";
        e.frame(1.0f / 30);
        EXPECT_EQ(text.text, "kept");  // the same counts are not written again
        ammo.ammoGui = 11;
        e.frame(1.0f / 30);
        EXPECT_NE(text.text, "kept");
    }
}

}  // namespace
}  // namespace game
