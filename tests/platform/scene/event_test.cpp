// The notification template: order, changes during a raise, dead targets, and raising
// without allocating.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/scene/Event.h"
#include "support/TestWorld.h"

// Every allocation of this program is counted, so a test can see that a raise makes none.
namespace {
std::atomic<long> g_allocations{0};
}
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using platform::Notification;

// Each listener writes its name into a shared log when called.
class Listener : public platform::Component {
public:
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void(int)> also;
    int sum = 0;
    void OnValue(int v) {
        log->push_back(name + ":" + std::to_string(v));
        sum += v;
        if (also) also(v);
    }
    void OnOther(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
    void Count(int v) { sum += v; }
};

class Events : public ::testing::Test {
protected:
    test::TestWorld tw;
    std::vector<std::string> log;
    Notification<int> n;
    Listener* Make(const std::string& name) {
        auto* l = tw.Make<Listener>(name);
        l->name = name;
        l->log = &log;
        return l;
    }
};

TEST_F(Events, RaisesInSubscriptionOrderAndUnsubscribesByTargetAndHandler) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    n.Subscribe(a, &Listener::OnValue);
    n.Subscribe(b, &Listener::OnValue);
    n.Subscribe(a, &Listener::OnOther);
    n.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a-other:1"}));

    log.clear();
    n.Unsubscribe(a, &Listener::OnValue);  // only that pair goes
    n.Unsubscribe(b, &Listener::OnOther);  // not subscribed: nothing happens
    n.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b:2", "a-other:2"}));
    EXPECT_EQ(n.Count(), 2u);
}

TEST_F(Events, CallablesWithAndWithoutTargets) {
    Listener* a = Make("a");
    int heard = 0, listened = 0;
    n.Subscribe<Listener>(
        a, [&](int v) { heard += v; }, 7);
    n.Listen([&](int v) { listened += v; }, 9);
    n.Raise(3);
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(listened, 3);
    n.Unsubscribe(a, 7);
    n.Unlisten(9);
    n.Raise(3);
    EXPECT_EQ(heard + listened, 6);
    EXPECT_EQ(n.Count(), 0u);
}

TEST_F(Events, ChangesDuringARaiseApplyFromTheNextRaise) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    n.Subscribe(a, &Listener::OnValue);
    n.Subscribe(b, &Listener::OnValue);
    // a's handler drops b and adds c: this raise still calls b and not c.
    a->also = [&](int v) {
        if (v != 1) return;
        n.Unsubscribe(b, &Listener::OnValue);
        n.Subscribe(c, &Listener::OnValue);
    };
    n.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
    log.clear();
    n.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "c:2"}));
}

TEST_F(Events, NestedRaisesSeeTheChangesMadeBeforeThem) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    n.Subscribe(a, &Listener::OnValue);
    n.Subscribe(b, &Listener::OnValue);
    // While raising 1, a drops b, adds c, then raises 2 inside: the nested raise begins
    // after both changes and sees them; the outer raise goes on with its own list.
    a->also = [&](int v) {
        if (v != 1) return;
        n.Unsubscribe(b, &Listener::OnValue);
        n.Subscribe(c, &Listener::OnValue);
        n.Raise(2);
    };
    n.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2", "c:2", "b:1"}));
    log.clear();
    n.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "c:3"}));
    EXPECT_EQ(n.Count(), 2u);
}

TEST_F(Events, SubscribeAndUnsubscribeOfTheSamePairInsideARaiseCancel) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    n.Subscribe(a, &Listener::OnValue);
    a->also = [&](int v) {
        if (v != 1) return;
        n.Subscribe(b, &Listener::OnValue);
        n.Unsubscribe(b, &Listener::OnValue);
        n.Unsubscribe(a, &Listener::OnValue);
        n.Subscribe(a, &Listener::OnValue);
    };
    n.Raise(1);
    log.clear();
    n.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2"}));
}

TEST_F(Events, UnsubscribeRemovesOneOfAPairSubscribedAgainDuringARaise) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    n.Subscribe(a, &Listener::OnValue);
    n.Subscribe(b, &Listener::OnValue);
    // The pair is in the main list and, subscribed again during the raise, waits aside too:
    // one unsubscribe removes one of the two.
    b->also = [&](int v) {
        if (v != 1) return;
        n.Subscribe(a, &Listener::OnValue);
        n.Unsubscribe(a, &Listener::OnValue);
    };
    n.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
    log.clear();
    n.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b:2", "a:2"}));
    EXPECT_EQ(n.Count(), 2u);
}

TEST_F(Events, DestroyedTargetsAreSkippedAndDropped) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    n.Subscribe(a, &Listener::OnValue);
    n.Subscribe(b, &Listener::OnValue);
    n.Subscribe<Listener>(b, [&](int) { log.push_back("b-callable"); });
    platform::Destroy(b->GetObject());
    tw.Step();
    n.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
    EXPECT_EQ(n.Count(), 1u);

    // A target whose destruction was asked for still hears raises until the frame ends.
    Listener* c = Make("c");
    Listener* d = Make("d");
    n.Subscribe(c, &Listener::OnValue);
    n.Subscribe(d, &Listener::OnValue);
    a->also = [&](int) { platform::Destroy(d->GetObject()); };
    log.clear();
    n.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "c:2", "d:2"}));
    tw.Step();
    log.clear();
    a->also = nullptr;
    n.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "c:3"}));
}

TEST_F(Events, ClearInsideARaise) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    n.Subscribe(a, &Listener::OnValue);
    n.Subscribe(b, &Listener::OnValue);
    a->also = [&](int) { n.Clear(); };
    n.Raise(1);
    EXPECT_EQ(n.Count(), 0u);
    log.clear();
    n.Raise(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(Events, RaisingDoesNotAllocate) {
    std::vector<Listener*> ls;
    for (int i = 0; i < 50; ++i) {
        Listener* l = Make("l");
        n.Subscribe(l, &Listener::Count);
        ls.push_back(l);
    }
    int listened = 0;
    n.Listen([&](int v) { listened += v; });
    Notification<const std::string&> text;
    text.Subscribe<Listener>(ls[0],
                             [&](const std::string& s) { listened += static_cast<int>(s.size()); });
    const std::string message(100, 'x');  // too long for the short-string buffer
    n.Raise(1);                           // the first raise settles anything lazily made
    text.Raise(message);

    const long before = g_allocations.load();
    for (int i = 0; i < 100; ++i) {
        n.Raise(1);
        text.Raise(message);
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(ls[0]->sum, 101);
}

}  // namespace
