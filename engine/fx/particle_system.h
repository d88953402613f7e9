#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/fx/particle.h"
#include "engine/math/types.h"
#include "engine/render/billboards.h"

namespace eng {

enum class ParticleShape { Point, Cone, Box, Sphere };
enum class SimulationSpace { Local, World };

// A number of particles emitted at a moment of each cycle.
struct ParticleBurst {
    SN_RECORD(ParticleBurst)
    float time = 0;
    int count = 10;
};

// Particles simulated on the CPU (rain, snow, smoke, coins, a muzzle flash). The fx system steps
// every playing system once a frame on game time; the renderer draws them as billboards, from the
// time the system loads (asleep, it shows none). Ranges are written [min, max] and each particle
// draws a value in between.
class ParticleSystem final : public Component, public BillboardSource {
public:
    SN_COMPONENT(ParticleSystem)

    // ---- settings (scene fields) ----
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5; // seconds of one emission cycle
    float startDelay = 0;
    int maxParticles = 1000; // the pool size; emission beyond it is dropped
    float emissionRate = 10; // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    Vec2 startLifetime{5, 5};
    Vec2 startSpeed{5, 5};
    Vec2 startSize{1, 1};
    Vec2 startRotation{0, 0};   // degrees
    Vec2 angularVelocity{0, 0}; // degrees per second
    Color startColor;
    Color endColor{1, 1, 1, 1}; // multiplied into startColor by the end of a particle's life
    float endSize = 1;          // size multiplier by the end of a particle's life
    float gravity = 0;          // multiplier of the world's gravity (9.81 down)
    float drag = 0;             // fraction of velocity lost per second
    SimulationSpace simulationSpace = SimulationSpace::Local;
    ParticleShape shape = ParticleShape::Cone;
    float coneAngle = 25; // degrees from the system's forward
    float radius = 1;     // cone base and sphere radius
    Vec3 boxSize{1, 1, 1};
    // How the renderer draws the particles: an image under the assets folder (empty: a soft round
    // dot), blended over the scene or added to it (fire, flashes).
    std::string texture;
    bool additive = false;

    // ---- control ----
    // Each of these also applies to particle systems on child objects unless withChildren is false.
    void play(bool withChildren = true);
    // Stops emitting; live particles fade out their lives unless clear is true.
    void stop(bool withChildren = true, bool clear = false);
    void clear(bool withChildren = true);
    // Emits n particles at once (also when not playing).
    void emit(int n);
    // Emitting, or particles still alive after a stop.
    bool isPlaying() const { return playing_ || (stopping_ && count_ > 0); }
    bool isEmitting() const { return playing_; }
    bool isAlive() const { return count_ > 0 || playing_; }

    // The live particles: how each is drawn, and its motion at the same index.
    std::span<const Billboard> billboards() const override;
    std::span<const Particle> particles() const { return {pool_.data(), count_}; }
    std::size_t particleCount() const { return count_; }
    std::size_t capacity() const { return pool_.size(); } // the pool, made when the system loads

    // One step of dt seconds; called by the fx system.
    void simulate(float dt);

    // Scene-callable forms.
    void Play() { play(); }
    void Stop() { stop(); }
    void Clear() { clear(); }

    BlendMode billboardBlend() const override { return additive ? BlendMode::Additive : BlendMode::Alpha; }
    Texture* billboardTexture() const override;
    int billboardLayer() const override;

    void onLoad() override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    void ensurePool();
    void spawn();
    void emitFor(float from, float to);
    float draw(Vec2 range);
    float random01();
    void forEachInHierarchy(bool withChildren, void (*fn)(ParticleSystem&));

    std::vector<Particle> pool_;
    std::vector<Billboard> sprites_; // as pool_: what is drawn of each particle
    std::size_t count_ = 0;
    bool playing_ = false;
    bool stopping_ = false;
    float cycleTime_ = 0; // seconds into the current cycle, after the start delay
    float delayLeft_ = 0;
    float emitCarry_ = 0; // fractional particles owed by the emission rate
    std::uint64_t rng_ = 0x9e3779b97f4a7c15ull;
};

} // namespace eng
