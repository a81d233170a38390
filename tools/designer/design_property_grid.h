// The property grid's rows: a component's published properties and events from its type
// information, nested persistent objects (a font) unfolded, each with its value as text.
#pragma once
#include <string>
#include <vector>
#include "rtl/component.h"

struct TPropertyGridRow {
    std::string Path;  // "Font.Height": what a setting names
    TObject* Instance; // the object the property belongs to
    const TPropInfo* Prop;
    bool Unfolded = false; // a nested object whose own properties follow
};

std::vector<TPropertyGridRow> PropertyGridRows(TComponent* component);
// The value as the property grid shows it: characters and integers as numbers, enumerations and sets
// by name, strings as they are, events by handler name.
std::string PropertyGridValue(const TPropertyGridRow& row);
// What the user typed as the right side of a setting in the text form format; an Exception names
// a value the property's kind cannot take.
std::string SettingValue(const TPropertyGridRow& row, const String& typed);
// The set's value with the element's bit turned on or off, as the form format names it.
std::string SetWithElement(const TPropertyGridRow& row, int element, bool on);
