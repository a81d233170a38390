// designer.exe: a design host on the command line. It loads packages as a form designer does
// (Initialize, then each contained unit's Register), and places and edits components on forms
// in design mode. Faults in what it is asked come as an Exception, reported by main. Text (names,
// settings, paths) is UTF-8 here and UTF-16 in the framework.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include <windows.h>
#include "rtl/component.h"
#include "rtl/form_text_layout.h"

class TForm;
class TWinControl;

// The palette the loaded packages registered: pages in registration order, each with its classes.
struct TPalettePage {
    std::string Name;
    std::vector<TClass> Classes;
};

// The packages of one designer run, unloaded (Finalize) in reverse order when it ends.
class TDesignPackages {
public:
    TDesignPackages();
    ~TDesignPackages();
    TDesignPackages(const TDesignPackages&) = delete;
    TDesignPackages& operator=(const TDesignPackages&) = delete;

    // Loads a package and registers its components; an Exception names the package and the fault.
    // A relative path is taken from the current folder when the file is there, else from the
    // designer's own folder, where the installed packages are.
    void Load(const std::string& path);
    // The designer's installed package, OpenGLWrel.bpl beside designer.exe: loaded when a command
    // names no package.
    void LoadInstalled();
    const std::vector<TPalettePage>& Palette() const { return FPalette; }
    // The packages loaded, by absolute path, in the order they were loaded.
    const std::vector<std::filesystem::path>& Files() const { return FFiles; }
    // The class of that name on the palette; an Exception when there is none.
    TClass PaletteClass(const std::string& name) const;

private:
    void Load(const std::filesystem::path& file);
    std::vector<HMODULE> FLoaded;
    std::vector<std::filesystem::path> FFiles;
    std::vector<TPalettePage> FPalette;
};

void PrintPalette(const std::vector<TPalettePage>& palette, std::ostream& out);
// The published properties and events of the class, ancestors' first, in declaration order: name,
// type, default (declared, or a new instance's value where the class sets one) and stored rule.
void PrintProperties(TClass cls, std::ostream& out);

// A form of the text form format, in design mode: events are bound by handler name (the designer
// holds none of the application's code), and saving keeps the file's byte-order mark and line ends.
class TDesignForm {
public:
    // A new empty form named Form1.
    TDesignForm();
    // The form in the file (a path relative to the current folder); an Exception names the file
    // and, for a fault in the text, the line and column.
    explicit TDesignForm(const std::string& path);
    ~TDesignForm();
    TDesignForm(const TDesignForm&) = delete;
    TDesignForm& operator=(const TDesignForm&) = delete;

    TForm& Form() const { return *FForm; }
    // The form itself or the component of the form so named (without case); an Exception when
    // there is none.
    TComponent* Find(const std::string& name) const;

    // Places a component of the class on the form, named name or, when empty, after its class
    // (Panel1, Panel2, ...). An Exception when the name is no identifier or is taken.
    TComponent* Place(TClass cls, const std::string& name);
    // Renames a component of the form (or the form), under the same rules as Place.
    void Rename(TComponent* component, const std::string& name);
    // Frees a component of the form; the form itself cannot be removed.
    void Remove(TComponent* component);
    // Applies "Prop=Value" (value as the text form format writes it; a string may be bare, a
    // character given as its number) to
    // the component through the property's write access. "Name=X" renames; an event takes a
    // handler's name ("OnPaint=ScenePaint", empty to unbind). A position or size the form's
    // layout decides (Left of an alClient panel) is refused, naming what decides it; so is one a
    // later setting takes over, when the form is saved.
    void Set(TComponent* component, const std::string& setting);
    // Applies "Component.Prop=Value" to the component of the form so named.
    void Set(const std::string& setting);
    // Binds the component's event to the handler of that name; an empty handler unbinds it.
    void Bind(TComponent* component, const std::string& event, const std::string& handler);
    // Writes the form; an Exception names the file and the system's reason when it cannot be
    // written, and the file is left as it was.
    void Save(const std::string& path) const;

    // Shows the form and reports what it shows; a screenshot when path is not empty, with each
    // panel's context report drawn over it when asked.
    void Show(const std::string& screenshot, bool drawReports, std::ostream& out);
    // Shows the form and prints each OpenGL panel's context report, with a warning for a software
    // renderer and for a MultiSample this machine switched off; the number of panels reported.
    std::size_t Info(std::ostream& out);
    // Moves and sizes the control through its properties' setters, so that the layout's rule
    // applies as it does to a value typed in (refused at once), only what changes set. Unlike a
    // typed value, a place the mouse gave is not checked again at saving.
    void SetBounds(TComponent* control, const RECT& bounds);
    // Moves the control into container (the form or a control of it) at bounds there.
    void Reparent(TComponent* control, TWinControl* container, const RECT& bounds);
    // The components as form text, each with what it holds (one inside another once); the form
    // itself cannot be copied.
    std::string CopyText(const std::vector<TComponent*>& components) const;
    // Adds the components of copied form text into container (the form or a control of it),
    // moved by offset, each name the form holds already made new; the names they got, in order.
    // A reference follows the pasted component it names; one to a component the form lacks is cleared.
    std::vector<std::string> Paste(const std::string& text, TComponent* container, int offset);
    // Moves the control to the end of its parent's list, in front of its siblings, or to its start.
    void BringToFront(TComponent* control);
    void SendToBack(TComponent* control);
    // A name no component of the form holds, nor one of taken, after the class (Button1, ...).
    std::string FreeName(const std::string& className, const std::vector<std::string>& taken = {}) const;
    // Counts the times the form was made anew from text: what held its components finds them again.
    int Generation() const { return FGeneration; }

    // The form's text as saved: its Width and Height the stored ones at any display DPI.
    std::string Text() const;

    // Puts the form back as the text has it (the writer's text an undo keeps): a new form object,
    // the file's layout kept, the positions set that it still holds checked again at saving.
    void Restore(const std::string& text);

private:
    // A position or size an edit set, checked again before saving: a later Align may take it over.
    struct TLayoutSetting {
        TComponent* Component;
        const TPropInfo* Prop;
        std::int64_t Value;
        std::string Setting;
    };
    // How much larger the form's frame is at the display's DPI than at 96.
    SIZE FrameDrift() const;
    // A stored Width or Height of the form as the window at this DPI takes it.
    std::string ShownSetting(const TComponent* component, const std::string& setting) const;
    // The form itself or its component of that name (without case), or null.
    TComponent* Named(const String& name) const;
    void CheckName(const std::string& name, const TComponent* renamed) const;
    void CheckLayout(const TLayoutSetting& layout) const;
    std::unique_ptr<TForm> FForm;
    TFormTextLayout FLayout;
    std::vector<TLayoutSetting> FLayoutSettings;
    int FGeneration = 0;
};

// The form in the file at run time, as an application loads it, for frames frames (until it is
// closed when 0): each OpenGL panel draws the designer's preview scene through its OnPaint, and
// the bindings the designer cannot call are listed. A screenshot of the form with the panels'
// frames when path is not empty.
void RunForm(const std::string& path, int frames, const std::string& screenshot, std::ostream& out);

// The component's name, or its class's for an unnamed one.
std::string NameOf(const TComponent* component);
// The component's class as its form names it: for a form standing in for the application's own
// class (TDemoForm), that class.
std::string ClassNameOf(const TComponent* component);
// The folder of the running program: designer.exe's, where the installed packages are.
std::filesystem::path DesignerFolder();
// The UTF-8 path as a wide path.
std::filesystem::path FilePath(const std::string& path);
