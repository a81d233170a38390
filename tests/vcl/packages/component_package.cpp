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

static void RegisterUnit() {
    TClass classes[] = {&TPackagedComponent::StaticClass};
    RegisterComponents("Tests", classes, 1);
}

static const char* const Requires[] = {"vcl160", "test_base_pkg"};
static const TPackageUnit Units[] = {{"PackagedUnit", &RegisterUnit}};
static const TPackageInfo Info = {PackageInfoVersion, "Test component package", Requires, 2, Units, 1};

extern "C" const TPackageInfo* PackageInfo() { return &Info; }
extern "C" void Initialize() { LogPackageEvent("component:Initialize"); }
extern "C" void Finalize() { LogPackageEvent("component:Finalize"); }
