/*
 * Plays the star sound, then switches the given star on; a null star gives the sound alone. The
 * reveal methods are registered by name so that clip events can call them.
 */
#include "missions/StarActive.h"

#include "shell/SoundEffectsHelper.h"

namespace game {

void StarActive::reflect(engine::Reflector<StarActive>& r) {
    r.method("Star2ActiveFunc", &StarActive::Star2ActiveFunc)
        .method("Star3ActiveFunc", &StarActive::Star3ActiveFunc)
        .method("Star4ActiveFunc", &StarActive::Star4ActiveFunc);
}

void StarActive::reveal(engine::GameObject* star) {
    if (SoundEffectsHelper* fx = SoundEffectsHelper::Instance.get()) fx->StarSoundEffect();
    if (star) star->setActive(true);
}

}  // namespace game
