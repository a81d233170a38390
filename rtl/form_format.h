// Limits and rules the form reader and the form writer share, so that whatever is written reads back.
#pragma once
#include "rtl/component.h"

// Deeper nesting is refused rather than followed, so a hostile text cannot exhaust the stack.
inline constexpr int kMaxNesting = 32;

// A component-typed property holds a reference by name; any other class type is an owned object
// whose properties the form sets by dotted names.
inline bool IsComponentType(const TTypeInfo* type) {
    return type->ClassType && type->ClassType->InheritsFrom(&TComponent::StaticClass);
}
