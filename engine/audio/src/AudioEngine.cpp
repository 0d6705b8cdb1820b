/*
 * Plays effects and one music track through the mixer or, in the silent backend, by clock
 * arithmetic alone. An effect whose path is not cached becomes a job for the worker; the result
 * comes back through a posted poll, which caches it and starts the effects waiting for it. The
 * mutex guards the job queue, the results and the worker's flags, while effects, cache and channel
 * owners belong to the main thread. Playing music or an effect, or preloading, opens the silent
 * backend when init has not run. Shutdown joins the worker before it clears the cache and the
 * effects.
 */
#include "eng/audio/AudioEngine.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "eng/audio/Mixer.h"
#include "eng/core/Clock.h"
#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/core/MainThread.h"
#include "eng/core/Threads.h"
#include "eng/core/Trace.h"

namespace eng {

namespace {

// Only a start: with all 32 busy, freeChannel asks for 64, then 128.
constexpr int kInitialChannels = 32;

// The decoded data of one file (or the knowledge that it cannot be read).
struct Sound {
    std::string path;
    std::shared_ptr<const Pcm> pcm;  // device backend only
    double duration = 0;             // seconds; 0 when unknown
    size_t bytes = 0;                // decoded size, what the cache bound counts
    // Failures are cached too, with no pcm, duration 0 and 0 bytes, so a bad file is not tried
    // again while its entry stays.
    bool readable = false;
};

// One started handle: waiting while sound is null, on the mixer once channel is 0 or more,
// otherwise timed by the clock.
struct Effect {
    std::string path;
    bool loop = false;
    float pan = 0, gain = 1;
    std::shared_ptr<Sound> sound;  // null while the worker decodes it
    int channel = -1;              // mixer channel once started on the device
    bool paused = false;
    // Effects without a channel (the silent backend, unreadable files) keep time themselves:
    // seconds played before `since`, and the clock time since which it has been running.
    double played = 0;
    double since = 0;
};

// Length and decoded size of an Ogg Vorbis file without decoding it.
bool probeOgg(const std::string& full, double& duration, size_t& bytes) {
    OggVorbis_File vf;
    // On failure duration and bytes are left untouched, so the caller must have set them to 0.
    if (ov_fopen(full.c_str(), &vf) != 0) return false;
    duration = ov_time_total(&vf, -1);
    vorbis_info* info = ov_info(&vf, -1);
    ogg_int64_t frames = ov_pcm_total(&vf, -1);
    // Two bytes per sample at the file's own rate and channels: one second of 22050 Hz mono counts
    // 44100 bytes here, but 176400 once decoded for the mixer. Negative error totals must not
    // reach the unsigned cast.
    bytes = info && frames > 0 ? static_cast<size_t>(frames) * static_cast<size_t>(info->channels) * 2 : 0;
    ov_clear(&vf);
    if (duration < 0) duration = 0;
    return true;
}

}  // namespace

struct AudioEngine::Impl {
    bool initialised = false;
    bool silent = true;
    unsigned nextId = 1;
    bool warnedPitch = false;

    // Worker: decodes files named by the main thread, hands results back through `results`.
    std::thread worker;
    // Guards jobs, results, busy and quit; wake tells the worker of work or quit, idle tells
    // waitForWorker that a job is done.
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::pair<std::string, std::string>> jobs;  // path, full path
    std::vector<std::shared_ptr<Sound>> results;
    bool busy = false, quit = false;
    // Lets queued main-thread calls know whether this engine still exists.
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    // Main thread only from here on.
    std::unordered_set<std::string> requested;  // queued, result not yet applied
    // cache, lru and lruPos hold the same paths, and cacheBytes is the sum of the cached sizes;
    // insert and erase must change all four together.
    std::unordered_map<std::string, std::shared_ptr<Sound>> cache;
    std::list<std::string> lru;  // most recently used first
    std::unordered_map<std::string, std::list<std::string>::iterator> lruPos;
    size_t cacheBytes = 0;
    size_t cacheLimit = AudioEngine::kDefaultCacheLimit;
    std::map<unsigned, Effect> effects;
    AudioEngine::EffectStartListener onEffectStart;
    // Handle last started on each channel, 0 for none. It may still name an effect that has ended,
    // so alive_ asks the mixer as well.
    std::vector<unsigned> channelOwner;

    Mixer mixer;
    std::string musicPath;
    bool musicLoop = false;
    bool musicPaused = false;
    bool musicOn = false;      // a track was started and not stopped
    double musicDuration = 0;  // silent backend
    double musicPlayed = 0, musicSince = 0;

    // ---- worker ----

    std::shared_ptr<Sound> decode(const std::string& path, const std::string& full) const {
        auto s = std::make_shared<Sound>();
        s->path = path;
        if (full.empty()) return s;
        // Read here without a lock, which holds because silent changes only while no worker is
        // running.
        if (silent) {
            s->readable = probeOgg(full, s->duration, s->bytes);
        } else if ((s->pcm = decodeOggForMixer(full))) {
            s->bytes = s->pcm->bytes();
            // 88200 frames give 2 seconds and, at 4 bytes a frame, 352800 bytes; the default 8 MiB
            // limit thus holds about 47 seconds of sound.
            s->duration = static_cast<double>(s->pcm->frames()) / Mixer::kFrequency;
            s->readable = true;
        }
        if (!s->readable) ENG_LOGW("sound %s cannot be decoded", path.c_str());
        return s;
    }

    void workerLoop(AudioEngine* owner) {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return quit || !jobs.empty(); });
            // Quit wins over queued jobs, so joining waits for at most the decode in hand.
            if (quit) return;
            auto [path, full] = jobs.front();
            jobs.pop_front();
            // The queue may be empty during a decode, so busy is what keeps waitForWorker waiting.
            busy = true;
            lock.unlock();
            auto sound = decode(path, full);
            lock.lock();
            results.push_back(std::move(sound));
            // Queued before the worker counts as idle, so that waitForWorker's promise holds.
            std::weak_ptr<int> token = alive;
            // The weak token expires at shutdown, so a call still queued then does not touch the
            // owner. Reading alive here is sound because it is replaced or reset only when no
            // worker runs.
            main_thread::post([token, owner] {
                if (!token.expired()) owner->poll();
            });
            busy = false;
            idle.notify_all();
        }
    }

    void request(const std::string& path, const std::string& full) {
        // A path already queued is not queued twice; its one result serves all the effects waiting
        // for it.
        if (!requested.insert(path).second) return;
        std::lock_guard lock(mutex);
        jobs.emplace_back(path, full);
        wake.notify_one();
    }

    // ---- cache ----

    void touch(const std::string& path) {
        auto it = lruPos.find(path);
        // Splicing moves the node without invalidating its iterator, so lruPos stays right.
        if (it != lruPos.end()) lru.splice(lru.begin(), lru, it->second);
    }

    void insert(const std::shared_ptr<Sound>& s) {
        // Without this, replacing an entry would count its bytes twice and leave a second node in
        // lru.
        erase(s->path);
        cache[s->path] = s;
        lru.push_front(s->path);
        lruPos[s->path] = lru.begin();
        cacheBytes += s->bytes;
        evict();
    }

    void erase(const std::string& path) {
        auto it = cache.find(path);
        if (it == cache.end()) return;
        cacheBytes -= it->second->bytes;
        cache.erase(it);
        // The list node goes first, because its position is known only through lruPos.
        lru.erase(lruPos[path]);
        lruPos.erase(path);
    }

    // Least recently used first; data an effect still holds stays.
    void evict() {
        // Walks from the oldest end. With a limit of 8 MB and sounds of 3, 4 and 3 MB, oldest
        // first, dropping the first leaves 7 and stops; if an effect holds it, the second goes
        // instead, leaving 6.
        auto it = lru.end();
        while (cacheBytes > cacheLimit && it != lru.begin()) {
            --it;
            auto& sound = cache[*it];
            // The cache itself accounts for one reference; more means that an effect or a caller
            // still holds the sound.
            if (sound.use_count() > 1) continue;
            // Copied because erase destroys the list node that owns the string.
            std::string path = *it;
            it = std::next(it);  // erase invalidates the current position only
            erase(path);
        }
    }

    // ---- effects ----

    double position(const Effect& e) const { return e.played + (e.paused ? 0 : Clock::now() - e.since); }

    // Decides whether an effect still counts as playing. If handle 5 ends on channel 3 and handle
    // 9 takes that channel, the owner check keeps 5 from passing for 9. Waiting effects count;
    // unreadable ones end at once unless looping, since their duration is 0.
    bool alive_(unsigned id, const Effect& e) const {
        if (e.channel >= 0) return channelOwner[size_t(e.channel)] == id && mixer.playing(e.channel);
        if (!e.sound) return true;
        return e.loop || position(e) < e.sound->duration;
    }

    // Removing ended effects also releases their sounds, which evict could not drop before.
    void reap() {
        for (auto it = effects.begin(); it != effects.end();)
            it = alive_(it->first, it->second) ? std::next(it) : effects.erase(it);
    }

    // Paused channels count as playing in the mixer, so they are never taken over.
    int freeChannel() {
        int n = static_cast<int>(channelOwner.size());
        for (int ch = 0; ch < n; ++ch)
            if (!mixer.playing(ch)) return ch;
        // All busy: never drop a sound, make room instead.
        int grown = mixer.allocateChannels(n * 2);
        channelOwner.resize(size_t(grown), 0);
        // The first new channel has the old count as its index: growing from 32 to 64 returns 32.
        return grown > n ? n : -1;
    }

    void start(unsigned id, Effect& e) {
        if (silent || !e.sound->pcm) return;  // keeps its own time
        int ch = freeChannel();
        if (ch < 0) {
            ENG_LOGE("no mixer channel for %s", e.path.c_str());
            // The effect keeps channel -1 and so runs its length on the clock, unheard.
            return;
        }
        mixer.play(ch, e.sound->pcm, e.loop, e.gain, e.pan);
        // The effect may have been paused while its sound was still being decoded.
        if (e.paused) mixer.pause(ch);
        channelOwner[size_t(ch)] = id;
        e.channel = ch;
    }

    void halt(unsigned id, Effect& e) {
        // The channel may have passed to a newer effect, which must not be cut off.
        if (e.channel >= 0 && channelOwner[size_t(e.channel)] == id) {
            mixer.halt(e.channel);
            channelOwner[size_t(e.channel)] = 0;
        }
    }

    // A sound that is not in the cache: queue it, or remember at once that the file is missing.
    std::shared_ptr<Sound> find(const std::string& path) {
        auto it = cache.find(path);
        if (it != cache.end()) {
            touch(path);
            return it->second;
        }
        // Null means that a decode is on its way, and applyResults will fill in the effect's
        // sound.
        if (requested.count(path)) return nullptr;
        std::string full = Files::fullPath(path);
        if (full.empty()) {
            AssetCheck::missing("sound", path);
            auto s = std::make_shared<Sound>();
            s->path = path;
            // Caching the missing file keeps later plays from searching the asset roots and
            // reporting it again.
            insert(s);
            return s;
        }
        request(path, full);
        return nullptr;
    }

    void applyResults() {
        std::vector<std::shared_ptr<Sound>> done;
        {
            // Only the swap needs the lock; the worker can go on while the results are applied.
            std::lock_guard lock(mutex);
            done.swap(results);
        }
        for (auto& s : done) {
            // After an unload and a new request two jobs may exist for one path: the first result
            // to arrive serves the request, and the second is dropped here.
            if (!requested.erase(s->path)) continue;  // unloaded meanwhile
            insert(s);
            for (auto& [id, e] : effects) {
                if (e.sound || e.path != s->path) continue;
                e.sound = s;
                start(id, e);
            }
        }
        if (!done.empty()) evict();
    }

    // ---- music ----

    void freeMusic() { mixer.haltMusic(); }

    bool musicPlaying() const {
        if (!musicOn) return false;
        if (!silent) return mixer.musicPlaying();
        if (musicLoop) return true;
        // Silent backend: a 60 s track paused after 20 s has musicPlayed 20 and ends 40 s after it
        // resumes.
        return musicPlayed + (musicPaused ? 0 : Clock::now() - musicSince) < musicDuration;
    }

    // ---- life ----

    void startWorker(AudioEngine* owner) {
        quit = false;
        worker = std::thread([this, owner] { workerLoop(owner); });
    }

    void stopWorker() {
        {
            std::lock_guard lock(mutex);
            quit = true;
            // Dropped jobs are never decoded; shutdown clears requested to match.
            jobs.clear();
            wake.notify_all();
        }
        if (worker.joinable()) worker.join();
        std::lock_guard lock(mutex);
        // Results of the old run must not reach the next one, which may use the other backend.
        results.clear();
        busy = false;
        idle.notify_all();
    }
};

// Never destroyed: the worker and the device end with the player's stage at exit
// (eng/core/Threads.h), not in a static destructor.
AudioEngine& AudioEngine::instance() {
    static AudioEngine* engine = new AudioEngine;
    return *engine;
}

AudioEngine::AudioEngine() : impl_(std::make_unique<Impl>()) {}
AudioEngine::~AudioEngine() {
    shutdown();
}

bool AudioEngine::init(bool silent) {
    // The cache must not survive a change of backend: sounds probed in the silent one have no pcm
    // to play on a device.
    shutdown();
    Impl& m = *impl_;
    m.silent = true;
    if (!silent) {
        std::string why;
        if (!m.mixer.open(why)) {
            ENG_LOGW("no audio device (%s); sounds are silent", why.c_str());
        } else {
            m.silent = false;
            int n = m.mixer.allocateChannels(kInitialChannels);
            m.channelOwner.assign(size_t(n), 0);
        }
    }
    // A fresh token for each run, so polls posted by an earlier worker stay expired.
    m.alive = std::make_shared<int>(0);
    m.startWorker(this);
    m.initialised = true;
    threads::endInStage(threads::Stage::Workers, "sound decoder", [this] { shutdown(); });
    return !m.silent;
}

void AudioEngine::shutdown() {
    Impl& m = *impl_;
    if (!m.initialised) return;
    // Must come first: the worker reads silent and alive, both changed below.
    m.stopWorker();
    m.alive.reset();
    m.requested.clear();
    // Needs channelOwner, which is therefore cleared only after the mixer has closed.
    for (auto& [id, e] : m.effects) m.halt(id, e);
    m.effects.clear();
    m.cache.clear();
    m.lru.clear();
    m.lruPos.clear();
    m.cacheBytes = 0;
    m.freeMusic();
    m.musicOn = false;
    m.musicPath.clear();
    m.mixer.close();
    m.channelOwner.clear();
    m.initialised = false;
    m.silent = true;
}

bool AudioEngine::isSilent() const {
    return impl_->silent;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!impl_->initialised) init(true);
    Impl& m = *impl_;
    Trace::event("music", {{"op", "play"}, {"path", path}, {"loop", loop}});
    m.freeMusic();
    m.musicOn = false;
    m.musicPaused = false;
    // Set even if the track then fails to start; currentMusicPath stays empty in that case because
    // musicOn is false.
    m.musicPath = path;
    m.musicLoop = loop;
    std::string full = Files::fullPath(path);
    if (full.empty()) {
        AssetCheck::missing("sound", path);
        return;
    }
    if (m.silent) {
        size_t bytes = 0;
        m.musicDuration = 0;
        if (!probeOgg(full, m.musicDuration, bytes)) ENG_LOGW("music %s cannot be decoded", path.c_str());
        m.musicPlayed = 0;
        m.musicSince = Clock::now();
        m.musicOn = true;
        return;
    }
    std::string why;
    if (!m.mixer.playMusic(full, loop, why)) {
        ENG_LOGW("music %s cannot be played: %s", path.c_str(), why.c_str());
        return;
    }
    m.musicOn = true;
}

void AudioEngine::stopBackgroundMusic() {
    Impl& m = *impl_;
    Trace::event("music", {{"op", "stop"}, {"path", m.musicPath}, {"loop", m.musicLoop}});
    m.freeMusic();
    m.musicOn = false;
    m.musicPaused = false;
    m.musicPath.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    Impl& m = *impl_;
    Trace::event("music", {{"op", "pause"}, {"path", m.musicPath}, {"loop", m.musicLoop}});
    // A second pause would add the time since musicSince again.
    if (!m.musicPlaying() || m.musicPaused) return;
    m.musicPaused = true;
    if (m.silent)
        m.musicPlayed += Clock::now() - m.musicSince;
    else
        m.mixer.pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    Impl& m = *impl_;
    Trace::event("music", {{"op", "resume"}, {"path", m.musicPath}, {"loop", m.musicLoop}});
    if (!m.musicOn || !m.musicPaused) return;
    m.musicPaused = false;
    if (m.silent)
        m.musicSince = Clock::now();
    else
        m.mixer.resumeMusic();
}

void AudioEngine::setMusicVolume(float gain) {
    // The gain lives in the mixer, so it can be set before init and survives shutdown.
    gain = std::clamp(gain, 0.f, 1.f);
    Trace::event("volume", {{"music", gain}});
    impl_->mixer.setMusicGain(gain);
}

float AudioEngine::musicVolume() const {
    return impl_->mixer.musicGain();
}

float AudioEngine::effectGain(unsigned id) const {
    auto it = impl_->effects.find(id);
    return it == impl_->effects.end() ? 1.f : it->second.gain;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return impl_->musicPlaying();
}

std::string AudioEngine::currentMusicPath() const {
    return impl_->musicPlaying() ? impl_->musicPath : std::string();
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (!impl_->initialised) init(true);
    Impl& m = *impl_;
    // Clears ended effects first, so the map does not grow with every sound played.
    m.reap();
    unsigned id = m.nextId++;
    // After 0xFFFFFFFE the counter returns to 1, skipping both kInvalidId and 0, which marks a
    // channel without an owner.
    if (m.nextId == kInvalidId) m.nextId = 1;
    Trace::event("effect", {{"path", path}, {"loop", loop}, {"id", id}});
    if (pitch != 1.f && !m.warnedPitch) {
        ENG_LOGW("effects play at their own pitch; %g asked for %s", double(pitch), path.c_str());
        m.warnedPitch = true;
    }
    Effect e;
    e.path = path;
    e.loop = loop;
    e.pan = pan;
    e.gain = gain;
    // Effects timed by the clock run from this call, so a wait for the worker counts as time
    // played.
    e.since = Clock::now();
    e.sound = m.find(path);
    // Map references stay valid when other effects come and go, so placed can be passed on to
    // start.
    auto& placed = m.effects[id] = std::move(e);
    if (placed.sound) m.start(id, placed);
    // Called last, when the effect is in the map and can be queried or stopped by its handle.
    if (m.onEffectStart) m.onEffectStart(id, path);
    return id;
}

void AudioEngine::setEffectStartListener(EffectStartListener listener) {
    impl_->onEffectStart = std::move(listener);
}

void AudioEngine::stopEffect(unsigned id) {
    Impl& m = *impl_;
    Trace::event("effect_stop", {{"id", id}});
    auto it = m.effects.find(id);
    if (it == m.effects.end()) return;
    m.halt(id, it->second);
    m.effects.erase(it);
}

void AudioEngine::stopAllEffects() {
    Impl& m = *impl_;
    Trace::event("effects_stop_all");
    for (auto& [id, e] : m.effects) m.halt(id, e);
    m.effects.clear();
}

void AudioEngine::pauseAllEffects() {
    Impl& m = *impl_;
    Trace::event("effects_pause_all");
    // After this each effect with a channel owns it, so the loop can pause channels without
    // checking the owner.
    m.reap();
    double now = Clock::now();
    for (auto& [id, e] : m.effects) {
        // Effects paused earlier are skipped, or their clock time would be added twice.
        if (e.paused) continue;
        e.paused = true;
        if (e.channel >= 0)
            m.mixer.pause(e.channel);
        else
            e.played += now - e.since;
    }
}

void AudioEngine::resumeAllEffects() {
    Impl& m = *impl_;
    Trace::event("effects_resume_all");
    m.reap();
    double now = Clock::now();
    for (auto& [id, e] : m.effects) {
        if (!e.paused) continue;
        e.paused = false;
        if (e.channel >= 0)
            m.mixer.resume(e.channel);
        else
            e.since = now;
    }
}

void AudioEngine::preloadEffect(const std::string& path) {
    if (!impl_->initialised) init(true);
    Trace::event("preload", {{"path", path}});
    // The returned sound is not needed; the lookup queues the decode or marks the entry as
    // recently used.
    impl_->find(path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    Impl& m = *impl_;
    Trace::event("unload", {{"path", path}});
    for (auto it = m.effects.begin(); it != m.effects.end();) {
        if (it->second.path != path) {
            ++it;
            continue;
        }
        m.halt(it->first, it->second);
        it = m.effects.erase(it);
    }
    // Makes applyResults discard a decode still under way instead of caching it again.
    m.requested.erase(path);
    m.erase(path);
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    auto it = impl_->effects.find(id);
    // An ended effect may stay in the map until the next reap, so being found is not enough.
    return it != impl_->effects.end() && impl_->alive_(id, it->second);
}

bool AudioEngine::isEffectPaused(unsigned id) const {
    auto it = impl_->effects.find(id);
    return it != impl_->effects.end() && impl_->alive_(id, it->second) && it->second.paused;
}

std::vector<unsigned> AudioEngine::playingEffects() const {
    std::vector<unsigned> ids;
    for (auto& [id, e] : impl_->effects)
        if (impl_->alive_(id, e)) ids.push_back(id);
    return ids;
}

bool AudioEngine::isCached(const std::string& path) const {
    return impl_->cache.count(path) != 0;
}
size_t AudioEngine::cacheBytes() const {
    return impl_->cacheBytes;
}

void AudioEngine::setCacheLimit(size_t bytes) {
    impl_->cacheLimit = bytes;
    // A lower limit takes effect at once, except for sounds still in use.
    impl_->evict();
}

void AudioEngine::waitForWorker() {
    Impl& m = *impl_;
    if (!m.initialised) return;
    {
        std::unique_lock lock(m.mutex);
        m.idle.wait(lock, [&] { return m.jobs.empty() && !m.busy; });
    }
    // Applies the results here rather than waiting for the posted calls, which then find nothing
    // left to do.
    poll();
}

void AudioEngine::poll() {
    if (!impl_->initialised) return;
    // Results go first, so that effects whose file turned out unreadable are reaped in the same
    // call.
    impl_->applyResults();
    impl_->reap();
}

}  // namespace eng
