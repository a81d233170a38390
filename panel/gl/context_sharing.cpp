/*
 * Keeps panels in groups whose contexts share OpenGL objects. SetSharedWith changes only the
 * membership; the sharing itself happens when a context is next created, where Prepare picks a
 * partner and ContextMade shares with it or notes that it was done already. The members hold their
 * group by shared_ptr, and the group lists them by raw pointer, so a member must be off the list
 * before it is destroyed. FInObjects marks a member whose context is in the group's objects.
 */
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
    // Without this return, members of one group would be listed twice.
    if (FGroup == other.FGroup) return;
    // The joined group keeps its objects where a context holds them, else this one's; the
    // contexts of the other side hold objects the group no longer shares.
    const std::vector<TContextSharing*> mine = FGroup ? FGroup->Members : std::vector<TContextSharing*>{this};
    const auto holds = [](const std::vector<TContextSharing*>& members) {
        for (const TContextSharing* member : members)
            if (member->HoldsGroupObjects()) return true;
        return false;
    };
    for (TContextSharing* member : holds(other.FGroup->Members) ? mine : other.FGroup->Members)
        member->FInObjects = false;
    // Every member of this one's group moves over; the old group goes with the last reference.
    for (TContextSharing* member : mine) {
        // Replacing the last reference frees the old group and its list; the loop can go on
        // because `mine` is a copy.
        member->FGroup = other.FGroup;
        other.FGroup->Members.push_back(member);
    }
}

// The entry is erased before the reference is dropped, as dropping it may free the group. Those
// who stay keep the group.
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

// The mark alone is not enough: the panel must also have a context now.
bool TContextSharing::HoldsGroupObjects() const { return FInObjects && TPanelInternals::RC(*FSelf); }

// A member holding the group's objects wins over an earlier one that merely has a context: with B
// having a context and C holding the objects, C is returned. Null means nobody else has a context.
TContextSharing* TContextSharing::Partner() const {
    if (!FGroup) return nullptr;
    TContextSharing* withContext = nullptr;
    for (TContextSharing* member : FGroup->Members) {
        if (member == this) continue;
        if (member->HoldsGroupObjects()) return member;
        if (!withContext && TPanelInternals::RC(*member->FSelf)) withContext = member;
    }
    return withContext;
}

// With no partner, this context is the one that starts the group's objects.
void TContextSharing::Shared(TContextSharing* partner) {
    FInObjects = true;
    if (partner) partner->FInObjects = true;
}

namespace {

class TSharingStep : public TFeatureStep {
public:
    explicit TSharingStep(TOpenGLWrelPanel& panel) : Sharing(panel), FPanel(panel) {}

    TContextSharing Sharing;

    bool Requested() const override { return Sharing.InGroup(); }
    void Prepare(TCreationPlan& plan) override {
        // Set anew for each creation, so a partner from an earlier one is not kept.
        FPartner = Sharing.Partner();
        if (FPartner) plan.SharePartner = TPanelInternals::RC(FPartner->Panel());
    }
    // After a requested context (made sharing already), before the font lists: a context that
    // shares must not hold objects of its own yet.
    bool ContextMade(TCreationPlan& plan) override {
        if (!plan.SharePartner || plan.ContextShared) {
            Sharing.Shared(FPartner);
            return true;
        }
        // The partner comes first, as the one whose objects are shared; the new context receives
        // them.
        if (wglShareLists(plan.SharePartner, plan.RC())) {
            plan.ContextShared = true;
            Sharing.Shared(FPartner);
        } else {
            // A failure does not stop the creation: the context stays, unshared and unmarked.
            plan.Notes.push_back("wglShareLists failed: nothing is shared");
            TPanelInternals::ReportSystemError(FPanel, "wglShareLists:");
        }
        return true;
    }
    void Teardown() override { Sharing.ContextGone(); }

private:
    TOpenGLWrelPanel& FPanel;
    TContextSharing* FPartner = nullptr;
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
    // The panel does not leave its present group first, so its whole group moves along into the
    // other one.
    SharingOf(*this).Join(SharingOf(*other));
}
