#include "panel/gl/context_sharing.h"
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/extensions.h"
#include "rtl/exceptions.h"

void TContextSharing::Join(TOpenGLWrelPanel* self, TContextSharing& other, TOpenGLWrelPanel* otherPanel) {
    FSelf = self;
    other.FSelf = otherPanel;
    if (!other.FGroup) {
        other.FGroup = std::make_shared<TShareGroup>();
        other.FGroup->Members.push_back(&other);
    }
    if (FGroup == other.FGroup) return;
    if (!FGroup) {
        FGroup = other.FGroup;
        FGroup->Members.push_back(this);
        return;
    }
    // Every member of this one's group moves over; the old group goes with the last reference.
    const std::shared_ptr<TShareGroup> former = FGroup;
    for (TContextSharing* member : former->Members) {
        member->FGroup = other.FGroup;
        other.FGroup->Members.push_back(member);
    }
}

void TContextSharing::Leave() {
    if (!FGroup) return;
    std::erase(FGroup->Members, this);
    FGroup.reset();
}

std::vector<TOpenGLWrelPanel*> TContextSharing::Others() const {
    std::vector<TOpenGLWrelPanel*> others;
    if (FGroup)
        for (const TContextSharing* member : FGroup->Members)
            if (member != this) others.push_back(member->FSelf);
    return others;
}

void TOpenGLWrelPanel::SetSharedWith(TOpenGLWrelPanel* other) {
    if (other == this) throw Exception("SetSharedWith: a panel cannot share objects with itself");
    if (!other) {
        if (FExtensions) FExtensions->Sharing.Leave();
        return;
    }
    Extensions().Sharing.Join(this, other->Extensions().Sharing, other);
}

// Any member's context will do: all of them share one set of objects.
HGLRC TOpenGLWrelPanel::SharingPartnerContext() const {
    for (const TOpenGLWrelPanel* other : FExtensions->Sharing.Others())
        if (other->FRC) return other->FRC;
    return nullptr;
}
