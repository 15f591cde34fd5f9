/*
 * Moves agents with DetourCrowd by keeping one dtCrowd per agent type and copying state both ways
 * on each Step. Step first drops crowds whose mesh is no longer the registered one, then adds,
 * removes or syncs agents, then updates the crowds and writes the results back. An agent and its
 * crowd refer to each other, through crowdType_ and crowdIndex_ on one side and the members slot
 * on the other, so both sides must change together. hasPath_ and destination_ outlive membership,
 * which lets a re-added agent ask for its path again.
 */
#include "engine/navigation/nav_crowd_system.hpp"

#include <DetourCrowd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/navigation/nav_mesh_instance.hpp"

namespace engine {

namespace {

// Finite stand-ins for "unlimited": DetourCrowd integrates speed * dt and would overflow.
constexpr float kMaxCrowdSpeed = 1000.0f;
constexpr float kMaxCrowdAcceleration = 10000.0f;
// Lower bound on the stopping distance, so an agent with stoppingDistance 0 still arrives.
constexpr float kArrivalDistance = 0.05f;
// A Transform further than this from where the crowd put it was moved by code: teleport.
constexpr float kTeleportDistance = 1e-3f;
// Sizes the stack buffers in WriteBack; longer corridors yield only their first corners.
constexpr int kMaxCorners = 256;

// One dtCrowd and its bookkeeping. members is indexed by crowd agent index, with nullptr for a
// free slot, and filterMasks[i] is the area mask behind query filter i. The shared mesh pointer
// keeps the navmesh alive for the crowd, and the destructor body frees the crowd before that
// pointer is released. Copying is deleted because two owners would free the same dtCrowd.
struct Crowd {
    std::shared_ptr<NavMeshInstance> mesh;
    dtCrowd* crowd = nullptr;
    std::vector<int> filterMasks;
    std::vector<NavMeshAgent*> members;

    Crowd() = default;
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;
    ~Crowd() { dtFreeCrowd(crowd); }
};

// Fills avoidance presets 0 to 3, which ParamsOf selects by the agent's avoidance type minus one.
void SetAvoidanceLevels(dtCrowd& crowd) {
    // Sampling patterns of rising cost: divisions, rings and depth of the adaptive sampler.
    constexpr int kLevels[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    dtObstacleAvoidanceParams params;
    // Start from the crowd's own preset 0, so fields not set below keep the library's values.
    std::memcpy(&params, crowd.getObstacleAvoidanceParams(0), sizeof(params));
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = static_cast<unsigned char>(kLevels[i][0]);
        params.adaptiveRings = static_cast<unsigned char>(kLevels[i][1]);
        params.adaptiveDepth = static_cast<unsigned char>(kLevels[i][2]);
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

// Returns the filter slot for an area mask, creating it on first use. Slots are shared by agents
// with equal masks and last as long as the crowd. Only the low 16 bits count: a mask of -1 becomes
// 0xffff and finds slot 0, while the first other mask takes slot 1.
int FilterIndex(Crowd& c, int areaMask) {
    const int mask = areaMask & 0xffff;
    const auto it = std::find(c.filterMasks.begin(), c.filterMasks.end(), mask);
    if (it != c.filterMasks.end()) {
        return static_cast<int>(it - c.filterMasks.begin());
    }
    if (static_cast<int>(c.filterMasks.size()) >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        LogWarn("navmesh crowd: more than {} area masks; mask {:#x} uses all areas", DT_CROWD_MAX_QUERY_FILTER_TYPE,
                mask);
        // Slot 0 is the all-areas filter that GetOrCreate installs.
        return 0;
    }
    c.filterMasks.push_back(mask);
    const int index = static_cast<int>(c.filterMasks.size()) - 1;
    *c.crowd->getEditableFilter(index) = NavMeshInstance::MakeFilter(mask);
    return index;
}

// Translates an agent's settings into Detour parameters; may claim a filter slot in the crowd.
// Ranges scale with the radius: 0.5 gives a collision query range of 6 and a path optimization
// range of 15.
dtCrowdAgentParams ParamsOf(Crowd& c, const NavMeshAgent& agent) {
    using Avoidance = NavMeshAgent::ObstacleAvoidanceType;
    dtCrowdAgentParams p{};
    p.radius = agent.radius;
    p.height = agent.height;
    p.maxAcceleration = std::clamp(agent.acceleration, 0.0f, kMaxCrowdAcceleration);
    p.maxSpeed = std::clamp(agent.speed, 0.0f, kMaxCrowdSpeed);
    p.collisionQueryRange = agent.radius * 12.0f;
    p.pathOptimizationRange = agent.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // With None, both avoidance and separation stay off, and the preset index is left at 0 unused.
    if (agent.obstacleAvoidanceType != Avoidance::None) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(agent.obstacleAvoidanceType) - 1);
    }
    p.queryFilterType = static_cast<unsigned char>(FilterIndex(c, agent.areaMask));
    return p;
}

// True from the moment a target is requested until its path is found or has failed.
bool IsPending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

// Holds the crowds by agent type. The ordered map makes Step visit them in the same order each
// time.
struct NavCrowdSystem::Impl {
    int maxAgents = 256;
    float maxAgentRadius = 2.0f;
    std::map<int, std::unique_ptr<Crowd>> crowds;

    Crowd* Find(int type) {
        const auto it = crowds.find(type);
        return it == crowds.end() ? nullptr : it->second.get();
    }
    Crowd* GetOrCreate(int type);
    void Drop(int type);
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    void Sync(NavMeshAgent& agent);
    void RequestMove(NavMeshAgent& agent);
    void WriteBack(Crowd& c, NavMeshAgent& agent, float dt);
};

// Returns the crowd of a type, building it when absent. It enters the map only once complete, so a
// failure leaves no entry and the next Step tries again for agents that still want to join.
Crowd* NavCrowdSystem::Impl::GetOrCreate(int type) {
    if (Crowd* existing = Find(type)) {
        return existing;
    }
    auto c = std::make_unique<Crowd>();
    c->mesh = NavMeshInstance::Get(type);
    c->crowd = dtAllocCrowd();
    if (!c->mesh || c->crowd == nullptr || !c->crowd->init(maxAgents, maxAgentRadius, c->mesh->mesh())) {
        LogError("navmesh crowd: cannot start a crowd for agent type {}", type);
        return nullptr;
    }
    SetAvoidanceLevels(*c->crowd);
    c->filterMasks.push_back(0xffff);
    *c->crowd->getEditableFilter(0) = NavMeshInstance::MakeFilter(0xffff);
    // init was given the same maxAgents, so each index addAgent returns fits this vector.
    c->members.assign(static_cast<std::size_t>(maxAgents), nullptr);
    Crowd* raw = c.get();
    crowds[type] = std::move(c);
    return raw;
}

// Detaches the members before the crowd is freed, so no agent keeps an index into it. Their
// hasPath_ stays set, and Add uses it to resume the path.
void NavCrowdSystem::Impl::Drop(int type) {
    if (Crowd* c = Find(type)) {
        for (NavMeshAgent* member : c->members) {
            if (member != nullptr) {
                member->crowdIndex_ = -1;
                member->crowdType_ = -1;
                member->pathPending_ = false;
            }
        }
        crowds.erase(type);
    }
}

// Puts an agent into the crowd of its type. On failure the agent stays outside, and Step tries
// again on its next call.
void NavCrowdSystem::Impl::Add(NavMeshAgent& agent) {
    Crowd* c = GetOrCreate(agent.agentTypeID);
    if (c == nullptr) {
        return;
    }
    const Vector3 position = agent.transform()->Position();
    const dtCrowdAgentParams params = ParamsOf(*c, agent);
    const int index = c->crowd->addAgent(&position.x, &params);
    if (index < 0) {
        LogWarn("navmesh crowd: no room for '{}' (agent type {} holds {})", agent.gameObject()->name,
                agent.agentTypeID, maxAgents);
        return;
    }
    const dtCrowdAgent* added = c->crowd->getAgent(index);
    // Detour reports this state when it finds no polygon near the position. Give the slot back, or
    // it would stay taken by an agent that cannot move.
    if (added->state == DT_CROWDAGENT_STATE_INVALID) {
        c->crowd->removeAgent(index);
        return;
    }
    c->members[static_cast<std::size_t>(index)] = &agent;
    agent.crowdIndex_ = index;
    agent.crowdType_ = agent.agentTypeID;
    agent.nextPosition_ = ToVector3(added->npos);
    // Store the Transform's own position, not the snapped npos; otherwise a snap of more than
    // kTeleportDistance would look like a teleport to a Sync that comes before any WriteBack.
    agent.writtenPosition_ = position;
    // The new crowd agent knows nothing of an earlier stop, so Sync has to apply it again.
    agent.stopApplied_ = false;
    if (agent.hasPath_) {
        RequestMove(agent);
    }
}

// Frees the crowd slot and clears the agent's link to it. Path and destination stay on the agent
// for a later Add.
void NavCrowdSystem::Impl::Remove(NavMeshAgent& agent) {
    if (Crowd* c = Find(agent.crowdType_)) {
        c->crowd->removeAgent(agent.crowdIndex_);
        c->members[static_cast<std::size_t>(agent.crowdIndex_)] = nullptr;
    }
    agent.crowdIndex_ = -1;
    agent.crowdType_ = -1;
    agent.pathPending_ = false;
}

// Snaps the destination to the mesh with the agent's own filter and hands it to the crowd. It does
// nothing once a stop is applied, because a new target would replace the zero velocity; Sync calls
// it again on resume.
void NavCrowdSystem::Impl::RequestMove(NavMeshAgent& agent) {
    Crowd* c = Find(agent.crowdType_);
    if (c == nullptr || (agent.isStopped && agent.stopApplied_)) {
        return;
    }
    const dtCrowdAgent* ag = c->crowd->getAgent(agent.crowdIndex_);
    const dtQueryFilter* filter = c->crowd->getFilter(ag->params.queryFilterType);
    Vector3 target;
    const dtPolyRef ref = c->mesh->FindNearest(agent.destination_, c->mesh->QueryExtents(), *filter, target);
    if (ref != 0 && c->crowd->requestMoveTarget(agent.crowdIndex_, ref, &target.x)) {
        agent.pathPending_ = true;
    }
}

// Brings a crowd member up to date with its component before the crowd steps: position,
// parameters, then the stop state. The agent must already be in a crowd.
void NavCrowdSystem::Impl::Sync(NavMeshAgent& agent) {
    const Vector3 position = agent.transform()->Position();
    if (Vector3::Distance(position, agent.writtenPosition_) > kTeleportDistance) {
        // Re-adding places the crowd agent at the new position with a fresh corridor, and Add
        // requests the path again from there.
        Remove(agent);
        Add(agent);
        if (!agent.isInCrowd()) {
            return;
        }
    }
    Crowd& c = *Find(agent.crowdType_);
    const dtCrowdAgentParams params = ParamsOf(c, agent);
    c.crowd->updateAgentParameters(agent.crowdIndex_, &params);
    // Acts only when isStopped and stopApplied_ differ, so the request goes out once per change
    // and not on each step.
    if (agent.isStopped && !agent.stopApplied_) {
        const float zero[3] = {0, 0, 0};
        // A velocity request replaces the move target, so the path is gone from the crowd and must
        // be requested anew on resume.
        c.crowd->requestMoveVelocity(agent.crowdIndex_, zero);
        agent.stopApplied_ = true;
        agent.pathPending_ = false;
    } else if (!agent.isStopped && agent.stopApplied_) {
        agent.stopApplied_ = false;
        if (agent.hasPath_) {
            RequestMove(agent);
        } else {
            // Without a path, clear the zero velocity request so the crowd agent has no target at
            // all.
            c.crowd->resetMoveTarget(agent.crowdIndex_);
        }
    }
}

// Copies one agent's simulation result to its component and Transform, then refreshes the path,
// the remaining distance and arrival. Runs right after the crowd's update.
void NavCrowdSystem::Impl::WriteBack(Crowd& c, NavMeshAgent& agent, float dt) {
    dtCrowdAgent* ag = c.crowd->getEditableAgent(agent.crowdIndex_);
    agent.nextPosition_ = ToVector3(ag->npos);
    agent.velocity_ = ToVector3(ag->vel);
    agent.desiredVelocity_ = ToVector3(ag->dvel);
    Transform* transform = agent.transform();
    transform->SetPosition(agent.nextPosition_);
    // Read the position back, so that Sync compares the Transform with its own value and rounding
    // in SetPosition cannot pass for a teleport.
    agent.writtenPosition_ = transform->Position();
    const Vector3 flat{agent.velocity_.x, 0.0f, agent.velocity_.z};
    // 0.0025 is 0.05 squared: below that horizontal speed the direction is mostly noise, so the
    // heading is kept. The turn is limited per step, for example to 2.4 for an angularSpeed of 120
    // and a dt of 0.02.
    if (agent.updateRotation && flat.SqrMagnitude() > 0.0025f) {
        const Quaternion target = Quaternion::LookRotation(flat);
        transform->SetRotation(Quaternion::RotateTowards(transform->Rotation(), target, agent.angularSpeed * dt));
    }
    // While stopped, the target is a velocity and not a path, so its state says nothing about the
    // path the agent still holds.
    if (!agent.hasPath_ || agent.stopApplied_) {
        return;
    }
    agent.pathPending_ = IsPending(ag->targetState);
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        agent.hasPath_ = false;
        agent.remaining_ = 0.0f;
        agent.path_.ClearCorners();
        return;
    }
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return;
    }
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    const int count = ag->corridor.findCorners(verts, flags, polys, kMaxCorners, c.mesh->query(),
                                               c.crowd->getFilter(ag->params.queryFilterType));
    // The first corner is the agent itself, so Length measures from where it stands now.
    agent.path_.corners.assign(1, agent.nextPosition_);
    for (int i = 0; i < count; ++i) {
        agent.path_.corners.push_back(ToVector3(&verts[i * 3]));
    }
    agent.path_.status = ag->partial ? NavMeshPath::Status::Partial : NavMeshPath::Status::Complete;
    agent.remaining_ = agent.path_.Length();
    // With stoppingDistance 2, a remaining length of 1.9 counts as arrival; with 0, it must fall
    // to 0.05. A partial path arrives at its own end in the same way.
    if (agent.remaining_ <= std::max(agent.stoppingDistance, kArrivalDistance)) {
        c.crowd->resetMoveTarget(agent.crowdIndex_);
        agent.hasPath_ = false;
        agent.remaining_ = 0.0f;
        agent.path_.corners.assign(1, agent.nextPosition_);
    }
}

NavCrowdSystem::NavCrowdSystem(int maxAgentsPerType, float maxAgentRadius) : impl_(std::make_unique<Impl>()) {
    impl_->maxAgents = std::max(maxAgentsPerType, 1);
    impl_->maxAgentRadius = std::max(maxAgentRadius, 0.1f);
    current_ = this;
}

NavCrowdSystem::~NavCrowdSystem() {
    // Drop erases from the map, so collect the keys first instead of erasing under the loop.
    std::vector<int> types;
    for (const auto& entry : impl_->crowds) {
        types.push_back(entry.first);
    }
    for (int type : types) {
        impl_->Drop(type);
    }
    // A system created later may have taken over current_; leave that one in place.
    if (current_ == this) {
        current_ = nullptr;
    }
}

void NavCrowdSystem::PollInput() { Step(Time::deltaTime); }

void NavCrowdSystem::Step(float dt) {
    std::vector<int> stale;
    for (const auto& [type, crowd] : impl_->crowds) {
        // Compares instances, so a reloaded mesh counts as stale just like an unloaded one.
        if (NavMeshInstance::Get(type) != crowd->mesh) {
            stale.push_back(type);
        }
    }
    for (int type : stale) {
        impl_->Drop(type);
    }
    const std::vector<NavMeshAgent*> agents = NavMeshAgent::EnabledAgents();
    for (NavMeshAgent* agent : agents) {
        const bool wanted = agent->updatePosition && NavMeshInstance::Get(agent->agentTypeID) != nullptr;
        // Leave the old crowd first; an agent whose type changed then joins the new one below in
        // the same step.
        if (agent->isInCrowd() && (!wanted || agent->crowdType_ != agent->agentTypeID)) {
            impl_->Remove(*agent);
        }
        if (wanted && !agent->isInCrowd()) {
            impl_->Add(*agent);
        } else if (agent->isInCrowd()) {
            // Only agents that were already members need this, since Add has just copied position
            // and settings for the others.
            impl_->Sync(*agent);
        }
    }
    if (dt <= 0.0f) {
        return;
    }
    for (auto& [type, crowd] : impl_->crowds) {
        crowd->crowd->update(dt, nullptr);
        for (NavMeshAgent* member : crowd->members) {
            if (member != nullptr) {
                impl_->WriteBack(*crowd, *member, dt);
            }
        }
    }
}

int NavCrowdSystem::AgentCount(int agentTypeID) const {
    const Crowd* c = impl_->Find(agentTypeID);
    return c == nullptr ? 0 : static_cast<int>(std::count_if(c->members.begin(), c->members.end(),
                                                             [](const NavMeshAgent* a) { return a != nullptr; }));
}

void NavCrowdSystem::RequestMove(NavMeshAgent& agent) { impl_->RequestMove(agent); }

void NavCrowdSystem::ResetMove(NavMeshAgent& agent) {
    if (Crowd* c = impl_->Find(agent.crowdType_)) {
        c->crowd->resetMoveTarget(agent.crowdIndex_);
    }
}

void NavCrowdSystem::Remove(NavMeshAgent& agent) { impl_->Remove(agent); }

// Overwrites the velocity the crowd's next update starts from; does nothing for an agent outside a
// crowd.
void NavCrowdSystem::SetVelocity(NavMeshAgent& agent, Vector3 velocity) {
    if (Crowd* c = impl_->Find(agent.crowdType_)) {
        dtCrowdAgent* ag = c->crowd->getEditableAgent(agent.crowdIndex_);
        ag->vel[0] = velocity.x;
        ag->vel[1] = velocity.y;
        ag->vel[2] = velocity.z;
    }
}

}  // namespace engine
