/*
 * Forwards names, tags and messages to the owning game object and dispatches messages to the
 * receivers registered on one component. Without an owner the forwarding calls return fallbacks or
 * false. Dispatch expects receivers to change the list or destroy the component while it runs.
 */
#include "engine/core/component.hpp"

#include "engine/core/lifecycle.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"

namespace engine {
namespace {

// Name() and tag() return references, so their fallbacks need storage that outlives the call.
const std::string kNoName;
const std::string kNoTag = "Untagged";

}  // namespace

Component::~Component() = default;

const std::string& Component::Name() const { return gameObject_ != nullptr ? gameObject_->name : kNoName; }

void Component::SetName(std::string name) {
    if (gameObject_ != nullptr) {
        gameObject_->name = std::move(name);
    }
}

const std::string& Component::tag() const { return gameObject_ != nullptr ? gameObject_->tag : kNoTag; }

bool Component::CompareTag(std::string_view tag) const { return gameObject_ != nullptr && gameObject_->tag == tag; }

bool Component::SendMessage(std::string_view message, const std::any& arg) const {
    return gameObject_ != nullptr && gameObject_->SendMessage(message, arg);
}

bool Component::BroadcastMessage(std::string_view message, const std::any& arg) const {
    return gameObject_ != nullptr && gameObject_->BroadcastMessage(message, arg);
}

bool Component::SendMessageUpwards(std::string_view message, const std::any& arg) const {
    return gameObject_ != nullptr && gameObject_->SendMessageUpwards(message, arg);
}

void Component::RegisterMessage(std::string message, std::function<void(const std::any&)> receiver) {
    receivers_.push_back(Receiver{std::move(message), std::move(receiver)});
}

bool Component::ReceiveMessage(std::string_view message, const std::any& arg) {
    // Tracks whether this component still exists, since a receiver may destroy it in mid-loop.
    const Ref<Component> self(this);
    bool received = false;
    // Index loop: a receiver may register further receivers (which then also answer).
    for (std::size_t i = 0; i < receivers_.size(); ++i) {
        if (receivers_[i].message != message) {
            continue;
        }
        received = true;
        // Copied because a receiver that registers another can make the vector reallocate, which
        // would destroy the callable while it is running.
        const std::function<void(const std::any&)> call = receivers_[i].call;
        Lifecycle::Guard(self.Id(), "SendMessage receiver", [&call, &arg] { call(arg); });
        // Once the component is gone, receivers_ is gone too; only locals may be touched from here
        // on.
        if (!self) {
            break;
        }
    }
    // True means a name matched, even if the receiver skipped a mismatched argument.
    return received;
}

void Component::ReportArgumentMismatch(std::string_view message, const Component& target,
                                       const std::type_info& expected) {
    LogWarn("SendMessage '{}' to '{}': the receiver takes {} and the argument is not one; skipped", message,
            target.Name(), Lifecycle::TypeName(expected));
}

}  // namespace engine
