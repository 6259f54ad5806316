// The impact effects of the rig's weapons, made in code: per surface an effect object whose
// particle children burst at each hit (chips, dust, splinters, sparks, splashes, blood), its
// hit sounds from the audio module's synthesis, the bullet marks of the object pool, and the
// tracer and bubble particles of the shots.
#pragma once

namespace engine {
class Scene;
}

namespace game {
class WeaponEffects;
}

namespace content::rig {

/// Builds the effect objects into `scene` and fills `effects`' designer fields.
void fillWeaponEffects(engine::Scene& scene, game::WeaponEffects& effects);

}  // namespace content::rig
