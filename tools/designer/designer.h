// designer.exe: a design host on the command line. It loads packages as a form designer does
// (Initialize, then each contained unit's Register), and places and edits components on forms
// in design mode. Faults in what it is asked come as an Exception, reported by main.
#pragma once
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include <windows.h>
#include "rtl/component.h"

class TForm;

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

    // Loads a package (a path relative to the current folder is made absolute) and registers its
    // components; an Exception names the package and the fault.
    void Load(const std::string& path);
    // The designer's installed package, OpenGLWrel.bpl beside designer.exe: loaded when a command
    // names no package.
    void LoadInstalled();
    const std::vector<TPalettePage>& Palette() const { return FPalette; }
    // The class of that name on the palette; an Exception when there is none.
    TClass PaletteClass(const std::string& name) const;

private:
    void Load(const std::filesystem::path& file);
    std::vector<HMODULE> FLoaded;
    std::vector<TPalettePage> FPalette;
};

void PrintPalette(const std::vector<TPalettePage>& palette, std::ostream& out);
// The published properties and events of the class, ancestors' first, in declaration order: name,
// type, declared default (or none) and stored rule.
void PrintProperties(TClass cls, std::ostream& out);

// A form of the text form format, in design mode.
class TDesignForm {
public:
    // A new empty form named Form1.
    TDesignForm();
    // The form in the file; an Exception names the file and, for a fault in the text, the line
    // and column.
    explicit TDesignForm(const std::string& path);
    ~TDesignForm();
    TDesignForm(const TDesignForm&) = delete;
    TDesignForm& operator=(const TDesignForm&) = delete;

    // Places a component of the class on the form, named name or, when empty, after its class
    // (Panel1, Panel2, ...).
    TComponent* Place(TClass cls, const std::string& name);
    // Applies "Prop=Value" (value as the text form format writes it; a string may be bare) to
    // the component through the property's write access.
    void Set(TComponent* component, const std::string& setting);
    // Applies "Component.Prop=Value" to the component of the form so named.
    void Set(const std::string& setting);
    void Save(const std::string& path) const;
    // Shows the form and reports what it shows; a screenshot when path is not empty, with each
    // panel's context report drawn over it when asked.
    void Show(const std::string& screenshot, bool drawReports, std::ostream& out);
    // Shows the form and prints each OpenGL panel's context report, with a warning for a software
    // renderer and for a MultiSample this machine switched off; the number of panels reported.
    std::size_t Info(std::ostream& out);
    TForm& Form() const { return *FForm; }

private:
    std::unique_ptr<TForm> FForm;
};
