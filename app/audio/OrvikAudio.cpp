#include "app/audio/OrvikAudio.h"

#include <cstdio>
#include <cstring>

#include "app/GlobalVar.h"
#include "app/state/RecordKeys.h"
#include "app/words/Words.h"
#include "eng/audio/AudioEngine.h"
#include "eng/core/Files.h"
#include "eng/storage/Records.h"

namespace {

eng::AudioEngine& player() {
    return eng::AudioEngine::instance();
}

// name + ".ogg" in a fixed buffer, as every operation hands it to the player.
const char* withExtension(const char* name, char (&buffer)[1024]) {
    std::snprintf(buffer, sizeof buffer, "%s.ogg", name);
    return buffer;
}

}  // namespace

bool OrvikAudio::isMusicEnabled() {
    return eng::Records::instance().getBoolForKey(keys::kMusic, true);
}

void OrvikAudio::setMusicEnabled(bool on) {
    eng::Records::instance().setBoolForKey(keys::kMusic, on);
}

bool OrvikAudio::isEffectEnabled() {
    return eng::Records::instance().getBoolForKey(keys::kEffects, true);
}

void OrvikAudio::playBackgroundMusic(const char* name, bool loop) {
    char path[1024];
    player().playBackgroundMusic(withExtension(name, path), loop);
}

void OrvikAudio::playMainTheme() {
    if (!player().isBackgroundMusicPlaying() && isMusicEnabled()) playBackgroundMusic("sfx/theme", true);
}

void OrvikAudio::playGameTheme() {
    if (!isMusicEnabled()) return;
    if (player().isBackgroundMusicPlaying()) player().stopBackgroundMusic();
    playBackgroundMusic("sfx/gameplay", true);
}

void OrvikAudio::stopBackgroundMusic() {
    player().stopBackgroundMusic();
}

const char* OrvikAudio::resolveEffectPath(const char* name, char (&buffer)[1024]) {
    withExtension(name, buffer);
    if (eng::Files::exists(buffer)) return buffer;
    // Not there under its own name: the recording of the current language. The first three
    // characters (the "sfx" of "sfx/...") give way to the voice folder.
    const char* folder = Words::voiceFolder(GlobalVar::language).c_str();
    const char* rest = std::strlen(name) > 3 ? name + 3 : "";
    std::snprintf(buffer, sizeof buffer, "%s%s.ogg", folder, rest);
    return buffer;
}

unsigned OrvikAudio::playEffect(const char* name, bool loop) {
    if (!isEffectEnabled()) return kNoHandle;
    char path[1024];
    return player().playEffect(resolveEffectPath(name, path), loop, 1.0f, 0.0f, 1.0f);
}

void OrvikAudio::stop(int handle) {
    player().stopEffect(static_cast<unsigned>(handle));
}

void OrvikAudio::stopAllEffects() {
    player().stopAllEffects();
}

void OrvikAudio::preloadEffect(const char* name) {
    char path[1024];
    player().preloadEffect(withExtension(name, path));
}

void OrvikAudio::unloadEffect(const char* name) {
    char path[1024];
    player().unloadEffect(withExtension(name, path));
}
