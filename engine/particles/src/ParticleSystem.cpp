/*
 * Simulates and draws particle emitters. A timer set in the constructor calls update, which emits
 * while the system is active, then ages and moves the living particles and drops the dead; draw
 * turns the same list into one batch of textured triangles. Decoded pictures are shared between
 * emitters, and a built-in dot takes over when a file cannot be loaded. A stopped system that has
 * run empty can take itself out of its parent. The presets at the end are plain systems with their
 * numbers filled in.
 */
#include "eng/particles/ParticleSystem.h"

#include <cmath>
#include <mutex>
#include <unordered_map>

#include "eng/core/Files.h"
#include "eng/core/Random.h"
#include "eng/render/Png.h"
#include "eng/scene/DumpWriter.h"
#include "eng/scene/RenderContext.h"

namespace eng {

namespace {

constexpr const char* kTimerKey = "particles";

// Uniform in [-1, 1] from the shared engine (taken straight from its bits, so the sequence is the
// same on every standard library).
float random11() {
    constexpr double kMax = 4294967295.0;
    return static_cast<float>(static_cast<double>(randomEngine()() & 0xffffffffu) / kMax * 2.0 - 1.0);
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// 0..1 to 0..255, rounded, saturating outside the range.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(clamp01(v) * 255.f + 0.5f);
}

// Spreads a channel by up to its variance either way, then clamps: 0.9 with variance 0.2 draws
// from 0.7 to 1.1, and anything above 1 becomes 1. Braces evaluate left to right, so the random
// numbers are used in the order r, g, b, a.
Color4F variedColour(Color4F c, Color4F var) {
    return {clamp01(c.r + var.r * random11()), clamp01(c.g + var.g * random11()),
            clamp01(c.b + var.b * random11()), clamp01(c.a + var.a * random11())};
}

// The built-in picture: a white dot with a soft edge.
std::shared_ptr<const Image> softDot() {
    static const std::shared_ptr<const Image> dot = [] {
        auto img = std::make_shared<Image>();
        constexpr int kSize = 32;
        img->width = img->height = kSize;
        img->pixels.resize(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                float a = clamp01(1 - r);
                // Smoothstep, flat at both ends, so neither centre nor rim shows a crease. The
                // four middle pixels have r = 0.044 and end at alpha 254; the corners lie beyond r
                // = 1 and were clamped to 0.
                a = a * a * (3 - 2 * a);
                uint8_t* p = &img->pixels[(y * kSize + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(a * 255));
            }
        return std::shared_ptr<const Image>(std::move(img));
    }();
    return dot;
}

// Decoded particle pictures, shared while any emitter holds them.
std::shared_ptr<const Image> loadShared(const std::string& file) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::weak_ptr<const Image>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(file); it != cache.end())
        if (auto img = it->second.lock()) return img;
    auto decoded = loadPngFile(file);
    if (!decoded) return nullptr;
    auto img = std::make_shared<const Image>(std::move(*decoded));
    // Held weakly, so the cache does not keep a picture alive. An expired entry is overwritten
    // here after a fresh decode; a failed decode stores nothing and is tried again next time.
    cache[file] = img;
    return img;
}

}  // namespace

Ref<ParticleSystem> ParticleSystem::create(int totalParticles) {
    return std::make_shared<ParticleSystem>(totalParticles);
}

ParticleSystem::ParticleSystem(int totalParticles) : image_(softDot()), total_(std::max(0, totalParticles)) {
    particles_.reserve(static_cast<size_t>(total_));
    // The callback holds a bare pointer to this object, so the timer must not outlive it.
    schedule([this](float dt) { update(dt); }, kTimerKey);
}

bool ParticleSystem::setTexture(std::string_view file) {
    // Kept even when loading fails, so describe reports the name that was asked for.
    textureFile_ = std::string(file);
    if (auto img = loadShared(textureFile_)) {
        image_ = std::move(img);
        return true;
    }
    AssetCheck::missing("file", file);
    image_ = softDot();
    return false;
}

void ParticleSystem::setTotalParticles(int n) {
    total_ = std::max(0, n);
    if (particles_.size() > static_cast<size_t>(total_)) particles_.resize(static_cast<size_t>(total_));
    particles_.reserve(static_cast<size_t>(total_));
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitAccumulator_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitAccumulator_ = 0;
    particles_.clear();
}

// Draws one particle's start values and turns its end values into rates per second. For a given
// seed the order of the random draws is part of the result: a particle takes 18 numbers, or 19
// when its end size is drawn separately, so adding or moving a draw changes the particles that
// follow.
void ParticleSystem::emit() {
    Particle p;
    p.pos = {source_.x + posVar_.x * random11(), source_.y + posVar_.y * random11()};
    p.timeToLive = std::max(0.f, life_ + lifeVar_ * random11());

    const Color4F start = variedColour(startColor_, startColorVar_);
    const Color4F end = variedColour(endColor_, endColorVar_);
    p.color = start;

    const float startSize = std::max(0.f, startSize_ + startSizeVar_ * random11());
    const float endSize =
        endSize_ == kEndSizeEqualsStart ? startSize : std::max(0.f, endSize_ + endSizeVar_ * random11());
    p.size = startSize;

    const float startSpin = startSpin_ + startSpinVar_ * random11();
    const float endSpin = endSpin_ + endSpinVar_ * random11();
    p.spin = startSpin;

    const float a = degToRad(angle_ + angleVar_ * random11());
    const float speed = speed_ + speedVar_ * random11();
    p.dir = Vec2{std::cos(a), std::sin(a)} * speed;
    p.radialAccel = radialAccel_ + radialAccelVar_ * random11();
    p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random11();

    if (p.timeToLive > 0) {
        // A size going from 16 to 8 over 2 seconds gets -4 per second. A life of 0 would divide by
        // zero here; update drops such a particle in the same step that emitted it.
        const float inv = 1 / p.timeToLive;
        p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                        (end.a - start.a) * inv};
        p.deltaSize = (endSize - startSize) * inv;
        p.deltaSpin = (endSpin - startSpin) * inv;
    } else {
        p.deltaColor = {0, 0, 0, 0};
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (dt < 0) dt = 0;
    if (active_) {
        const size_t room =
            static_cast<size_t>(total_) - std::min(particles_.size(), static_cast<size_t>(total_));
        if (emissionRate_ > 0 && room > 0) {
            // Carries the fraction of a particle between updates: at 10 per second, steps of 0.25
            // s add 2.5 each, so they emit 2, then 3. While the list is full nothing is added.
            emitAccumulator_ += dt * emissionRate_;
            const float whole = std::floor(emitAccumulator_);
            emitAccumulator_ -= whole;  // what does not fit now is not made up for later
            const size_t n = std::min(room, static_cast<size_t>(whole));
            for (size_t i = 0; i < n; ++i) emit();
        }
        // Counted after emission, so the update that passes the duration still emits its share. A
        // negative duration skips the stop and runs on.
        elapsed_ += dt;
        if (duration_ >= 0 && elapsed_ > duration_) stopSystem();
    }

    // Move the living, drop the dead (order is not kept: the last one fills the gap).
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The particle copied in has not been moved yet, so i stays put and the next turn
            // handles it. When the dead one is itself the last, it is copied onto itself and the
            // pop ends the loop.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        Vec2 radial;
        // Measured from the present source, not from the birthplace, so moving the source changes
        // the radial and tangential pull on particles in flight. At the source itself there is no
        // direction, and the test avoids dividing by zero.
        const Vec2 off = p.pos - source_;
        if (off.x != 0 || off.y != 0) radial = off / off.length();
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
        ++i;
    }

    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        auto keep = weak_from_this().lock();  // the parent may hold the last reference
        removeFromParent();
    }
}

void ParticleSystem::draw(RenderContext& ctx) {
    if (particles_.empty() || !image_ || image_->width <= 0 || image_->height <= 0) return;
    auto texture = ctx.renderer.textureFor(image_);
    if (!texture) return;

    const float w = static_cast<float>(image_->width), h = static_cast<float>(image_->height);
    const float tintR = ctx.color.r / 255.f, tintG = ctx.color.g / 255.f, tintB = ctx.color.b / 255.f;
    const float tintA = ctx.opacity / 255.f;
    const Affine& m = ctx.transform;

    vertices_.resize(particles_.size() * 6);
    Vertex* v = vertices_.data();
    for (const Particle& p : particles_) {
        // The square's +x axis as a unit vector: along the travel when asked, then turned by the
        // spin (clockwise degrees, so a negative angle in the usual sense).
        Vec2 axis{1, 0};
        if (rotationIsDir_) {
            const float len = p.dir.length();
            if (len > 0) axis = p.dir / len;
        }
        if (p.spin != 0) {
            const float rad = -degToRad(p.spin);
            const float cs = std::cos(rad), sn = std::sin(rad);
            // A spin of 90 becomes -90 degrees and turns (1, 0) into (0, -1).
            axis = {axis.x * cs - axis.y * sn, axis.x * sn + axis.y * cs};
        }
        const float half = p.size * 0.5f;
        const Vec2 ax = axis * half;  // the square's +x half-side
        const Vec2 ay{-ax.y, ax.x};   // its +y half-side
        const Vec2 bl = m.apply(p.pos - ax - ay), br = m.apply(p.pos + ax - ay);
        const Vec2 tr = m.apply(p.pos + ax + ay), tl = m.apply(p.pos - ax + ay);
        const Color4B c{toByte(p.color.r * tintR), toByte(p.color.g * tintG), toByte(p.color.b * tintB),
                        toByte(p.color.a * tintA)};
        // Texture rows run downwards from the top, so the bottom corners take h and the top ones
        // 0.
        v[0] = {bl, {0, h}, c};
        v[1] = {br, {w, h}, c};
        v[2] = {tr, {w, 0}, c};
        v[3] = {bl, {0, h}, c};
        v[4] = {tr, {w, 0}, c};
        v[5] = {tl, {0, 0}, c};
        v += 6;
    }
    ctx.renderer.drawTriangles(texture.get(), vertices_.data(), vertices_.size(),
                               additive_ ? BlendMode::Additive : BlendMode::Normal);
}

void ParticleSystem::describe(DumpWriter& w) const {
    if (!textureFile_.empty()) w.field("texture", textureFile_);
    w.field("particles", getParticleCount());
    w.field("total", total_);
    w.field("active", active_);
    w.field("additive", additive_);
}

// --- presets ------------------------------------------------------------------------------------

ParticleExplosion::ParticleExplosion() : ParticleSystem(600) {
    setDuration(0.1f);
    // A step of 1/60 s emits 100, so the 600 places fill in about six steps; a first step of 0.25
    // s would ask for 1500 and be cut to 600. The shortest life, 1.5 s, outlasts the emission at
    // such steps, so no place is used twice.
    setEmissionRate(600 / 0.1f);  // everything in the first frames
    setAngle(90);
    setAngleVar(360);
    setSpeed(80);
    setSpeedVar(40);
    setLife(3);
    setLifeVar(1.5f);
    setStartSize(16);
    setStartSizeVar(8);
    setEndSize(kEndSizeEqualsStart);
    setStartColor({0.85f, 0.45f, 0.2f, 1});
    setStartColorVar({0.15f, 0.2f, 0.2f, 0});
    setEndColor({0.5f, 0.25f, 0.1f, 0});
    setEndColorVar({0.1f, 0.1f, 0.1f, 0});
}

Ref<ParticleExplosion> ParticleExplosion::create() {
    return std::make_shared<ParticleExplosion>();
}

ParticleFireworks::ParticleFireworks() : ParticleSystem(1200) {
    setDuration(kDurationInfinity);
    setGravity({0, -100});
    setAngle(90);
    setAngleVar(25);
    setSpeed(200);
    setSpeedVar(60);
    setLife(3);
    setLifeVar(0.8f);
    // The limit over the mean life: 400 per second for 3 s settles near 1200 alive. Lives run from
    // 2.2 to 3.8 s, so the count wavers, and emission pauses whenever the list is full.
    setEmissionRate(1200 / 3.f);
    setStartSize(10);
    setStartSizeVar(3);
    setEndSize(kEndSizeEqualsStart);
    setStartColor({0.6f, 0.6f, 0.6f, 1});
    setStartColorVar({0.4f, 0.4f, 0.4f, 0.1f});
    setEndColor({0.1f, 0.1f, 0.1f, 0.2f});
    setEndColorVar({0.1f, 0.1f, 0.1f, 0.2f});
}

Ref<ParticleFireworks> ParticleFireworks::create() {
    return std::make_shared<ParticleFireworks>();
}

ParticleRain::ParticleRain() : ParticleSystem(1000) {
    setDuration(kDurationInfinity);
    // Over a 4 s life this adds about 64 units of drift to the right and 96 of fall, on top of the
    // 480 covered at the mean speed.
    setGravity({8, -12});
    setAngle(-90);
    setAngleVar(6);
    setSpeed(120);
    setSpeedVar(25);
    setPosVar({400, 0});
    setLife(4);
    setLifeVar(0);
    setEmissionRate(1000 / 4.f);
    setStartSize(4);
    setStartSizeVar(2);
    setEndSize(kEndSizeEqualsStart);
    setStartColor({0.7f, 0.8f, 1, 1});
    setEndColor({0.7f, 0.8f, 1, 0.5f});
}

Ref<ParticleRain> ParticleRain::create() {
    return std::make_shared<ParticleRain>();
}

}  // namespace eng
