// The registry of classes that forms may name.
#pragma once
#include "rtl/object.h"

void RegisterClass(TClass cls);
void UnRegisterClass(TClass cls);
// The registered class of that name (compared without case); EClassNotFound when there is none.
TClass FindClass(const char* name);
// The same, but null when there is none.
TClass GetClass(const char* name);
