/*
 * Plays music, effects and voices through the engine's AudioEngine, with switches and volumes read
 * from the records at each use instead of being cached. An effect name passes through
 * resolveEffectPath, and the path found there also decides whether the voices' or the effects'
 * volume applies. Volumes are stored under keys made by Profiles::key, the two switches under
 * their plain keys.
 */
#include "app/audio/OrvikAudio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/GlobalVar.h"
#include "app/profiles/Profiles.h"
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
    // snprintf cuts a name too long for the buffer and still ends it with a zero. The result
    // points into the caller's buffer and lives only as long as that.
    std::snprintf(buffer, sizeof buffer, "%s.ogg", name);
    return buffer;
}

// Indexed by OrvikAudio::Volume, as gDefaultVolume is; both must keep the order of that enum.
constexpr const char* kVolumeKeys[OrvikAudio::kVolumeCount] = {keys::kMusicVolume, keys::kEffectsVolume,
                                                               keys::kVoicesVolume};
int gDefaultVolume[OrvikAudio::kVolumeCount] = {100, 100, 100};

float gainOf(OrvikAudio::Volume which) {
    return static_cast<float>(OrvikAudio::volume(which)) / 100.f;
}

// A sound found in a voice folder is a voice, whatever the name it was asked by.
bool isVoice(const char* path) {
    for (int l = 0; l < Words::count(); ++l) {
        const std::string& folder = Words::voiceFolder(Words::of(l));
        if (std::strncmp(path, folder.c_str(), folder.size()) == 0) return true;
    }
    return false;
}

}  // namespace

int OrvikAudio::volume(Volume which) {
    const int i = static_cast<int>(which);
    // Clamped on reading too, so a stored 130 counts as 100 and gainOf stays within 0 to 1.
    return std::clamp(
        eng::Records::instance().getIntegerForKey(Profiles::key(kVolumeKeys[i]), gDefaultVolume[i]), 0, 100);
}

void OrvikAudio::setVolume(Volume which, int percent) {
    eng::Records::instance().setIntegerForKey(Profiles::key(kVolumeKeys[static_cast<int>(which)]),
                                              std::clamp(percent, 0, 100));
    // Runs after the record is written, because applyVolumes reads the volume back from there.
    if (which == Volume::Music) applyVolumes();
}

void OrvikAudio::setDefaultVolume(Volume which, int percent) {
    gDefaultVolume[static_cast<int>(which)] = std::clamp(percent, 0, 100);
}

void OrvikAudio::applyVolumes() {
    player().setMusicVolume(gainOf(Volume::Music));
}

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

// Unlike playMainTheme, which leaves a running track alone, this starts its own track afresh on
// every call.
void OrvikAudio::playGameTheme() {
    if (!isMusicEnabled()) return;
    if (player().isBackgroundMusicPlaying()) player().stopBackgroundMusic();
    playBackgroundMusic("sfx/gameplay", true);
}

void OrvikAudio::stopBackgroundMusic() {
    player().stopBackgroundMusic();
}

// The name is read again after the buffer is written, so it must not point into the buffer. With
// the folder "sfx/voices_id", a missing "sfx/touch.ogg" becomes "sfx/voices_id/touch.ogg". The
// second path is returned without checking that it exists.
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
    const char* resolved = resolveEffectPath(name, path);
    return player().playEffect(resolved, loop, 1.0f, 0.0f,
                               gainOf(isVoice(resolved) ? Volume::Voices : Volume::Effects));
}

void OrvikAudio::stop(int handle) {
    player().stopEffect(static_cast<unsigned>(handle));
}

void OrvikAudio::stopAllEffects() {
    player().stopAllEffects();
}

// Takes the name as it stands, without the language fallback of playEffect.
void OrvikAudio::preloadEffect(const char* name) {
    char path[1024];
    player().preloadEffect(withExtension(name, path));
}

void OrvikAudio::unloadEffect(const char* name) {
    char path[1024];
    player().unloadEffect(withExtension(name, path));
}
