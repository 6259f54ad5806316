/*
 * Keeps the listener registered with the audio system while it is enabled; the destructor covers
 * one destroyed without being disabled first, since disabling clears the pointer.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

AudioListener::~AudioListener() {
    if (system_) system_->removeListener(*this);
}

void AudioListener::onEnable() {
    system_ = engine().system<AudioSystem>();
    if (system_)
        system_->addListener(*this);
    else
        log().warning("AudioListener on '{0}' hears nothing: no audio module", gameObject().name());
}

void AudioListener::onDisable() {
    if (system_) system_->removeListener(*this);
    system_ = nullptr;
}

}  // namespace engine
