#include "rtl/form_writer.h"
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include "rtl/exceptions.h"
#include "rtl/form_format.h"

namespace {

// Long strings continue on the next line after this many characters.
constexpr std::size_t kLineWidth = 64;

bool IsIdentifier(const std::string& s) {
    if (s.empty()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

// Printable ASCII in quotes, everything else as #nnn code units, split with " +" onto continuation lines.
std::string StringText(const String& s, const std::string& continuation) {
    std::string out;
    bool quoted = false;
    std::size_t width = 0;
    for (std::size_t i = 0; i < s.Length(); ++i) {
        if (width >= kLineWidth) {
            if (quoted) out += '\'';
            quoted = false;
            out += " +\n" + continuation;
            width = 0;
        }
        const char16_t c = s[i];
        if (c >= 32 && c < 127) {
            if (!quoted) {
                out += '\'';
                quoted = true;
                ++width;
            }
            out += static_cast<char>(c);
            ++width;
            if (c == u'\'') {
                out += '\'';
                ++width;
            }
        } else {
            if (quoted) {
                out += '\'';
                quoted = false;
                ++width;
            }
            const std::string code = "#" + std::to_string(static_cast<unsigned>(c));
            out += code;
            width += code.size();
        }
    }
    if (quoted) out += '\'';
    return out;
}

std::string CharText(std::int64_t code) {
    if (code >= 32 && code < 127 && code != '\'') return std::string("'") + static_cast<char>(code) + "'";
    if (code == '\'') return "''''";
    return "#" + std::to_string(code);
}

[[noreturn]] void FailWrite(const std::string& name, const std::string& reason) {
    throw EWriteError(String("cannot write " + name + ": " + reason));
}

std::string SetText(std::uint64_t bits, const TTypeInfo& type, const std::string& name) {
    std::string out = "[";
    for (int i = 0; i < 64; ++i) {
        if (!((bits >> i) & 1u)) continue;
        const char* element = GetEnumName(type.ElementType, i);
        if (!element) FailWrite(name, "set element " + std::to_string(i) + " is not in " + type.ElementType->Name);
        if (out.size() > 1) out += ", ";
        out += element;
    }
    return out + "]";
}

// An integer, character, enumeration or set value as the form names it.
std::string OrdText(const TTypeInfo& type, std::int64_t value, const std::string& name) {
    if (type.Kind == TTypeKind::Char) return CharText(value & 0xFF);
    if (type.Kind == TTypeKind::Set) return SetText(static_cast<std::uint64_t>(value), type, name);
    if (type.Kind == TTypeKind::Enumeration) {
        const char* text = GetEnumName(&type, value);
        if (!text) FailWrite(name, "value " + std::to_string(value) + " is not in " + type.Name);
        return std::string(text);
    }
    if (type.Names)
        if (const char* text = type.Names->Name(value)) return text;
    return std::to_string(value);
}

class TFormWriter {
public:
    explicit TFormWriter(TComponent* root) : FRoot(root) {}
    void WriteComponent(TComponent* component, int level);
    std::string& Text() { return FText; }

private:
    // The object a newly constructed instance would hold in the place of the one being written, made
    // when first asked for; null when there is none.
    using TReference = std::function<const TObject*()>;

    void WriteProperties(const TObject* instance, const TReference& reference, const std::string& prefix, int level,
                         int depth);
    std::optional<std::string> ValueText(const TObject* instance, const TReference& reference, const TPropInfo& prop,
                                         const std::string& name, int level);
    const TObject* NewInstanceOf(TClass cls);
    std::string EventText(const TMethod& method, const std::string& name);
    std::string ReferenceText(const TComponent* target, const std::string& name);
    void Line(int level, const std::string& text) { FText += std::string(2 * level, ' ') + text + "\n"; }
    [[noreturn]] void Fail(const std::string& name, const std::string& reason) { FailWrite(name, reason); }

    TComponent* FRoot;
    // The component whose properties are being written.
    const TComponent* FComponent = nullptr;
    std::string FText;
    // One newly constructed instance per class, null for a class without virtual construction.
    std::map<TClass, std::unique_ptr<TComponent>> FNewInstances;
};

void TFormWriter::WriteComponent(TComponent* component, int level) {
    if (level > kMaxNesting)
        throw EWriteError(String("objects nested deeper than " + std::to_string(kMaxNesting) + " levels"));
    const std::string name = component->Name().ToUtf8();
    if (!name.empty() && !IsIdentifier(name))
        throw EWriteError(String("component name '" + name + "' is not an identifier"));
    const std::string& stored = component->StoredClassName();
    Line(level,
         "object " + (name.empty() ? std::string() : name + ": ") + (stored.empty() ? component->ClassName() : stored));
    FComponent = component;
    WriteProperties(
        component, [this, component] { return NewInstanceOf(component->ClassType()); }, "", level + 1, 0);
    std::vector<TComponent*> children;
    component->GetChildren(children, FRoot);
    for (TComponent* child : children) WriteComponent(child, level + 1);
    Line(level, "end");
}

// A persistent sub-object is written through its own properties under dotted names, even when the
// property holding it is read-only; everything else needs write access to be read back.
void TFormWriter::WriteProperties(const TObject* instance, const TReference& reference, const std::string& prefix,
                                  int level, int depth) {
    for (const TPropInfo* prop : GetPropList(instance->ClassType())) {
        if (!IsStoredProp(instance, *prop)) continue;
        const std::string name = prefix + prop->Name;
        if (prop->Type->Kind == TTypeKind::Class && !IsComponentType(prop->Type)) {
            const TObject* sub = prop->Access.GetObj(instance);
            if (!sub) continue;
            if (depth >= kMaxNesting) Fail(name, "objects nested too deep");
            const TReference subReference = [&reference, prop]() -> const TObject* {
                const TObject* owner = reference();
                return owner ? prop->Access.GetObj(owner) : nullptr;
            };
            WriteProperties(sub, subReference, name + ".", level, depth + 1);
            continue;
        }
        if (prop->Write == TAccessKind::None) continue;
        if (auto value = ValueText(instance, reference, *prop, name, level)) Line(level, name + " = " + *value);
    }
}

const TObject* TFormWriter::NewInstanceOf(TClass cls) {
    auto it = FNewInstances.find(cls);
    if (it == FNewInstances.end())
        it =
            FNewInstances.emplace(cls, std::unique_ptr<TComponent>(cls->Create ? cls->Create(nullptr) : nullptr)).first;
    return it->second.get();
}

std::optional<std::string> TFormWriter::ValueText(const TObject* instance, const TReference& reference,
                                                  const TPropInfo& prop, const std::string& name, int level) {
    const TTypeInfo& type = *prop.Type;
    switch (type.Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Char:
    case TTypeKind::Enumeration:
    case TTypeKind::Set: {
        std::int64_t value = prop.Access.GetOrd(instance);
        if (type.Kind == TTypeKind::Char) value &= 0xFF;
        if (prop.HasDefault && value == prop.Default) return std::nullopt;
        return OrdText(type, value, name);
    }
    case TTypeKind::Float: {
        const double value = prop.Access.GetFloat(instance);
        // A float has no declared default: 0 is left out only where a new instance holds 0 as well,
        // so that it reads back as 0.
        if (value == 0) {
            const TObject* fresh = reference();
            if (!fresh || prop.Access.GetFloat(fresh) == 0) return std::nullopt;
        }
        if (!std::isfinite(value)) Fail(name, "the value is not a finite number");
        return FloatValueText(type, value);
    }
    case TTypeKind::String: {
        const String value = prop.Access.GetStr(instance);
        // As for a float: an empty string is left out only where a new instance holds one too.
        if (value.IsEmpty()) {
            const TObject* fresh = reference();
            if (!fresh || prop.Access.GetStr(fresh).IsEmpty()) return std::nullopt;
            return StringValueText(value);
        }
        return StringText(value, std::string(2 * (level + 1), ' '));
    }
    case TTypeKind::Method: {
        const TMethod method = prop.Access.GetMethod(instance);
        if (method.Code) return EventText(method, name);
        // Bound by name in design mode, where the root has no such method.
        const std::string handler = FComponent->HandlerName(name);
        if (handler.empty()) return std::nullopt;
        return handler;
    }
    case TTypeKind::Class: {
        const TObject* target = prop.Access.GetObj(instance);
        if (!target) return std::nullopt;
        return ReferenceText(static_cast<const TComponent*>(target), name);
    }
    }
    return std::nullopt;
}

// Handlers are named by the root's published methods, and only when bound to the root.
std::string TFormWriter::EventText(const TMethod& method, const std::string& name) {
    const TMethodEntry* entry = FRoot->ClassType()->FindMethodByCode(method.Code);
    if (!entry || method.Data != static_cast<void*>(FRoot))
        Fail(name, std::string("its handler is not a published method of ") + FRoot->ClassName());
    return entry->Name;
}

// The reader resolves a name to the root first, then to the components the root owns.
std::string TFormWriter::ReferenceText(const TComponent* target, const std::string& name) {
    const String& ref = target->Name();
    const TComponent* resolved = SameText(ref, FRoot->Name()) ? FRoot : FRoot->FindComponent(ref);
    if (ref.IsEmpty() || resolved != target)
        Fail(name, std::string("the component it refers to is not named within ") + FRoot->ClassName());
    return target->Name().ToUtf8();
}

} // namespace

std::string WriteComponentToText(TComponent* root) {
    TFormWriter writer(root);
    writer.WriteComponent(root, 0);
    return std::move(writer.Text());
}

std::string StringValueText(const String& value) { return value.IsEmpty() ? "''" : StringText(value, "  "); }

std::string FloatValueText(const TTypeInfo& type, double value) {
    char buffer[64];
    // The shortest text that reads back to the same value at the property's precision, C locale.
    auto r = type.FloatType == TFloatType::Single
                 ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                 : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::string OrdinalValueText(const TTypeInfo& type, std::int64_t value) { return OrdText(type, value, type.Name); }
