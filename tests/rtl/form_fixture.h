// Classes with one published property of every kind, for the form streaming tests and the fuzzer.
#pragma once
#include <memory>
#include <vector>
#include "rtl/component.h"

enum TFixtureShade { shNone, shLight, shDark };
using TFixtureShades = TSet<TFixtureShade, 8>;
// Eleven options, so the set takes 16 bits.
enum TFixtureOption { foAlpha, foBeta, foGamma, foDelta, foEpsilon, foZeta, foEta, foTheta, foIota, foKappa, foSolo };
using TFixtureOptions = TSet<TFixtureOption, 16>;

// A persistent sub-object, streamed under dotted names.
class TFixtureStyle : public TPersistent {
    RTL_CLASS(TFixtureStyle)
public:
    const String& Name() const { return FName; }
    void SetName(const String& name) { FName = name; }
    TFixtureShades Shades() const { return FShades; }
    void SetShades(TFixtureShades shades) { FShades = shades; }
    int Size() const { return FSize; }
    void SetSize(int size) { FSize = size; }

private:
    String FName;
    TFixtureShades FShades;
    int FSize = 10;
};

class TFixtureComponent : public TComponent {
    RTL_CLASS(TFixtureComponent)
public:
    explicit TFixtureComponent(TComponent* owner);
    ~TFixtureComponent() override;
    // Instances alive now, to show that a failed read leaves none behind.
    static int LiveCount;
    // Names of the components whose Loaded ran, in order.
    static std::vector<String> LoadedNames;

    int Left() const { return FLeft; }
    void SetLeft(int left) { FLeft = left; }
    int Count() const { return FCount; }
    // Refuses 13 with an Exception.
    void SetCount(int count);
    unsigned char Bits() const { return FBits; }
    void SetBits(unsigned char bits) { FBits = bits; }
    TFixtureShade Shade() const { return FShade; }
    void SetShade(TFixtureShade shade) { FShade = shade; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }
    TFixtureOptions Options() const { return FOptions; }
    // foSolo stands alone: it clears every other option.
    void SetOptions(TFixtureOptions options);
    float Scale() const { return FScale; }
    void SetScale(float scale) { FScale = scale; }
    double Ratio() const { return FRatio; }
    void SetRatio(double ratio) { FRatio = ratio; }
    const String& Caption() const { return FCaption; }
    // Refuses 'refused' with a standard exception rather than an Exception.
    void SetCaption(const String& caption);
    String Version() const { return String("1.0"); }
    TFixtureStyle* Style() const { return FStyle.get(); }
    TFixtureComponent* Buddy() const { return FBuddy; }
    void SetBuddy(TFixtureComponent* buddy) { FBuddy = buddy; }
    TNotifyEvent OnPing;

    // Whether csLoading was set when SetOptions last ran.
    bool OptionsSetWhileLoading = false;

    bool HasParent() const override { return FParent != nullptr; }
    TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(TComponent* parent) override;
    void GetChildren(std::vector<TComponent*>& children, TComponent* root) override;
    void Loaded() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    int FLeft = 0;
    int FCount = 5;
    unsigned char FBits = 8;
    TFixtureShade FShade = shNone;
    bool FVisible = true;
    TFixtureOptions FOptions;
    float FScale = 0;
    double FRatio = 0;
    String FCaption;
    std::unique_ptr<TFixtureStyle> FStyle;
    TFixtureComponent* FBuddy = nullptr;
    TFixtureComponent* FParent = nullptr;
    std::vector<TFixtureComponent*> FChildren;
};

// A root with published handlers for the events of its components.
class TFixtureForm : public TFixtureComponent {
    RTL_CLASS(TFixtureForm)
public:
    using TFixtureComponent::TFixtureComponent;
    void Ping(TObject* sender) { LastPinged = sender; }
    void Text(const String& text) { LastText = text; }
    TObject* LastPinged = nullptr;
    String LastText;
};

void RegisterFormFixtureClasses();
// Gives form every kind of property a value off its default, and two nested children.
void FillSampleForm(TFixtureForm* form);
