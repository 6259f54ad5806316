// A soldier's search: at random points around it or at the hiding spots near it, or, with a
// body to look for, a look, a walk there and a return to normal.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class CharacterStats;
class EnemyAI;

class SearchBehavior : public engine::Behaviour<SearchBehavior> {
public:
    static constexpr float kArrived = 2;     ///< m from a search point or spot
    static constexpr float kSpotRange = 20;  ///< m hiding spots are looked for within
    static constexpr float kOnMesh = 5;      ///< m a search point may move to the mesh
    static constexpr int kMinPoints = 4, kMaxPoints = 10;    ///< 4 to 9 points
    static constexpr int kOffsetMin = -10, kOffsetMax = 10;  ///< whole m, upper bound excluded

    bool decideBehavior = false;
    float decideBehaviorThreshold = 5;
    std::vector<engine::Ref<engine::GameObject>> possibleHidingPlaces;
    std::vector<engine::Vec3> positionsAroundUnit;
    bool getPossibleHidingPositions = false;  ///< not read
    bool populateListofPositions = false, searchAtPositions = false, createSearchPositions = false;
    int indexSearchPositions = 0;
    bool searchHidingSpots = false;
    engine::Ref<engine::GameObject> targetHidingSpot;
    engine::Ref<EnemyAI> enAI_main;
    float delayTillNewBehaviour = 3, _timerTillNewBehaviour = 0;
    engine::Ref<CharacterStats> curBody;
    engine::Vec3 targetLocation;
    int searchPhase = 0;

    void Init();
    /// One search step.
    void SearchBehaviour();
    void SearchTargetLocationOrBody();
    /// Fills positionsAroundUnit with 4 to 9 points on the mesh around the soldier.
    void CreatePositions();

private:
    void hidingSpotStep();
    void positionStep();
    void moveTo(const engine::Vec3& p);
    bool near(const engine::Vec3& p) const;
};

}  // namespace game
