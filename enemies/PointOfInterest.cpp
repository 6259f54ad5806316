/*
 * Keeps a list of the characters inside the volume and alerts them all to its position once
 * createPointOfInterest is set. The flag is cleared after one pass, while the list stays for the
 * next.
 */
#include "enemies/PointOfInterest.h"

#include <algorithm>

#include "enemies/CharacterStats.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace game {

namespace {
CharacterStats* statsOf(engine::Collider& c) {
    return c.gameObject().getComponent<CharacterStats>();
}
}  // namespace

void PointOfInterest::onTriggerEnter(engine::Collider& other) {
    CharacterStats* s = statsOf(other);
    if (!s) return;
    // A character already listed is not added again, so one request alerts it once.
    if (std::none_of(affectedChars.begin(), affectedChars.end(),
                     [s](const auto& r) { return r.get() == s; }))
        affectedChars.emplace_back(s);
}

void PointOfInterest::onTriggerExit(engine::Collider& other) {
    CharacterStats* s = statsOf(other);
    // Entries whose character is gone are dropped too, whichever collider leaves.
    std::erase_if(affectedChars, [s](const auto& r) { return !r || r.get() == s; });
}

void PointOfInterest::update() {
    if (!createPointOfInterest) return;
    const engine::Vec3 at = transform().position();
    for (const auto& r : affectedChars)
        if (CharacterStats* s = r.get()) s->ChangeToAlert(at);
    createPointOfInterest = false;
}

}  // namespace game
