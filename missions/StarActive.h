// The star reveal of the complete panel: its clip's events show the second and third star,
// each with the star sound, and play the sound once more for the fourth.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class StarActive : public engine::Behaviour<StarActive> {
public:
    engine::Ref<engine::GameObject> Star2, Star3;

    static void reflect(engine::Reflector<StarActive>& r);

    void Star2ActiveFunc() { reveal(Star2.get()); }
    void Star3ActiveFunc() { reveal(Star3.get()); }
    void Star4ActiveFunc() { reveal(nullptr); }

private:
    void reveal(engine::GameObject* star);
};

}  // namespace game
