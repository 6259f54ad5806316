#include "engine/services/ServiceWorker.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace engine::services {
namespace {

// Tasks run on the worker, in due-time order (ties in scheduling order), only once their
// time has come and never inside the call or pass that scheduled them.
TEST(ServiceWorker, RunsDueTasksInOrderOnItsThread) {
    double clock = 0;
    ServiceWorker w([&] { return clock; });
    std::string ran;
    bool allOnWorker = true;
    auto task = [&](char c) {
        return [&, c] {
            ran += c;
            allOnWorker = allOnWorker && w.onWorker();
        };
    };
    w.schedule(1.0, task('c'));
    w.schedule(0.5, task('a'));
    w.schedule(0.5, task('b'));
    w.schedule(0, [&] {
        ran += 'n';
        w.schedule(0, task('x'));  // made during a pass: waits for the next one
    });
    EXPECT_EQ(ran, "");  // nothing inside the calls
    w.deliver();
    EXPECT_EQ(ran, "n");
    clock = 0.5;
    w.deliver();
    EXPECT_EQ(ran, "nxab");
    clock = 0.99;
    w.deliver();
    EXPECT_EQ(ran, "nxab");
    clock = 1.0;
    w.deliver();
    EXPECT_EQ(ran, "nxabc");
    EXPECT_TRUE(allOnWorker);
    EXPECT_NE(w.id(), std::this_thread::get_id());
    EXPECT_EQ(w.pending(), 0u);
}

// A task scheduled from a pass counts its delay from the pass's time.
TEST(ServiceWorker, DelaysFromAPassCountFromItsTime) {
    double clock = 2;
    ServiceWorker w([&] { return clock; });
    double seenAt = -1;
    w.schedule(0, [&] { w.schedule(1, [&] { seenAt = clock; }); });
    w.deliver();
    clock = 2.9;
    w.deliver();
    EXPECT_EQ(seenAt, -1);
    clock = 3;
    w.deliver();
    EXPECT_EQ(seenAt, 3);
}

}  // namespace
}  // namespace engine::services
