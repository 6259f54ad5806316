#include "engine/physics/BroadphaseRenewal.h"

#include <utility>

namespace engine {

namespace {

// Bullet's own list steps for its stage lists.
void listRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

void listAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

/// Bullet's tree collider, less the filter's questions that have a known answer.
struct Search : btDbvt::ICollide {
    Search(btDbvtBroadphase& b, PairRefused r) : bp(b), refused(r) {}
    void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
        if (na == nb) return;
        auto* pa = static_cast<btDbvtProxy*>(na->data);  // the tree's leaf
        auto* pb = static_cast<btDbvtProxy*>(nb->data);  // the renewed proxy
        if (!refused(pa)) {
            if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
            bp.m_paircache->addOverlappingPair(pa, pb);
        }
        ++bp.m_newpairs;
    }
    btDbvtBroadphase& bp;
    PairRefused refused;
};

}  // namespace

void renewBounds(btDbvtBroadphase& bp, btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi,
                 PairRefused refused) {
    btDbvtVolume aabb = btDbvtVolume::FromMM(lo, hi);
    bool search = false;
    if (proxy->stage == btDbvtBroadphase::STAGECOUNT) {
        // From the resting set to the moving one.
        bp.m_sets[1].remove(proxy->leaf);
        proxy->leaf = bp.m_sets[0].insert(aabb, proxy);
        search = true;
    } else {
        ++bp.m_updates_call;
        if (Intersect(proxy->leaf->volume, aabb)) {
            const btVector3 delta = lo - proxy->m_aabbMin;
            btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * bp.m_prediction);
            if (delta[0] < 0) velocity[0] = -velocity[0];
            if (delta[1] < 0) velocity[1] = -velocity[1];
            if (delta[2] < 0) velocity[2] = -velocity[2];
            if (bp.m_sets[0].update(proxy->leaf, aabb, velocity, gDbvtMargin)) {
                ++bp.m_updates_done;
                search = true;
            }
        } else {
            bp.m_sets[0].update(proxy->leaf, aabb);
            ++bp.m_updates_done;
            search = true;
        }
    }
    listRemove(proxy, bp.m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
    proxy->stage = bp.m_stageCurrent;
    listAppend(proxy, bp.m_stageRoots[bp.m_stageCurrent]);
    if (!search) return;
    bp.m_needcleanup = true;
    if (bp.m_deferedcollide) return;
    Search s(bp, refused);
    bp.m_sets[1].collideTTpersistentStack(bp.m_sets[1].m_root, proxy->leaf, s);
    bp.m_sets[0].collideTTpersistentStack(bp.m_sets[0].m_root, proxy->leaf, s);
}

}  // namespace engine
