// Component look-ups by type: exact classes, bases, and a class that derives from a component
// without a Behaviour of its own (it shares its base's class info).
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

class Shape : public Behaviour<Shape> {};
class Ball : public Behaviour<Ball, Shape> {};
class Marble : public Ball {};  // no Behaviour: shares Ball's class info
class Other : public Behaviour<Other> {};
class Pebble : public Behaviour<Pebble, Ball> {};  // a third level with its own info
class Grit : public Pebble {};                     // shares Pebble's info

/// What componentAs<T> answers for `c`, checked against a plain dynamic cast.
template <class T>
void expectLikeDynamicCast(Component& c, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(componentAs<T>(&c), dynamic_cast<T*>(&c)) << c.className();
}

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

TEST(ComponentLookup, EveryClassOfAHierarchyAgreesWithADynamicCast) {
    Engine e;
    GameObject& g = e.createObject("g");
    std::vector<Component*> all{&g.addComponent<Shape>(),  &g.addComponent<Ball>(),
                                &g.addComponent<Marble>(), &g.addComponent<Other>(),
                                &g.addComponent<Pebble>(), &g.addComponent<Grit>()};
    // Each order asks a different class first, so that answers are remembered from either
    // side of the hierarchy.
    for (bool reversed : {false, true}) {
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(::testing::Message() << "reversed " << reversed << " pass " << pass);
            for (size_t i = 0; i < all.size(); ++i) {
                Component& c = *all[reversed ? all.size() - 1 - i : i];
                expectLikeDynamicCast<Component>(c, "Component");
                expectLikeDynamicCast<Shape>(c, "Shape");
                expectLikeDynamicCast<Ball>(c, "Ball");
                expectLikeDynamicCast<Marble>(c, "Marble");
                expectLikeDynamicCast<Other>(c, "Other");
                expectLikeDynamicCast<Pebble>(c, "Pebble");
                expectLikeDynamicCast<Grit>(c, "Grit");
            }
        }
    }
    // And the look-ups of the object find the first match in its order.
    EXPECT_EQ(g.getComponent<Ball>(), all[1]);
    EXPECT_EQ(g.getComponent<Pebble>(), all[4]);
    EXPECT_EQ(g.getComponent<Grit>(), all[5]);
    EXPECT_EQ(g.getComponents<Ball>(),
              (std::vector<Ball*>{static_cast<Ball*>(all[1]), static_cast<Ball*>(all[2]),
                                  static_cast<Ball*>(all[4]), static_cast<Ball*>(all[5])}));
}

template <int N>
class Numbered : public Behaviour<Numbered<N>> {};

template <int N>
void askNumbered(GameObject& g, const std::vector<Component*>& all) {
    for (Component* c : all)
        expectLikeDynamicCast<Numbered<N>>(*c, "Numbered");
    EXPECT_EQ(g.getComponent<Numbered<N>>(), all[N]) << N;
}

template <int... N>
void askEveryNumbered(GameObject& g, const std::vector<Component*>& all,
                      std::integer_sequence<int, N...>) {
    (askNumbered<N>(g, all), ...);
}

TEST(ComponentLookup, ManyTypesAskedKeepTheirOwnAnswers) {
    // More types than any one class has been asked about grows each class's table past its
    // first size; every answer must still be its own type's.
    Engine e;
    GameObject& g = e.createObject("g");
    constexpr int kTypes = 40;
    std::vector<Component*> all;
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (all.push_back(&g.addComponent<Numbered<N>>()), ...);
    }
    (std::make_integer_sequence<int, kTypes>());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        askEveryNumbered(g, all, std::make_integer_sequence<int, kTypes>());
    }
}

template <int N>
class Row : public Behaviour<Row<N>, Shape> {};

/// Takes `taken` places from the own place of T's on, with answers opposite to T's own.
template <class T>
void takeRow(const ClassInfo& info, size_t taken, bool answer) {
    static const std::type_info* const kStrangers[] = {&typeid(int), &typeid(long), &typeid(char),
                                                       &typeid(short), &typeid(float)};
    const size_t own = ClassInfo::kindPlace(&typeid(T));
    for (size_t i = 0; i < taken; ++i) {
        ClassInfo::Kind& k = info.kinds[ClassInfo::kindProbe(own, i)];
        if (!k.type) k = {kStrangers[i % std::size(kStrangers)], !answer};
    }
}

template <int N>
void askWithRowTaken(GameObject& g, size_t taken) {
    SCOPED_TRACE(testing::Message() << taken << " places taken");
    Row<N>& row = g.addComponent<Row<N>>();
    const ClassInfo* info = row.kindInfo();
    ASSERT_NE(info, nullptr);
    takeRow<Shape>(*info, taken, true);
    takeRow<Other>(*info, taken, false);
    for (int pass = 0; pass < 2; ++pass) {  // the second pass reads the remembered answers
        SCOPED_TRACE(pass);
        expectLikeDynamicCast<Shape>(row, "Shape");
        expectLikeDynamicCast<Other>(row, "Other");
        expectLikeDynamicCast<Ball>(row, "Ball");
    }
}

TEST(ComponentLookup, ATypeWhosePlacesAreTakenKeepsItsOwnAnswer) {
    // From none of a type's places taken to all of them (the answer then goes to the list),
    // by types whose answers are the opposite of the one asked about.
    Engine e;
    GameObject& g = e.createObject("g");
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (askWithRowTaken<N>(g, size_t(N)), ...);
    }
    (std::make_integer_sequence<int, int(ClassInfo::kKindProbes) + 2>());
}

}  // namespace
}  // namespace engine
