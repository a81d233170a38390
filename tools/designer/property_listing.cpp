/*
 * Prints a class's published properties and events as an aligned text table. PrintProperties
 * collects the entries with GetPropList and creates one throwaway instance. It then goes over the
 * entries twice, first to measure the columns and then to write the rows. Both passes take their
 * text from the same helpers, so the measured widths match what is printed.
 */
#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <memory>
#include "designer.h"
#include "rtl/form_writer.h"

namespace {

// The declared default, unless a new instance holds another value: a constructor may set more
// than the declaration says (a panel's PFDFlags), and the listing shows what a placed one has.
std::string DefaultText(const TPropInfo& prop, const TObject* fresh) {
    if (!prop.HasDefault) return "none";
    const bool ordinal = prop.Type->Kind == TTypeKind::Integer || prop.Type->Kind == TTypeKind::Char ||
                         prop.Type->Kind == TTypeKind::Enumeration || prop.Type->Kind == TTypeKind::Set;
    // The instance's value wins only for ordinal kinds with an ordinal getter; without an
    // instance, or for other kinds, the declared default stands.
    const std::int64_t value = fresh && ordinal && prop.Access.GetOrd ? prop.Access.GetOrd(fresh) : prop.Default;
    // A Char value is cut to its low byte, so one read as -1 is formatted as 255.
    return OrdinalValueText(*prop.Type, prop.Type->Kind == TTypeKind::Char ? value & 0xFF : value);
}

const char* StoredText(const TPropInfo& prop) {
    switch (prop.Stored) {
    case TStoredKind::Always: return "yes";
    case TStoredKind::Never: return "no";
    case TStoredKind::Function: return "by rule";
    }
    return "yes";
}

// The class of the chain whose own table holds the entry (a re-published property is its
// republisher's).
const char* DeclaringClass(TClass cls, const TPropInfo* prop) {
    // An entry is matched by its address within a class's table, not by name, so prop must point
    // into such a table and not at a copy.
    for (TClass c = cls; c; c = c->Parent)
        if (c->Props && prop >= c->Props && prop < c->Props + c->PropCount) return c->Name;
    return cls->Name;
}

} // namespace

void PrintProperties(TClass cls, std::ostream& out) {
    const std::vector<const TPropInfo*> props = GetPropList(cls);
    // Created with a null owner, so the unique_ptr alone frees it.
    const std::unique_ptr<TComponent> fresh(cls->Create ? cls->Create(nullptr) : nullptr);
    // The starting widths are the lengths of the headings, "Declared in" being 11.
    std::size_t nameWidth = 4, typeWidth = 4, defaultWidth = 7, classWidth = 11;
    for (const TPropInfo* p : props) {
        nameWidth = std::max(nameWidth, std::string(p->Name).size());
        typeWidth = std::max(typeWidth, std::string(p->Type->Name).size());
        defaultWidth = std::max(defaultWidth, DefaultText(*p, fresh.get()).size());
        classWidth = std::max(classWidth, std::string(DeclaringClass(cls, p)).size());
    }
    out << std::left << cls->Name << ": " << props.size() << " published properties and events\n";
    auto row = [&](const std::string& declared, const std::string& name, const std::string& type,
                   const std::string& def, const std::string& stored) {
        out << "  " << std::setw(static_cast<int>(classWidth)) << declared << "  "
            << std::setw(static_cast<int>(nameWidth)) << name << "  " << std::setw(static_cast<int>(typeWidth)) << type
            << "  " << std::setw(static_cast<int>(defaultWidth)) << def << "  " << stored << "\n";
    };
    row("Declared in", "Name", "Type", "Default", "Stored");
    for (const TPropInfo* p : props)
        row(DeclaringClass(cls, p), p->Name, p->Type->Name, DefaultText(*p, fresh.get()), StoredText(*p));
}
