// Writing components in the text form format.
#pragma once
#include <cstdint>
#include <string>
#include "rtl/component.h"

// The root's stored properties and, nested, the children GetChildren names, as text. A property equal
// to its declared default is left out, and so is a float at 0 where a newly constructed instance of
// the class (through its virtual construction) holds 0 too. An unassigned event a component keeps a
// handler's name for (HandlerNames) is written with that name. EWriteError when a value cannot be named in the form (an
// event handler that is not a published method of the root, a reference the root cannot find, set
// bits outside the enumeration, a non-finite float).
std::string WriteComponentToText(TComponent* root);
// A string value as the form format writes it: quoted printable ASCII and #nnn code units ('' when
// empty).
std::string StringValueText(const String& value);
// A float of the type as the form format writes it: the shortest text that reads back to the same
// value at the type's precision (0.1 for a Single holding 0.1f, not 0.100000001).
std::string FloatValueText(const TTypeInfo& type, double value);
// An ordinal value (integer, character, enumerator, set) of the type as the form format writes it;
// EWriteError when the type has no name for it.
std::string OrdinalValueText(const TTypeInfo& type, std::int64_t value);
