/*
 * Turns the contact points Bullet holds after a step into calls on behaviours. Scan filters the
 * manifolds, and AddPoint merges the points into one Pair per two colliders. Dispatch compares
 * these pairs with the previous step's, and Raise informs both sides through Broadcast. Run Scan
 * before every Dispatch: Dispatch empties current_, so a second one without a Scan would report
 * every remembered pair as ended.
 */
#include "engine/physics/contact_tracker.hpp"

#include <exception>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

namespace {

// The objects whose behaviours hear about a collider: its own, and its body's when that differs.
std::vector<GameObject*> Receivers(Collider* collider) {
    std::vector<GameObject*> objects;
    GameObject* own = collider->gameObject();
    if (own->IsLive()) {
        objects.push_back(own);
    }
    // Comparing with the collider's own object keeps its behaviours from being called twice when
    // the body sits on that same object.
    if (Rigidbody* body = collider->attachedRigidbody(); body != nullptr && body->gameObject() != own &&
                                                         body->gameObject()->IsLive()) {
        objects.push_back(body->gameObject());
    }
    return objects;
}

template <class F>
void Broadcast(Collider* collider, const char* hook, F&& call) {
    for (GameObject* object : Receivers(collider)) {
        for (Behaviour* behaviour : object->GetComponents<Behaviour>()) {
            // The try block is inside the loop, so a behaviour that throws is logged and the
            // remaining ones still get their call.
            try {
                call(*behaviour);
            } catch (const std::exception& error) {
                LogError("{} on '{}' threw: {}", hook, object->name, error.what());
            } catch (...) {
                LogError("{} on '{}' threw an unknown exception", hook, object->name);
            }
        }
    }
}

}  // namespace

Vector3 ContactTracker::PointVelocity(Collider* collider, Vector3 point, bool preStep) const {
    // A null or static collider has no body and ends up with zero velocity.
    return PointVelocity(collider != nullptr ? collider->attachedRigidbody() : nullptr, point, preStep);
}

Vector3 ContactTracker::PointVelocity(const Rigidbody* body, Vector3 point, bool preStep) const {
    const PhysicsEntry* entry = body != nullptr ? PhysicsWorld::BodyEntry(body) : nullptr;
    if (entry == nullptr) {
        return Vector3::zero;
    }
    const btRigidBody* rb = entry->Rigid();
    const Vector3 linear = preStep ? entry->preLinear : FromBt(rb->getLinearVelocity());
    const Vector3 angular = preStep ? entry->preAngular : FromBt(rb->getAngularVelocity());
    const Vector3 arm = point - FromBt(rb->getCenterOfMassPosition());
    // Adds the spin's share at the point: linear (10, 0, 0), angular (0, 2, 0) and arm (0, 0, 1)
    // give (12, 0, 0).
    return linear + Vector3::Cross(angular, arm);
}

void ContactTracker::AddPoint(Side first, Side second, Vector3 point, Vector3 normalOnSecond, float distance,
                              float impulse) {
    // Bullet may report the two objects in either order. Sorting by id gives both orders the same
    // key, so a touching pair has one entry and keeps it from step to step.
    const bool ordered = first.collider->Id() < second.collider->Id();
    Collider* a = ordered ? first.collider : second.collider;
    Collider* b = ordered ? second.collider : first.collider;
    const Rigidbody* bodyA = ordered ? first.body : second.body;
    const Rigidbody* bodyB = ordered ? second.body : first.body;
    // Bullet's normal points from the second object towards the first.
    const Vector3 normalTowardsA = ordered ? normalOnSecond : -normalOnSecond;
    Pair& pair = current_[{a->Id(), b->Id()}];
    // Only the first point of a pair fills in its colliders; points from further manifolds between
    // the same two are added to that entry.
    if (!pair.a) {
        pair.a = a;
        pair.b = b;
        pair.trigger = a->isTrigger() || b->isTrigger();
    }
    pair.contacts.push_back({point, normalTowardsA, a, b, distance});
    pair.impulse += normalTowardsA * impulse;
    // The deepest point supplies the pair's velocity. With distances -0.01, -0.03 and -0.02 the
    // second one is kept; the starting value of 1e30 lets the first point in.
    if (distance < pair.deepest) {
        pair.deepest = distance;
        // Velocities from before the step are used because the solver has already changed the
        // current ones. The difference is b minus a, the other side minus this one as a sees it.
        pair.relativeVelocity = PointVelocity(bodyB, point, true) - PointVelocity(bodyA, point, true);
    }
}

void ContactTracker::Scan() {
    current_.clear();
    btDispatcher* dispatcher = world_.dynamics().getDispatcher();
    const int count = dispatcher->getNumManifolds();
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0) {
            continue;
        }
        const btCollisionObject* first = manifold->getBody0();
        const btCollisionObject* second = manifold->getBody1();
        const PhysicsEntry* firstEntry = world_.EntryOf(first);
        const PhysicsEntry* secondEntry = world_.EntryOf(second);
        if (firstEntry == nullptr || secondEntry == nullptr) {
            continue;
        }
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Bullet also keeps points whose surfaces are still apart, so a manifold with contacts
            // does not by itself mean touching.
            if (point.getDistance() > kTouchDistance) {
                continue;
            }
            // A body can carry several colliders, so the point's index goes along with the object
            // to find the one that was hit.
            Collider* a = world_.ColliderOf(first, point.m_index0);
            Collider* b = world_.ColliderOf(second, point.m_index1);
            if (a == nullptr || b == nullptr || a == b) {
                continue;
            }
            const Vector3 where = (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f;
            AddPoint({a, firstEntry->body}, {b, secondEntry->body}, where, FromBt(point.m_normalWorldOnB),
                     point.getDistance(), point.getAppliedImpulse());
        }
    }
}

void ContactTracker::Dispatch() {
    // This step's pairs become the previous set before any callback runs; the next Scan refills
    // current_.
    std::map<Key, Pair> previous = std::move(previous_);
    previous_ = std::move(current_);
    current_.clear();
    // If the last step had pairs AB and AC and this one has AB and BD, AB gets stay, BD gets enter
    // and then AC gets exit. Exits come after all other calls.
    for (const auto& [key, pair] : previous_) {
        Raise(pair, previous.count(key) != 0 ? Phase::Stay : Phase::Enter);
    }
    for (const auto& [key, pair] : previous) {
        if (previous_.count(key) == 0) {
            Raise(pair, Phase::Exit);
        }
    }
}

void ContactTracker::Raise(const Pair& pair, Phase phase) {
    if (!pair.trigger) {
        RaiseCollision(pair, phase, true);
        RaiseCollision(pair, phase, false);
        return;
    }
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    const auto tell = [phase](Collider* self, Collider* other) {
        // A side that no longer resolves is skipped. The other side is still told, with a null
        // argument, so it can end its own overlap.
        if (self == nullptr) {
            return;
        }
        Broadcast(self, "OnTrigger", [phase, other](Behaviour& behaviour) {
            if (phase == Phase::Enter) {
                behaviour.OnTriggerEnter(other);
            } else if (phase == Phase::Stay) {
                behaviour.OnTriggerStay(other);
            } else {
                behaviour.OnTriggerExit(other);
            }
        });
    };
    tell(a, b);
    tell(b, a);
}

void ContactTracker::RaiseCollision(const Pair& pair, Phase phase, bool sideA) {
    Collider* self = sideA ? pair.a.Get() : pair.b.Get();
    Collider* other = sideA ? pair.b.Get() : pair.a.Get();
    if (self == nullptr) {
        return;
    }
    Collision collision;
    collision.collider = other;
    if (other != nullptr) {
        collision.rigidbody = other->attachedRigidbody();
        collision.gameObject = other->gameObject();
        collision.transform = other->transform();
    }
    // The pair is stored as a sees it, so b gets vectors reversed: a normal of (0, 1, 0) reaches b
    // as (0, -1, 0).
    const float sign = sideA ? 1.0f : -1.0f;
    // An ended pair has no contact point, so the receiver's position stands in for it and current
    // velocities are used. Contacts and impulse stay empty.
    if (phase == Phase::Exit) {
        const Vector3 at = self->transform()->Position();
        collision.relativeVelocity = PointVelocity(other, at, false) - PointVelocity(self, at, false);
    } else {
        collision.relativeVelocity = pair.relativeVelocity * sign;
        collision.impulse = pair.impulse * sign;
        collision.contacts.reserve(pair.contacts.size());
        for (const ContactPoint& contact : pair.contacts) {
            collision.contacts.push_back({contact.point, contact.normal * sign, self, other, contact.separation});
        }
    }
    Broadcast(self, "OnCollision", [phase, &collision](Behaviour& behaviour) {
        if (phase == Phase::Enter) {
            behaviour.OnCollisionEnter(collision);
        } else if (phase == Phase::Stay) {
            behaviour.OnCollisionStay(collision);
        } else {
            behaviour.OnCollisionExit(collision);
        }
    });
}

}  // namespace engine
