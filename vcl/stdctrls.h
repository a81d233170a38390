// The framework's standard controls, each a window of the system's own class: labels, edits,
// buttons, check boxes, list boxes, drop-down lists and check lists.
#pragma once
#include <vector>
#include "vcl/controls.h"

// Static text.
class TLabel : public TWinControl {
    RTL_CLASS(TLabel)
public:
    explicit TLabel(TComponent* owner);

protected:
    void CreateParams(TCreateParams& params) override;
};

// A single-line text field (or several lines, set before its window is made).
class TEdit : public TWinControl {
    RTL_CLASS(TEdit)
public:
    explicit TEdit(TComponent* owner);
    // What the field holds now, typed or set.
    String Text() const;
    void SetText(const String& text) { SetCaption(text); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool v);
    TNotifyEvent OnChange;
    TKeyEvent OnKeyDown; // a key was pressed in the field; a handler that zeroes the key takes it
    void Dispatch(void* message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void TextChanged() override;

private:
    bool FReadOnly = false, FMultiLine = false;
    bool FTaking = false; // the caption takes the window's text: no need to hand it back
};

// A push button; OnClick fires on a click of the mouse or on the keyboard.
class TButton : public TWinControl {
    RTL_CLASS(TButton)
public:
    explicit TButton(TComponent* owner);
    void Dispatch(void* message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Click() override {}
};

// A check box; OnClick fires after its state changed.
class TCheckBox : public TWinControl {
    RTL_CLASS(TCheckBox)
public:
    explicit TCheckBox(TComponent* owner);
    bool Checked() const;
    void SetChecked(bool checked);
    void Dispatch(void* message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Click() override {}

private:
    bool FChecked = false;
};

// The items of a list control, kept by the control and given to its window when it is made.
class TItemsControl : public TWinControl {
    RTL_CLASS(TItemsControl)
public:
    explicit TItemsControl(TComponent* owner);
    int Count() const { return static_cast<int>(FItems.size()); }
    const String& Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    void AddItem(const String& item);
    void Clear();
    // The selected item, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    TNotifyEvent OnChange; // the user chose another item

protected:
    // The list messages of the system class.
    struct TListMessages {
        UINT AddString, ResetContent, GetCurSel, SetCurSel;
        WORD SelChange;
    };
    virtual const TListMessages& ListMessages() const = 0;
    void CreateWnd() override;
    // The selection changed from the user's side.
    virtual void SelectionChanged();
    void Dispatch(void* message) override;

private:
    std::vector<String> FItems;
    int FItemIndex = -1;
};

class TListBox : public TItemsControl {
    RTL_CLASS(TListBox)
public:
    explicit TListBox(TComponent* owner);

protected:
    const TListMessages& ListMessages() const override;
    void CreateParams(TCreateParams& params) override;
};

// A drop-down list the user picks one item of.
class TComboBox : public TItemsControl {
    RTL_CLASS(TComboBox)
public:
    explicit TComboBox(TComponent* owner);
    // While the list is open the choice is only shown; it is made when the list closes on it.
    void Dispatch(void* message) override;

protected:
    const TListMessages& ListMessages() const override;
    void CreateParams(TCreateParams& params) override;

private:
    int FDropped = -1; // the item chosen when the list opened
};

// A list with a check box before each item; a click on the box or the space key toggles it.
class TCheckListBox : public TListBox {
    RTL_CLASS(TCheckListBox)
public:
    explicit TCheckListBox(TComponent* owner);
    bool Checked(int index) const { return FChecked.at(static_cast<std::size_t>(index)); }
    void SetChecked(int index, bool checked);
    void AddItem(const String& item, bool checked = false);
    void Clear();
    TNotifyEvent OnClickCheck; // the user toggled an item
    void Dispatch(void* message) override;

protected:
    void CreateParams(TCreateParams& params) override;

private:
    void DrawItem(const DRAWITEMSTRUCT& item);
    void Toggle(int index);
    std::vector<bool> FChecked;
};
