/*
 * Mixes decoded Ogg Vorbis sounds and one streamed music track into 16-bit stereo, for an SDL
 * audio device or for a caller that asks for blocks itself. Short sounds are converted whole to
 * the mixer's format up front and then shared by pointer, while music is read and converted as it
 * plays. A block starts as silence in a float buffer, has the channels and then the track added,
 * and is rounded and clamped at the end. Channels and track are shared with the device's thread,
 * so changes made while a device is open go through its lock.
 */
#include "eng/audio/Mixer.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "eng/core/MemoryUse.h"

namespace eng {

namespace {

constexpr int kChannelsOut = 2;
constexpr int kDeviceFrames = 1024;
constexpr int kReadBytes = 8192;
// A file that gives nothing but errors stops being read rather than spin the device's thread.
constexpr int kMaxReadErrors = 16;

// The next piece of decoded sound in 16-bit samples: its size in bytes, 0 at the end of the file,
// or -1 once the file has given too many errors.
long readPcm(OggVorbis_File& vf, char (&buffer)[kReadBytes], int& errors) {
    constexpr int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    int section = 0;
    for (;;) {
        // Asks for signed two-byte samples in the machine's own byte order, which is what
        // AUDIO_S16SYS means to the converter. The call may return fewer bytes than the buffer
        // holds, so callers go by n.
        const long n = ov_read(&vf, buffer, kReadBytes, bigEndian, 2, 1, &section);
        if (n >= 0) return n;
        if (++errors >= kMaxReadErrors) return -1;
    }
}

// One decoded file turned into the mixer's rate and channels.
class Converter {
public:
    Converter(int channels, long rate)
        : stream_(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), static_cast<int>(rate),
                                     AUDIO_S16SYS, kChannelsOut, Mixer::kFrequency)) {}
    ~Converter() {
        if (stream_) SDL_FreeAudioStream(stream_);
    }
    // The stream is a raw pointer freed in the destructor, so a copy would free it twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    explicit operator bool() const { return stream_ != nullptr; }
    SDL_AudioStream* get() const { return stream_; }

private:
    SDL_AudioStream* stream_;
};

// The gains of the left and right side for a gain and a pan; the centre keeps both at full.
void sideGains(float gain, float pan, float& left, float& right) {
    gain = std::clamp(gain, 0.f, 1.f);
    pan = std::clamp(pan, -1.f, 1.f);
    // Panning lowers the far side and never raises the near one: gain 0.8 with pan 0.5 gives left
    // 0.4 and right 0.8.
    left = gain * (pan <= 0 ? 1.f : 1.f - pan);
    right = gain * (pan >= 0 ? 1.f : 1.f + pan);
}

}  // namespace

// Returns null if the file cannot be opened, converted or read to its end. A file that runs into
// the error limit yields nothing, not the part already decoded.
std::shared_ptr<const Pcm> decodeOggForMixer(const std::string& fullPath) {
    OggVorbis_File vf;
    if (ov_fopen(fullPath.c_str(), &vf) != 0) return nullptr;
    std::shared_ptr<Pcm> pcm;
    vorbis_info* info = ov_info(&vf, -1);
    if (info && info->channels > 0 && info->rate > 0) {
        Converter convert(info->channels, info->rate);
        bool ok = static_cast<bool>(convert);
        char buffer[kReadBytes];
        int errors = 0;
        while (ok) {
            const long n = readPcm(vf, buffer, errors);
            if (n == 0) break;
            ok = n > 0 && SDL_AudioStreamPut(convert.get(), buffer, static_cast<int>(n)) == 0;
        }
        // The converter holds back some input while it resamples; without the flush the end of the
        // sound would be missing.
        if (ok && SDL_AudioStreamFlush(convert.get()) == 0) {
            pcm = std::make_shared<Pcm>();
            const int available = SDL_AudioStreamAvailable(convert.get());
            pcm->samples.resize(static_cast<size_t>(available) / sizeof(int16_t));
            const int got = SDL_AudioStreamGet(convert.get(), pcm->samples.data(), available);
            // Integer division cuts the result to whole stereo frames: 4098 bytes are 2049
            // samples, which become 2048. The mixing loop reads samples in pairs and relies on
            // this.
            pcm->samples.resize(static_cast<size_t>(std::max(got, 0)) / sizeof(int16_t) / kChannelsOut *
                                kChannelsOut);
        }
    }
    ov_clear(&vf);
    if (!pcm) return nullptr;
    // Counted while it lives, whoever lets go of it last (the cache, a channel).
    const auto counted = static_cast<std::int64_t>(pcm->bytes());
    memory::add(memory::Kind::Sounds, counted);
    Pcm* raw = new Pcm(std::move(*pcm));
    // The amount is captured when it is added, so exactly the same amount is taken off again when
    // the last owner lets go.
    return std::shared_ptr<const Pcm>(raw, [counted](const Pcm* p) {
        memory::add(memory::Kind::Sounds, -counted);
        delete p;
    });
}

struct Mixer::Impl {
    struct Channel {
        // Null marks a channel with nothing to play.
        std::shared_ptr<const Pcm> pcm;
        // Position in stereo frames, not samples: frame 10 starts at sample 20.
        size_t frame = 0;
        bool loop = false, paused = false;
        float left = 1, right = 1;
    };
    // The track is read as it plays, a little ahead of the device.
    struct Track {
        OggVorbis_File vf{};
        bool opened = false;
        std::unique_ptr<Converter> convert;
        bool loop = false, paused = false, drained = false;
        // ov_clear also closes the file, and may run only on a file that ov_fopen accepted, hence
        // the flag.
        ~Track() {
            if (opened) ov_clear(&vf);
        }
        // Fills the converter until `bytes` are ready or the file has ended.
        void fill(int bytes) {
            char buffer[kReadBytes];
            int errors = 0;
            while (!drained && SDL_AudioStreamAvailable(convert->get()) < bytes) {
                // At the end of a looping track the file is rewound without a flush, so the
                // converter sees one unbroken stream and the join has no gap. The check for a
                // total above 0 keeps an empty file from rewinding forever. Too many errors end
                // the track even when it loops.
                const long n = readPcm(vf, buffer, errors);
                if (n > 0) {
                    SDL_AudioStreamPut(convert->get(), buffer, static_cast<int>(n));
                } else if (n == 0 && loop && ov_pcm_seek(&vf, 0) == 0 && ov_pcm_total(&vf, -1) > 0) {
                    continue;
                } else {
                    SDL_AudioStreamFlush(convert->get());
                    drained = true;
                }
            }
        }
        // Drained means that nothing more will be read, but converted sound may still be waiting
        // to be played, so both conditions are needed.
        bool finished() const { return drained && SDL_AudioStreamAvailable(convert->get()) == 0; }
    };

    SDL_AudioDeviceID device = 0;
    bool subsystem = false;
    std::vector<Channel> channels;
    std::unique_ptr<Track> track;
    // Kept between blocks so that their storage is reused. The sums are in 16-bit units but may go
    // beyond that range until mix() clamps them.
    std::vector<float> sum;
    std::vector<int16_t> trackBuffer;
    float trackGain = 1;

    // Holds the device's lock while the main thread changes what the device's thread reads.
    class Lock {
    public:
        // With no device open there is no second thread, and the lock does nothing.
        explicit Lock(const Impl& m) : device_(m.device) {
            if (device_) SDL_LockAudioDevice(device_);
        }
        ~Lock() {
            if (device_) SDL_UnlockAudioDevice(device_);
        }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        SDL_AudioDeviceID device_;
    };

    // Null for an index out of range. The pointer goes into the vector, so it must not be kept
    // past the lock: allocateChannels may move the elements.
    Channel* channel(int i) {
        return i >= 0 && static_cast<size_t>(i) < channels.size() ? &channels[static_cast<size_t>(i)]
                                                                  : nullptr;
    }

    void addChannels(int frames) {
        for (auto& c : channels) {
            if (!c.pcm || c.paused) continue;
            const size_t total = c.pcm->frames();
            const int16_t* in = c.pcm->samples.data();
            for (int f = 0; f < frames && c.pcm; ++f) {
                // A looping sound starts again in the middle of a block, so no silence falls
                // between rounds. An empty one is dropped even if it loops, since it has no frame
                // 0 to read.
                if (c.frame >= total) {
                    if (!c.loop || total == 0) {
                        c.pcm.reset();
                        break;
                    }
                    c.frame = 0;
                }
                sum[size_t(f) * 2] += in[c.frame * 2] * c.left;
                sum[size_t(f) * 2 + 1] += in[c.frame * 2 + 1] * c.right;
                ++c.frame;
            }
            // A sound that ends exactly with the block is let go now, so playing() turns false at
            // once and not one block later.
            if (c.pcm && c.frame >= total && !c.loop) c.pcm.reset();
        }
    }

    void addTrack(int frames) {
        if (!track || track->paused) return;
        // Bytes of converted output: 1024 frames are 4096 bytes.
        const int bytes = frames * kChannelsOut * static_cast<int>(sizeof(int16_t));
        track->fill(bytes);
        trackBuffer.resize(size_t(frames) * kChannelsOut);
        const int got = SDL_AudioStreamGet(track->convert->get(), trackBuffer.data(), bytes);
        // Near the end fewer bytes may come back than were asked for; the rest of the block then
        // gets nothing from the track.
        const size_t samples = static_cast<size_t>(std::max(got, 0)) / sizeof(int16_t);
        for (size_t i = 0; i < samples; ++i) sum[i] += trackBuffer[i] * trackGain;
        if (track->finished()) track.reset();
    }

    static void SDLCALL deviceCallback(void* self, Uint8* stream, int len) {
        // SDL holds the device's lock while it runs the callback, so this path calls Impl::mix
        // without taking a Lock.
        static_cast<Impl*>(self)->mix(reinterpret_cast<int16_t*>(stream),
                                      len / (kChannelsOut * static_cast<int>(sizeof(int16_t))));
    }

    void mix(int16_t* out, int frames) {
        sum.assign(size_t(frames) * kChannelsOut, 0.f);
        addChannels(frames);
        addTrack(frames);
        // Clamping waits until everything is added: two samples of 20000 give 32767 instead of
        // wrapping round, and a third of -20000 would bring the sum back to 20000.
        for (size_t i = 0; i < sum.size(); ++i)
            out[i] = static_cast<int16_t>(std::clamp(std::lround(sum[i]), -32768L, 32767L));
    }
};

Mixer::Mixer() : impl_(std::make_unique<Impl>()) {}

// The device's thread holds a raw pointer to the Impl, so the device must be closed before impl_
// is destroyed.
Mixer::~Mixer() {
    close();
}

bool Mixer::open(std::string& why) {
    // Opening again starts afresh: close() also removes all channels and the music, so channels
    // have to be allocated after open().
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    impl_->subsystem = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = kChannelsOut;
    want.samples = kDeviceFrames;
    want.callback = &Impl::deviceCallback;
    want.userdata = impl_.get();
    // No changes allowed: SDL converts to whatever the hardware takes.
    impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!impl_->device) {
        why = SDL_GetError();
        // The subsystem stays up until close(): taking it down at once waits on SDL's device
        // watcher for about a tenth of a second, in the middle of the program's start.
        return false;
    }
    // SDL opens a device paused; the callbacks start here, once the device id is stored and Lock
    // can work.
    SDL_PauseAudioDevice(impl_->device, 0);
    return true;
}

void Mixer::close() {
    if (impl_->device) {
        // Closing waits for the callback to end, which is why the channels and the track can be
        // cleared below without a lock.
        SDL_CloseAudioDevice(impl_->device);
        impl_->device = 0;
    }
    if (impl_->subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        impl_->subsystem = false;
    }
    impl_->channels.clear();
    impl_->track.reset();
}

bool Mixer::isOpen() const {
    return impl_->device != 0;
}

int Mixer::channelCount() const {
    return static_cast<int>(impl_->channels.size());
}

int Mixer::allocateChannels(int count) {
    Impl::Lock lock(*impl_);
    // The number of channels grows but does not shrink: asking for 4 when there are 8 leaves 8.
    // Existing channels keep playing.
    if (count > channelCount()) impl_->channels.resize(static_cast<size_t>(count));
    return channelCount();
}

void Mixer::play(int channel, std::shared_ptr<const Pcm> pcm, bool loop, float gain, float pan) {
    Impl::Lock lock(*impl_);
    // An index out of range is ignored. Otherwise the channel's earlier sound is replaced, and its
    // position and pause are reset.
    auto* c = impl_->channel(channel);
    if (!c) return;
    *c = Impl::Channel{};
    c->pcm = std::move(pcm);
    c->loop = loop;
    sideGains(gain, pan, c->left, c->right);
}

bool Mixer::playing(int channel) const {
    Impl::Lock lock(*impl_);
    auto* c = impl_->channel(channel);
    // A paused channel still counts as playing, because it keeps its sound.
    return c && c->pcm;
}

void Mixer::pause(int channel) {
    Impl::Lock lock(*impl_);
    if (auto* c = impl_->channel(channel)) c->paused = true;
}

void Mixer::resume(int channel) {
    Impl::Lock lock(*impl_);
    if (auto* c = impl_->channel(channel)) c->paused = false;
}

void Mixer::halt(int channel) {
    Impl::Lock lock(*impl_);
    if (auto* c = impl_->channel(channel)) *c = Impl::Channel{};
}

// On failure the reason goes into `why` and any music already playing is stopped too. The gain
// belongs to the mixer and not to the track, so it carries over to the new one.
bool Mixer::playMusic(const std::string& fullPath, bool loop, std::string& why) {
    // Opened and checked before the device's lock is taken: reading headers takes a while.
    auto track = std::make_unique<Impl::Track>();
    if (ov_fopen(fullPath.c_str(), &track->vf) != 0) {
        why = "not an Ogg Vorbis file";
        haltMusic();
        return false;
    }
    track->opened = true;
    vorbis_info* info = ov_info(&track->vf, -1);
    if (info && info->channels > 0 && info->rate > 0)
        track->convert = std::make_unique<Converter>(info->channels, info->rate);
    if (!track->convert || !*track->convert) {
        why = "an Ogg Vorbis file in a form the mixer cannot convert";
        haltMusic();
        return false;
    }
    track->loop = loop;
    Impl::Lock lock(*impl_);
    impl_->track.swap(track);
    return true;  // the old track is closed as `track` goes, after the lock is let go
}

void Mixer::pauseMusic() {
    Impl::Lock lock(*impl_);
    if (impl_->track) impl_->track->paused = true;
}

void Mixer::resumeMusic() {
    Impl::Lock lock(*impl_);
    if (impl_->track) impl_->track->paused = false;
}

void Mixer::haltMusic() {
    // Declared before the lock and so destroyed after it: the file is closed once the device's
    // thread can run again.
    std::unique_ptr<Impl::Track> old;
    Impl::Lock lock(*impl_);
    old.swap(impl_->track);
}

bool Mixer::musicPlaying() const {
    Impl::Lock lock(*impl_);
    // True for paused music as well; it turns false when addTrack drops the finished track.
    return impl_->track != nullptr;
}

void Mixer::setMusicGain(float gain) {
    Impl::Lock lock(*impl_);
    impl_->trackGain = std::clamp(gain, 0.f, 1.f);
}

float Mixer::musicGain() const {
    Impl::Lock lock(*impl_);
    return impl_->trackGain;
}

void Mixer::mix(int16_t* out, int frames) {
    // A negative count would become a huge size when the buffer is sized.
    if (frames <= 0) return;
    Impl::Lock lock(*impl_);
    // Moves the same positions forward as the device's callback does, so with a device open,
    // frames taken here are not heard there.
    impl_->mix(out, frames);
}

}  // namespace eng
