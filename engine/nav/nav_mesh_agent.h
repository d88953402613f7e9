#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace eng {

class NavSystem;

// Walks its object over the navigation mesh towards a destination, steering around other agents
// (Detour's crowd). The object's position is the agent's feet on the mesh. While the object is
// hidden the agent is off the mesh and does not move. Moving the transform from outside (other
// than by warp) puts the agent there, keeping its destination.
//
// Paths are computed during the navigation update after setDestination, so pathPending() is true
// until then. The agent arrives when its remaining distance falls to its stopping distance (or to
// a few centimetres, where it settles exactly on the destination): it then stands still with its
// path kept, velocity zero and remainingDistance() at most stoppingDistance.
class NavMeshAgent final : public Component {
public:
    SN_COMPONENT(NavMeshAgent)
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float acceleration = 8;
    float angularSpeed = 120; // degrees per second, turning towards the walking direction
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2;
    bool updateRotation = true;

    // False when the point is not near the mesh (or the agent is off it).
    bool setDestination(Vec3 target);
    Vec3 destination() const { return target_; }
    // Stops walking (slowing down at its acceleration) but keeps the path; release resumes.
    void setStopped(bool stopped);
    bool isStopped() const { return stopped_; }
    void Stop() { setStopped(true); }
    void Resume() { setStopped(false); }
    void resetPath();
    // Puts the agent at once at the point of the mesh nearest to `position`, without a path.
    bool warp(Vec3 position);

    bool pathPending() const;
    bool hasPath() const { return hasTarget_ && !pathPending(); }
    // Along the path to the destination; 0 without a path, very large while one is pending.
    float remainingDistance() const;
    Vec3 velocity() const { return velocity_; }
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void setSpeed(float s);
    void setAcceleration(float a);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class NavSystem;
    void join();  // onto the crowd at the transform's position (when a mesh exists)
    void leave(); // off the crowd
    void applyParameters();
    void beforeCrowdUpdate();
    void afterCrowdUpdate(float dt);
    void requestTarget();
    float measureRemaining() const;

    int crowdIndex_ = -1;
    Vec3 target_{0, 0, 0};
    bool hasTarget_ = false;
    bool requested_ = false; // asked of the crowd, not yet answered
    bool arrived_ = false;
    bool stopped_ = false;
    float remaining_ = 0;
    Vec3 velocity_{0, 0, 0};
    std::uint32_t syncedChange_ = 0;
};

} // namespace eng
