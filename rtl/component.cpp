/*
 * Implements the ownership tree and the notifications that keep references between components up
 * to date. Insertion links a component to its owner, passes design mode on and notifies
 * afterwards; removal notifies first and unlinks afterwards. Free-notification links join
 * components across owners and are stored on both sides. Destruction marks the subtree, settles
 * those links, deletes what is owned and leaves the owner last.
 */
#include "rtl/component.h"
#include <algorithm>

static const TPropInfo ComponentProps[] = {
    StrProp<&TComponent::Name, &TComponent::SetName>("Name").NeverStored(),
    OrdProp<&TComponent::Tag, &TComponent::SetTag>("Tag", &TypeInfo_Integer).WithDefault(0),
};

const TClassInfo TComponent::StaticClass = {"TComponent", &TPersistent::StaticClass, &CreateInstance<TComponent>,
                                            ComponentProps, 2};

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    Destroying();
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        auto& back = other->FFreeNotifies;
        // The other side's link goes before it is notified, so it no longer lists this component
        // when its Notification runs.
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        other->Notification(this, opRemove);
    }
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        // Unlinking before the delete clears the child's FOwner, so its destructor does not call
        // back into this list.
        RemoveComponent(last);
        delete last;
    }
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) != FFreeNotifies.end()) return;
    FFreeNotifies.push_back(component);
    component->FFreeNotifies.push_back(this);
}

void TComponent::SetName(const String& name) { FName = name; }

TComponent* TComponent::FindComponent(const String& name) const {
    if (name.IsEmpty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->Name(), name)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    // A component has at most one owner, so inserting it elsewhere takes it from the old one
    // first, with that owner's opRemove notification.
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    component->FOwner = this;
    // Design mode is only switched on here: a component already in it keeps it under an owner that
    // is not.
    if (FComponentState.Contains(csDesigning)) component->SetDesigning(true);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    auto it = std::find(FComponents.begin(), FComponents.end(), component);
    if (it == FComponents.end()) return;
    Notification(component, opRemove);
    FComponents.erase(it);
    component->FOwner = nullptr;
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // Only removals travel down the tree; the component being removed is skipped, and with it the
    // walk into what it owns.
    if (operation == opRemove)
        for (TComponent* c : FComponents)
            if (c != component) c->Notification(component, operation);
}

void TComponent::SetState(TComponentStateElement element, bool on) {
    if (on) FComponentState << element;
    else FComponentState >> element;
}

void TComponent::SetDesigning(bool designing, bool children) {
    SetState(csDesigning, designing);
    if (children)
        for (TComponent* c : FComponents) c->SetDesigning(designing, true);
}

std::string TComponent::HandlerName(const std::string& event) const {
    for (const THandlerName& h : FHandlerNames)
        if (SameText(h.Event.c_str(), event.c_str())) return h.Handler;
    return {};
}

void TComponent::SetHandlerName(const std::string& event, const std::string& handler) {
    auto it = std::find_if(FHandlerNames.begin(), FHandlerNames.end(),
                           [&](const THandlerName& h) { return SameText(h.Event.c_str(), event.c_str()); });
    if (handler.empty()) {
        if (it != FHandlerNames.end()) FHandlerNames.erase(it);
    } else if (it != FHandlerNames.end()) it->Handler = handler;
    else FHandlerNames.push_back({event, handler});
}

void TComponent::SetLoadingState(bool loading) {
    SetState(csLoading, loading);
    SetState(csReading, loading);
}

// Clears csLoading alone; csReading goes through SetLoadingState(false), which the form reader
// calls just before this.
void TComponent::Loaded() { SetState(csLoading, false); }

void TComponent::GetChildren(std::vector<TComponent*>& children, TComponent* root) {
    // A root's children are the components it owns that have no parent of their own.
    if (root != this) return;
    for (TComponent* c : FComponents)
        if (!c->HasParent()) children.push_back(c);
}

void TComponent::Destroying() {
    // Ends the walk at once where the subtree is already marked, as when a derived destructor has
    // called this before ~TComponent does.
    if (FComponentState.Contains(csDestroying)) return;
    SetState(csDestroying, true);
    for (TComponent* c : FComponents) c->Destroying();
}
