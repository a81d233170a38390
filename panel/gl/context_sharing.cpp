#include "panel/gl/context_sharing.h"
#include <algorithm>
#include <iterator>
#include <memory>
#include "panel/Topenglwrelpanel.h"
#include "panel/gl/creation_plan.h"
#include "panel/gl/panel_features.h"
#include "panel/gl/panel_internals.h"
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

namespace {

class TSharingStep : public TFeatureStep {
public:
    explicit TSharingStep(TOpenGLWrelPanel& panel) : FPanel(panel) {}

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
            plan.Report->Shared = true;
        } else {
            plan.Report->Steps.push_back("wglShareLists failed: nothing is shared");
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

std::unique_ptr<TFeatureStep> MakeSharingStep(TOpenGLWrelPanel& panel) { return std::make_unique<TSharingStep>(panel); }

void TOpenGLWrelPanel::SetSharedWith(TOpenGLWrelPanel* other) {
    if (other == this) throw Exception("SetSharedWith: a panel cannot share objects with itself");
    if (!other) {
        SharingOf(*this).Leave();
        return;
    }
    SharingOf(*this).Join(this, SharingOf(*other), other);
}
