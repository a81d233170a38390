/*
 * Keeps one process-wide list of class descriptors in registration order, without duplicates, and
 * finds them by linear search.
 */
#include "rtl/class_registry.h"
#include <vector>
#include "rtl/exceptions.h"

namespace {
// A local static is built on first use, so registration from another file's static initialiser
// finds the list ready.
std::vector<TClass>& Registry() {
    static std::vector<TClass> classes;
    return classes;
}
} // namespace

void RegisterClass(TClass cls) {
    for (TClass c : Registry())
        if (c == cls) return;
    Registry().push_back(cls);
}

void UnRegisterClass(TClass cls) {
    auto& r = Registry();
    for (auto it = r.begin(); it != r.end(); ++it)
        if (*it == cls) {
            r.erase(it);
            return;
        }
}

TClass GetClass(const char* name) {
    for (TClass c : Registry())
        if (SameText(c->Name, name)) return c;
    return nullptr;
}

TClass FindClass(const char* name) {
    TClass c = GetClass(name);
    if (!c) throw EClassNotFound(String("Class ") + String(name) + String(" not found"));
    return c;
}
