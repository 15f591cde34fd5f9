/*
 * Follows the session frame by frame and turns what it sees into chase records. Update compares
 * ChaseRuns with running_ to find the start and end of a chase, calls Begin or Finish at these
 * edges and Follow in between. Follow finds events by comparing the current state with that of the
 * previous frame, kept in saw_, shown_, escapeArmed_ and lastCondition_. Begin, Follow and Finish
 * write to the last entry of chases_, so Begin must have added it first. The payment is attached
 * after the end.
 */
#include "game/gameplay/chase_debrief.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/ai/vehicle_police_ai.hpp"
#include "game/ai/vehicle_thief_ai.hpp"
#include "game/gameplay/barricade.hpp"
#include "game/gameplay/gameplay.hpp"
#include "game/ui/alpha_transition.hpp"
#include "game/vehicle/car.hpp"
#include "game/vehicle/vehicle_health.hpp"

namespace game {
namespace {

// A missing screen, or one under an inactive parent, counts as not shown.
template <class Screen>
bool Shown(const engine::Ref<Screen>& screen) {
    const Screen* shown = screen.Get();
    return shown != nullptr && shown->gameObject()->activeInHierarchy();
}

const char* KindWord(ChaseRecord::Mark::Kind kind) {
    switch (kind) {
        case ChaseRecord::Mark::Kind::Start: return "began";
        case ChaseRecord::Mark::Kind::SightLost: return "lost sight";
        case ChaseRecord::Mark::Kind::Contact: return "contact";
        case ChaseRecord::Mark::Kind::Barricade: return "barricade";
        case ChaseRecord::Mark::Kind::End: return "ended";
    }
    return "?";
}

// Without a player car the position is the zero vector, so marks and samples still get written.
engine::Vector3 PlayerAt(const Gameplay& session) {
    const Car* car = session.playerCar.Get();
    return car != nullptr ? car->transform()->Position() : engine::Vector3::zero;
}

}  // namespace

std::vector<ChaseRecord::Mark> ChaseRecord::MarksOf(Mark::Kind kind) const {
    std::vector<Mark> found;
    for (const Mark& mark : marks) {
        if (mark.kind == kind) {
            found.push_back(mark);
        }
    }
    return found;
}

// Searches from the newest back, passing over a chase that still runs. The pointer leads into
// chases_: adding records at the back leaves it valid, but it dangles once Begin drops that record
// from the front.
const ChaseRecord* ChaseDebrief::LastEnded() const {
    for (auto it = chases_.rbegin(); it != chases_.rend(); ++it) {
        if (it->ended) {
            return &*it;
        }
    }
    return nullptr;
}

// Thief mode reads the session's own state. Police mode needs a thief car whose AI is escaping and
// neither result splash on screen. In other modes no chase runs.
bool ChaseDebrief::ChaseRuns(const Gameplay& session) const {
    if (session.gameMode == AppConst::GameMode::Thief) {
        return session.thiefModeState == Gameplay::ThiefModeState::Chase;
    }
    if (session.gameMode == AppConst::GameMode::Police) {
        const Car* thief = session.thiefCar.Get();
        const VehicleThiefAI* ai = thief != nullptr ? thief->GetComponent<VehicleThiefAI>() : nullptr;
        // Over once a result splash shows, as the rule ended it there.
        return ai != nullptr && ai->thiefState == VehicleThiefAI::State::Escaping &&
               !Shown(session.thiefCatchedSplashScreen) && !Shown(session.thiefEscapedSplashScreen);
    }
    return false;
}

// Both modes use one 0 to 100 scale, so a normalized health of 0.5 becomes 50. Without a thief car
// or its health the result is 0.
float ChaseDebrief::Condition(const Gameplay& session) const {
    if (session.gameMode == AppConst::GameMode::Thief) {
        return session.currenthealth;
    }
    const Car* thief = session.thiefCar.Get();
    const VehicleHealth* health = thief != nullptr ? thief->health.Get() : nullptr;
    return health != nullptr ? health->currentNormalizedHealth() * 100.0f : 0.0f;
}

// Needs a record in chases_, since the mark goes to the last one. The log line comes first because
// `who` is moved into the mark afterwards.
void ChaseDebrief::AddMark(ChaseRecord::Mark::Kind kind, const Gameplay& session, std::string who) {
    ChaseRecord& chase = chases_.back();
    const engine::Vector3 at = PlayerAt(session);
    const float t = engine::Time::time - chase.beganAt;
    engine::LogInfo("chase: {}{}{} at {:.2f} s ({:.1f}, {:.1f})", who, who.empty() ? "" : " ", KindWord(kind), t,
                    at.x, at.z);
    chase.marks.push_back({kind, t, at, std::move(who)});
}

void ChaseDebrief::Begin(const Gameplay& session) {
    // Dropping the oldest before adding keeps the count at kKept or below.
    if (chases_.size() >= kKept) {
        chases_.pop_front();
    }
    ChaseRecord chase;
    chase.policeMode = session.gameMode == AppConst::GameMode::Police;
    chase.beganAt = engine::Time::time;
    chase.beganClock = static_cast<double>(engine::Time::realtimeSinceStartup);
    chases_.push_back(std::move(chase));
    running_ = true;
    // Starting from false means a police car must first see the player before it can lose sight.
    // The lists keep the size they get here, so cars or barricades added during the chase are not
    // followed.
    saw_.assign(session.policeCars.size(), false);
    shown_.assign(session.barricades.size(), false);
    escapeArmed_ = false;
    lastCondition_ = Condition(session);
    lastDrainAt_.reset();
    // Due at once: Update calls Follow right after Begin, so the first sample is taken at 0 s.
    nextSample_ = engine::Time::time;
    AddMark(ChaseRecord::Mark::Kind::Start, session);
}

void ChaseDebrief::Follow(const Gameplay& session) {
    if (session.gameMode == AppConst::GameMode::Thief) {
        for (std::size_t i = 0; i < session.policeCars.size() && i < saw_.size(); ++i) {
            const Car* car = session.policeCars[i].Get();
            const VehiclePoliceAI* ai = car != nullptr ? car->GetComponent<VehiclePoliceAI>() : nullptr;
            const bool sees = ai != nullptr && ai->CanSeeTarget();
            // Only the change from seeing to not seeing makes a mark. A car that disappears counts
            // as not seeing, and its mark then has an empty name.
            if (saw_[i] && !sees) {
                AddMark(ChaseRecord::Mark::Kind::SightLost, session, car != nullptr ? car->gameObject()->name : "");
            }
            saw_[i] = sees;
        }
    } else {
        const bool armed = session.timeToEscapeTimeout.has_value();
        // Marks the moment the timer is set; while it stays set, later frames add nothing.
        if (armed && !escapeArmed_) {
            AddMark(ChaseRecord::Mark::Kind::SightLost, session, "you");
        }
        escapeArmed_ = armed;
    }
    for (std::size_t i = 0; i < session.barricades.size() && i < shown_.size(); ++i) {
        const Barricade* barricade = session.barricades[i].Get();
        const bool shown = barricade != nullptr && barricade->isShown;
        if (shown && !shown_[i]) {
            AddMark(ChaseRecord::Mark::Kind::Barricade, session, barricade->gameObject()->name);
        }
        shown_[i] = shown;
    }
    // A contact is a spell in which the condition falls, hit after hit less than kContactGap
    // apart: its first hit is marked.
    const float condition = Condition(session);
    // The small margin keeps rounding noise from counting as a hit. Hits at 3.0, 3.6 and 4.4 s
    // form one spell marked at 3.0; the next at 5.6 s comes 1.2 s after the last and gets a new
    // mark.
    if (condition < lastCondition_ - 1e-4f) {
        if (!lastDrainAt_ || engine::Time::time - *lastDrainAt_ > kContactGap) {
            AddMark(ChaseRecord::Mark::Kind::Contact, session);
        }
        // Renewed by each hit, marked or not, so the gap runs from the latest hit rather than from
        // the first.
        lastDrainAt_ = engine::Time::time;
    }
    // Follows rises as well, so a fall after a recovery is measured from the recovered value.
    lastCondition_ = condition;
    if (engine::Time::time >= nextSample_) {
        const Car* car = session.playerCar.Get();
        chases_.back().samples.push_back({engine::Time::time - chases_.back().beganAt, PlayerAt(session),
                                          car != nullptr ? car->speed() : 0.0f, condition});
        // Stepping from the due time rather than from now keeps late frames from adding up: a
        // sample due at 10.25 but taken at 10.27 leaves the next due at 10.5.
        nextSample_ += kSampleSeconds;
    }
}

void ChaseDebrief::Finish(const Gameplay& session) {
    AddMark(ChaseRecord::Mark::Kind::End, session);
    chases_.back().ended = true;
    running_ = false;
    awaitingPayment_ = true;
}

void ChaseDebrief::Update() {
    const Gameplay* session = gameplay.Get();
    if (session == nullptr) {
        return;
    }
    const bool runs = ChaseRuns(*session);
    if (runs && !running_) {
        Begin(*session);
    } else if (!runs && running_) {
        Finish(*session);
    }
    if (running_) {
        Follow(*session);
    }
    const int payments = session->credits().chasePayments();
    // The count is compared, not the amount, so two equal payments are still told apart. This runs
    // after Finish, so a payment booked by the frame that ends the chase is attached at once. With
    // no chase waiting, the new count is only noted.
    if (payments != paymentsSeen_) {
        paymentsSeen_ = payments;
        if (awaitingPayment_ && !chases_.empty()) {
            chases_.back().payment = session->credits().lastChasePayment();
            awaitingPayment_ = false;
        }
    }
}

}  // namespace game
