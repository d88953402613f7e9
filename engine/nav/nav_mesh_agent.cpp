/*
 * Ties one scene object to one agent of the Detour crowd. join() puts it on the mesh and leave()
 * takes it off, and a negative crowdIndex_ marks it as off. Each frame NavSystem calls
 * beforeCrowdUpdate(), steps the crowd, then calls afterCrowdUpdate(), which copies position and
 * velocity back and decides on arrival. syncedChange_ tells the agent's own transform writes from
 * moves made outside.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/math/rotation.h"
#include "engine/nav/nav_system.h"

namespace eng {

SN_REGISTER_COMPONENT(NavMeshAgent, eng::Component) {
    r.field("speed", &NavMeshAgent::speed);
    r.field("acceleration", &NavMeshAgent::acceleration);
    r.field("angularSpeed", &NavMeshAgent::angularSpeed);
    r.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    r.field("radius", &NavMeshAgent::radius);
    r.field("height", &NavMeshAgent::height);
    r.field("updateRotation", &NavMeshAgent::updateRotation);
    r.method("Stop", &NavMeshAgent::Stop);
    r.method("Resume", &NavMeshAgent::Resume);
    r.method("ResetPath", &NavMeshAgent::resetPath);
}

namespace {
// How far from its destination an agent with no stopping distance settles onto it. Detour slows
// an agent down as it nears its goal, so it would otherwise only creep closer.
constexpr float kSettleDistance = 0.05f;
// Half sizes of the search box: a point 3 above the floor still finds it, one 3 beside its edge
// does not.
const Vec3 kSearchExtents(2, 4, 2);

Vec3 vec(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}
} // namespace

NavMeshAgent::~NavMeshAgent() {
    if (NavSystem* sys = system<NavSystem>()) sys->remove(this);
}

void NavMeshAgent::onEnable() {
    if (NavSystem* sys = system<NavSystem>()) sys->add(this);
}

void NavMeshAgent::onDisable() {
    if (NavSystem* sys = system<NavSystem>()) sys->remove(this);
}

void NavMeshAgent::join() {
    NavSystem* sys = system<NavSystem>();
    if (!sys || !sys->crowd() || crowdIndex_ >= 0 || !isActiveAndEnabled()) return;
    Vec3 onMesh;
    if (!sys->mesh().nearest(transform()->position(), kSearchExtents, onMesh)) return;
    // Zeroed parameters only claim a slot; applyParameters() needs the index and then fills in the
    // real ones.
    dtCrowdAgentParams params{};
    int index = sys->crowd()->addAgent(&onMesh.x, &params);
    if (index < 0) {
        Log::warning("Navigation: too many agents; the agent on '" + gameObject()->name + "' stands still.");
        return;
    }
    crowdIndex_ = index;
    applyParameters();
    transform()->setPosition(onMesh);
    // Taken after setPosition(), or beforeCrowdUpdate() would read this move as one from outside.
    syncedChange_ = transform()->changeCount();
    // A destination survives a rebuilt crowd or an outside move; an agent that had arrived is not
    // sent back.
    if (hasTarget_ && !arrived_) requestTarget();
}

// Also forgets the destination, so code that wants to keep it clears crowdIndex_ directly, as
// beforeCrowdUpdate() and NavSystem::resetCrowd() do.
void NavMeshAgent::leave() {
    NavSystem* sys = system<NavSystem>();
    if (crowdIndex_ >= 0 && sys && sys->crowd()) sys->crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    hasTarget_ = requested_ = arrived_ = false;
    remaining_ = 0;
    velocity_ = Vec3(0);
}

// Copies the fields into the crowd, which works from its own copy, so a changed field has no
// effect there until this runs.
void NavMeshAgent::applyParameters() {
    NavSystem* sys = system<NavSystem>();
    if (crowdIndex_ < 0 || !sys || !sys->crowd()) return;
    dtCrowdAgentParams p{};
    // The upper limit equals the largest radius NavSystem sets the crowd up for. A radius of 0.5
    // gives a neighbour range of 6 and a path optimising range of 15.
    p.radius = std::clamp(radius, 0.01f, 2.0f);
    p.height = std::max(height, 0.01f);
    p.maxAcceleration = std::max(acceleration, 0.0f);
    // Stopping is a top speed of zero: the crowd keeps the path and brakes at maxAcceleration.
    p.maxSpeed = stopped_ ? 0.0f : std::max(speed, 0.0f);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2;
    sys->crowd()->updateAgentParameters(crowdIndex_, &p);
}

void NavMeshAgent::setSpeed(float s) {
    speed = s;
    applyParameters();
}

void NavMeshAgent::setAcceleration(float a) {
    acceleration = a;
    applyParameters();
}

// Needs a crowd index and a mesh from its caller. Failure shows as a cleared hasTarget_.
void NavMeshAgent::requestTarget() {
    NavSystem* sys = system<NavSystem>();
    dtQueryFilter filter;
    dtPolyRef poly = 0;
    float onMesh[3];
    sys->mesh().query()->findNearestPoly(&target_.x, &kSearchExtents.x, &filter, &poly, onMesh);
    if (!poly || !sys->crowd()->requestMoveTarget(crowdIndex_, poly, onMesh)) {
        hasTarget_ = requested_ = false;
        return;
    }
    requested_ = true;
}

// ensureMesh() may bake and so join this agent already. A point too far from the mesh returns
// false and leaves an earlier destination in force; a stopped agent accepts the new one but waits
// for release.
bool NavMeshAgent::setDestination(Vec3 target) {
    NavSystem* sys = system<NavSystem>();
    if (!sys || !isActiveAndEnabled() || !sys->ensureMesh()) return false;
    if (crowdIndex_ < 0) join();
    if (crowdIndex_ < 0) return false;
    Vec3 onMesh;
    if (!sys->mesh().nearest(target, kSearchExtents, onMesh)) return false;
    target_ = onMesh;
    hasTarget_ = true;
    arrived_ = false;
    requestTarget();
    return hasTarget_;
}

void NavMeshAgent::setStopped(bool stopped) {
    if (stopped == stopped_) return;
    stopped_ = stopped;
    applyParameters();
}

void NavMeshAgent::resetPath() {
    hasTarget_ = requested_ = arrived_ = false;
    remaining_ = 0;
    NavSystem* sys = system<NavSystem>();
    if (crowdIndex_ >= 0 && sys && sys->crowd()) sys->crowd()->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::warp(Vec3 position) {
    NavSystem* sys = system<NavSystem>();
    if (!sys || !isActiveAndEnabled() || !sys->ensureMesh()) return false;
    Vec3 onMesh;
    if (!sys->mesh().nearest(position, kSearchExtents, onMesh)) return false;
    // leave() drops the old destination first, so join() does not ask for it again from the new
    // place.
    leave();
    transform()->setPosition(onMesh);
    join();
    return crowdIndex_ >= 0;
}

bool NavMeshAgent::pathPending() const {
    return requested_;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasTarget_) return 0;
    // Infinite, so a test against the stopping distance cannot pass before the path is known.
    if (requested_) return std::numeric_limits<float>::infinity();
    return remaining_;
}

// Adds up the legs through the crowd's next corners, then a straight line to the target if those
// stop short of it. From (0,0,0) by (3,0,0) to (3,0,4) is 3 + 4 = 7; with the target at (3,0,10)
// and no end flag, 6 more makes 13.
float NavMeshAgent::measureRemaining() const {
    const dtCrowdAgent* ag = system<NavSystem>()->crowd()->getAgent(crowdIndex_);
    Vec3 previous = vec(ag->npos);
    float distance = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 corner = vec(&ag->cornerVerts[i * 3]);
        distance += glm::length(corner - previous);
        previous = corner;
    }
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        distance += glm::length(target_ - previous);
    return distance;
}

void NavMeshAgent::beforeCrowdUpdate() {
    if (crowdIndex_ < 0 || transform()->changeCount() == syncedChange_) return;
    syncedChange_ = transform()->changeCount();
    // Moved from outside (a turn alone changes nothing here): the agent goes where the object is.
    const dtCrowdAgent* ag = system<NavSystem>()->crowd()->getAgent(crowdIndex_);
    Vec3 p = transform()->position();
    if (glm::length(p - vec(ag->npos)) < 1e-4f) return;
    // join() asks for the destination again.
    system<NavSystem>()->crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    join();
}

void NavMeshAgent::afterCrowdUpdate(float dt) {
    if (crowdIndex_ < 0) return;
    dtCrowd* crowd = system<NavSystem>()->crowd();
    dtCrowdAgent* ag = crowd->getEditableAgent(crowdIndex_);
    // The request counts as answered once the agent leaves the three waiting states; a failed one
    // drops the destination.
    if (requested_ && ag->targetState != DT_CROWDAGENT_TARGET_REQUESTING &&
        ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE &&
        ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
        requested_ = false;
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) hasTarget_ = false;
    }
    velocity_ = vec(ag->vel);
    if (hasTarget_ && !requested_ && !arrived_) {
        remaining_ = measureRemaining();
        // With a stopping distance of 0 the agent arrives within 0.05 and is set onto the target;
        // with 1.5 it halts where it is.
        if (remaining_ <= std::max(stoppingDistance, kSettleDistance)) {
            arrived_ = true;
            if (stoppingDistance < kSettleDistance) {
                std::copy(&target_.x, &target_.x + 3, ag->npos);
                remaining_ = 0;
            }
            // Dropping the crowd's target and zeroing its velocities keeps the agent from gliding
            // on; hasTarget_ stays, so hasPath() still holds.
            crowd->resetMoveTarget(crowdIndex_);
            std::fill(ag->vel, ag->vel + 3, 0.0f);
            std::fill(ag->dvel, ag->dvel + 3, 0.0f);
            std::fill(ag->nvel, ag->nvel + 3, 0.0f);
            velocity_ = Vec3(0);
        }
    }

    if (Vec3 p = vec(ag->npos); p != transform()->position()) transform()->setPosition(p);
    // Height is ignored, and at 0.1 or slower the object keeps its facing. At 120 degrees per
    // second a step of 0.02 s turns it at most 2.4 degrees.
    float planarSpeed = std::sqrt(velocity_.x * velocity_.x + velocity_.z * velocity_.z);
    if (updateRotation && planarSpeed > 0.1f && dt > 0) {
        Quat facing = math::fromEuler(Vec3(0, math::heading(velocity_), 0));
        transform()->setRotation(math::rotateTowards(transform()->rotation(), facing, angularSpeed * dt));
    }
    // Last, so that both writes above count as the agent's own.
    syncedChange_ = transform()->changeCount();
}

} // namespace eng
