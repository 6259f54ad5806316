// Where voices come from: the memory of voices that have been freed is kept and handed to the
// next ones, so that a game that plays sounds all the time allocates nothing once its busiest
// moment has passed. A voice may outlive the pool object; the kept memory goes with the last.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "engine/audio/Voice.h"

namespace engine {

class VoicePool {
public:
    static constexpr int kMaxKept = 256;  ///< freed voices' memory blocks kept for reuse

    VoicePool();

    /// A new voice for `clip`, in reused memory when some is kept.
    std::shared_ptr<Voice> make(std::shared_ptr<const AudioClip> clip);
    /// Memory blocks kept for the next voices.
    int kept() const;

private:
    /// The kept blocks: all of one size (a voice and its count block), linked through
    /// their first bytes.
    class Blocks {
    public:
        Blocks() = default;
        Blocks(const Blocks&) = delete;
        Blocks& operator=(const Blocks&) = delete;
        ~Blocks();
        void* take(size_t bytes);
        void give(void* p, size_t bytes);
        int kept() const;

    private:
        struct Free {
            Free* next;
        };
        mutable std::mutex mutex_;  // voices may be freed on any thread
        Free* head_ = nullptr;
        size_t size_ = 0;  ///< bytes of a block, fixed by the first one handed out
        int kept_ = 0;
    };

    template <class T>
    struct Allocator {
        using value_type = T;
        std::shared_ptr<Blocks> blocks;

        explicit Allocator(std::shared_ptr<Blocks> b) : blocks(std::move(b)) {}
        template <class U>
        Allocator(const Allocator<U>& o) : blocks(o.blocks) {}  // NOLINT: rebinding
        T* allocate(size_t n) { return static_cast<T*>(blocks->take(n * sizeof(T))); }
        void deallocate(T* p, size_t n) { blocks->give(p, n * sizeof(T)); }
        template <class U>
        bool operator==(const Allocator<U>& o) const {
            return blocks == o.blocks;
        }
    };

    std::shared_ptr<Blocks> blocks_;
};

}  // namespace engine
