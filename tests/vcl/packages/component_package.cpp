// A package with one unit that registers a component class.
#include "package_log.h"
#include "rtl/component.h"
#include "vcl/packages.h"

class TPackagedComponent : public TComponent {
    RTL_CLASS(TPackagedComponent)
public:
    using TComponent::TComponent;
};
const TClassInfo TPackagedComponent::StaticClass = {"TPackagedComponent", &TComponent::StaticClass,
                                                    &CreateInstance<TPackagedComponent>};

// The last argument matches the single entry in classes; the two must change together.
extern "C" void PackagedUnit_Register() {
    TClass classes[] = {&TPackagedComponent::StaticClass};
    RegisterComponents("Tests", classes, 1);
}

// Starting the package only logs: the class is registered when PackagedUnit_Register is called,
// not from here.
extern "C" void Initialize() { LogPackageEvent("component:Initialize"); }
extern "C" void Finalize() { LogPackageEvent("component:Finalize"); }
