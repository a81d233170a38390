// Panels whose contexts share objects (textures, buffers, display lists). A panel joins a group; at
// each creation its new context shares with whichever member has a context then, so the order in
// which the panels are created does not matter. A member leaves the group when it is destroyed.
#pragma once
#include <memory>
#include <vector>

class TOpenGLWrelPanel;

struct TShareGroup {
    std::vector<TOpenGLWrelPanel*> Members;
};

class TContextSharing {
public:
    TContextSharing() = default;
    TContextSharing(const TContextSharing&) = delete;
    TContextSharing& operator=(const TContextSharing&) = delete;
    ~TContextSharing() { Leave(); }

    // `self` joins `other`'s group (making one when `other` has none); it leaves any former group.
    void Join(TOpenGLWrelPanel* self, TContextSharing& other, TOpenGLWrelPanel* otherPanel);
    void Leave();
    bool InGroup() const { return FGroup != nullptr; }
    // The other members, for the one whose context is there.
    std::vector<TOpenGLWrelPanel*> Others() const;

private:
    std::shared_ptr<TShareGroup> FGroup;
    TOpenGLWrelPanel* FSelf = nullptr;
};
