/*
 * Turns a component's properties into rows, and rows into the grouped, filtered lines of a list.
 * PropertyGridValue gives a row's value as text, and SettingValue turns typed text into the form a
 * setting takes. A row holds pointers to its object and property and reads the value when asked,
 * so it is usable only while that object lives. List items refer back to rows by index, so both
 * must come from the same vector.
 */
#include "design_property_grid.h"
#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cctype>
#include <cstring>
#include "design_colours.h"
#include "rtl/exceptions.h"
#include "rtl/form_writer.h"

namespace {

// Walks up the parent classes; a null class gives false.
bool IsComponentClass(const TClassInfo* cls) {
    for (; cls; cls = cls->Parent)
        if (cls == &TComponent::StaticClass) return true;
    return false;
}

// Adds a row for each property and, right after an object's row, the rows of the object itself. An
// object Font with a property Size gives "Font" and then "Font.Size", whose Instance is the inner
// object, so its accessors work on that.
void AddRows(TObject* instance, const std::string& prefix, std::vector<TPropertyGridRow>& rows) {
    for (const TPropInfo* prop : GetPropList(instance->ClassType())) {
        TPropertyGridRow row{prefix + prop->Name, instance, prop};
        // A property that refers to another component isn't unfolded: that component has rows of
        // its own, and references between components could lead round in a circle.
        const bool nested =
            prop->Type->Kind == TTypeKind::Class && !IsComponentClass(prop->Type->ClassType) && prop->Access.GetObj;
        // An object property that is null now stays a single row, not unfolded.
        TObject* inner = nested ? prop->Access.GetObj(instance) : nullptr;
        row.Unfolded = inner != nullptr;
        rows.push_back(row);
        if (inner) AddRows(inner, row.Path + ".", rows);
    }
}

std::string Lower(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative values, which the bytes of
    // non-ASCII UTF-8 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::int64_t ParseInteger(const std::string& text, const TPropertyGridRow& row) {
    char* end = nullptr;
    // strtoll sets errno only on failure, so an old value has to be cleared first.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used up: "12px" stops at the p and is refused, as is a number beyond
    // 64 bits.
    if (text.empty() || *end != '\0' || errno == ERANGE)
        throw Exception(String(row.Path) + String(" takes a whole number, not '") + String(text) + String("'"));
    return value;
}

} // namespace

bool IsColourRow(const TPropertyGridRow& row) { return std::strcmp(row.Prop->Type->Name, "TColor") == 0; }

std::vector<TPropertyGridRow> PropertyGridRows(TComponent* component) {
    std::vector<TPropertyGridRow> rows;
    AddRows(component, "", rows);
    return rows;
}

// A getter that throws gives its message in parentheses as the value, so one failing property
// doesn't keep the others from being listed.
std::string PropertyGridValue(const TPropertyGridRow& row) {
    const TPropInfo& p = *row.Prop;
    const TTypeInfo& type = *p.Type;
    try {
        switch (type.Kind) {
        case TTypeKind::Integer:
            if (IsColourRow(row)) return ColourText(static_cast<int>(p.Access.GetOrd(row.Instance)));
            return std::to_string(p.Access.GetOrd(row.Instance));
        // Masked to one byte, so that a negative char shows as 0 to 255, the range SettingValue
        // accepts: -1 shows as 255.
        case TTypeKind::Char: return std::to_string(p.Access.GetOrd(row.Instance) & 0xFF);
        case TTypeKind::Enumeration:
        case TTypeKind::Set: return OrdinalValueText(type, p.Access.GetOrd(row.Instance));
        case TTypeKind::Float: return FloatValueText(type, p.Access.GetFloat(row.Instance));
        case TTypeKind::String: return p.Access.GetStr(row.Instance).ToUtf8();
        case TTypeKind::Class: {
            TObject* object = p.Access.GetObj ? p.Access.GetObj(row.Instance) : nullptr;
            // A referenced component shows by its name, any other object by its class in
            // parentheses, and null as empty text.
            if (auto* component = dynamic_cast<TComponent*>(object)) return component->Name().ToUtf8();
            return object ? std::string("(") + object->ClassName() + ")" : std::string();
        }
        case TTypeKind::Method: {
            // The designer binds handlers by name only: the form keeps them in the component.
            auto* component = dynamic_cast<TComponent*>(row.Instance);
            // Rows inside a nested object that is no component have no handler name to show.
            return component ? component->HandlerName(row.Path) : std::string();
        }
        }
    } catch (const Exception& e) { return "(" + e.Message().ToUtf8() + ")"; }
    return {};
}

// Gives the text that follows "path=" in a setting. Throws with a message for the user when the
// text doesn't suit an integer, a character code or a colour; enumerations, sets, floats and the
// rest pass as typed.
std::string SettingValue(const TPropertyGridRow& row, const String& typed) {
    const std::string text = typed.ToUtf8();
    // A name is an identifier, which the rename takes as typed.
    if (row.Path == "Name") return text;
    const TTypeInfo& type = *row.Prop->Type;
    switch (type.Kind) {
    case TTypeKind::Char: {
        const std::int64_t code = ParseInteger(text, row);
        if (code < 0 || code > 255) throw Exception(String(row.Path) + String(" takes 0 to 255, not ") + String(text));
        return OrdinalValueText(type, code);
    }
    case TTypeKind::Integer:
        if (IsColourRow(row)) {
            const std::optional<int> colour = ColourValue(text);
            if (!colour)
                throw Exception(String(row.Path) +
                                String(" takes a colour's name (clRed), $ and hexadecimal digits or a number, not '") +
                                String(text) + String("'"));
            // Whatever way the colour was written, the setting gets it as a decimal number.
            return std::to_string(*colour);
        }
        return std::to_string(ParseInteger(text, row));
    case TTypeKind::String: return StringValueText(typed);
    default: return text;
    }
}

// Returns the text of the row's set with one element put in or taken out; the property itself
// isn't changed. From bits 5, element 1 on gives 7 and element 0 off gives 4.
std::string SetWithElement(const TPropertyGridRow& row, int element, bool on) {
    std::uint64_t bits = static_cast<std::uint64_t>(row.Prop->Access.GetOrd(row.Instance));
    // A 64-bit one, so that elements above 31 can be shifted to; element must be 0 to 63.
    const std::uint64_t bit = std::uint64_t{1} << element;
    bits = on ? bits | bit : bits & ~bit;
    return OrdinalValueText(*row.Prop->Type, static_cast<std::int64_t>(bits));
}

// The first test that fits decides. Events come before everything, and "Font" anywhere in the
// path, as in "Font.Size" or "ParentFont", comes before the lists of names.
TPropertyGroup PropertyGroupOf(const TPropertyGridRow& row) {
    if (row.Prop->Type->Kind == TTypeKind::Method) return TPropertyGroup::Events;
    if (row.Path.find("Font") != std::string::npos) return TPropertyGroup::Fonts;
    static const char* const layout[] = {"Left",         "Top",   "Width",   "Height",           "ClientWidth",
                                         "ClientHeight", "Align", "Anchors", "AlignWithMargins", "AutoSize",
                                         "Constraints"};
    static const char* const format[] = {
        "PixelType",    "PFDFlags",   "cColorBits",  "cDepthBits",          "cAccBits",
        "cStencilBits", "cAlphaBits", "MultiSample", "MultiSampleSettings", "GLSwapBuffers"};
    // Compares the whole path, case included, so a nested row doesn't match by its parent's name.
    const auto in = [&](const auto& names) {
        return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return row.Path == n; });
    };
    if (in(layout)) return TPropertyGroup::Layout;
    if (in(format)) return TPropertyGroup::Format;
    return TPropertyGroup::Behaviour;
}

const char* PropertyGroupName(TPropertyGroup group) {
    switch (group) {
    case TPropertyGroup::Layout: return "Layout";
    case TPropertyGroup::Format: return "OpenGL format";
    case TPropertyGroup::Fonts: return "Fonts";
    case TPropertyGroup::Behaviour: return "Behaviour";
    case TPropertyGroup::Events: return "Events";
    }
    return "";
}

// Goes through the rows once for each group, which keeps their order within it. The filter is
// looked for in the path, not the value, ignoring case; an empty one matches every row.
std::vector<TPropertyGridItem> PropertyGridItems(const std::vector<TPropertyGridRow>& rows, const std::string& filter) {
    std::vector<TPropertyGridItem> items;
    const std::string wanted = Lower(filter);
    for (const TPropertyGroup group : {TPropertyGroup::Layout, TPropertyGroup::Format, TPropertyGroup::Fonts,
                                       TPropertyGroup::Behaviour, TPropertyGroup::Events}) {
        bool headed = false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TPropertyGridRow& row = rows[i];
            if (PropertyGroupOf(row) != group || Lower(row.Path).find(wanted) == std::string::npos) continue;
            // The heading waits for the group's first matching row, so a group without one gets no
            // heading. Its -1 tells it from a row.
            if (!headed) items.push_back(TPropertyGridItem{std::string("[") + PropertyGroupName(group) + "]", -1});
            headed = true;
            items.push_back(TPropertyGridItem{row.Path + " = " + PropertyGridValue(row), static_cast<int>(i)});
        }
    }
    return items;
}

std::string ProposedHandlerName(const std::string& component, const std::string& event) {
    // Only a leading "On" is dropped: Button1 and OnClick give Button1Click.
    return component + (event.rfind("On", 0) == 0 ? event.substr(2) : event);
}
