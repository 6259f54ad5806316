// The buttons of a stand-in placeholder: "Close" takes the newest ad of the panel's format
// down, "Accept" and "Decline" answer the consent form.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/services/AdTypes.h"

namespace engine::services {

class StandInScreen;

class AdStandInPanel : public Behaviour<AdStandInPanel> {
public:
    AdFormat format = AdFormat::Interstitial;
    StandInScreen* screen = nullptr;  ///< owned by the services module, which outlives scenes

    static void reflect(Reflector<AdStandInPanel>& r) {
        r.method("Close", &AdStandInPanel::Close)
            .method("Accept", &AdStandInPanel::Accept)
            .method("Decline", &AdStandInPanel::Decline);
    }
    void Close();
    void Accept();
    void Decline();
};

}  // namespace engine::services
