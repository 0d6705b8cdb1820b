#pragma once
// The one way scenes play music, effects and voices. Names are asset paths without extension
// ("sfx/touch"); ".ogg" is added here. The "MUSIC" and "EFFECT" switches are read from the
// records at every call. A name not found as it is plays from the voice folder of the language.

class OrvikAudio {
public:
    // The handle of "nothing played" (effects switched off).
    static constexpr unsigned kNoHandle = 0xFFFFFFFFu;

    static bool isMusicEnabled();
    // Stores the switch; starts or stops nothing.
    static void setMusicEnabled(bool on);
    static bool isEffectEnabled();
    // Plays name + ".ogg" as the track, replacing the current one; ignores the switch.
    static void playBackgroundMusic(const char* name, bool loop);
    // "sfx/theme" looped, only when music is on and no track plays (whichever it is).
    static void playMainTheme();
    // When music is on: the current track stops and "sfx/gameplay" plays looped.
    static void playGameTheme();
    static void stopBackgroundMusic();
    static unsigned playEffect(const char* name, bool loop);
    static void stop(int handle);
    static void stopAllEffects();
    static void preloadEffect(const char* name);
    static void unloadEffect(const char* name);

    // Volumes in percent, kept per child: the music, the effects, and the voices (everything
    // played from a voice folder). A child with none of their own has the set-up's default.
    enum class Volume { Music, Effects, Voices };
    static constexpr int kVolumeCount = 3;
    static int volume(Volume which);
    // Stores the current child's volume; the music's applies to the track at once, the others to
    // the sounds started from now on.
    static void setVolume(Volume which, int percent);
    static void setDefaultVolume(Volume which, int percent);
    // The current child's music volume to the player (at launch, when another child plays).
    static void applyVolumes();

    // The path playEffect would open for a name in the current language.
    static const char* resolveEffectPath(const char* name, char (&buffer)[1024]);
};
