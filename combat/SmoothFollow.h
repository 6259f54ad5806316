// The follow camera of the action shot's last moments: it trails one of its targets at a
// class-wide distance and height, turning and rising towards the target's yaw and height
// with per-second damping, and looks at it.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class SmoothFollow : public engine::Behaviour<SmoothFollow> {
public:
    static constexpr const char* kRagdollTag = "DeerRagdoll";  ///< takes target slot 0

    static engine::ClassWide<float> distance;  ///< units behind the target
    static engine::ClassWide<float> height;    ///< units above it

    std::vector<engine::Ref<engine::GameObject>> target;
    int randm = 0;                                 ///< the followed entry of `target`
    float rotationDamping = 3, heightDamping = 2;  ///< per second

    static void reflect(engine::Reflector<SmoothFollow>& r) {
        r.field("randm", &SmoothFollow::randm)
            .field("rotationDamping", &SmoothFollow::rotationDamping)
            .field("heightDamping", &SmoothFollow::heightDamping);
    }

    void start() override { takeRagdoll(); }
    void update() override { takeRagdoll(); }
    void lateUpdate() override;

private:
    void takeRagdoll();
    bool warned_ = false;
};

}  // namespace game
