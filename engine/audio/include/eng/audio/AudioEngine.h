#pragma once
// The music and effect player: one background track and any number of effects, each effect
// known by an unsigned handle. Effects are decoded on a worker thread and kept in a cache
// bounded in bytes (least recently used first out), so starting one never waits for a decode:
// an effect whose data is not ready yet gets its handle at once and starts as soon as the worker
// has it; meanwhile it counts as playing and can be stopped.
//
// Two backends with the same semantics: our Mixer on an SDL audio device, and a silent one (headless
// runs, or when no device can be opened) that keeps time with eng::Clock, so a non-looping
// effect ends after the real length of its file (0 if the file cannot be read).
//
// Paths are asset paths (searched in the asset roots) or absolute paths, extension included.
// Main thread only, except where noted.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioEngine {
public:
    // Never returned by playEffect; callers use it for "nothing was played".
    static constexpr unsigned kInvalidId = 0xFFFFFFFFu;
    static constexpr size_t kDefaultCacheLimit = size_t{8} << 20;

    static AudioEngine& instance();

    // Opens the audio device, or the silent backend when silent is true or no device opens.
    // Calling it again re-initialises (after shutdown). Returns true when a device is in use.
    bool init(bool silent);
    // Stops everything, frees the cache and the device, joins the worker.
    void shutdown();
    // True when the silent backend is in use.
    bool isSilent() const;

    // Plays a track as the background music, replacing the current one.
    void playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // The track's gain, 0..1, for the track playing and those after it (trace "volume").
    void setMusicVolume(float gain);
    float musicVolume() const;
    // A paused track still counts as playing: it is the current track and resumes where it was.
    bool isBackgroundMusicPlaying() const;
    // Path of the current track, empty when none.
    std::string currentMusicPath() const;

    // Plays an effect; returns its handle, never reused within a run and never kInvalidId.
    // pitch is accepted for the interface's sake; only 1 is supported (others play at 1).
    // pan: -1 left .. 1 right; gain 0..1.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    // Pauses the effects playing (or waiting to start) now; resumeAllEffects continues them.
    void pauseAllEffects();
    void resumeAllEffects();
    // Starts decoding into the cache without playing.
    void preloadEffect(const std::string& path);
    // Drops the decoded data from the cache; effects playing it stop.
    void unloadEffect(const std::string& path);

    // Told of every effect as it is started (its handle and path), before playEffect returns; one
    // listener at a time, empty for none. Whether it still plays is isEffectPlaying: an effect
    // that ends, is stopped or unloaded stops counting at once.
    using EffectStartListener = std::function<void(unsigned id, const std::string& path)>;
    void setEffectStartListener(EffectStartListener listener);

    // State, for the harness and the tests.
    bool isEffectPlaying(unsigned id) const;
    bool isEffectPaused(unsigned id) const;
    // The gain an effect was started with (1 for an unknown handle).
    float effectGain(unsigned id) const;
    std::vector<unsigned> playingEffects() const;
    // Is this path decoded and in the cache?
    bool isCached(const std::string& path) const;
    size_t cacheBytes() const;
    // Bound on the decoded bytes kept in the cache; it outlives shutdown and init. Data of
    // playing effects is never evicted, so the bound may be passed for a while.
    void setCacheLimit(size_t bytes);
    // Blocks until the worker has no queued decode, then applies the results (tests, benchmarks).
    void waitForWorker();
    // Applies finished decodes now (normally done by the main thread queue each frame).
    void poll();

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
