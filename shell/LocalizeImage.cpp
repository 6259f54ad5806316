/*
 * Swaps an image's sprite for the one in the stored language's folder. Requests go through a
 * delayed call, which reschedules itself until a language has been set and then looks once.
 * SetCurrentLanguage sends the images it finds down the same path.
 */
#include "shell/LocalizeImage.h"

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "shell/Localize.h"

namespace game {

void LocalizeImage::SetCurrentLanguage(engine::Engine& e) {
    for (LocalizeImage* l : e.findObjectsOfType<LocalizeImage>())
        l->UpdateLocale();
}

void LocalizeImage::start() {
    image = getComponent<engine::Image>();
    UpdateLocale();
}

void LocalizeImage::UpdateLocale() {
    if (image) invoke(k_updateLocaleName, kPoll);
}

void LocalizeImage::_updateLocale() {
    if (!Localize::currentLanguageHasBeenSet) {
        // Looks again in kPoll seconds, since the stored language is not used until the first
        // Localize has woken.
        UpdateLocale();
        return;
    }
    std::string path = std::string(kFolder) +
                       Localize::languageNameOf(Localize::PlayerLanguage(engine())) + "/" +
                       localizationKey;
    if (!engine().resources().exists(path)) return;  // keeps the designer's sprite
    if (auto tex = engine::Texture::load(engine().resources(), log(), path))
        if (image) image->sprite = engine::Sprite(tex);
}

}  // namespace game
