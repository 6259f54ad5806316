// Switches a list of mesh renderers on or off when its flags are raised, then lowers them.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class ActivateDeactivateRenderers : public engine::Behaviour<ActivateDeactivateRenderers> {
public:
    bool activate = false, deActivate = false;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRens;

    static void reflect(engine::Reflector<ActivateDeactivateRenderers>& r) {
        r.field("activate", &ActivateDeactivateRenderers::activate)
            .field("deActivate", &ActivateDeactivateRenderers::deActivate);
    }

    void update() override {
        if (activate) {
            setAll(true);
            activate = false;
        }
        if (deActivate) {
            setAll(false);
            deActivate = false;
        }
    }

private:
    void setAll(bool on) {
        for (const auto& m : meshRens)
            if (m) m->setEnabled(on);
    }
};

}  // namespace game
