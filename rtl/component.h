// Components: owned, named, streamed, with a state that tells loading and design mode apart.
#pragma once
#include <string>
#include <vector>
#include "rtl/persistent.h"
#include "rtl/set.h"

enum TComponentStateElement { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateElement, 8>;

enum TOperation { opInsert, opRemove };

// An event bound by its handler's name alone: Event is the property's dotted name within the
// component ("OnPaint"), Handler the name of the root's method.
struct THandlerName {
    std::string Event;
    std::string Handler;
};

class TComponent : public TPersistent {
    RTL_CLASS(TComponent)
public:
    explicit TComponent(TComponent* owner);
    // Frees the owned components, the last inserted first.
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const String& Name() const { return FName; }
    virtual void SetName(const String& name);
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    TComponentState ComponentState() const { return FComponentState; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents[static_cast<std::size_t>(index)]; }
    // The owned component of that name (compared without case), or null.
    TComponent* FindComponent(const String& name) const;

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    // Asks for Notification(this, opRemove) on component when this one is freed, whoever owns
    // either, so that a reference across owners is cleared. The link goes both ways (whichever of
    // the two is freed first tells the other) and ends with the first one freed; linking again is
    // a no-op, and a stale link costs only a notification about a pointer nobody holds.
    void FreeNotification(TComponent* component);

    // Design mode for this component and, with children true, for every component it owns.
    void SetDesigning(bool designing, bool children = true);

    // Events bound by name where the root has no such method: a form in design mode (its class
    // is not the application's) keeps them so that the form writer writes them back.
    const std::vector<THandlerName>& HandlerNames() const { return FHandlerNames; }
    // The name kept for the event (compared without case), or empty.
    std::string HandlerName(const std::string& event) const;
    // Keeps handler as the event's name, replacing what it had; an empty handler removes it.
    void SetHandlerName(const std::string& event, const std::string& handler);
    // The class a form text names for this root where a form in design mode stands in for the
    // application's own class (TDemoForm, which the design host lacks): the form writer writes it
    // back. Empty when the text names the root's own class.
    const std::string& StoredClassName() const { return FStoredClassName; }
    void SetStoredClassName(const std::string& name) { FStoredClassName = name; }

    // Streaming support: loading state, the children a form writes inside this one's block,
    // and the parent a child read from a form is placed into.
    void SetLoadingState(bool loading); // csLoading and csReading together
    virtual void Loaded();              // after all properties were read; clears csLoading
    virtual void GetChildren(std::vector<TComponent*>& children, TComponent* root);
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* parent) { (void)parent; }

    // The step before destruction: marks the component (and what it owns) as being destroyed.
    // A class whose destructor needs its own overrides still in place calls it first.
    virtual void Destroying();

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    void SetState(TComponentStateElement element, bool on);

private:
    TComponent* FOwner = nullptr;
    String FName;
    int FTag = 0;
    TComponentState FComponentState;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    std::vector<THandlerName> FHandlerNames;
    std::string FStoredClassName;
};
