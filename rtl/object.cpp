/*
 * Answers questions about a class by walking from its class information up through Parent until
 * the root's null. Lookups by name or code stop at the first match on the way up, while the
 * property list is built the other way, root first. FindPropPath applies the lookup to live
 * objects, following one class property per dot.
 */
#include "rtl/object.h"
#include "rtl/ustring.h"

const TClassInfo TObject::StaticClass = {"TObject", nullptr, nullptr};

// A class counts as its own ancestor, and a null ancestor gives false because the loop ends before
// comparing it.
bool TClassInfo::InheritsFrom(const TClassInfo* ancestor) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        if (c == ancestor) return true;
    return false;
}

const TPropInfo* TClassInfo::FindProp(const char* name) const {
    // The most derived declaration wins, so a class may publish an inherited property again.
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (std::size_t i = 0; i < c->PropCount; ++i)
            if (SameText(c->Props[i].Name, name)) return &c->Props[i];
    return nullptr;
}

const TMethodEntry* TClassInfo::FindMethod(const char* name) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (std::size_t i = 0; i < c->MethodCount; ++i)
            if (SameText(c->Methods[i].Name, name)) return &c->Methods[i];
    return nullptr;
}

const TMethodEntry* TClassInfo::FindMethodByCode(const void* code) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (std::size_t i = 0; i < c->MethodCount; ++i)
            if (c->Methods[i].Code == code) return &c->Methods[i];
    return nullptr;
}

std::vector<const TPropInfo*> GetPropList(TClass cls) {
    std::vector<TClass> chain;
    for (TClass c = cls; c; c = c->Parent) chain.push_back(c);
    std::vector<const TPropInfo*> list;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (std::size_t i = 0; i < (*it)->PropCount; ++i) {
            const TPropInfo* p = &(*it)->Props[i];
            bool replaced = false;
            for (auto& existing : list)
                if (SameText(existing->Name, p->Name)) {
                    // A property published again keeps its ancestor's place in the list but takes
                    // the derived entry, so the newer default and stored rule apply.
                    existing = p;
                    replaced = true;
                    break;
                }
            if (!replaced) list.push_back(p);
        }
    }
    return list;
}

bool IsStoredProp(const TObject* instance, const TPropInfo& prop) {
    switch (prop.Stored) {
    case TStoredKind::Never: return false;
    case TStoredKind::Function: return prop.IsStored(instance);
    default: return true;
    }
}

std::pair<TObject*, const TPropInfo*> FindPropPath(TObject* instance, const std::string& path) {
    for (std::size_t start = 0;;) {
        const std::size_t dot = path.find('.', start);
        // For "Font.Height" the first pass takes 4 characters from 0; the second starts at 5 with
        // dot at npos, and substr cuts the oversized length at the end. The instance must not be
        // null here.
        const TPropInfo* prop = instance->ClassType()->FindProp(path.substr(start, dot - start).c_str());
        if (!prop || dot == std::string::npos) return {instance, prop};
        TObject* sub =
            prop->Type->Kind == TTypeKind::Class && prop->Access.GetObj ? prop->Access.GetObj(instance) : nullptr;
        // A null object or a property of another kind in mid-path yields the object reached so
        // far.
        if (!sub) return {instance, nullptr};
        instance = sub;
        start = dot + 1;
    }
}
