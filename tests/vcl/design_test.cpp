#include <gtest/gtest.h>
#include "vcl/design.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"

namespace {

// A control that makes a component of its own while it is constructed.
class TCompound : public TCustomPanel {
    RTL_CLASS(TCompound)
public:
    explicit TCompound(TComponent* owner) : TCustomPanel(owner), part(new TComponent(this)) {}
    TComponent* part;
};
const TClassInfo TCompound::StaticClass = {"TCompound", &TCustomPanel::StaticClass, &CreateInstance<TCompound>};

TEST(DesignMode, ComponentsMadeForADesignerAndWhatTheyOwnAreDesigning) {
    TForm form(nullptr);
    auto* compound = static_cast<TCompound*>(CreateDesignComponent(&TCompound::StaticClass, &form, &form));
    EXPECT_TRUE(compound->ComponentState().Contains(csDesigning));
    EXPECT_TRUE(compound->part->ComponentState().Contains(csDesigning));
    EXPECT_EQ(compound->Parent(), &form);
    EXPECT_EQ(compound->Owner(), &form);
    EXPECT_FALSE(form.ComponentState().Contains(csDesigning));
    EXPECT_THROW(CreateDesignComponent(&TCustomForm::StaticClass, &form), Exception);
}

} // namespace
