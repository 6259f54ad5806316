// The traffic car's progress along the road graph: nodes reached, junction branches and lane
// offsets.
#include <charconv>
#include <cmath>

#include "enemies/AIVehicle.h"
#include "enemies/RoadJunction.h"
#include "enemies/RoadNode.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"

namespace game {

using engine::Vec3;

const RoadJunction* AIVehicle::junctionAt(const engine::GameObject* g) const {
    return g ? g->getComponent<RoadJunction>() : nullptr;
}

void AIVehicle::AIControl() {
    // When a node is reached, currentNode and nextNode become the same object; the inequality then
    // skips the distance test until a new next node is set.
    if (nextNode && nextNode.get() != currentNode.get() &&
        Vec3::distance(nextNode->transform().position(), rayFrame().position()) < nextNodeDistance)
        currentNode = nextNode;
    if (!currentNode) return;
    if (const RoadJunction* junction = junctionAt(currentNode.get())) {
        // Draws one branch per visit. This runs every frame while the junction is current, and
        // without the flag the car would change its mind each time.
        if (!waysActive) {
            nextNode = RandomWay(nextNode.get(), junction->wayCount());
            waysActive = true;
        }
        return;
    }
    RoadNode* node = currentNode->getComponent<RoadNode>();
    if (!node) {
        warnOnce(loggedNoNode_, "a node reached carries neither a road node nor a junction");
        return;
    }
    nodeComponenet = node;
    widthDistanceRefrash(*node);
    const bool against =
        (node->nodeState == RoadNode::kNextPoint && myStatue == RoadNode::kPreviousPoint) ||
        (node->nodeState == RoadNode::kPreviousPoint && myStatue == RoadNode::kNextPoint);
    // Wait is the one mode that lets a car travelling against the node's direction go on. Since
    // update clears both flags, the stop is decided anew each frame.
    if (against && node->trafficMode != RoadNode::TrafficMode::Wait) {
        trafficStop = true;
        AIBrake = true;
        currentFwdSpeed = -1;
    }
    if (wayMove == 3) {
        // Remembered so that a junction reached next does not send the car back where it came
        // from.
        lastNode = currentNode;
        nextNode = node->previousNode;
    } else if (wayMove == 2) {
        lastNode = currentNode;
        nextNode = node->nextNode;
    }
    // Arms the next junction's draw, now that the car is on a road node again.
    waysActive = false;
}

// With a count of 1 nothing is drawn and the node passed in comes straight back.
engine::GameObject* AIVehicle::RandomWay(engine::GameObject* node, int count) {
    engine::GameObject* result = node;
    if (count != 1) {
        const RoadJunction* junction = junctionAt(node);
        if (!junction) junction = junctionAt(currentNode.get());
        int k = 0;
        if (junction) {
            count = engine::mathf::clamp(count, 1, RoadJunction::kMaxWays);
            // Redrawn while it names the node the car came from (or a branch left unset); a
            // junction offering nothing else keeps nextNode after kMaxBranchDraws draws.
            for (int draw = 0; draw < kMaxBranchDraws && k == 0; ++draw) {
                // Branches are numbered from 1, which leaves k = 0 to mean that none was found.
                const int pick = random().range(1, count + 1);
                randomWays = pick;
                const engine::GameObject* way = junction->way(pick);
                if (way && way != lastNode.get()) k = pick;
            }
            if (k == 0) warnOnce(loggedCap_, "no junction branch other than the one it came from");
        }
        if (k != 0) {
            engine::GameObject* way = junction->way(k);
            // Has to be set before the lane draw at the end, which chooses its bounds by it.
            oneWay = junction->wayMode(k) == RoadJunction::WayMode::Side;
            const std::string& name = way->name();
            int number = 0;
            const auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), number);
            // The whole name must be digits: "2" gives 2 and follows previousNode links, while
            // "2b" counts as 0 and follows nextNode links.
            if (err != std::errc() || end != name.data() + name.size()) {
                warnOnce(loggedName_, "a junction branch whose name is not a whole number; 0 used");
                number = 0;
            }
            wayMove = number >= 2 ? 3 : 2;
            if (const auto* branch = way->getComponent<RoadNode>()) myStatue = branch->nodeState;
            result = way;
        } else {
            result = nextNode.get();
        }
    }
    // With a width of 6 in use this leaves 5.9, which no longer equals the node's 6.
    maxWidthDistance -= kLaneRefresh;  // forces a new lane draw
    wayActive = false;
    if (lastNode)
        if (RoadNode* last = lastNode->getComponent<RoadNode>()) widthDistanceRefrash(*last);
    return result;
}

// A one-way road of width 12 draws an offset from -12 to 12, on either side of the node line; a
// two-way road draws from 3 to 12, keeping to the right of it.
void AIVehicle::widthDistanceRefrash(RoadNode& node) {
    const float w = node.width();
    if (oneWay) {
        if (w != maxWidthDistance) {
            maxWidthDistance = w;
            widthDistance = random().range(-w, w);
        }
        return;
    }
    minWidthDistance = kTwoWayMinLane;
    // An unchanged width keeps the offset, so the car holds its lane from node to node.
    if (w != maxWidthDistance) {
        maxWidthDistance = engine::mathf::clamp(w, kTwoWayMinLane, kTwoWayMaxLane);
        widthDistance = random().range(kTwoWayMinLane, maxWidthDistance);
    }
}

}  // namespace game
