#pragma once
// Particle emitters: a node that throws out textured quads which move under gravity and their
// own accelerations, change size, spin and colour over their life, and die. Particles live in the
// node's space (the node's position, scale and rotation apply to all of them). All particles are
// drawn in one batch. Randomness comes from the engine's shared random engine, so a seeded run
// gives the same particles every time.
//
// Three presets: ParticleExplosion (a one-shot radial burst), ParticleFireworks (thrown upwards,
// falling back under gravity) and ParticleRain (falling from a wide line). Scenes create a preset
// and change the settings they care about; the rest stays as the preset made it.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/Math.h"
#include "eng/render/Renderer.h"
#include "eng/scene/Node.h"

namespace eng {

class ParticleSystem : public Node {
public:
    // A duration that never ends.
    static constexpr float kDurationInfinity = -1;
    // An end size that means "the same as the start size".
    static constexpr float kEndSizeEqualsStart = -1;

    // An empty emitter (no emission until a rate is set) with room for `totalParticles`.
    static Ref<ParticleSystem> create(int totalParticles);
    explicit ParticleSystem(int totalParticles);
    const char* typeName() const override { return "ParticleSystem"; }

    // --- texture -------------------------------------------------------------------------------
    // The particle picture from a PNG asset; a missing file is reported to the asset check and
    // leaves the built-in soft dot. Files are shared between emitters while any uses them.
    bool setTexture(std::string_view file);
    const std::shared_ptr<const Image>& getTextureImage() const { return image_; }
    const std::string& getTextureFile() const { return textureFile_; }

    // --- emission -------------------------------------------------------------------------------
    // Seconds of emission; kDurationInfinity emits until stopSystem().
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    // Particles per second.
    void setEmissionRate(float perSecond) { emissionRate_ = std::max(0.f, perSecond); }
    float getEmissionRate() const { return emissionRate_; }
    // The most particles alive at once.
    void setTotalParticles(int n);
    int getTotalParticles() const { return total_; }
    // Where particles appear, in node space, and the random spread around it (each axis +-var).
    void setSourcePosition(Vec2 p) { source_ = p; }
    Vec2 getSourcePosition() const { return source_; }
    void setPosVar(Vec2 v) { posVar_ = v; }
    Vec2 getPosVar() const { return posVar_; }

    // --- motion ---------------------------------------------------------------------------------
    void setLife(float s) { life_ = s; }
    float getLife() const { return life_; }
    void setLifeVar(float s) { lifeVar_ = s; }
    float getLifeVar() const { return lifeVar_; }
    void setSpeed(float s) { speed_ = s; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float s) { speedVar_ = s; }
    float getSpeedVar() const { return speedVar_; }
    // Direction of emission in degrees, counter-clockwise from +x (90 is up).
    void setAngle(float deg) { angle_ = deg; }
    float getAngle() const { return angle_; }
    void setAngleVar(float deg) { angleVar_ = deg; }
    float getAngleVar() const { return angleVar_; }
    void setGravity(Vec2 g) { gravity_ = g; }
    Vec2 getGravity() const { return gravity_; }
    // Acceleration away from the source point, and around it (counter-clockwise).
    void setRadialAccel(float a) { radialAccel_ = a; }
    void setRadialAccelVar(float a) { radialAccelVar_ = a; }
    void setTangentialAccel(float a) { tangentialAccel_ = a; }
    void setTangentialAccelVar(float a) { tangentialAccelVar_ = a; }

    // --- look -----------------------------------------------------------------------------------
    // Size of a particle's square in node units.
    void setStartSize(float s) { startSize_ = s; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float s) { startSizeVar_ = s; }
    void setEndSize(float s) { endSize_ = s; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float s) { endSizeVar_ = s; }
    // Spin in degrees (clockwise) at birth and at death.
    void setStartSpin(float deg) { startSpin_ = deg; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpinVar(float deg) { startSpinVar_ = deg; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setEndSpin(float deg) { endSpin_ = deg; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpinVar(float deg) { endSpinVar_ = deg; }
    // Turns each particle to face its direction of travel (its spin adds to that).
    void setRotationIsDir(bool on) { rotationIsDir_ = on; }
    bool getRotationIsDir() const { return rotationIsDir_; }
    // Colours at birth and death, each component +-var. Components outside 0..1 are clamped per
    // particle, so (3.5, 3.5, 3.5, 3) with variance 3.5 gives mostly full white.
    void setStartColor(Color4F c) { startColor_ = c; }
    Color4F getStartColor() const { return startColor_; }
    void setStartColorVar(Color4F c) { startColorVar_ = c; }
    Color4F getStartColorVar() const { return startColorVar_; }
    void setEndColor(Color4F c) { endColor_ = c; }
    Color4F getEndColor() const { return endColor_; }
    void setEndColorVar(Color4F c) { endColorVar_ = c; }
    Color4F getEndColorVar() const { return endColorVar_; }
    void setBlendAdditive(bool on) { additive_ = on; }
    bool isBlendAdditive() const { return additive_; }

    // --- life cycle -----------------------------------------------------------------------------
    // Removes the node from its parent once emission has ended and the last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // Stops emitting; living particles go on until they die.
    void stopSystem();
    // Kills every particle and starts emitting from the beginning.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds since emission started.
    float getElapsed() const { return elapsed_; }

    // One step of the simulation (the node's own timer calls it every frame).
    void update(float dt);
    void draw(RenderContext& ctx) override;
    void describe(DumpWriter& w) const override;

    // One living particle, in node space.
    struct Particle {
        Vec2 pos, dir;
        float radialAccel = 0, tangentialAccel = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float spin = 0, deltaSpin = 0;
        float timeToLive = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    // Presets build their defaults in their constructors.
    void emit();

private:
    std::string textureFile_;
    std::shared_ptr<const Image> image_;

    float duration_ = kDurationInfinity;
    float emissionRate_ = 0;
    int total_;
    Vec2 source_, posVar_;
    float life_ = 1, lifeVar_ = 0;
    float speed_ = 0, speedVar_ = 0;
    float angle_ = 90, angleVar_ = 0;
    Vec2 gravity_;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float startSize_ = 8, startSizeVar_ = 0, endSize_ = kEndSizeEqualsStart, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    bool rotationIsDir_ = false;
    Color4F startColor_{1, 1, 1, 1}, startColorVar_{0, 0, 0, 0};
    Color4F endColor_{1, 1, 1, 0}, endColorVar_{0, 0, 0, 0};
    bool additive_ = false;
    bool autoRemove_ = false;

    bool active_ = true;
    float elapsed_ = 0;
    float emitAccumulator_ = 0;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;  // reused between frames
};

// A one-shot burst in every direction from a point.
class ParticleExplosion final : public ParticleSystem {
public:
    ParticleExplosion();
    static Ref<ParticleExplosion> create();
    const char* typeName() const override { return "ParticleExplosion"; }
};

// An endless fountain thrown upwards; the particles fall back under gravity.
class ParticleFireworks final : public ParticleSystem {
public:
    ParticleFireworks();
    static Ref<ParticleFireworks> create();
    const char* typeName() const override { return "ParticleFireworks"; }
};

// Endless drops from a wide horizontal line through the node's position, falling down.
class ParticleRain final : public ParticleSystem {
public:
    ParticleRain();
    static Ref<ParticleRain> create();
    const char* typeName() const override { return "ParticleRain"; }
};

}  // namespace eng
