// The look of a scene that is not tied to an object: distance fog and ambient light. A scene
// puts one on any object; without one there is no fog and a neutral ambient.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class RenderSettings : public Behaviour<RenderSettings> {
public:
    bool fog = false;
    Color fogColor{0.6f, 0.65f, 0.7f, 1};
    float fogStartDistance = 0;  ///< scene units from the camera where fog begins
    float fogEndDistance = 300;  ///< scene units where fog hides everything
    Color ambientLight{0.4f, 0.42f, 0.46f, 1};

    static void reflect(Reflector<RenderSettings>& r) {
        r.field("fog", &RenderSettings::fog)
            .field("fogColor", &RenderSettings::fogColor)
            .field("fogStartDistance", &RenderSettings::fogStartDistance)
            .field("fogEndDistance", &RenderSettings::fogEndDistance)
            .field("ambientLight", &RenderSettings::ambientLight);
    }
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
