#include "engine/ui/TextMesh.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/WorldDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

TEST(TextMeshTest, GlyphsLieInTheObjectsPlaneAtTheirWorldSize) {
    testing::UiScene s;
    Camera& cam = s.engine.createObject("Cam").addComponent<Camera>();
    GameObject& sign = s.engine.createObject("Sign");
    sign.transform().setPosition({10, 2, 5});
    TextMesh& t = sign.addComponent<TextMesh>();
    t.text = "AB";
    t.fontSize = 40;
    t.characterSize = 1;  // one scene unit per em
    WorldDrawList out;
    s.ui.drawWorld(out, cam);
    ASSERT_EQ(out.vertices().size(), 8u);
    float minX = 1e9f, maxX = -1e9f;
    for (const Vertex3D& v : out.vertices()) {
        EXPECT_FLOAT_EQ(v.position.z, 5);  // in the object's plane
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // Centred on the object, about one em per capital letter.
    EXPECT_NEAR((minX + maxX) / 2, 10, 0.2f);
    EXPECT_GT(maxX - minX, 0.8f);
    EXPECT_LT(maxX - minX, 2.0f);
    EXPECT_EQ(out.commands()[0].texture, s.ui.defaultFont().pages()[0]);
    // The texture's filter can be changed by code.
    s.ui.defaultFont().setFilter(FilterMode::Point);
    EXPECT_EQ(out.commands()[0].texture->filter(), FilterMode::Point);
    // A camera that does not draw the object's layer gets nothing.
    cam.cullingMask = ~1u;
    WorldDrawList none;
    s.ui.drawWorld(none, cam);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace engine
