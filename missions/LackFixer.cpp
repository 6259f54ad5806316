/*
 * Enables or disables the renderers of listed props by their parents' distance from the player.
 * update() walks entries_, a cache kept index for index with CombineObjs, and calls resolve() when
 * the length or an object differs. A queued destruction does not end the step: the culling below
 * it still runs that frame.
 */
#include "missions/LackFixer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderable.h"

namespace game {

engine::ClassWide<engine::Ref<LackFixer>> LackFixer::Instance;

void LackFixer::update() {
    if ((DestroyObj || CombineObjs.size() < size_t(kMinEntries)) && !destroyQueued_) {
        destroyQueued_ = true;  // the engine removes it at the end of the frame
        engine().destroy(gameObject());
    }
    if (!RunLackFixer || CombineObjs.empty()) return;
    if (!Player) {
        if (!warnedNoPlayer_)
            log().warning("LackFixer on {0}: Player unset: nothing culled", gameObject().name());
        warnedNoPlayer_ = true;
        return;
    }
    const engine::Vec3 centre = Player->transform().position();
    // Compares squares to spare a root: 90 * 90 = 8100, and the strict < hides a prop at exactly
    // 90.
    constexpr float kLimit = kCullDistance * kCullDistance;
    if (entries_.size() != CombineObjs.size()) resolve();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // A destroyed prop reads null here while e.object keeps the old address, so this check
        // must come before e.object is used.
        if (CombineObjs[i].get() != e.object) {  // the list was changed: look it up again
            resolve();
            // Wraps to 0 at ++i, so the scan restarts on the rebuilt entries.
            i = size_t(-1);
            continue;
        }
        engine::Renderable* r = e.renderer.get();
        if (!r) continue;
        engine::GameObject* parent = e.object->parent();
        if (!parent || parent->name() == kStaticParent) continue;
        const engine::Vec3 d = parent->transform().position() - centre;
        r->setEnabled(d.x * d.x + d.y * d.y + d.z * d.z < kLimit);
    }
}

void LackFixer::resolve() {
    entries_.clear();
    entries_.reserve(CombineObjs.size());
    int skipped = 0;
    for (const auto& obj : CombineObjs) {
        Entry e{obj.get(), {}};
        if (e.object && e.object->parent())
            e.renderer = e.object->getComponent<engine::Renderable>();
        if (!e.renderer) ++skipped;
        // Unusable objects are stored too, so indices still match CombineObjs.
        entries_.push_back(std::move(e));
    }
    if (skipped)
        log().warning("LackFixer on {0}: {1} entries without a parent or a renderer are skipped",
                      gameObject().name(), skipped);
}

}  // namespace game
