// Panels whose contexts share objects (textures, buffers, display lists), in one group as WGL's own
// sharing is: joining two panels joins their groups, so chains, stars and cycles of SetSharedWith
// all end in one group. At each creation the new context shares with a member whose context is in
// the group's objects, so the order in which the panels are created does not matter; contexts
// made before a join are in other objects, so a new one takes them only when no member's context
// is in the group's. A member leaves when it is destroyed or told to share with nobody; the others
// stay one group.
#pragma once
#include <memory>
#include <vector>

class TOpenGLWrelPanel;
class TContextSharing;

struct TShareGroup {
    std::vector<TContextSharing*> Members;
};

class TContextSharing {
public:
    // The sharing of the panel `self`.
    explicit TContextSharing(TOpenGLWrelPanel& self) : FSelf(&self) {}
    TContextSharing(const TContextSharing&) = delete;
    TContextSharing& operator=(const TContextSharing&) = delete;
    ~TContextSharing() { Leave(); }

    // This one's group and `other`'s become one (made when neither has one).
    void Join(TContextSharing& other);
    void Leave();
    bool InGroup() const { return FGroup != nullptr; }
    TOpenGLWrelPanel& Panel() const { return *FSelf; }
    // The other members, for the one whose context is there, in the order they joined.
    std::vector<TOpenGLWrelPanel*> Others() const;
    // The member a new context of this one shares with: one whose context holds the group's
    // objects, else any with a context (whose objects become the group's); null when none has one.
    TContextSharing* Partner() const;
    // The new context shares with `partner` (null: it has no partner and its objects are the
    // group's); the context is gone.
    void Shared(TContextSharing* partner);
    void ContextGone() { FInObjects = false; }

private:
    bool HoldsGroupObjects() const;

    std::shared_ptr<TShareGroup> FGroup;
    TOpenGLWrelPanel* const FSelf;
    // The context this member has holds the group's objects.
    bool FInObjects = false;
};

// The panels `panel` shares objects with: the other members of its group.
std::vector<TOpenGLWrelPanel*> SharingPartners(TOpenGLWrelPanel& panel);
