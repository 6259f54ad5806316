#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Alpha : System {
    int id = 0;
    explicit Alpha(int i) : id(i) {}
};
struct Beta : System {};

TEST(EngineSystemsTest, EachTypeFindsItsLatestModuleAndNoneBeforeIt) {
    Engine e;
    EXPECT_EQ(e.system<Alpha>(), nullptr);
    Alpha& first = e.addSystem<Alpha>(1);
    EXPECT_EQ(e.system<Alpha>(), &first);
    EXPECT_EQ(e.system<Beta>(), nullptr);
    Beta& beta = e.addSystem<Beta>();
    // A second module of a type takes its place for every look-up after it.
    Alpha& second = e.addSystem<Alpha>(2);
    EXPECT_EQ(e.system<Alpha>(), &second);
    EXPECT_EQ(e.system<Alpha>()->id, 2);
    EXPECT_EQ(e.system<Beta>(), &beta);
}

}  // namespace
}  // namespace engine
