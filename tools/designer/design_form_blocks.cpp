// The design-form edits of place and order: bounds through the properties, a move into another
// container, copying and pasting components as form text, and the order among siblings (later in
// the text is in front).
#include <algorithm>
#include <functional>
#include "designer.h"
#include "form_text_blocks.h"
#include "rtl/class_registry.h"
#include "rtl/exceptions.h"
#include "rtl/form_writer.h"
#include "vcl/controls.h"
#include "vcl/forms.h"

namespace {

bool Within(const TComponent* c, const std::vector<TComponent*>& others) {
    for (const TComponent* p = c->GetParentComponent(); p; p = p->GetParentComponent())
        if (std::find(others.begin(), others.end(), p) != others.end()) return true;
    return false;
}

// The component a line of a block of that class refers to ("PopupMenu = Menu1"), or empty for
// a line that sets no reference; path gets the property's. The line's path is followed through the
// class's published properties.
std::string ReferenceIn(TClass cls, const std::string& line, std::string& path) {
    const std::size_t equals = line.find(" = ");
    // A value's second line is indented within the block.
    if (!cls || line.empty() || line[0] == ' ' || equals == std::string::npos) return {};
    path = line.substr(0, equals);
    const TPropInfo* prop = nullptr;
    for (std::size_t start = 0; start <= path.size();) {
        if (prop) {
            if (prop->Type->Kind != TTypeKind::Class || !prop->Type->ClassType) return {};
            cls = prop->Type->ClassType;
        }
        const std::size_t dot = std::min(path.find('.', start), path.size());
        prop = cls->FindProp(path.substr(start, dot - start).c_str());
        if (!prop) return {};
        start = dot + 1;
    }
    const bool reference = prop->Type->Kind == TTypeKind::Class && prop->Type->ClassType &&
                           prop->Type->ClassType->InheritsFrom(&TComponent::StaticClass);
    return reference ? line.substr(equals + 3) : std::string();
}

} // namespace

void TDesignForm::SetBounds(TComponent* component, const RECT& r) {
    auto* control = dynamic_cast<TControl*>(component);
    if (!control) return;
    const std::pair<const char*, int> wanted[] = {
        {"Left", r.left}, {"Top", r.top}, {"Width", r.right - r.left}, {"Height", r.bottom - r.top}};
    const int held[] = {control->Left(), control->Top(), control->Width(), control->Height()};
    for (int i = 0; i < 4; ++i) {
        if (held[i] == wanted[i].second) continue;
        Set(control, std::string(wanted[i].first) + "=" + std::to_string(wanted[i].second));
        // Checked now; a later Align takes a place the mouse gave over, as the layout does.
        FLayoutSettings.erase(std::remove_if(FLayoutSettings.begin(), FLayoutSettings.end(),
                                             [&](const TLayoutSetting& l) {
                                                 return l.Component == control &&
                                                        SameText(l.Prop->Name, wanted[i].first);
                                             }),
                              FLayoutSettings.end());
    }
}

void TDesignForm::Reparent(TComponent* component, TWinControl* container, const RECT& bounds) {
    auto* control = dynamic_cast<TControl*>(component);
    if (!control || control == FForm.get()) throw Exception(String("only a control of the form can move into another"));
    for (const TControl* c = container; c; c = c->Parent())
        if (c == control) throw Exception(String(NameOf(control)) + String(" cannot go into itself"));
    control->SetParent(container);
    SetBounds(control, bounds);
}

std::string TDesignForm::CopyText(const std::vector<TComponent*>& components) const {
    std::vector<TFormBlock> form = ParseFormBlocks(Text()), copied;
    for (TComponent* c : components) {
        if (c == FForm.get()) throw Exception(String("the form itself cannot be copied"));
        if (Within(c, components)) continue;
        if (const TFormBlock* block = FindFormBlock(form, NameOf(c))) copied.push_back(*block);
    }
    return WriteFormBlocks(copied);
}

std::vector<std::string> TDesignForm::Paste(const std::string& text, TComponent* container, int offset) {
    std::vector<TFormBlock> pasted = ParseFormBlocks(text);
    if (pasted.empty()) throw Exception(String("there is no component to paste"));
    std::vector<std::string> names, taken;
    std::vector<std::pair<std::string, std::string>> renamed; // each pasted name and the one it got
    std::function<void(TFormBlock&)> rename = [&](TFormBlock& block) {
        const auto same = [&](const std::string& t) { return SameText(String(t), String(block.Name)); };
        const std::string former = block.Name;
        if (block.Name.empty() || Named(String(block.Name)) || std::any_of(taken.begin(), taken.end(), same))
            block.Name = FreeName(block.Class, taken);
        taken.push_back(block.Name);
        if (!former.empty()) renamed.emplace_back(former, block.Name);
        for (TFormBlock& child : block.Children) rename(child);
    };
    // A reference to a pasted component follows its new name; one to a component the form holds
    // stays; any other is left out, so that the paste reads.
    std::function<void(TFormBlock&)> retarget = [&](TFormBlock& block) {
        const TClass cls = GetClass(block.Class.c_str());
        for (auto line = block.Lines.begin(); line != block.Lines.end();) {
            std::string path;
            const std::string target = ReferenceIn(cls, *line, path);
            const auto pasted = std::find_if(renamed.begin(), renamed.end(),
                                             [&](const auto& r) { return SameText(String(r.first), String(target)); });
            if (target.empty()) ++line;
            else if (pasted != renamed.end()) *line++ = path + " = " + pasted->second;
            else if (Named(String(target))) ++line;
            else line = block.Lines.erase(line);
        }
        for (TFormBlock& child : block.Children) retarget(child);
    };
    for (TFormBlock& block : pasted) rename(block);
    for (TFormBlock& block : pasted) {
        retarget(block);
        names.push_back(block.Name);
        // A component that is no control has no place to move.
        const TClass cls = GetClass(block.Class.c_str());
        if (cls && !cls->FindProp("Left")) continue;
        SetBlockInteger(block, "Left", BlockInteger(block, "Left", 0) + offset);
        SetBlockInteger(block, "Top", BlockInteger(block, "Top", 0) + offset);
    }
    std::vector<TFormBlock> form = ParseFormBlocks(Text());
    TFormBlock* into = container == FForm.get() ? &form.at(0) : FindFormBlock(form, NameOf(container));
    if (!into) throw Exception(String("no block of ") + String(NameOf(container)) + String(" in the form's text"));
    into->Children.insert(into->Children.end(), pasted.begin(), pasted.end());
    Restore(WriteFormBlocks(form));
    return names;
}

void TDesignForm::BringToFront(TComponent* component) {
    auto* control = dynamic_cast<TControl*>(component);
    if (!control || control == FForm.get())
        throw Exception(String("only a control of the form has a place among others"));
    control->BringToFront();
}

void TDesignForm::SendToBack(TComponent* component) {
    auto* control = dynamic_cast<TControl*>(component);
    if (!control || control == FForm.get())
        throw Exception(String("only a control of the form has a place among others"));
    control->SendToBack();
}
