/*
 * Exercises the component base classes with one small subclass that records what happens to it:
 * its tag when freed, the components it is told are going, and the sender of an event. The tests
 * build owner and child trees, free parts of them in differing orders, and read those records
 * back. Others look classes up by name, bind an event to a member, and check the message of a
 * refused assignment.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "rtl/class_registry.h"
#include "rtl/component.h"
#include "rtl/exceptions.h"

namespace {

// Shared by the whole file: every TTracked destructor appends its tag, so a test that reads the
// list has to clear it first.
std::vector<int> g_freed;

class TTracked : public TComponent {
    RTL_CLASS(TTracked)
public:
    explicit TTracked(TComponent* owner) : TComponent(owner) {}
    ~TTracked() override { g_freed.push_back(Tag()); }
    void Handler(TObject* sender) { last_sender = sender; }
    TObject* last_sender = nullptr;
    std::vector<TComponent*> removed;

protected:
    // The inherited handling runs first, so the record is made after the base class has reacted.
    // Only removals are kept.
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove) removed.push_back(component);
    }
};

const TClassInfo TTracked::StaticClass = {"TTracked", &TComponent::StaticClass, &CreateInstance<TTracked>};

} // namespace

TEST(Component, OwnerFreesOwnedInReverseOrderOfInsertion) {
    g_freed.clear();
    auto* owner = new TComponent(nullptr);
    for (int i = 1; i <= 3; ++i) (new TTracked(owner))->SetTag(i);
    EXPECT_EQ(owner->ComponentCount(), 3);
    // Frees the three children as well, so the test never deletes them itself; tags 1, 2, 3 must
    // come back as 3, 2, 1.
    delete owner;
    EXPECT_EQ(g_freed, (std::vector<int>{3, 2, 1}));
}

TEST(Component, FreeingAnOwnedComponentRemovesItFromItsOwner) {
    TComponent owner(nullptr);
    auto* child = new TTracked(&owner);
    delete child;
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Component, FreeNotificationReachesAComponentOfAnotherOwnerEitherWayRound) {
    for (bool referrerFreedFirst : {false, true}) {
        SCOPED_TRACE(referrerFreedFirst ? "referrer freed first" : "target freed first");
        TComponent targetOwner(nullptr), referrerOwner(nullptr);
        auto* target = new TTracked(&targetOwner);
        auto* referrer = new TTracked(&referrerOwner);
        target->FreeNotification(referrer);
        // Registering twice is deliberate: the size check below expects a single notice all the
        // same.
        target->FreeNotification(referrer);
        if (referrerFreedFirst) {
            // The target must not tell a referrer that is gone.
            delete referrer;
            delete target;
            continue;
        }
        // Kept as a number before the delete, because a pointer's value cannot be relied on once
        // its object is gone.
        const auto targetAddress = reinterpret_cast<std::uintptr_t>(target);
        delete target;
        ASSERT_EQ(referrer->removed.size(), 1u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(referrer->removed[0]), targetAddress);
    }
}

TEST(Component, DesignModeReachesOwnedComponents) {
    TComponent owner(nullptr);
    // One child exists before the mode is set and one is made after, so both spreading to present
    // children and inheriting at insertion are covered.
    auto* before = new TTracked(&owner);
    owner.SetDesigning(true);
    auto* after = new TTracked(&owner);
    EXPECT_TRUE(before->ComponentState().Contains(csDesigning));
    EXPECT_TRUE(after->ComponentState().Contains(csDesigning));
}

TEST(ClassRegistry, VirtualConstructionByName) {
    RegisterClass(&TTracked::StaticClass);
    TComponent owner(nullptr);
    // The lower-case spelling must still find TTracked. For a missing name FindClass throws, while
    // GetClass returns null.
    TClass cls = FindClass("ttracked");
    TComponent* made = cls->Create(&owner);
    EXPECT_STREQ(made->ClassName(), "TTracked");
    EXPECT_TRUE(made->InheritsFrom(&TComponent::StaticClass));
    EXPECT_EQ(made->Owner(), &owner);
    EXPECT_THROW(FindClass("TMissing"), EClassNotFound);
    EXPECT_EQ(GetClass("TMissing"), nullptr);
    UnRegisterClass(&TTracked::StaticClass);
}

TEST(Closure, AssignedExactlyWhenCodeIsSetAndBindsMembers) {
    TNotifyEvent e;
    EXPECT_FALSE(e.Assigned());
    TTracked target(nullptr);
    e = TNotifyEvent::Bind<&TTracked::Handler>(&target);
    ASSERT_TRUE(e.Assigned());
    e(&target);
    EXPECT_EQ(target.last_sender, &target);
    // An object without code does not count as assigned.
    EXPECT_FALSE(TNotifyEvent(&target, nullptr).Assigned());
}

// An assignment neither class knows how to make names what was assigned to what, nil included.
TEST(Persistent, AnAssignmentNoClassKnowsNamesSourceAndDestination) {
    TTracked component(nullptr), other(nullptr);
    const struct {
        TPersistent* source;
        const char* message;
    } cases[] = {
        {&other, "Cannot assign a TTracked to a TTracked"},
        {nullptr, "Cannot assign a nil to a TTracked"},
    };
    for (const auto& c : cases) {
        try {
            component.Assign(c.source);
            ADD_FAILURE() << "no EConvertError";
        } catch (const EConvertError& e) { EXPECT_EQ(e.Message().ToUtf8(), c.message); }
    }
}
