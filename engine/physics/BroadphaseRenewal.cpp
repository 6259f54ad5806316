#include "engine/physics/BroadphaseRenewal.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <cmath>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/DbvtBoxWalk.h"

namespace engine {

namespace {

using dbvtwalk::meet;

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

/// `lo`-`hi` is the box `proxy` holds, bit for bit (a NaN never is: Bullet moves such a leaf).
bool sameBox(const btVector3& lo, const btVector3& hi, const btDbvtProxy& proxy) {
#if defined(__SSE2__)
    const __m128 l = _mm_loadu_ps(&lo.x()), h = _mm_loadu_ps(&hi.x());
    const __m128i bits = _mm_and_si128(
        _mm_cmpeq_epi32(_mm_castps_si128(l), _mm_castps_si128(_mm_loadu_ps(&proxy.m_aabbMin.x()))),
        _mm_cmpeq_epi32(_mm_castps_si128(h), _mm_castps_si128(_mm_loadu_ps(&proxy.m_aabbMax.x()))));
    const __m128 ordered = _mm_cmpord_ps(l, h);
    return (_mm_movemask_ps(_mm_and_ps(_mm_castsi128_ps(bits), ordered)) & 7) == 7;
#else
    for (int i = 0; i < 3; ++i)
        if (!(lo[i] == proxy.m_aabbMin[i]) || !(hi[i] == proxy.m_aabbMax[i]) ||
            std::signbit(lo[i]) != std::signbit(proxy.m_aabbMin[i]) ||
            std::signbit(hi[i]) != std::signbit(proxy.m_aabbMax[i]))
            return false;
    return true;
#endif
}

/// A node stack that spills to the heap only past a depth no balanced tree reaches.
class NodeStack {
public:
    bool empty() const { return size_ == 0; }
    void push(const btDbvtNode* n) {
        if (size_ < kLocal)
            local_[size_] = n;
        else
            more_.push_back(n);
        ++size_;
    }
    const btDbvtNode* pop() {
        --size_;
        if (size_ < kLocal) return local_[size_];
        const btDbvtNode* n = more_.back();
        more_.pop_back();
        return n;
    }

private:
    static constexpr size_t kLocal = 64;
    const btDbvtNode* local_[kLocal];
    std::vector<const btDbvtNode*> more_;
    size_t size_ = 0;
};

/// What Bullet's collideTTpersistentStack(root, leaf) with its tree collider does: the same
/// leaves met, in the same order (each node's second child first), less the filter's questions
/// that have a known answer.
void searchTree(btDbvtBroadphase& bp, const btDbvtNode* root, const btDbvtNode* leaf,
                PairRefused refused) {
    const btDbvtVolume& box = leaf->volume;
    if (!root || !meet(root->volume, box)) return;
    // Only nodes that meet the box are visited (tested as their parent opens), in the order
    // Bullet's walk would pop them: a node's second child at once, its first one later.
    NodeStack stack;
    auto* proxy = static_cast<btDbvtProxy*>(leaf->data);
    const btDbvtNode* n = root;
    for (;;) {
        if (n->isinternal()) {
            const btDbvtNode* first = n->childs[0];
            const btDbvtNode* second = n->childs[1];
            const bool firstMeets = meet(first->volume, box);
            if (meet(second->volume, box)) {
                if (firstMeets) stack.push(first);
                n = second;
                continue;
            }
            if (firstMeets) {
                n = first;
                continue;
            }
        } else if (n != leaf) {
            auto* other = static_cast<btDbvtProxy*>(n->data);
            if (!refused(other)) {
                btDbvtProxy* pa = other;
                btDbvtProxy* pb = proxy;
                if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
                bp.m_paircache->addOverlappingPair(pa, pb);
            }
            ++bp.m_newpairs;
        }
        if (stack.empty()) return;
        n = stack.pop();
    }
}

#if defined(__SSE2__)
// btDbvt::update's own steps (its file's removeleaf and insertleaf) with its generic box sums
// three lanes at once: SSE's min and max pick as its comparisons do, NaN and signed zeros
// included, and a merged box's fourth lanes stay as they were, as it leaves them.

__m128 lanes(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

void mergeBoxes(const btDbvtVolume& a, const btDbvtVolume& b, btDbvtVolume& r) {
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 lo = _mm_min_ps(lanes(a.Mins()), lanes(b.Mins()));
    const __m128 hi = _mm_max_ps(lanes(a.Maxs()), lanes(b.Maxs()));
    btVector3& rlo = r.tMins();
    btVector3& rhi = r.tMaxs();
    _mm_storeu_ps(rlo.m_floats, _mm_or_ps(_mm_and_ps(xyz, lo), _mm_andnot_ps(xyz, lanes(rlo))));
    _mm_storeu_ps(rhi.m_floats, _mm_or_ps(_mm_and_ps(xyz, hi), _mm_andnot_ps(xyz, lanes(rhi))));
}

/// Bullet's NotEqual: any of the six sides differs (a NaN always does).
bool boxesDiffer(const btDbvtVolume& a, const btDbvtVolume& b) {
    const __m128 d = _mm_or_ps(_mm_cmpneq_ps(lanes(a.Mins()), lanes(b.Mins())),
                               _mm_cmpneq_ps(lanes(a.Maxs()), lanes(b.Maxs())));
    return (_mm_movemask_ps(d) & 7) != 0;
}

/// Bullet's Contain: `outer` holds `inner` on every side.
bool holds(const btDbvtVolume& outer, const btDbvtVolume& inner) {
    const __m128 in = _mm_and_ps(_mm_cmple_ps(lanes(outer.Mins()), lanes(inner.Mins())),
                                 _mm_cmpge_ps(lanes(outer.Maxs()), lanes(inner.Maxs())));
    return (_mm_movemask_ps(in) & 7) == 7;
}

/// Bullet's Proximity of the box whose corners sum to `sum` to `b`: |dx| + |dy| + |dz|.
float proximity(__m128 sum, const btDbvtVolume& b) {
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 d =
        _mm_and_ps(_mm_sub_ps(sum, _mm_add_ps(lanes(b.Mins()), lanes(b.Maxs()))), absMask);
    return _mm_cvtss_f32(d) + _mm_cvtss_f32(_mm_shuffle_ps(d, d, 1)) +
           _mm_cvtss_f32(_mm_movehl_ps(d, d));
}

int indexOf(const btDbvtNode* n) {
    return n->parent->childs[1] == n;
}

btDbvtNode* takeNode(btDbvt& tree, btDbvtNode* parent) {
    btDbvtNode* node;
    if (tree.m_free) {
        node = tree.m_free;
        tree.m_free = nullptr;
    } else {
        node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    }
    node->parent = parent;
    node->data = nullptr;
    node->childs[1] = nullptr;
    return node;
}

void dropNode(btDbvt& tree, btDbvtNode* node) {
    if (tree.m_free) btAlignedFree(tree.m_free);
    tree.m_free = node;
}

/// Takes `leaf` out; null when it was the root, else the root.
btDbvtNode* removeLeaf(btDbvt& tree, btDbvtNode* leaf) {
    if (leaf == tree.m_root) {
        tree.m_root = nullptr;
        return nullptr;
    }
    btDbvtNode* parent = leaf->parent;
    btDbvtNode* prev = parent->parent;
    btDbvtNode* sibling = parent->childs[1 - indexOf(leaf)];
    if (!prev) {
        tree.m_root = sibling;
        sibling->parent = nullptr;
        dropNode(tree, parent);
        return tree.m_root;
    }
    prev->childs[indexOf(parent)] = sibling;
    sibling->parent = prev;
    dropNode(tree, parent);
    while (prev) {
        const btDbvtVolume was = prev->volume;
        mergeBoxes(prev->childs[0]->volume, prev->childs[1]->volume, prev->volume);
        if (!boxesDiffer(was, prev->volume)) break;
        prev = prev->parent;
    }
    return tree.m_root;
}

void insertLeaf(btDbvt& tree, btDbvtNode* root, btDbvtNode* leaf) {
    if (!tree.m_root) {
        tree.m_root = leaf;
        leaf->parent = nullptr;
        return;
    }
    const __m128 sum = _mm_add_ps(lanes(leaf->volume.Mins()), lanes(leaf->volume.Maxs()));
    while (!root->isleaf()) {
        const float p0 = proximity(sum, root->childs[0]->volume);
        const float p1 = proximity(sum, root->childs[1]->volume);
        root = root->childs[p0 < p1 ? 0 : 1];
    }
    btDbvtNode* prev = root->parent;
    btDbvtNode* node = takeNode(tree, prev);
    mergeBoxes(leaf->volume, root->volume, node->volume);
    if (!prev) {
        node->childs[0] = root;
        root->parent = node;
        node->childs[1] = leaf;
        leaf->parent = node;
        tree.m_root = node;
        return;
    }
    prev->childs[indexOf(root)] = node;
    node->childs[0] = root;
    root->parent = node;
    node->childs[1] = leaf;
    leaf->parent = node;
    do {
        if (holds(prev->volume, node->volume)) break;
        mergeBoxes(prev->childs[0]->volume, prev->childs[1]->volume, prev->volume);
        node = prev;
    } while ((prev = node->parent) != nullptr);
}
#endif

/// btDbvt::update(leaf, box): the leaf moved to where the box reaches from the root down.
void moveLeaf(btDbvt& tree, btDbvtNode* leaf, const btDbvtVolume& box) {
#if defined(__SSE2__)
    if (tree.m_lkhd < 0) {
        removeLeaf(tree, leaf);
        leaf->volume = box;
        insertLeaf(tree, tree.m_root, leaf);
        return;
    }
#endif
    btDbvtVolume copy = box;
    tree.update(leaf, copy);
}

/// btDbvt::update(leaf, box, velocity, margin): false, the tree unchanged, while the leaf's box
/// holds `box`.
bool moveLeaf(btDbvt& tree, btDbvtNode* leaf, btDbvtVolume box, const btVector3& velocity,
              btScalar margin) {
    if (leaf->volume.Contain(box)) return false;
    box.Expand(btVector3(margin, margin, margin));
    box.SignedExpand(velocity);
    moveLeaf(tree, leaf, box);
    return true;
}

}  // namespace

void renewBounds(btDbvtBroadphase& bp, btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi,
                 PairRefused refused) {
    if (proxy->stage != btDbvtBroadphase::STAGECOUNT && sameBox(lo, hi, *proxy)) {
        // The box it holds, which its leaf contains: setAabb updates no tree and searches no
        // pairs, it only counts the call and moves the proxy to the current stage.
        ++bp.m_updates_call;
        listRemove(proxy, bp.m_stageRoots[proxy->stage]);
        proxy->m_aabbMin = lo;
        proxy->m_aabbMax = hi;
        proxy->stage = bp.m_stageCurrent;
        listAppend(proxy, bp.m_stageRoots[bp.m_stageCurrent]);
        return;
    }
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
            if (moveLeaf(bp.m_sets[0], proxy->leaf, aabb, velocity, gDbvtMargin)) {
                ++bp.m_updates_done;
                search = true;
            }
        } else {
            moveLeaf(bp.m_sets[0], proxy->leaf, aabb);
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
    searchTree(bp, bp.m_sets[1].m_root, proxy->leaf, refused);
    searchTree(bp, bp.m_sets[0].m_root, proxy->leaf, refused);
}

bool renewObjectBounds(btDbvtBroadphase& bp, btCollisionObject& o, bool continuous,
                       PairRefused refused) {
    const btCollisionShape& shape = *o.getCollisionShape();
    btVector3 lo, hi;
    shape.getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (continuous && o.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !o.isStaticOrKinematicObject()) {
        btVector3 lo2, hi2;
        shape.getAabb(o.getInterpolationWorldTransform(), lo2, hi2);
        lo2 -= threshold;
        hi2 += threshold;
        lo.setMin(lo2);
        hi.setMax(hi2);
    }
    if (!o.isStaticObject() && !((hi - lo).length2() < btScalar(1e12))) return false;
    renewBounds(bp, static_cast<btDbvtProxy*>(o.getBroadphaseHandle()), lo, hi, refused);
    return true;
}

}  // namespace engine
