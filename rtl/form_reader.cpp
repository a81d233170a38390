/*
 * Turns form text into live components, passing each value to the property's setter according to
 * its type information. TFormReader walks the tokens by recursive descent: ReadHeader takes an
 * object's name and class, ReadBody its properties and nested objects, and ReadValue picks a
 * reader by the property's kind. Component references wait in a list that ResolveReferences works
 * off after the last object. ReadHeader must run before ReadRoot; ReadSetting stands alone for a
 * single setting. Faults in the text leave as EReadError with line and column, and a failed
 * ReadRoot deletes the components it made.
 */
#include "rtl/form_reader.h"
#include <charconv>
#include <cstdint>
#include <exception>
#include <vector>
#include "rtl/class_registry.h"
#include "rtl/exceptions.h"
#include "rtl/form_format.h"
#include "rtl/form_lexer.h"

namespace {

struct THeader {
    TFormToken Name; // Kind EndOfText when the object has no name
    TFormToken Class;
};

// A component reference, set once every object of the form exists.
struct TPendingReference {
    TObject* Instance;
    const TPropInfo* Prop;
    TFormToken Value;
};

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Serves one text: either ReadHeader followed by ReadRoot, or ReadSetting alone. The lexer holds a
// reference to the text, so the string passed in must outlive the reader.
class TFormReader {
public:
    explicit TFormReader(const std::string& text, std::vector<TUnboundHandler>* unbound = nullptr)
        : FLexer(text), FUnbound(unbound) {}

    THeader ReadHeader();
    void ReadRoot(TComponent* root, const THeader& header);
    void ReadSetting(TObject* instance, TComponent* root);

private:
    void ReadBody(TComponent* component, int depth);
    void ReadChild(TComponent* parent, int depth);
    void ReadProperty(TObject* instance);
    void ReadValue(TObject* instance, const TPropInfo& prop);
    void ReadOrdinal(TObject* instance, const TPropInfo& prop);
    void ReadSet(TObject* instance, const TPropInfo& prop);
    void ReadFloat(TObject* instance, const TPropInfo& prop);
    void ReadString(TObject* instance, const TPropInfo& prop);
    void ReadEvent(TObject* instance, const TPropInfo& prop);
    void ResolveReferences();

    TFormToken Expect(TFormToken::TKind kind, const char* what, const std::string& context);
    TFormToken ExpectSymbol(char symbol, const std::string& context);
    [[noreturn]] void Unexpected(const TFormToken& found, const char* what, const std::string& context);
    const TPropInfo& FindProp(TObject* instance, const TFormToken& name);
    template <class F> void Guard(const TFormToken& at, const std::string& action, F&& step);
    template <class F> void Apply(const TFormToken& at, TObject* instance, const TPropInfo& prop, F&& set) {
        // A lone setting is refused whole: nothing may follow its value.
        if (FSettingOnly) ExpectEndAfterValue();
        Guard(at, "cannot set " + Quoted(prop.Name) + " of " + instance->ClassName(), set);
    }
    // Apply runs this ahead of the setter; ReadSetting runs it again because a component reference
    // is only queued by then and has not passed through Apply.
    void ExpectEndAfterValue() {
        if (FLexer.Peek().Kind != TFormToken::EndOfText)
            ThrowFormError(FLexer.Peek(), "unexpected " + FLexer.Peek().Describe() + " after the value");
    }

    TFormLexer FLexer;
    TComponent* FRoot = nullptr;
    // The component whose property is being read and the property's dotted name within it.
    TComponent* FComponent = nullptr;
    std::string FPath;
    std::vector<TUnboundHandler>* FUnbound;
    // In order of creation, a parent before the children in its block. The root owns them; the
    // list serves the rollback and the Loaded calls.
    std::vector<TComponent*> FCreated;
    std::vector<TPendingReference> FReferences;
    // Makes Apply and ReadEvent look for trailing text before they change the object.
    bool FSettingOnly = false;
};

[[noreturn]] void TFormReader::Unexpected(const TFormToken& found, const char* what, const std::string& context) {
    if (found.Kind == TFormToken::EndOfText) ThrowFormError(found, "unexpected end of text");
    ThrowFormError(found, std::string("expected ") + what + context + ", found " + found.Describe());
}

TFormToken TFormReader::Expect(TFormToken::TKind kind, const char* what, const std::string& context) {
    if (FLexer.Peek().Kind != kind) Unexpected(FLexer.Peek(), what, context);
    return FLexer.Next();
}

TFormToken TFormReader::ExpectSymbol(char symbol, const std::string& context) {
    if (!FLexer.Peek().IsSymbol(symbol))
        Unexpected(FLexer.Peek(), ("'" + std::string(1, symbol) + "'").c_str(), context);
    return FLexer.Next();
}

// The first identifier counts as the class until a ':' shows it was the name. 'object Panel1:
// TPanel' gives Name Panel1 and Class TPanel; 'object TPanel' leaves Name with an empty spelling.
THeader TFormReader::ReadHeader() {
    if (!FLexer.Peek().IsWord("object")) Unexpected(FLexer.Peek(), "'object'", "");
    FLexer.Next();
    THeader header;
    header.Class = Expect(TFormToken::Identifier, "a name or a class name", " after 'object'");
    if (FLexer.Peek().IsSymbol(':')) {
        FLexer.Next();
        header.Name = header.Class;
        header.Class = Expect(TFormToken::Identifier, "a class name", " after ':'");
    }
    return header;
}

// Reads everything after the header. The loading state goes on before the first setter and, on
// success, comes off only once the references are set.
void TFormReader::ReadRoot(TComponent* root, const THeader& header) {
    FRoot = root;
    root->SetLoadingState(true);
    try {
        if (header.Name.Kind == TFormToken::Identifier)
            Guard(header.Name, "cannot name " + std::string(root->ClassName()),
                  [&] { root->SetName(String(header.Name.Spelling)); });
        ReadBody(root, 0);
        if (FLexer.Peek().Kind != TFormToken::EndOfText)
            ThrowFormError(FLexer.Peek(), "unexpected " + FLexer.Peek().Describe() + " after the final 'end'");
        ResolveReferences();
    } catch (...) {
        // Newest first, so that a nested component goes before the one it was placed into.
        // Properties the root has already taken are not restored.
        for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) delete *it;
        root->SetLoadingState(false);
        throw;
    }
    // Loaded waits until the whole form has been read, then runs for the children in creation
    // order and for the root last.
    for (TComponent* c : FCreated) {
        c->SetLoadingState(false);
        c->Loaded();
    }
    root->SetLoadingState(false);
    root->Loaded();
}

// Shares ReadProperty with whole forms but leaves the loading state alone, so a setter sees the
// component in its ordinary state.
void TFormReader::ReadSetting(TObject* instance, TComponent* root) {
    FRoot = root;
    FSettingOnly = true;
    FComponent = dynamic_cast<TComponent*>(instance);
    if (FLexer.Peek().Kind != TFormToken::Identifier) Unexpected(FLexer.Peek(), "a property name", "");
    ReadProperty(instance);
    ExpectEndAfterValue();
    ResolveReferences();
}

// Reads up to and including the matching 'end'. The words 'end' and 'object' are tested ahead of
// other identifiers, so a property of that name could not be set.
void TFormReader::ReadBody(TComponent* component, int depth) {
    for (;;) {
        // A reference to the lexer's current token, not a copy: after Next or a nested read it
        // shows a later token, so each round fetches it anew.
        const TFormToken& token = FLexer.Peek();
        if (token.Kind == TFormToken::EndOfText) {
            const std::string name = component->Name().IsEmpty() ? component->ClassName() : component->Name().ToUtf8();
            ThrowFormError(token, "missing 'end' of object " + Quoted(name));
        }
        if (token.IsWord("end")) {
            FLexer.Next();
            return;
        }
        if (token.IsWord("object")) {
            // The root is at depth 0, so with kMaxNesting at 32 an object at depth 32 is still
            // read and one at 33 is refused before the recursion.
            if (depth + 1 > kMaxNesting)
                ThrowFormError(token, "objects nested deeper than " + std::to_string(kMaxNesting) + " levels");
            ReadChild(component, depth + 1);
        } else if (token.Kind == TFormToken::Identifier) {
            // Set for each property, because a nested object read in between leaves FComponent at
            // that child.
            FComponent = component;
            ReadProperty(component);
        } else {
            Unexpected(token, "a property, 'object' or 'end'", "");
        }
    }
}

// Checks class and name before creating anything. The child is then recorded, named and placed
// before ReadBody fills it, so its properties are set with the parent already in place.
void TFormReader::ReadChild(TComponent* parent, int depth) {
    const THeader header = ReadHeader();
    TClass cls = GetClass(header.Class.Spelling.c_str());
    if (!cls) ThrowFormError(header.Class, "unknown class " + Quoted(header.Class.Spelling));
    if (!cls->Create) ThrowFormError(header.Class, "class " + header.Class.Spelling + " cannot be created");
    const String name(header.Name.Spelling);
    // The root's own name is taken too: a reference by that name resolves to the root.
    if (!name.IsEmpty() && (SameText(name, FRoot->Name()) || FRoot->FindComponent(name)))
        ThrowFormError(header.Name, "duplicate component name " + Quoted(header.Name.Spelling));

    TComponent* child = nullptr;
    // The owner is the root, whatever the nesting, so FindComponent on the root serves both the
    // duplicate check and the references.
    Guard(header.Class, "cannot create " + header.Class.Spelling, [&] { child = cls->Create(FRoot); });
    // Recorded at once: from here on, a failure in naming, placing or reading lets ReadRoot delete
    // the child.
    FCreated.push_back(child);
    child->SetLoadingState(true);
    if (!name.IsEmpty()) Guard(header.Name, "cannot name " + header.Class.Spelling, [&] { child->SetName(name); });
    Guard(header.Class, "cannot place " + header.Class.Spelling + " into " + parent->ClassName(),
          [&] { child->SetParentComponent(parent); });
    ReadBody(child, depth);
}

const TPropInfo& TFormReader::FindProp(TObject* instance, const TFormToken& name) {
    const TPropInfo* prop = instance->ClassType()->FindProp(name.Spelling.c_str());
    if (!prop) ThrowFormError(name, "unknown property " + Quoted(name.Spelling) + " of " + instance->ClassName());
    return *prop;
}

// Name.Sub.Prop = value: each name but the last is a persistent object the instance holds.
void TFormReader::ReadProperty(TObject* instance) {
    // For 'Font.Height = -9' with an object property Font, FPath starts as 'Font'; at the dot
    // GetObj fetches the font, Height is looked up there, FPath becomes 'Font.Height', and
    // ReadValue gets the font as its instance.
    TFormToken name = FLexer.Next();
    const TPropInfo* prop = &FindProp(instance, name);
    FPath = prop->Name;
    while (FLexer.Peek().IsSymbol('.')) {
        FLexer.Next();
        const std::string of = Quoted(prop->Name) + " of " + instance->ClassName();
        if (prop->Type->Kind != TTypeKind::Class || IsComponentType(prop->Type))
            ThrowFormError(name, of + " is not an object with properties");
        TObject* sub = prop->Access.GetObj(instance);
        if (!sub) ThrowFormError(name, of + " is not assigned");
        name = Expect(TFormToken::Identifier, "a property name", " after '.'");
        instance = sub;
        prop = &FindProp(instance, name);
        FPath += std::string(".") + prop->Name;
    }
    ExpectSymbol('=', " after " + Quoted(name.Spelling));
    // Checked here because ReadValue complains about the property first; a missing value could
    // otherwise be reported as, say, a read-only property.
    if (FLexer.Peek().Kind == TFormToken::EndOfText) ThrowFormError(FLexer.Peek(), "unexpected end of text");
    ReadValue(instance, *prop);
}

// Runs a step of the object's own code (a setter, a constructor); its failure becomes a read error
// at the place in the text that caused it.
template <class F> void TFormReader::Guard(const TFormToken& at, const std::string& action, F&& step) {
    // An EReadError passes unchanged, so a place it already names is not wrapped in a second one.
    // Other Exception and std::exception types get the place of `at`; anything else goes through
    // as thrown.
    try {
        step();
    } catch (const EReadError&) { throw; } catch (const Exception& e) {
        ThrowFormError(at, action + ": " + e.Message().ToUtf8());
    } catch (const std::exception& e) { ThrowFormError(at, action + ": " + e.what()); }
}

// Refuses what a form cannot set before taking a token, then leaves parsing and the setter call to
// one reader per kind.
void TFormReader::ReadValue(TObject* instance, const TPropInfo& prop) {
    const std::string of = Quoted(prop.Name) + " of " + instance->ClassName();
    if (prop.Type->Kind == TTypeKind::Class && !IsComponentType(prop.Type))
        ThrowFormError(FLexer.Peek(), of + " is an object: set its properties by their dotted names");
    // A never-stored property (a component's Name: the object header carries it) is no part of a form.
    if (prop.Stored == TStoredKind::Never) ThrowFormError(FLexer.Peek(), of + " is not stored in forms");
    if (prop.Write == TAccessKind::None) ThrowFormError(FLexer.Peek(), of + " is read-only");
    switch (prop.Type->Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Char:
    case TTypeKind::Enumeration: ReadOrdinal(instance, prop); break;
    case TTypeKind::Set: ReadSet(instance, prop); break;
    case TTypeKind::Float: ReadFloat(instance, prop); break;
    case TTypeKind::String: ReadString(instance, prop); break;
    case TTypeKind::Method: ReadEvent(instance, prop); break;
    case TTypeKind::Class:
        // The component named may stand further down in the text, so the lookup waits. The address
        // of prop is kept too, so it must be the class's own entry and not a copy.
        FReferences.push_back({instance, &prop, Expect(TFormToken::Identifier, "a component name", " for " + of)});
        break;
    }
}

void TFormReader::ReadOrdinal(TObject* instance, const TPropInfo& prop) {
    const TTypeInfo& type = *prop.Type;
    const std::string context = " for " + Quoted(prop.Name) + " of " + instance->ClassName();
    std::int64_t value = 0;
    TFormToken token;
    if (type.Kind == TTypeKind::Enumeration) {
        token = Expect(TFormToken::Identifier, "an identifier", context);
        value = GetEnumValue(&type, token.Spelling.c_str());
        if (value < 0)
            ThrowFormError(token, "unknown value " + Quoted(token.Spelling) + context + " (" + type.Name + ")");
    } else if (type.Kind == TTypeKind::Char) {
        token = Expect(TFormToken::Text, "a character", context);
        // Exactly one UTF-16 unit is required: 'A' gives 65, 'AB' is refused, and a unit above
        // 255, such as #300, fails the next check.
        if (token.Value.Length() != 1) Unexpected(token, "a single character", context);
        value = token.Value[0];
        if (value > 255)
            ThrowFormError(token, "character #" + std::to_string(value) + " out of range 0..255" + context);
    } else if (type.Names && FLexer.Peek().Kind == TFormToken::Identifier) {
        token = FLexer.Next();
        if (!type.Names->Value(token.Spelling.c_str(), value))
            ThrowFormError(token, "unknown value " + Quoted(token.Spelling) + context + " (" + type.Name + ")");
    } else {
        token = Expect(TFormToken::Number, type.Names ? "an integer or a name" : "an integer", context);
        const std::string& s = token.Spelling;
        // The lexer also passes '1.5' and '1e3' as numbers; from_chars stops at the '.' or the
        // 'e', short of the end, and that is reported as no integer.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (end != s.data() + s.size()) Unexpected(token, "an integer", context);
        // Too many digits for 64 bits are still consumed to the end and show only in ec, so they
        // count as out of range like values beyond the type's own limits.
        if (ec != std::errc() || value < type.MinValue || value > type.MaxValue)
            ThrowFormError(token, "value " + s + " out of range " + std::to_string(type.MinValue) + ".." +
                                      std::to_string(type.MaxValue) + context);
    }
    Apply(token, instance, prop, [&] { prop.Access.SetOrd(instance, value); });
}

// Builds a mask with one bit per ordinal: elements 0 and 2 give 1 | 4 = 5, and '[]' gives 0.
// Repeating an element changes nothing; a comma must be followed by another element.
void TFormReader::ReadSet(TObject* instance, const TPropInfo& prop) {
    const TTypeInfo& type = *prop.Type;
    const std::string context = " for " + Quoted(prop.Name) + " of " + instance->ClassName();
    const TFormToken open = ExpectSymbol('[', context);
    // The mask has 64 bits at most: a SetSize of 1 allows ordinals 0 to 7, one of 32 allows 0 to
    // 63.
    const int bits = type.SetSize * 8 < 64 ? type.SetSize * 8 : 64;
    std::uint64_t value = 0;
    if (!FLexer.Peek().IsSymbol(']')) {
        for (;;) {
            const TFormToken element = Expect(TFormToken::Identifier, "a set element", context);
            const std::int64_t ordinal = GetEnumValue(type.ElementType, element.Spelling.c_str());
            if (ordinal < 0) ThrowFormError(element, "unknown set element " + Quoted(element.Spelling) + context);
            // Also keeps the shift below 64, where it would become undefined.
            if (ordinal >= bits)
                ThrowFormError(element, "set element " + Quoted(element.Spelling) + " does not fit" + context);
            value |= std::uint64_t(1) << ordinal;
            if (!FLexer.Peek().IsSymbol(',')) break;
            FLexer.Next();
        }
    }
    if (!FLexer.Peek().IsSymbol(']')) Unexpected(FLexer.Peek(), "',' or ']'", context);
    FLexer.Next();
    Apply(open, instance, prop, [&] { prop.Access.SetOrd(instance, static_cast<std::int64_t>(value)); });
}

// Parsed at the property's own precision, so a Single reads back bit for bit.
void TFormReader::ReadFloat(TObject* instance, const TPropInfo& prop) {
    const std::string context = " for " + Quoted(prop.Name) + " of " + instance->ClassName();
    const TFormToken token = Expect(TFormToken::Number, "a number", context);
    const char* first = token.Spelling.data();
    const char* last = first + token.Spelling.size();
    double value = 0;
    std::from_chars_result r;
    // Going through double first could round twice and land on a neighbouring Single. The range
    // follows the type too: 1e39 is refused for a Single but fits a double.
    if (prop.Type->FloatType == TFloatType::Single) {
        float f = 0;
        r = std::from_chars(first, last, f);
        value = f;
    } else {
        r = std::from_chars(first, last, value);
    }
    if (r.ec != std::errc() || r.ptr != last)
        ThrowFormError(token, "number " + token.Spelling + " out of range" + context);
    Apply(token, instance, prop, [&] { prop.Access.SetFloat(instance, value); });
}

// Pieces written without a gap arrive as one token; '+' joins separate tokens, so a string can run
// over several lines. 'ab' + 'cd' reaches the setter once, as abcd.
void TFormReader::ReadString(TObject* instance, const TPropInfo& prop) {
    const std::string context = " for " + Quoted(prop.Name) + " of " + instance->ClassName();
    const TFormToken first = Expect(TFormToken::Text, "a string", context);
    String value = first.Value;
    while (FLexer.Peek().IsSymbol('+')) {
        FLexer.Next();
        value += Expect(TFormToken::Text, "a string", " after '+'").Value;
    }
    Apply(first, instance, prop, [&] { prop.Access.SetStr(instance, value); });
}

// Handlers are the root's published methods, bound to the root. A root in design mode is not the
// application's class: it keeps the names of handlers it has no method for; a host running the
// form without the application's code lists them.
void TFormReader::ReadEvent(TObject* instance, const TPropInfo& prop) {
    const std::string owner = FComponent && !FComponent->Name().IsEmpty()
                                  ? FComponent->Name().ToUtf8() + " (" + FComponent->ClassName() + ")"
                                  : std::string(instance->ClassName());
    const std::string context = " for " + Quoted(FPath) + " of " + owner;
    const TFormToken token = Expect(TFormToken::Identifier, "a method name", context);
    const TMethodEntry* method = FRoot->ClassType()->FindMethod(token.Spelling.c_str());
    const bool keepName = FComponent && FRoot->ComponentState().Contains(csDesigning);
    // Design mode wins over the list: when both apply, the name is kept and FUnbound gets no
    // entry.
    if (!method && (keepName || FUnbound)) {
        if (FSettingOnly) ExpectEndAfterValue();
        // Clears a method bound earlier: BoundHandler looks at the kept name only when the event's
        // Code is null.
        Guard(token, "cannot set " + Quoted(prop.Name) + " of " + instance->ClassName(),
              [&] { prop.Access.SetMethod(instance, TMethod{}); });
        if (keepName) FComponent->SetHandlerName(FPath, token.Spelling);
        else
            FUnbound->push_back(
                {FComponent ? FComponent->Name().ToUtf8() : std::string(), FPath, token.Spelling, token.Line});
        return;
    }
    if (!method)
        ThrowFormError(token, "unknown method " + Quoted(token.Spelling) + " of " + FRoot->ClassName() + context);
    // Type information of the same name counts as the same type; a method without a signature fits
    // no event.
    const bool fits =
        method->Signature == prop.Type || (method->Signature && SameText(method->Signature->Name, prop.Type->Name));
    if (!fits)
        ThrowFormError(token, "method " + Quoted(token.Spelling) + " does not fit " + Quoted(prop.Name) + " (" +
                                  prop.Type->Name + ")");
    // Data is the root even when the event belongs to a child; BoundHandler compares it with the
    // root to recognise the handler.
    const TMethod closure{method->Code, FRoot};
    Apply(token, instance, prop, [&] { prop.Access.SetMethod(instance, closure); });
    if (FComponent) FComponent->SetHandlerName(FPath, {});
}

void TFormReader::ResolveReferences() {
    for (const TPendingReference& ref : FReferences) {
        const String name(ref.Value.Spelling);
        // The root's own name is compared separately, as FindComponent searches only what the root
        // owns. An unnamed root matches nothing, since a reference is never empty.
        TComponent* target = SameText(name, FRoot->Name()) ? FRoot : FRoot->FindComponent(name);
        const std::string context = " for " + Quoted(ref.Prop->Name) + " of " + ref.Instance->ClassName();
        if (!target) ThrowFormError(ref.Value, "unknown component " + Quoted(ref.Value.Spelling) + context);
        if (!target->InheritsFrom(ref.Prop->Type->ClassType))
            ThrowFormError(ref.Value, "component " + Quoted(ref.Value.Spelling) + " is a " + target->ClassName() +
                                          ", not a " + ref.Prop->Type->ClassType->Name + context);
        Apply(ref.Value, ref.Instance, *ref.Prop, [&] { ref.Prop->Access.SetObj(ref.Instance, target); });
    }
}

} // namespace

void ReadComponentFromText(const std::string& text, TComponent* root) {
    std::vector<TUnboundHandler>* none = nullptr;
    ReadComponentFromText(text, root, none);
}

void ReadComponentFromText(const std::string& text, TComponent* root, std::vector<TUnboundHandler>* unbound) {
    TFormReader reader(text, unbound);
    const THeader header = reader.ReadHeader();
    const bool own = SameText(header.Class.Spelling.c_str(), root->ClassName());
    // A form in design mode stands in for an application's class that no registry here knows.
    const bool standIn =
        !own && root->ComponentState().Contains(csDesigning) && !GetClass(header.Class.Spelling.c_str());
    if (!own && !standIn)
        ThrowFormError(header.Class, "class " + Quoted(header.Class.Spelling) + " does not match the root's class " +
                                         root->ClassName());
    // Cleared when the class is the root's own, so a name from an earlier reading does not linger.
    root->SetStoredClassName(standIn ? header.Class.Spelling : std::string());
    reader.ReadRoot(root, header);
}

// The text decides what is created, so its class must be registered, design mode or not.
TComponent* CreateComponentFromText(const std::string& text, TComponent* owner) {
    TFormReader reader(text);
    const THeader header = reader.ReadHeader();
    TClass cls = GetClass(header.Class.Spelling.c_str());
    if (!cls) ThrowFormError(header.Class, "unknown class " + Quoted(header.Class.Spelling));
    if (!cls->Create) ThrowFormError(header.Class, "class " + header.Class.Spelling + " cannot be created");
    TComponent* root = cls->Create(owner);
    try {
        reader.ReadRoot(root, header);
    } catch (...) {
        // ReadRoot has already deleted the children it made; the root was made here, so it is
        // deleted here.
        delete root;
        throw;
    }
    return root;
}

// Faults in the text are found before the setter runs and leave the object unchanged. `root`
// supplies the handlers and the components that references name.
void ReadPropertyFromText(const std::string& setting, TObject* instance, TComponent* root) {
    TFormReader reader(setting);
    reader.ReadSetting(instance, root);
}
