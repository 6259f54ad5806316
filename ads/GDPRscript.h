// Asks for the user's advertising consent through the first SDK's consent interface when its
// scene starts. While a required form is up the game's time stands still; it runs again once
// the consent status reads obtained, or when the flow ends in an error.
//
// Threads: the consent callbacks arrive on the services' worker and are handed to the game
// thread, where they set the time scale and show forms; dropped when the component is gone.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/services/Consent.h"

namespace game {

class GDPRscript : public engine::Behaviour<GDPRscript> {
public:
    /// The test device of the consent request's debug settings (32 hexadecimal characters).
    static constexpr const char* kConsentTestDevice = "4E7A1C9B3F5D2E8A6B0C7D9E1F3A5B7C";
    static constexpr float kTimeDelay = 6;  ///< s, what timedelay takes once consent is seen

    std::shared_ptr<engine::services::ConsentForm> _consentForm;
    bool Trigger = false;  ///< the time scale has been given back after consent was obtained
    static engine::ClassWide<float> timedelay;

    void start() override;
    void update() override;

    void OnConsentInfoUpdated(std::optional<engine::services::AdError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<engine::services::ConsentForm> consentForm,
                           std::optional<engine::services::AdError> error);
    void OnShowForm(std::optional<engine::services::AdError> error);

private:
    engine::services::ConsentInformation* consent();
    template <class... Args>
    std::function<void(Args...)> onGameThread(void (GDPRscript::*handler)(Args...));

    std::optional<float> stoppedTimeScale_;                    ///< what the shown form stopped
    engine::services::ConsentInformation* consent_ = nullptr;  ///< the engine's, once found
};

}  // namespace game
