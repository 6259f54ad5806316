/*
 * Recycles the single allocation that holds a voice and its shared count. make() hands
 * allocate_shared an allocator that co-owns the block list, so give() still has a list to return
 * to after the pool object is gone.
 */
#include "engine/audio/VoicePool.h"

#include <new>

namespace engine {

VoicePool::VoicePool() : blocks_(std::make_shared<Blocks>()) {}

std::shared_ptr<Voice> VoicePool::make(std::shared_ptr<const AudioClip> clip) {
    return std::allocate_shared<Voice>(Allocator<Voice>(blocks_), std::move(clip));
}

int VoicePool::kept() const {
    return blocks_->kept();
}

VoicePool::Blocks::~Blocks() {
    while (head_) {
        // Read the link before the block that holds it is released.
        Free* next = head_->next;
        ::operator delete(head_);
        head_ = next;
    }
}

void* VoicePool::Blocks::take(size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        if (size_ == 0) size_ = bytes;
        // A request of another size bypasses the list, since every kept block has exactly size_
        // bytes.
        if (bytes == size_ && head_) {
            Free* f = head_;
            head_ = f->next;
            --kept_;
            return f;
        }
    }
    // The allocator's raw memory: the shared pointer builds the voice in it.
    return ::operator new(std::max(bytes, sizeof(Free)));
}

void VoicePool::Blocks::give(void* p, size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        if (bytes == size_ && kept_ < kMaxKept) {
            // The freed block itself stores the link, so keeping it allocates nothing.
            head_ = new (p) Free{head_};
            ++kept_;
            return;
        }
    }
    ::operator delete(p);
}

int VoicePool::Blocks::kept() const {
    std::lock_guard lock(mutex_);
    return kept_;
}

}  // namespace engine
