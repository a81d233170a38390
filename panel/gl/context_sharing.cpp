#include "panel/gl/context_sharing.h"
#include <algorithm>
#include <iterator>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/extensions.h"
#include "rtl/exceptions.h"

void TContextSharing::Join(TOpenGLWrelPanel* self, TContextSharing& other, TOpenGLWrelPanel* otherPanel) {
    Leave();
    if (!other.FGroup) {
        other.FGroup = std::make_shared<TShareGroup>();
        other.FGroup->Members.push_back(otherPanel);
        other.FSelf = otherPanel;
    }
    FGroup = other.FGroup;
    FSelf = self;
    FGroup->Members.push_back(self);
}

void TContextSharing::Leave() {
    if (!FGroup) return;
    std::erase(FGroup->Members, FSelf);
    FGroup.reset();
    FSelf = nullptr;
}

std::vector<TOpenGLWrelPanel*> TContextSharing::Others() const {
    std::vector<TOpenGLWrelPanel*> others;
    if (FGroup)
        std::copy_if(FGroup->Members.begin(), FGroup->Members.end(), std::back_inserter(others),
                     [this](TOpenGLWrelPanel* p) { return p != FSelf; });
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
