/*
 * Emits, moves and retires particles in a pool of fixed size, and keeps a billboard for each one
 * ready to draw. Control calls such as play and stop only change flags and counters; simulate then
 * does the work of a frame, first emitting through emitFor and spawn, then ageing and moving what
 * is alive. pool_ and sprites_ have the same size, and the first count_ entries of both are the
 * live particles, with one index meaning the same particle in each. Code that adds, removes or
 * moves an entry must therefore do so in both.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/fx/fx_system.h"
#include "engine/math/scalar.h"

namespace eng {
namespace {

constexpr float kGravity = 9.81f;
constexpr int kMaxPoolSize = 100000;

Color mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
Color mix(const Color& a, const Color& b, float t) {
    return {math::lerp(a.r, b.r, t), math::lerp(a.g, b.g, t), math::lerp(a.b, b.b, t),
            math::lerp(a.a, b.a, t)};
}

} // namespace

SN_REGISTER_ENUM(ParticleShape, {{"Point", int(ParticleShape::Point)},
                                 {"Cone", int(ParticleShape::Cone)},
                                 {"Box", int(ParticleShape::Box)},
                                 {"Sphere", int(ParticleShape::Sphere)}})
SN_REGISTER_ENUM(SimulationSpace,
                 {{"Local", int(SimulationSpace::Local)}, {"World", int(SimulationSpace::World)}})

SN_REGISTER_RECORD(ParticleBurst) {
    r.field("time", &ParticleBurst::time);
    r.field("count", &ParticleBurst::count);
}

// Only settings and the three control calls are registered; the running state is not. The
// registered calls take no arguments, so they use the defaults and reach child systems as well.
SN_REGISTER_COMPONENT(ParticleSystem, Component) {
    r.field("playOnAwake", &ParticleSystem::playOnAwake);
    r.field("looping", &ParticleSystem::looping);
    r.field("duration", &ParticleSystem::duration);
    r.field("startDelay", &ParticleSystem::startDelay);
    r.field("maxParticles", &ParticleSystem::maxParticles);
    r.field("emissionRate", &ParticleSystem::emissionRate);
    r.field("bursts", &ParticleSystem::bursts);
    r.field("startLifetime", &ParticleSystem::startLifetime);
    r.field("startSpeed", &ParticleSystem::startSpeed);
    r.field("startSize", &ParticleSystem::startSize);
    r.field("startRotation", &ParticleSystem::startRotation);
    r.field("angularVelocity", &ParticleSystem::angularVelocity);
    r.field("startColor", &ParticleSystem::startColor);
    r.field("endColor", &ParticleSystem::endColor);
    r.field("endSize", &ParticleSystem::endSize);
    r.field("gravity", &ParticleSystem::gravity);
    r.field("drag", &ParticleSystem::drag);
    r.field("simulationSpace", &ParticleSystem::simulationSpace);
    r.field("shape", &ParticleSystem::shape);
    r.field("coneAngle", &ParticleSystem::coneAngle);
    r.field("radius", &ParticleSystem::radius);
    r.field("boxSize", &ParticleSystem::boxSize);
    r.field("texture", &ParticleSystem::texture);
    r.field("additive", &ParticleSystem::additive);
    r.method("Play", &ParticleSystem::Play);
    r.method("Stop", &ParticleSystem::Stop);
    r.method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::onLoad() {
    // A system switched on long after the scene loaded must not allocate its pool in that frame,
    // and the renderer prepares its way of drawing while it sleeps.
    ensurePool();
    registerSource();
}

void ParticleSystem::onCreate() {
    // Gives each system its own random stream. The shift leaves the low 20 bits of the starting
    // value alone, and those are not zero, so the state cannot become zero, a value xorshift never
    // leaves.
    if (Engine::exists())
        rng_ ^= static_cast<std::uint64_t>(Engine::current().random().range(1, 1 << 30)) << 20;
}

void ParticleSystem::onEnable() {
    if (auto* fx = system<FxSystem>()) fx->add(this);
    registerSource(); // drawn after the systems already showing
    // Starts this system alone: those on child objects follow their own playOnAwake when they are
    // enabled.
    if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
    if (auto* fx = system<FxSystem>()) fx->remove(this);
    // Clearing playing_ matters for the next enable, because play does nothing on a system that is
    // already playing. Dropping the particles makes it start again empty.
    playing_ = stopping_ = false;
    count_ = 0;
}

// The span points into sprites_, so it must not be kept across a call that may resize the pool,
// such as emit or play.
std::span<const Billboard> ParticleSystem::billboards() const {
    return {sprites_.data(), isActiveAndEnabled() ? count_ : 0};
}

Texture* ParticleSystem::billboardTexture() const {
    auto* fx = system<FxSystem>();
    return fx ? fx->image(texture) : nullptr;
}

int ParticleSystem::billboardLayer() const {
    return gameObject()->layer();
}

namespace {
// Every particle system on the object and below it, hidden ones too, without collecting them:
// a muzzle flash played on every shot must not allocate.
void forEachBelow(const GameObject& object, void (*fn)(ParticleSystem&)) {
    for (const auto& c : object.components())
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get()); p && !c->destroyRequested()) fn(*p);
    for (Transform* child : object.transform()->children())
        forEachBelow(*child->gameObject(), fn);
}
} // namespace

// Takes a plain function pointer, so the lambdas passed in cannot capture and get their system as
// the argument. With children, this system is reached through its own object's component list.
void ParticleSystem::forEachInHierarchy(bool withChildren, void (*fn)(ParticleSystem&)) {
    if (!withChildren || !gameObject()) {
        fn(*this);
        return;
    }
    forEachBelow(*gameObject(), fn);
}

void ParticleSystem::play(bool withChildren) {
    forEachInHierarchy(withChildren, [](ParticleSystem& p) {
        // A second call while playing neither restarts the cycle nor repeats the delay. After a
        // stop, particles still alive stay and new ones join them.
        if (p.playing_) return;
        p.ensurePool();
        p.playing_ = true;
        p.stopping_ = false;
        p.cycleTime_ = 0;
        p.delayLeft_ = std::max(0.0f, p.startDelay);
        p.emitCarry_ = 0;
    });
}

void ParticleSystem::stop(bool withChildren, bool clearParticles) {
    if (clearParticles)
        forEachInHierarchy(withChildren, [](ParticleSystem& p) {
            p.playing_ = p.stopping_ = false;
            p.count_ = 0;
        });
    else
        forEachInHierarchy(withChildren, [](ParticleSystem& p) {
            // Set only if it was playing, so stopping an idle system does not mark it as fading
            // out, and a second stop leaves a fade under way as it is.
            if (p.playing_) p.stopping_ = true;
            p.playing_ = false;
        });
}

void ParticleSystem::clear(bool withChildren) {
    forEachInHierarchy(withChildren, [](ParticleSystem& p) { p.count_ = 0; });
}

void ParticleSystem::emit(int n) {
    ensurePool();
    for (int i = 0; i < n; ++i)
        spawn();
}

// Makes both arrays match maxParticles, with a negative value giving an empty pool. A change to
// maxParticles while playing takes effect at the next emit, or at the next play after a stop.
void ParticleSystem::ensurePool() {
    int size = std::clamp(maxParticles, 0, kMaxPoolSize);
    if (maxParticles > kMaxPoolSize)
        Log::warning("ParticleSystem: maxParticles " + std::to_string(maxParticles) + " is more than " +
                     std::to_string(kMaxPoolSize) + "; using " + std::to_string(kMaxPoolSize));
    if (pool_.size() != std::size_t(size)) {
        pool_.resize(size);
        sprites_.resize(size);
        // When the pool shrinks, the live particles past its new end are lost, and count_ must not
        // point beyond it.
        count_ = std::min(count_, pool_.size());
    }
}

float ParticleSystem::random01() {
    // xorshift64*: cheap, and each system draws from its own stream.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits are kept, as many as a float holds exactly, so the result runs from 0 up to
    // but not including 1.
    return static_cast<float>((rng_ * 2685821657736338717ull) >> 40) / static_cast<float>(1 << 24);
}

float ParticleSystem::draw(Vec2 range) {
    return math::lerp(range.x, range.y, random01());
}

// Starts one particle in the next free slot, or does nothing when the pool is full. Position and
// direction are chosen in the system's own space, where forward is +Z, and converted afterwards if
// the simulation runs in world space.
void ParticleSystem::spawn() {
    if (count_ >= pool_.size()) return;
    Vec3 pos{0, 0, 0};
    Vec3 dir{0, 0, 1};
    // Picks points in a cube until one falls inside the unit ball, which makes all directions
    // equally likely; normalising points of the whole cube would favour its corners. Points very
    // near the centre are refused because dividing by their length is imprecise.
    auto unitVector = [this] {
        for (;;) {
            Vec3 v{random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1};
            float len2 = glm::dot(v, v);
            if (len2 > 1e-4f && len2 <= 1) return v / std::sqrt(len2);
        }
    };
    switch (shape) {
    case ParticleShape::Point:
        break;
    case ParticleShape::Cone: {
        float a = random01() * 2 * std::numbers::pi_v<float>;
        // The square root spreads particles evenly over the disc; without it they would crowd the
        // centre. A draw of 0.25 lands at half the radius.
        float r = radius * std::sqrt(random01());
        pos = {r * std::cos(a), r * std::sin(a), 0};
        // The tangent grows without bound towards 90 degrees, hence the limit of 89. With
        // coneAngle 25 and a draw of 0.25, spread is 0.466 * 0.5 = 0.233, about 13 degrees off the
        // axis. The angle a is used again for the direction, so particles lean outwards from where
        // they start.
        float spread = std::tan(std::clamp(coneAngle, 0.0f, 89.0f) * kDeg2Rad) * std::sqrt(random01());
        dir = glm::normalize(Vec3{spread * std::cos(a), spread * std::sin(a), 1});
        break;
    }
    case ParticleShape::Box:
        pos = {(random01() - 0.5f) * boxSize.x, (random01() - 0.5f) * boxSize.y,
               (random01() - 0.5f) * boxSize.z};
        break;
    case ParticleShape::Sphere:
        dir = unitVector();
        // The cube root fills the ball evenly by volume: a draw of 0.125 lands at half the radius.
        pos = dir * radius * std::cbrt(random01());
        break;
    }
    Billboard& sprite = sprites_[count_];
    Particle& p = pool_[count_++];
    // The slot may hold a dead particle, whose age must not carry over.
    p = Particle{};
    Vec3 velocity = dir * draw(startSpeed);
    Transform* t = transform();
    if (simulationSpace == SimulationSpace::World && t) {
        p.simPosition = t->transformPoint(pos);
        p.velocity = t->transformDirection(velocity);
    } else {
        p.simPosition = pos;
        p.velocity = velocity;
    }
    sprite.position = simulationSpace == SimulationSpace::Local && t ? t->transformPoint(pos) : p.simPosition;
    // Kept above zero because simulate divides by it.
    p.lifetime = std::max(1e-3f, draw(startLifetime));
    p.startSize = sprite.size = draw(startSize);
    sprite.rotation = draw(startRotation);
    p.angularVelocity = draw(angularVelocity);
    p.startColor = sprite.color = startColor;
}

// Emits what falls due between two times of the current cycle. The fraction is carried over: at 10
// per second and steps of 0.016 s each step owes 0.16, so the seventh reaches 1.12, spawns one and
// keeps 0.12.
void ParticleSystem::emitFor(float from, float to) {
    emitCarry_ += emissionRate * (to - from);
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= n;
    for (int i = 0; i < n; ++i)
        spawn();
    for (const ParticleBurst& b : bursts) {
        float at = std::max(0.0f, b.time);
        // The start is included and the end is not, so a burst on the border of two steps fires
        // once. A burst timed at or after the end of the cycle never fires.
        if (at >= from && at < to)
            for (int i = 0; i < b.count; ++i)
                spawn();
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    if (playing_) {
        float step = dt;
        if (delayLeft_ > 0) {
            delayLeft_ -= step;
            // Only the time left over after the delay is used for emission: with 0.010 s of delay
            // left and a step of 0.016 s, 0.006 s remain.
            step = delayLeft_ < 0 ? -delayLeft_ : 0;
            if (delayLeft_ < 0) delayLeft_ = 0;
        }
        // A duration of zero would leave the loop below no cycle to advance through.
        const float cycle = std::max(duration, 1e-3f);
        // A step may cross the end of a cycle and is then split. With a duration of 5, a cycle
        // time of 4.99 and a step of 0.03, it emits for 4.99 to 5 and then for 0 to 0.02.
        while (step > 0 && playing_) {
            float from = cycleTime_;
            float to = std::min(cycle, from + step);
            // A remainder too small to change the float cycle time would otherwise keep the loop
            // going forever.
            if (to <= from) break;
            emitFor(from, to);
            step -= to - from;
            cycleTime_ = to;
            if (cycleTime_ >= cycle) {
                if (looping) {
                    cycleTime_ = 0;
                } else {
                    playing_ = false;
                    // A system that runs out by itself ends like a stopped one, so isPlaying stays
                    // true until its last particle dies.
                    stopping_ = true;
                }
            }
        }
    }

    const Transform* t = transform();
    const bool local = simulationSpace == SimulationSpace::Local && t;
    Vec3 fall{0, -kGravity * gravity, 0};
    // Gravity points down in the world, so a rotated system needs it turned into its own space,
    // where the velocities are.
    if (local) fall = t->inverseTransformDirection(fall);
    // Stops at zero so that strong drag in a long step halts a particle instead of reversing it.
    // Drag 2 over 0.016 s keeps 0.968 of the velocity.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (std::size_t i = 0; i < count_;) {
        Particle& p = pool_[i];
        Billboard& sprite = sprites_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Order does not matter for billboards.
            --count_;
            // The last live particle fills the gap. It has not been stepped yet, so the index
            // stays where it is and the next pass handles it.
            p = pool_[count_];
            sprite = sprites_[count_];
            continue;
        }
        p.velocity = (p.velocity + fall * dt) * keep;
        p.simPosition += p.velocity * dt;
        sprite.rotation += p.angularVelocity * dt;
        float life = p.age / p.lifetime;
        // Computed from the starting size and not from the last one, so nothing builds up over
        // frames. With startSize 2 and endSize 0, the size at half life is 1.
        sprite.size = p.startSize * math::lerp(1.0f, endSize, life);
        sprite.color = mul(p.startColor, mix(Color{}, endColor, life));
        sprite.position = local ? t->transformPoint(p.simPosition) : p.simPosition;
        ++i;
    }
    if (stopping_ && count_ == 0) stopping_ = false;
}

} // namespace eng
