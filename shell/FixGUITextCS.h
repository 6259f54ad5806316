// Shapes the Arabic of a UI text for display when it starts.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class FixGUITextCS : public engine::Behaviour<FixGUITextCS> {
public:
    std::string text;
    bool tashkeel = true;        ///< keep the diacritics
    bool hinduNumbers = true;    ///< Eastern Arabic digits
    bool ConvertNumber = false;  ///< shape the text's own content, and only in Arabic

    void start() override;
};

}  // namespace game
