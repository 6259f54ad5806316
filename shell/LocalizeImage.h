// A localised UI image: once the language is known, takes the sprite of its key from the
// folder of the stored language, keeping its own when there is none.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

namespace game {

class LocalizeImage : public engine::Behaviour<LocalizeImage> {
public:
    static constexpr std::string_view kFolder = "localization/UI/";
    static constexpr const char* k_updateLocaleName = "_updateLocale";
    static constexpr float kPoll = 0.1f;  ///< s between looks while no language is set

    std::string localizationKey;
    engine::Ref<engine::Image> image;

    static void reflect(engine::Reflector<LocalizeImage>& r) {
        r.method("UpdateLocale", &LocalizeImage::UpdateLocale)
            .method(k_updateLocaleName, &LocalizeImage::_updateLocale);
    }
    /// Runs UpdateLocale on every localised image of the scene.
    static void SetCurrentLanguage(engine::Engine& e);

    void start() override;
    void UpdateLocale();
    void _updateLocale();
};

}  // namespace game
