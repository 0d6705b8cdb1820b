#pragma once
// A small software mixer on one SDL audio device: numbered channels playing decoded sounds
// (looping or once, each with its own gain and pan, paused or running) and one streamed Ogg
// Vorbis track, added together into signed 16-bit stereo at kFrequency and clipped.
//
// Main thread only, except mix(), which the device's own thread calls while it holds the device's
// lock; every other call takes that lock, so the two never see each other half-done.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Interleaved stereo frames at Mixer::kFrequency, ready to be added to the output.
struct Pcm {
    std::vector<int16_t> samples;
    size_t frames() const { return samples.size() / 2; }
    size_t bytes() const { return samples.size() * sizeof(int16_t); }
};

// Decodes a whole Ogg Vorbis file, whatever its rate and channels, into the mixer's format; null
// when the file cannot be read as one. Any thread.
std::shared_ptr<const Pcm> decodeOggForMixer(const std::string& fullPath);

class Mixer {
public:
    static constexpr int kFrequency = 44100;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the default output device and starts it; false, with SDL's reason in `why`, when
    // there is none. A mixer that is not open still mixes when asked (what the tests use).
    bool open(std::string& why);
    void close();
    bool isOpen() const;

    int channelCount() const;
    // Grows (never shrinks) the number of channels; returns the number there now.
    int allocateChannels(int count);
    // Starts pcm on the channel (replacing whatever it played) at gain 0..1 and pan -1 (left)
    // .. 1 (right). A channel out of range is ignored.
    void play(int channel, std::shared_ptr<const Pcm> pcm, bool loop, float gain, float pan);
    // True while a channel has a sound, paused or not.
    bool playing(int channel) const;
    void pause(int channel);
    void resume(int channel);
    void halt(int channel);

    // Streams the file as the track, replacing the current one; false (with why) when it cannot
    // be read as Ogg Vorbis. A track played once ends after its last sample.
    bool playMusic(const std::string& fullPath, bool loop, std::string& why);
    void pauseMusic();
    void resumeMusic();
    void haltMusic();
    // True while a track is on, paused or not.
    bool musicPlaying() const;
    // The track's gain 0..1, kept across tracks.
    void setMusicGain(float gain);
    float musicGain() const;

    // Writes the next `frames` stereo frames of everything playing into out.
    void mix(int16_t* out, int frames);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
