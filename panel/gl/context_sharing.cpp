#include "panel/gl/context_sharing.h"
#include <memory>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/creation_plan.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/panel_internals.h"
#include "rtl/exceptions.h"

void TContextSharing::Join(TContextSharing& other) {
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

namespace {

class TSharingStep : public TFeatureStep {
public:
    explicit TSharingStep(TOpenGLWrelPanel& panel) : Sharing(panel), FPanel(panel) {}

    TContextSharing Sharing;

    bool Requested() const override { return Sharing.InGroup(); }
    // Any member's context will do: all of them share one set of objects.
    void Prepare(TCreationPlan& plan) override {
        for (TOpenGLWrelPanel* other : Sharing.Others())
            if (const HGLRC rc = TPanelInternals::RC(*other)) {
                plan.SharePartner = rc;
                return;
            }
    }
    // After a requested context (made sharing already), before the font lists: a context that
    // shares must not hold objects of its own yet.
    bool ContextMade(TCreationPlan& plan) override {
        if (!plan.SharePartner || plan.ContextShared) return true;
        if (wglShareLists(plan.SharePartner, plan.RC())) {
            plan.ContextShared = true;
        } else {
            plan.Notes.push_back("wglShareLists failed: nothing is shared");
            TPanelInternals::ReportSystemError(FPanel, "wglShareLists:");
        }
        return true;
    }

private:
    TOpenGLWrelPanel& FPanel;
};

TContextSharing& SharingOf(TOpenGLWrelPanel& panel) {
    return TPanelInternals::Features(panel).Get<TSharingStep>().Sharing;
}

} // namespace

std::vector<TOpenGLWrelPanel*> SharingPartners(TOpenGLWrelPanel& panel) { return SharingOf(panel).Others(); }

std::unique_ptr<TFeatureStep> MakeSharingStep(TOpenGLWrelPanel& panel) { return std::make_unique<TSharingStep>(panel); }

void TOpenGLWrelPanel::SetSharedWith(TOpenGLWrelPanel* other) {
    if (other == this) throw Exception("SetSharedWith: a panel cannot share objects with itself");
    if (!other) {
        SharingOf(*this).Leave();
        return;
    }
    SharingOf(*this).Join(SharingOf(*other));
}
