// The loading panel's progress bar: fills in stages, pausing at a few points, and starts the
// panel's fade once it is full.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"

namespace game {

class LoadingBar : public engine::Behaviour<LoadingBar> {
public:
    engine::Ref<engine::Image> loadingbar, loadingbar2;  ///< both fill; the stages read the first
    float speed = 0.3f;                                  ///< fill per second; the stages replace it
    bool OnlyOnce = true, OnlyOnce1 = true, OnlyOnce2 = true, OnlyOnce3 = true,
         OnlyOnce4 = true;  ///< one gate a stage

    static constexpr const char* kMyUpdateName = "myUpdate";  ///< the filling routine
    static void reflect(engine::Reflector<LoadingBar>& r);

    void awake() override;
    void start() override;
    /// One pass a frame for as long as the bar's object is active.
    engine::Routine myUpdate();
};

}  // namespace game
