// Component look-ups by type: exact classes, bases, and a class that derives from a component
// without a Behaviour of its own (it shares its base's class info).
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

class Shape : public Behaviour<Shape> {};
class Ball : public Behaviour<Ball, Shape> {};
class Marble : public Ball {};  // no Behaviour: shares Ball's class info
class Other : public Behaviour<Other> {};

TEST(ComponentLookup, AnswersStayRightAfterTheyAreRemembered) {
    Engine e;
    GameObject& plain = e.createObject("plain");
    GameObject& marble = e.createObject("marble");
    Ball& ball = plain.addComponent<Ball>();
    Marble& m = marble.addComponent<Marble>();
    for (int pass = 0; pass < 2; ++pass) {  // the second pass reads the remembered answers
        SCOPED_TRACE(pass);
        EXPECT_EQ(plain.getComponent<Ball>(), &ball);
        EXPECT_EQ(plain.getComponent<Shape>(), &ball);
        EXPECT_EQ(plain.getComponent<Marble>(), nullptr);
        EXPECT_EQ(plain.getComponent<Other>(), nullptr);
        EXPECT_EQ(marble.getComponent<Marble>(), &m);
        EXPECT_EQ(marble.getComponent<Ball>(), &m);
        EXPECT_EQ(marble.getComponent<Shape>(), &m);
        EXPECT_EQ(marble.getComponent<Other>(), nullptr);
    }
}

}  // namespace
}  // namespace engine
