// A DLL that is not a package: it has entry points but no package information.
extern "C" void Initialize() {}
extern "C" void Finalize() {}
