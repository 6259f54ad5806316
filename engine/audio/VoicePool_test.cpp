/*
 * Checks that freed voice memory is reused, that the number of kept blocks is capped, and that
 * voices can be released after their pool.
 */
#include "engine/audio/VoicePool.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

std::shared_ptr<const AudioClip> clip() {
    return std::make_shared<AudioClip>("click", 1, 48000, std::vector<float>(10, 0.5f));
}

TEST(VoicePoolTest, AFreedVoicesMemoryGoesToTheNextAndANewVoiceStartsFresh) {
    VoicePool pool;
    auto c = clip();
    auto first = pool.make(c);
    first->setPitch(2);
    first->stop();
    const Voice* where = first.get();
    // This was the only reference to the voice, so its block returns to the pool at once.
    first.reset();
    EXPECT_EQ(pool.kept(), 1);
    auto second = pool.make(c);
    EXPECT_EQ(second.get(), where);
    EXPECT_EQ(pool.kept(), 0);
    EXPECT_EQ(second->pitch(), 1);
    EXPECT_FALSE(second->finished());
    EXPECT_EQ(second->clip(), c);
}

TEST(VoicePoolTest, KeepsAtMostItsLimitAndVoicesMayOutliveThePool) {
    std::vector<std::shared_ptr<Voice>> voices;
    {
        VoicePool pool;
        for (int i = 0; i < VoicePool::kMaxKept + 10; ++i)
            voices.push_back(pool.make(clip()));
        // Frees 261 voices, the 266 made less the 5 still held: 256 blocks are kept and the other
        // 5 go back to the heap.
        voices.resize(5);
        EXPECT_EQ(pool.kept(), VoicePool::kMaxKept);
    }
    voices.clear();  // the last ones take the kept memory with them (checked by sanitizers)
}

}  // namespace
}  // namespace engine
