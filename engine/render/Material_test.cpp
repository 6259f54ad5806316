/*
 * Checks how Material resolves named colours, and how MeshRenderer shares a material until one
 * renderer asks for its own. The second test works through an Engine, since renderers are
 * components of its objects.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

TEST(Material, NamedColoursAndTheTint) {
    Material m(Color::red());
    EXPECT_EQ(m.getColor("_Color"), Color::red());
    EXPECT_EQ(m.getColor("_TintColor"), Color::white());  // unset names read neutral
    EXPECT_FALSE(m.hasColor("_TintColor"));
    m.setColor("_TintColor", {1, 1, 1, 0.25f});
    m.setColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(m.hasColor("_TintColor"));
    EXPECT_EQ(m.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    // The tint is white, so only alpha changes: 1 x 0.25.
    EXPECT_EQ(m.drawColor(), (Color{0.5f, 0.5f, 0.5f, 0.25f}));
}

TEST(Material, ARendererGetsItsOwnCopyOnFirstUseAndClonesShareUntilThen) {
    Engine e;
    e.log().setEcho(false);
    auto shared = std::make_shared<Material>(Color::green());
    GameObject& a = e.createObject("A");
    auto& ra = a.addComponent<MeshRenderer>(PrimitiveType::Box);
    ra.sharedMaterial = shared;
    auto& rb = e.createObject("B").addComponent<MeshRenderer>(PrimitiveType::Box);
    rb.sharedMaterial = shared;

    // Calling material() is what splits this renderer off; the other renderer and the shared
    // material must stay green.
    ra.material().color = Color::red();
    EXPECT_EQ(ra.drawMaterial().color, Color::red());
    EXPECT_EQ(rb.drawMaterial().color, Color::green());
    EXPECT_EQ(shared->color, Color::green());
    // Asking again must return the same copy, not make another.
    EXPECT_EQ(&ra.material(), &ra.material());

    GameObject& copy = e.instantiate(a);
    auto* rc = copy.getComponent<MeshRenderer>();
    ASSERT_NE(rc, nullptr);
    // The clone starts out with the same material pointer; its own copy comes with the material()
    // call below.
    EXPECT_EQ(rc->sharedMaterial, ra.sharedMaterial);
    rc->material().color = Color::blue();
    EXPECT_EQ(ra.drawMaterial().color, Color::red());
    EXPECT_EQ(rc->mesh, ra.mesh);

    auto& plain = e.createObject("C").addComponent<MeshRenderer>();
    // Without a material the renderer still has a white one to draw with.
    EXPECT_EQ(plain.drawMaterial().color, Color::white());
    EXPECT_EQ(plain.mesh, nullptr);
}

}  // namespace
}  // namespace engine
