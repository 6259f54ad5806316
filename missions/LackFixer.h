// Distance culling of the listed props around the player: each frame a listed renderer is
// drawn only while its parent is within kCullDistance of the player. Props under a parent
// named "Static" are left alone. One distance test per entry and no allocation a frame.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Renderable;
}

namespace game {

class LackFixer : public engine::Behaviour<LackFixer> {
public:
    static constexpr float kCullDistance = 90;  ///< units; at or beyond it a prop is hidden
    static constexpr int kMinEntries = 2;       ///< a shorter list destroys the object
    static constexpr std::string_view kStaticParent = "Static";

    static engine::ClassWide<engine::Ref<LackFixer>> Instance;
    std::vector<engine::Ref<engine::GameObject>> CombineObjs;  ///< the culled props
    engine::Ref<engine::GameObject> Player;                    ///< the centre
    bool RunLackFixer = false;
    bool DestroyObj = false;

    void awake() override { Instance = this; }
    void update() override;

private:
    struct Entry {
        engine::GameObject* object = nullptr;  ///< the entry the renderer was found on
        engine::Ref<engine::Renderable> renderer;
    };
    /// Looks the renderers up again when the list changed; entries without a parent or a
    /// renderer are logged once.
    void resolve();
    std::vector<Entry> entries_;
    bool destroyQueued_ = false;
    bool warnedNoPlayer_ = false;
};

}  // namespace game
