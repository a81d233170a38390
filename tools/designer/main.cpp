// designer: the command line of the design host (see designer.h).
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>
#include "design_window.h"
#include "designer.h"
#include "rtl/class_registry.h"
#include "rtl/exceptions.h"

namespace {

const char kUsage[] = "usage: designer palette PACKAGE...\n"
                      "       designer properties CLASS [--package P]...\n"
                      "       designer new FORM.txt [--package P]... --place CLASS [--name N] [--set Prop=Value]...\n"
                      "       designer set FORM.txt [--package P]... Component.Prop=Value...\n"
                      "       designer show FORM.txt [--package P]... [--screenshot FILE.png [--report]]\n"
                      "       designer info FORM.txt [--package P]...\n"
                      "       designer edit [FORM.txt] [--package P]...\n"
                      "Without --package the installed package, OpenGLWrel.bpl beside designer.exe, is loaded.\n";

// A command line that does not fit the usage.
struct TUsageError {
    std::string Message;
};

struct TArguments {
    std::string Command;
    std::vector<std::string> Positional;
    std::vector<std::string> Packages, Settings;
    std::string Place, Name, Screenshot;
    bool Report = false;
};

TArguments Parse(int argc, char** argv) {
    if (argc < 2) throw TUsageError{"no command"};
    TArguments a;
    a.Command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw TUsageError{arg + " needs a value"};
            return argv[++i];
        };
        if (arg == "--package") a.Packages.push_back(value());
        else if (arg == "--set") a.Settings.push_back(value());
        else if (arg == "--place") a.Place = value();
        else if (arg == "--name") a.Name = value();
        else if (arg == "--screenshot") a.Screenshot = value();
        else if (arg == "--report") a.Report = true;
        else if (arg.rfind("--", 0) == 0) throw TUsageError{"unknown option " + arg};
        else a.Positional.push_back(arg);
    }
    return a;
}

void LoadPackages(TDesignPackages& packages, const std::vector<std::string>& paths) {
    if (paths.empty()) packages.LoadInstalled();
    for (const std::string& path : paths) packages.Load(path);
}

int Run(const TArguments& a) {
    TDesignPackages packages;
    if (a.Command == "palette") {
        if (a.Positional.empty()) throw TUsageError{"palette needs at least one package"};
        for (const std::string& path : a.Positional) packages.Load(path);
        PrintPalette(packages.Palette(), std::cout);
    } else if (a.Command == "properties") {
        if (a.Positional.size() != 1) throw TUsageError{"properties needs one class name"};
        LoadPackages(packages, a.Packages);
        TClass cls = GetClass(a.Positional[0].c_str());
        if (!cls) throw Exception(String("unknown class '") + String(a.Positional[0]) + String("'"));
        PrintProperties(cls, std::cout);
    } else if (a.Command == "new") {
        if (a.Positional.size() != 1 || a.Place.empty()) throw TUsageError{"new needs a form file and --place CLASS"};
        LoadPackages(packages, a.Packages);
        TDesignForm form;
        TComponent* placed = form.Place(packages.PaletteClass(a.Place), a.Name);
        for (const std::string& setting : a.Settings) form.Set(placed, setting);
        form.Save(a.Positional[0]);
        std::cout << a.Positional[0] << ": " << placed->Name() << " (" << placed->ClassName() << ") placed\n";
    } else if (a.Command == "set") {
        if (a.Positional.size() < 2) throw TUsageError{"set needs a form file and at least one setting"};
        LoadPackages(packages, a.Packages);
        TDesignForm form(a.Positional[0]);
        for (std::size_t i = 1; i < a.Positional.size(); ++i) form.Set(a.Positional[i]);
        form.Save(a.Positional[0]);
        std::cout << a.Positional[0] << ": " << a.Positional.size() - 1 << " setting(s) applied\n";
    } else if (a.Command == "show") {
        if (a.Positional.size() != 1) throw TUsageError{"show needs one form file"};
        if (a.Report && a.Screenshot.empty())
            throw TUsageError{"--report draws on a screenshot: give --screenshot FILE.png"};
        LoadPackages(packages, a.Packages);
        TDesignForm form(a.Positional[0]);
        form.Show(a.Screenshot, a.Report, std::cout);
    } else if (a.Command == "info") {
        if (a.Positional.size() != 1) throw TUsageError{"info needs one form file"};
        LoadPackages(packages, a.Packages);
        TDesignForm form(a.Positional[0]);
        if (form.Info(std::cout) == 0)
            throw Exception(String(a.Positional[0]) + String(": no OpenGL panel on the form"));
    } else if (a.Command == "edit") {
        LoadPackages(packages, a.Packages);
        return EditInDesignWindow(packages, a.Positional);
    } else {
        throw TUsageError{"unknown command " + a.Command};
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(Parse(argc, argv));
    } catch (const TUsageError& e) {
        std::cerr << "designer: " << e.Message << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "designer: " << e.what() << "\n";
        return 1;
    }
}
