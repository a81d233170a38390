// The root class and class information: names, ancestry, virtual construction, published members.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>
#include "rtl/prop_info.h"

class TObject;
class TComponent;

// A method published by a class, so that a form can name it as an event handler.
struct TMethodEntry {
    const char* Name;
    const TTypeInfo* Signature; // the event type it fits (TypeInfo_TNotifyEvent, ...)
    void* Code;                 // the closure thunk, as stored in TMethod::Code
};

// Builds a published-method entry: PublishedMethod<TNotifyEvent, &TForm1::Panel1Paint, TForm1>("Panel1Paint",
// &TypeInfo_TNotifyEvent)
template <class Closure, auto Member, class T>
TMethodEntry PublishedMethod(const char* name, const TTypeInfo* signature) {
    return TMethodEntry{name, signature, Closure::template Bind<Member, T>(nullptr).ToMethod().Code};
}

struct TClassInfo {
    const char* Name;
    const TClassInfo* Parent;
    // Virtual construction from a class reference; null for classes that cannot be created by name.
    TComponent* (*Create)(TComponent* owner);
    // The class's own published properties and methods; the full list adds the ancestors' in front.
    const TPropInfo* Props = nullptr;
    std::size_t PropCount = 0;
    const TMethodEntry* Methods = nullptr;
    std::size_t MethodCount = 0;

    bool InheritsFrom(const TClassInfo* ancestor) const;
    // Published property by name (compared without case), searching the ancestors too; or null.
    const TPropInfo* FindProp(const char* name) const;
    // Published method by name or by code, searching the ancestors too; or null.
    const TMethodEntry* FindMethod(const char* name) const;
    const TMethodEntry* FindMethodByCode(const void* code) const;
};

using TClass = const TClassInfo*;

template <class T> TComponent* CreateInstance(TComponent* owner) { return new T(owner); }

// Gives a class its class information: RTL_CLASS(TMyClass) in the class body, and a definition
// `const TClassInfo TMyClass::StaticClass = {...};` in its source file.
#define RTL_CLASS(T)                                                                                                   \
public:                                                                                                                \
    static const TClassInfo StaticClass;                                                                               \
    TClass ClassType() const override { return &StaticClass; }                                                         \
                                                                                                                       \
private:

class TObject {
public:
    static const TClassInfo StaticClass;
    virtual ~TObject() = default;
    virtual TClass ClassType() const { return &StaticClass; }
    const char* ClassName() const { return ClassType()->Name; }
    bool InheritsFrom(TClass cls) const { return ClassType()->InheritsFrom(cls); }

    // Message dispatch: a class routes the message ids it handles and passes the rest to its parent
    // class's Dispatch; the root hands them to DefaultHandler.
    virtual void Dispatch(void* message) { DefaultHandler(message); }
    virtual void DefaultHandler(void* message) { (void)message; }
};

// All published properties of a class, ancestors first.
std::vector<const TPropInfo*> GetPropList(TClass cls);

// The property a dotted name ("Font.Height") ends at and the object holding it, each step but the
// last a published object property; a null property when a step names none or holds no object.
std::pair<TObject*, const TPropInfo*> FindPropPath(TObject* instance, const std::string& path);
