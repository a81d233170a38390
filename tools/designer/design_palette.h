// The design window's palette pane: its pages, each page's classes, and the class chosen to place.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "designer.h"

class TComboBox;
class TListBox;
class TWinControl;

class TDesignPalette {
public:
    // Its controls are made on the host, which lays them out; chosen: told the class picked to place.
    TDesignPalette(TWinControl* host, std::vector<TPalettePage> pages, std::function<void(TClass)> chosen);
    TDesignPalette(const TDesignPalette&) = delete;
    TDesignPalette& operator=(const TDesignPalette&) = delete;

    TComboBox* Pages() const { return FPages; }
    TListBox* Classes() const { return FClasses; }
    // The class the next press on the form places; null for none.
    TClass Placing() const { return FPlacing; }
    // The class to place, taken: the list then shows none chosen.
    TClass Take();
    // Nothing to place any more; the list keeps what it shows.
    void Forget() { FPlacing = nullptr; }

    // The framework's standard controls, as the palette's first page.
    static TPalettePage StandardPage();

private:
    void PageChosen(TObject*);
    void ClassChosen(TObject*);

    std::vector<TPalettePage> FPalette;
    std::function<void(TClass)> FChosen;
    TComboBox* FPages;
    TListBox* FClasses;
    TClass FPlacing = nullptr;
};
