/*
 * Builds the type tables through which forms are streamed by name, and the behaviour of the
 * components those tables describe. Property entries point at getters and setters, and class
 * records point at the property and handler tables and at the parent's record. Visual nesting is
 * kept apart from ownership: SetParentComponent and the destructor keep a component's parent link
 * and its parent's child list in agreement. LiveCount and LoadedNames are shared by the instances,
 * so a test must compare or clear them around its own work.
 */
#include "tests/rtl/form_fixture.h"
#include <algorithm>
#include <iterator>
#include <stdexcept>
#include "rtl/class_registry.h"
#include "rtl/exceptions.h"

namespace {

// The position of a name is the value of its enumerator, so the order must follow the enum: index
// 2 is "shDark" and shDark is 2.
const char* const ShadeNames[] = {"shNone", "shLight", "shDark"};
const char* const OptionNames[] = {"foAlpha", "foBeta",  "foGamma", "foDelta", "foEpsilon", "foZeta",
                                   "foEta",   "foTheta", "foIota",  "foKappa", "foSolo"};
const TTypeInfo ShadeType = MakeEnumType("TFixtureShade", ShadeNames, 3, TOrdType::UByte);
const TTypeInfo ShadesType = MakeSetType("TFixtureShades", &ShadeType, 1);
const TTypeInfo OptionType = MakeEnumType("TFixtureOption", OptionNames, 11, TOrdType::UByte);
// The last argument is the set's size in bytes and must match the TSet: 16 bits give 2 here, 8
// bits give 1 for the shades.
const TTypeInfo OptionsType = MakeSetType("TFixtureOptions", &OptionType, 2);
const TTypeInfo StyleType = MakeClassType("TFixtureStyle", &TFixtureStyle::StaticClass);
const TTypeInfo ComponentType = MakeClassType("TFixtureComponent", &TFixtureComponent::StaticClass);

// The default of Size repeats the initialiser of FSize. Change both together, so that a text
// without the property leaves a new object at its declared default.
const TPropInfo StyleProps[] = {
    StrProp<&TFixtureStyle::Name, &TFixtureStyle::SetName>("Name"),
    OrdProp<&TFixtureStyle::Shades, &TFixtureStyle::SetShades>("Shades", &ShadesType),
    OrdProp<&TFixtureStyle::Size, &TFixtureStyle::SetSize>("Size", &TypeInfo_Integer).WithDefault(10),
};

using C = TFixtureComponent;
// Version has a getter and no setter, which makes it read-only. Style has no setter either, but
// its own properties can still be set through dotted names such as Style.Size. The default of
// Options is the empty set as a bit mask, 0.
const TPropInfo ComponentProps[] = {
    OrdProp<&C::Left, &C::SetLeft>("Left", &TypeInfo_Integer),
    OrdProp<&C::Count, &C::SetCount>("Count", &TypeInfo_Byte).WithDefault(5),
    OrdProp<&C::Bits, &C::SetBits>("Bits", &TypeInfo_Char8).WithDefault(8),
    OrdProp<&C::Shade, &C::SetShade>("Shade", &ShadeType),
    OrdProp<&C::Visible, &C::SetVisible>("Visible", &TypeInfo_Boolean).WithDefault(1),
    OrdProp<&C::Options, &C::SetOptions>("Options", &OptionsType).WithDefault(0),
    FloatProp<&C::Scale, &C::SetScale>("Scale", &TypeInfo_Single),
    FloatProp<&C::Ratio, &C::SetRatio>("Ratio", &TypeInfo_Double),
    StrProp<&C::Caption, &C::SetCaption>("Caption"),
    StrProp<&C::Version>("Version"),
    ClassProp<&C::Style>("Style", &StyleType),
    ClassProp<&C::Buddy, &C::SetBuddy>("Buddy", &ComponentType),
    EventProp<&C::OnPing>("OnPing", &TypeInfo_TNotifyEvent),
};

// Text takes a string where Ping takes a sender, so it is a handler that exists by name but cannot
// be assigned to OnPing.
const TMethodEntry FormMethods[] = {
    PublishedMethod<TNotifyEvent, &TFixtureForm::Ping, TFixtureForm>("Ping", &TypeInfo_TNotifyEvent),
    PublishedMethod<TGetStrProc, &TFixtureForm::Text, TFixtureForm>("Text", &TypeInfo_TGetStrProc),
};

} // namespace

// There is no creation function because a style is never made from a class name: the constructor
// of TFixtureComponent makes it.
const TClassInfo TFixtureStyle::StaticClass = {"TFixtureStyle", &TPersistent::StaticClass, nullptr, StyleProps,
                                               std::size(StyleProps)};
const TClassInfo TFixtureComponent::StaticClass = {"TFixtureComponent", &TComponent::StaticClass,
                                                   &CreateInstance<TFixtureComponent>, ComponentProps,
                                                   std::size(ComponentProps)};
// The form adds handlers but no properties. Left, Caption and the others are reached through the
// parent record.
const TClassInfo TFixtureForm::StaticClass = {
    "TFixtureForm", &TFixtureComponent::StaticClass, &CreateInstance<TFixtureForm>, nullptr, 0,
    FormMethods,    std::size(FormMethods)};

int TFixtureComponent::LiveCount = 0;
std::vector<String> TFixtureComponent::LoadedNames;

TFixtureComponent::TFixtureComponent(TComponent* owner) : TComponent(owner), FStyle(new TFixtureStyle) { ++LiveCount; }

TFixtureComponent::~TFixtureComponent() {
    if (FParent) std::erase(FParent->FChildren, this);
    // Children are detached, not deleted. A child that outlived this object with FParent still set
    // would erase itself from a destroyed vector in its own destructor.
    for (TFixtureComponent* child : FChildren) child->FParent = nullptr;
    --LiveCount;
}

void TFixtureComponent::SetCaption(const String& caption) {
    // The check comes before the assignment, so a refused caption leaves the old one in place.
    // SetCount keeps its old value in the same way.
    if (caption == String("refused")) throw std::invalid_argument("caption refused");
    FCaption = caption;
}

void TFixtureComponent::SetCount(int count) {
    if (count == 13) throw EConvertError("13 is unlucky");
    FCount = count;
}

void TFixtureComponent::SetOptions(TFixtureOptions options) {
    OptionsSetWhileLoading = ComponentState().Contains(csLoading);
    // For example, [foBeta, foSolo] is stored as [foSolo], so the value read back can differ from
    // the value passed in.
    if (options.Contains(foSolo)) options = TFixtureOptions() << foSolo;
    FOptions = options;
}

void TFixtureComponent::SetParentComponent(TComponent* parent) {
    // Leaving the old parent first keeps a component in at most one child list. Setting the same
    // parent again moves it to the end of that list.
    if (FParent) std::erase(FParent->FChildren, this);
    // The class check makes the cast valid. Null, or a component of another class, leaves this one
    // without a parent.
    FParent = parent && parent->InheritsFrom(&TFixtureComponent::StaticClass) ? static_cast<TFixtureComponent*>(parent)
                                                                              : nullptr;
    if (FParent) FParent->FChildren.push_back(this);
}

void TFixtureComponent::GetChildren(std::vector<TComponent*>& children, TComponent*) {
    // Appends in the order in which the children were given this parent, and keeps what the caller
    // already has in the vector.
    children.insert(children.end(), FChildren.begin(), FChildren.end());
}

void TFixtureComponent::Loaded() {
    TComponent::Loaded();
    LoadedNames.push_back(Name());
}

void TFixtureComponent::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Clears the reference when the buddy is announced as removed, so that it does not point at a
    // destroyed component.
    if (operation == opRemove && component == FBuddy) FBuddy = nullptr;
}

// Tests call this repeatedly in one process, so registering the same record again has to be
// harmless.
void RegisterFormFixtureClasses() {
    RegisterClass(&TFixtureComponent::StaticClass);
    RegisterClass(&TFixtureForm::StaticClass);
}

void FillSampleForm(TFixtureForm* form) {
    form->SetName("Form1");
    form->SetLeft(-7);
    form->SetCount(200);
    form->SetBits(0);
    form->SetShade(shDark);
    form->SetVisible(false);
    // foAlpha is bit 0 and foKappa is bit 9, so the mask is 1 + 512 = 513 and both bytes of the
    // set are in use.
    form->SetOptions(TFixtureOptions() << foAlpha << foKappa);
    form->SetScale(0.1f);
    form->SetRatio(1.0 / 3.0);
    form->SetCaption(u"It's\r\ntwo lines \u00E9");
    form->Style()->SetName("Arial");
    form->OnPing = TNotifyEvent::Bind<&TFixtureForm::Ping>(form);

    // The form owns both the panel and the button, while the button's parent is the panel.
    // Ownership is therefore flat where the object tree is nested.
    auto* panel = new TFixtureComponent(form);
    panel->SetName("Panel1");
    panel->SetParentComponent(form);
    panel->SetBits(' ');
    panel->SetCaption(String(std::u16string(70, u'x')));
    panel->Style()->SetShades(TFixtureShades() << shLight << shDark);
    panel->OnPing = TNotifyEvent::Bind<&TFixtureForm::Ping>(form);

    auto* button = new TFixtureComponent(form);
    button->SetName("Button1");
    button->SetParentComponent(panel);
    button->SetBuddy(panel);
    button->SetOptions(TFixtureOptions() << foSolo);
    // The form now refers to a component that comes after it in the text, and the button refers
    // back to its own parent, so both directions of reference are covered.
    form->SetBuddy(button);
}
