// The mission briefing. For now the least the missions need of it: a cover for the first 3 s,
// then the lines one a press of the next control; the press after the last line hands the
// scene to the mission: its controller is enabled, the hidden HUD comes back, the briefing UI
// goes and the level director's briefing-over flag is raised. The reveal, the speech, the
// camera poses and the clips come with the briefing itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class KillAllEnemies_EnemiesInstantiatingMission;

class DialogueHandling : public engine::Behaviour<DialogueHandling> {
public:
    static constexpr float kLoadingTime = 3;  ///< s the cover shows

    engine::Ref<engine::GameObject> TextObj;        ///< carries the line's text
    engine::Ref<engine::GameObject> NextButtonObj;  ///< the next control
    std::vector<std::string> Text;                  ///< one entry a line
    int Counter = 0;                                ///< the line on show
    /// HUD and gameplay objects hidden while the briefing runs.
    std::vector<engine::Ref<engine::GameObject>> ObjectWhichYouWantToDisable;
    engine::Ref<engine::GameObject> Loading;  ///< the cover of the first seconds
    engine::Ref<KillAllEnemies_EnemiesInstantiatingMission>
        killAllEnemies_EnemiesInstantiatingMission;

    static void reflect(engine::Reflector<DialogueHandling>& r);

    void start() override;
    /// The panel and line 0 come, with the next control.
    void AfterLoading();
    void NextButton();

    bool ended() const { return ended_; }

private:
    void showLine();
    void end();
    bool ended_ = false;
};

}  // namespace game
