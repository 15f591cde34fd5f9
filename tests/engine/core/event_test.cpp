/*
 * Subscribes object-and-method pairs and lambdas to events, invokes them and compares the recorded
 * calls. Besides order and plain removal, it covers listeners that change the event while it is
 * being invoked: a removed listener is skipped from that moment, an added one waits for the next
 * invocation. The recorders live outside the event and are reached by pointer or reference, so
 * they must outlive the invocations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.hpp"

using engine::Event;

namespace {

// Writes label and value to a shared vector, which lets the order across listeners be compared.
// The pointer must be set before OnValue runs, because it is dereferenced unchecked.
struct Listener {
    std::vector<std::string>* calls = nullptr;
    std::string label;
    void OnValue(int value) { calls->push_back(label + ":" + std::to_string(value)); }
};

TEST(EventTest, InvokesInSubscriptionOrderAndRemovesByPairOrToken) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    Event<int> event;
    event.Subscribe(&a, &Listener::OnValue);
    const auto token = event.Subscribe([&calls](int v) { calls.push_back("lambda:" + std::to_string(v)); });
    event.Subscribe(&b, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "lambda:1", "b:1"}));

    calls.clear();
    event.Unsubscribe(&a, &Listener::OnValue);
    event.Unsubscribe(token);
    // Removing the same pair a second time finds nothing and must leave the remaining listener
    // alone.
    event.Unsubscribe(&a, &Listener::OnValue);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:2"}));
    EXPECT_EQ(event.Count(), 1U);
}

TEST(EventTest, ListenersRemovedDuringInvocationAreNotCalledAfterwards) {
    struct Case {
        const char* what;
        int removeIndex;  // listener removed by listener 1
        std::vector<int> firstCall;
        std::vector<int> secondCall;
    };
    // Listener 1 sits in the middle, so index 2 is still to come and drops out of the current
    // call, giving {0, 1}. Index 0 has already run, so its removal shows only in the second call,
    // as {1, 2}.
    const Case cases[] = {
        {"removes itself", 1, {0, 1, 2}, {0, 2}},
        {"removes a later one", 2, {0, 1}, {0, 1}},
        {"removes an earlier one", 0, {0, 1, 2}, {1, 2}},
    };
    for (const Case& c : cases) {
        Event<> event;
        std::vector<int> called;
        std::vector<Event<>::Token> tokens(3);
        tokens[0] = event.Subscribe([&called] { called.push_back(0); });
        tokens[1] = event.Subscribe([&] {
            called.push_back(1);
            // The token is looked up when the listener runs, by which time the three slots are
            // filled. If listener 1 is still subscribed on the second invocation, it removes the
            // same token again, which must do no harm.
            event.Unsubscribe(tokens[static_cast<std::size_t>(c.removeIndex)]);
        });
        tokens[2] = event.Subscribe([&called] { called.push_back(2); });
        event.Invoke();
        EXPECT_EQ(called, c.firstCall) << c.what;
        called.clear();
        event.Invoke();
        EXPECT_EQ(called, c.secondCall) << c.what;
    }
}

TEST(EventTest, ListenersAddedDuringInvocationWaitForTheNextOne) {
    Event<> event;
    int late = 0;
    event.Subscribe([&] { event.Subscribe([&late] { ++late; }); });
    event.Invoke();
    EXPECT_EQ(late, 0);
    // This runs the listener added by the first call and adds another that has to wait, so the
    // count is 1 and not 2.
    event.Invoke();
    EXPECT_EQ(late, 1);
}

TEST(EventTest, ClearingOrRemovingAnOwnerDuringInvocationStopsTheRest) {
    std::vector<std::string> calls;
    Listener owner{&calls, "owner"};
    Event<int> event;
    event.Subscribe([&](int) { event.UnsubscribeOwner(&owner); });
    event.Subscribe(&owner, &Listener::OnValue);
    event.Invoke(3);
    EXPECT_TRUE(calls.empty());

    int count = 0;
    Event<> cleared;
    cleared.Subscribe([&] {
        ++count;
        cleared.Clear();
    });
    cleared.Subscribe([&count] { ++count; });
    cleared.Invoke();
    cleared.Invoke();
    // The first listener counts once and clears the event. The second is not reached, and the
    // second invocation finds nobody.
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(cleared.Empty());
}

}  // namespace
