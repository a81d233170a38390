// The design window's palette pane: its pages and the class chosen to place.
#include "design_palette.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

TPalettePage TDesignPalette::StandardPage() {
    return TPalettePage{"Standard",
                        {&TPanel::StaticClass, &TLabel::StaticClass, &TEdit::StaticClass, &TButton::StaticClass,
                         &TCheckBox::StaticClass, &TListBox::StaticClass, &TComboBox::StaticClass,
                         &TCheckListBox::StaticClass}};
}

TDesignPalette::TDesignPalette(TWinControl* host, std::vector<TPalettePage> pages, std::function<void(TClass)> chosen)
    : FPalette(std::move(pages)), FChosen(std::move(chosen)), FPages(new TComboBox(host)),
      FClasses(new TListBox(host)) {
    // Both controls are only parented here; the host owns them, and this class keeps plain
    // pointers.
    FPages->SetParent(host);
    FClasses->SetParent(host);
    for (const TPalettePage& page : FPalette) FPages->AddItem(String(page.Name));
    FPages->OnChange = TNotifyEvent::Bind<&TDesignPalette::PageChosen>(this);
    FClasses->OnChange = TNotifyEvent::Bind<&TDesignPalette::ClassChosen>(this);
    if (!FPalette.empty()) {
        FPages->SetItemIndex(0);
        // Called directly, so the first page's classes are listed without relying on SetItemIndex
        // to raise OnChange.
        PageChosen(nullptr);
    }
}

TClass TDesignPalette::Take() {
    TClass cls = FPlacing;
    FPlacing = nullptr;
    // Should this raise OnChange, ClassChosen returns at once on the index -1, so nothing is
    // chosen again.
    FClasses->SetItemIndex(-1);
    return cls;
}

void TDesignPalette::PageChosen(TObject*) {
    // Cleared before the check, so that with no page chosen the list is empty. A class picked
    // earlier stays in FPlacing when the page changes.
    FClasses->Clear();
    const int page = FPages->ItemIndex();
    if (page < 0) return;
    for (TClass cls : FPalette[static_cast<std::size_t>(page)].Classes) FClasses->AddItem(cls->Name);
}

void TDesignPalette::ClassChosen(TObject*) {
    const int page = FPages->ItemIndex(), index = FClasses->ItemIndex();
    if (page < 0 || index < 0) return;
    // The list was filled in the order of the page's Classes, so its index is also the index
    // there. FPlacing is set before the callback, which can already read it through Placing().
    FPlacing = FPalette[static_cast<std::size_t>(page)].Classes[static_cast<std::size_t>(index)];
    FChosen(FPlacing);
}
