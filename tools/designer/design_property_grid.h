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
// A TColor row, whose value is a colour's name or $00BBGGRR.
bool IsColourRow(const TPropertyGridRow& row);

// The groups the grid shows its rows in, in this order.
enum class TPropertyGroup { Layout, Format, Fonts, Behaviour, Events };
const char* PropertyGroupName(TPropertyGroup group); // "Layout", "OpenGL format", ...
TPropertyGroup PropertyGroupOf(const TPropertyGridRow& row);

// One line of the grid: a group's heading (Row -1) or a row of rows[Row] with its value.
struct TPropertyGridItem {
    std::string Text;
    int Row;
};
// The rows by group, each group under its heading, those whose path holds filter (in any case);
// a group with none shown is left out.
std::vector<TPropertyGridItem> PropertyGridItems(const std::vector<TPropertyGridRow>& rows, const std::string& filter);
// The name a double click proposes for an event's handler: the component's name and the event's
// without "On" (Scene and OnPaint: ScenePaint).
std::string ProposedHandlerName(const std::string& component, const std::string& event);
// The value as the property grid shows it: characters and integers as numbers, colours by name,
// floats as the form writes them, enumerations and sets by name, strings as they are, events by
// handler name.
std::string PropertyGridValue(const TPropertyGridRow& row);
// What the user typed as the right side of a setting in the text form format (a colour by name,
// by $ and hexadecimal digits or by number); an Exception names a value the property's kind
// cannot take.
std::string SettingValue(const TPropertyGridRow& row, const String& typed);
// The set's value with the element's bit turned on or off, as the form format names it.
std::string SetWithElement(const TPropertyGridRow& row, int element, bool on);
