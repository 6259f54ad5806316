// The walk of a ray, or of a box moved along it, through a tree of Bullet's broadphase.
// Internal to engine/physics.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "engine/physics/RayBoxes.h"

namespace engine {

/// A walk that passes over no leaf.
struct NoSkip {
    bool operator()(const btCollisionObject*) const { return false; }
};

/// The object a leaf of the broadphase tree stands for.
inline const btCollisionObject* leafObject(const btDbvtNode* n) {
    return static_cast<const btCollisionObject*>(
        static_cast<const btBroadphaseProxy*>(n->data)->m_clientObject);
}

/// The walk of `walkRay` through one tree, with the box test of kind `K`. A node met within
/// `maxT` is walked at once when it is the only or the nearer child (its entry cannot exceed
/// the `maxT` it was tested against); the farther child waits on the stack and is skipped
/// when the ray enters it beyond a `maxT` that the leaves since have lowered.
/// A child leaf whose object `skip` names is passed over with no box test: the caller would
/// turn it away without lowering `maxT`, so the other leaves come in the same order with
/// the same `maxT` as in a walk that visits it. (A leaf at the root still reaches `leaf`.)
template <RayBoxes::Kind K, class Leaf, class Skip = NoSkip>
void walkTree(const btDbvt& tree, const RayBoxes& ray, float& maxT,
              std::vector<std::pair<const void*, float>>& stack, Leaf& leaf,
              const Skip& skip = {}) {
    const btDbvtNode* n = tree.m_root;
    float enter;
    if (!n || !ray.enter<K>(n->volume.Mins(), n->volume.Maxs(), maxT, enter)) return;
    // Used as a plain array: a walk keeps at most one node a level, so it grows only for a
    // deeper tree than any before.
    if (stack.size() < 64) stack.resize(64);
    std::pair<const void*, float>* base = stack.data();
    size_t room = stack.size();
    size_t top = 0;
    // Only the leaves lower `maxT`: the walk reads it back after each.
    RayBoxes::Limit limit(maxT);
    for (;;) {
        if (n->isleaf()) {
            leaf(leafObject(n), enter);
            limit.set(maxT);
        } else {
            const btDbvtNode* a = n->childs[0];
            const btDbvtNode* b = n->childs[1];
            int kept = RayBoxes::kBoth;
            if constexpr (!std::is_same_v<Skip, NoSkip>) {
                if (a->isleaf() && skip(leafObject(a))) kept &= ~RayBoxes::kFirst;
                if (b->isleaf() && skip(leafObject(b))) kept &= ~RayBoxes::kSecond;
            }
            float ta = 0, tb = 0;
            const int met =
                kept == 0 ? 0
                          : ray.enterBoth<K>(a->volume.Mins(), a->volume.Maxs(), b->volume.Mins(),
                                             b->volume.Maxs(), limit, ta, tb) &
                                kept;
            if (met == RayBoxes::kBoth) {
                if (ta > tb) {
                    std::swap(a, b);
                    std::swap(ta, tb);
                }
                if (top == room) {
                    stack.resize(room * 2);
                    base = stack.data();
                    room = stack.size();
                }
                base[top++] = {b, tb};  // the farther one waits
                n = a;
                enter = ta;
                continue;
            }
            if (met == RayBoxes::kFirst) {
                n = a;
                enter = ta;
                continue;
            }
            if (met == RayBoxes::kSecond) {
                n = b;
                enter = tb;
                continue;
            }
        }
        do {
            if (top == 0) return;
            --top;
        } while (base[top].second > limit.value());
        n = static_cast<const btDbvtNode*>(base[top].first);
        enter = base[top].second;
    }
}

/// `walkTree` through both trees of the broadphase, the moving one first.
template <RayBoxes::Kind K, class Leaf, class Skip = NoSkip>
void walkTrees(const btDbvtBroadphase& bp, const RayBoxes& ray, float& maxT,
               std::vector<std::pair<const void*, float>>& stack, Leaf& leaf,
               const Skip& skip = {}) {
    for (const btDbvt& tree : bp.m_sets)
        walkTree<K>(tree, ray, maxT, stack, leaf, skip);
}

}  // namespace engine
