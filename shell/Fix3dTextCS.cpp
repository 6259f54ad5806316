/*
 * Passes the text and its two options through the shaper once, at start, and overwrites the mesh's
 * text.
 */
#include "shell/Fix3dTextCS.h"

#include "engine/ui/ArabicShaper.h"
#include "engine/ui/TextMesh.h"

namespace game {

void Fix3dTextCS::start() {
    if (auto* mesh = getComponent<engine::TextMesh>())
        mesh->text = engine::ArabicShaper::fix(text, tashkeel, hinduNumbers);
}

}  // namespace game
