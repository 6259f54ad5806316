// Hides an English-only UI text in every other language.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class EnglishLanguageSelectedOrNot : public engine::Behaviour<EnglishLanguageSelectedOrNot> {
public:
    void start() override;
};

}  // namespace game
