// The framework's classes that forms may name, registered when the framework loads.
#include "rtl/class_registry.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

#undef RegisterClass // the system header's window-class macro, not the class registry

namespace {
const bool registered = [] {
    for (TClass cls :
         {&TPanel::StaticClass, &TForm::StaticClass, &TPopupMenu::StaticClass, &TMenuItem::StaticClass,
          &TLabel::StaticClass, &TEdit::StaticClass, &TButton::StaticClass, &TCheckBox::StaticClass,
          &TListBox::StaticClass, &TComboBox::StaticClass, &TCheckListBox::StaticClass, &TTreeView::StaticClass})
        RegisterClass(cls);
    return true;
}();
} // namespace
