/*
 * Answers lookups by mission number from fixed tables, mapping a number outside a function's range
 * to null or 0.
 */
#include "content/world/MissionTable.h"

namespace content::world {

std::string_view rigKindName(RigKind kind) {
    switch (kind) {
        case RigKind::OnFoot:
            return "on foot";
        case RigKind::Sniper:
            return "sniper";
        case RigKind::MountedGun:
            return "mounted gun";
        case RigKind::Car:
            return "car";
    }
    // Reached just by a value outside the enum.
    return "on foot";
}

const MissionRow* missionRow(int level) {
    if (level < 1 || level > kStoryMissions) return nullptr;
    return &kMissions[size_t(level - 1)];
}

int laterMissionEnvironment(int level) {
    // The director's table for missions 21 to 30.
    constexpr int kEnvironments[] = {2, 4, 6, 1, 2, 4, 5, 1, 2, 4};
    if (level <= kStoryMissions || level > kAllMissions) return 0;
    // Mission 21 reads index 0 and gives environment 2; mission 30 reads index 9 and gives 4.
    return kEnvironments[level - kStoryMissions - 1];
}

}  // namespace content::world
