/*
 * Checks CreateDesignComponent with two panel classes: one that makes a component in its
 * constructor, and one that throws when its window is about to be made. The first shows that the
 * design state reaches owned components, the second that a failed placement leaves nothing behind.
 */
#include <gtest/gtest.h>
#include "vcl/design.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace {

// A control that makes a component of its own while it is constructed.
class TCompound : public TCustomPanel {
    RTL_CLASS(TCompound)
public:
    // The part is owned by the compound and exists before the constructor returns, so marking the
    // finished compound alone would miss it.
    explicit TCompound(TComponent* owner) : TCustomPanel(owner), part(new TComponent(this)) {}
    TComponent* part;
};
const TClassInfo TCompound::StaticClass = {"TCompound", &TCustomPanel::StaticClass, &CreateInstance<TCompound>};

// A control whose window cannot be made.
class TUnplaceable : public TCustomPanel {
    RTL_CLASS(TUnplaceable)
public:
    explicit TUnplaceable(TComponent* owner) : TCustomPanel(owner) { ++Alive; }
    ~TUnplaceable() override { --Alive; }
    static inline int Alive = 0;

protected:
    // Runs while the window is being made, after the constructor has finished.
    void CreateParams(TCreateParams&) override { throw Exception("no window for this one"); }
};
const TClassInfo TUnplaceable::StaticClass = {"TUnplaceable", &TCustomPanel::StaticClass,
                                              &CreateInstance<TUnplaceable>};

TEST(DesignMode, ComponentsMadeForADesignerAndWhatTheyOwnAreDesigning) {
    TForm form(nullptr);
    auto* compound = static_cast<TCompound*>(CreateDesignComponent(&TCompound::StaticClass, &form, &form));
    EXPECT_TRUE(compound->ComponentState().Contains(csDesigning));
    EXPECT_TRUE(compound->part->ComponentState().Contains(csDesigning));
    EXPECT_EQ(compound->Parent(), &form);
    EXPECT_EQ(compound->Owner(), &form);
    // The state spreads down to owned components, not up to the owner.
    EXPECT_FALSE(form.ComponentState().Contains(csDesigning));
    EXPECT_THROW(CreateDesignComponent(&TCustomForm::StaticClass, &form), Exception);
}

TEST(DesignMode, AComponentThatCannotBePlacedIsFreed) {
    TForm form(nullptr);
    // With the form's window already there, placing a child calls for the child's window at once
    // and so reaches the throw.
    form.HandleNeeded();
    for (TComponent* owner : {static_cast<TComponent*>(nullptr), static_cast<TComponent*>(&form)}) {
        SCOPED_TRACE(owner ? "owned by the form" : "without an owner");
        EXPECT_THROW(CreateDesignComponent(&TUnplaceable::StaticClass, owner, &form), Exception);
        EXPECT_EQ(TUnplaceable::Alive, 0);
        EXPECT_EQ(form.ControlCount(), 0);
        EXPECT_EQ(form.ComponentCount(), 0);
    }
}

} // namespace
