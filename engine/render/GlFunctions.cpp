/*
 * Fills the pointers in list order, looking Clear up as "glClear", and stops at the first one
 * missing.
 */
#include "engine/render/GlFunctions.h"

namespace engine {

const char* GlFunctions::load(void* (*getProc)(const char*)) {
#define KESTREL_GL_LOAD(name)                                     \
    name = reinterpret_cast<decltype(name)>(getProc("gl" #name)); \
    if (!name) return "gl" #name;
    KESTREL_GL_FUNCTIONS(KESTREL_GL_LOAD)
#undef KESTREL_GL_LOAD
    return nullptr;
}

}  // namespace engine
