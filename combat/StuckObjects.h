// What shots leave stuck in an object (pooled bullet marks, arrows) leaves it before the
// object breaks, disappears or is cleared away, so that nothing pooled goes with it.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

/// Every bullet mark among `obj`'s children (inactive ones too) goes back under the object
/// pool, its holder and decal switched off; every arrow among them is let go and drops as a
/// collectable item.
void freeStuckObjects(engine::GameObject& obj);

}  // namespace game
