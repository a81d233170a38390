// Panels whose contexts share objects (textures, buffers, display lists), in one group as WGL's own
// sharing is: joining two panels joins their groups, so chains, stars and cycles of SetSharedWith
// all end in one group. At each creation the new context shares with whichever member has a
// context then, so the order in which the panels are created does not matter. A member leaves when
// it is destroyed or told to share with nobody; the others stay one group.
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
    // The other members, for the one whose context is there, in the order they joined.
    std::vector<TOpenGLWrelPanel*> Others() const;

private:
    std::shared_ptr<TShareGroup> FGroup;
    TOpenGLWrelPanel* const FSelf;
};

// The panels `panel` shares objects with: the other members of its group.
std::vector<TOpenGLWrelPanel*> SharingPartners(TOpenGLWrelPanel& panel);
