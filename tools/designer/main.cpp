// designer: the command line of the design host (see designer.h).
#include <algorithm>
#include <charconv>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>
#include "design_window.h"
#include "designer.h"
#include "rtl/class_registry.h"
#include "rtl/exceptions.h"
#include "vcl/command_line.h"

namespace {

// Goes to standard output for the help commands and to the error stream after a usage fault. A
// command added to Run needs its line here and its row in kCommandOptions.
const char kUsage[] =
    "usage: designer palette PACKAGE...\n"
    "       designer --help\n"
    "       designer properties CLASS [--package P]...\n"
    "       designer new FORM.txt [--package P]... --place CLASS [--name N] [--set Prop=Value]... [--force]\n"
    "       designer place FORM.txt CLASS [--package P]... [--name N] [--set Prop=Value]...\n"
    "       designer set FORM.txt [--package P]... Component.Prop=Value...\n"
    "       designer bind FORM.txt [--package P]... Component.Event=Handler...\n"
    "       designer rename FORM.txt OLD NEW [--package P]...\n"
    "       designer remove FORM.txt NAME [--package P]...\n"
    "       designer show FORM.txt [--package P]... [--screenshot FILE.png [--report]]\n"
    "       designer info FORM.txt [--package P]...\n"
    "       designer run FORM.txt [--package P]... [--frames N] [--screenshot FILE.png]\n"
    "       designer edit [FORM.txt] [--package P]...\n"
    "Without --package the installed package, OpenGLWrel.bpl beside designer.exe, is loaded.\n";

// A command line that does not fit the usage.
struct TUsageError {
    // The type does not derive from std::exception, so main tells a usage fault from a failed
    // command and answers it with the usage text and its own exit code.
    std::string Message;
};

// What Parse makes of the command line and Run works from. An empty Place, Name or Screenshot
// means the option was not given, which holds because Parse refuses empty values.
struct TArguments {
    std::string Command;
    std::vector<std::string> Options; // as given, each once per use
    std::vector<std::string> Positional;
    std::vector<std::string> Packages, Settings;
    std::string Place, Name, Screenshot;
    // 0 means not given, and RunForm then runs until the form is closed; FrameCount lets no 0
    // through from the command line.
    int Frames = 0;
    bool Report = false, Force = false;
};

// from_chars stops at the first character that is no digit, so the end is compared as well: "10x"
// is refused, as are "", "+5" and a number too large for an int. "-3" parses, and fails the test
// against 1.
int FrameCount(const std::string& text) {
    int frames = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
    if (ec != std::errc() || end != text.data() + text.size() || frames < 1)
        throw TUsageError{"--frames needs a whole number of frames from 1, not '" + text + "'"};
    return frames;
}

// The first argument is the command whatever it looks like, which is how "--help" gets through.
// "new F.txt --place TButton --set Left=8" gives the command new, the positional F.txt, Place
// TButton, one setting, and the options --place and --set for CheckOptions to judge.
TArguments Parse(const std::vector<std::string>& argv) {
    if (argv.empty()) throw TUsageError{"no command"};
    TArguments a;
    a.Command = argv[0];
    for (std::size_t i = 1; i < argv.size(); ++i) {
        const std::string& arg = argv[i];
        if (arg.rfind("--", 0) == 0) a.Options.push_back(arg);
        auto value = [&]() -> std::string {
            // An empty value ("") would read as the option left out: a screenshot silently not taken.
            if (i + 1 >= argv.size() || argv[i + 1].empty()) throw TUsageError{arg + " needs a value"};
            // Advances the loop's own index, so the value is not read again as an argument. One
            // that begins with "--" is therefore taken as a value and never reaches Options.
            return argv[++i];
        };
        // --package and --set add up in the order given; for the other options that take a value,
        // the last one wins.
        if (arg == "--package") a.Packages.push_back(value());
        else if (arg == "--set") a.Settings.push_back(value());
        else if (arg == "--place") a.Place = value();
        else if (arg == "--name") a.Name = value();
        else if (arg == "--screenshot") a.Screenshot = value();
        else if (arg == "--frames") a.Frames = FrameCount(value());
        else if (arg == "--report") a.Report = true;
        else if (arg == "--force") a.Force = true;
        else if (arg.rfind("--", 0) == 0) throw TUsageError{"unknown option " + arg};
        else a.Positional.push_back(arg);
    }
    return a;
}

// The options each command takes: any other is refused rather than ignored, so that a mistyped
// command line never does something other than what was asked.
struct TCommandOptions {
    const char* Command;
    std::vector<std::string> Options;
};
// The palette command takes its packages as positional arguments, so --package is refused there. A
// command without a row is unknown to CheckOptions, even if Run has a branch for it.
const TCommandOptions kCommandOptions[] = {
    {"palette", {}},
    {"--help", {}},
    {"help", {}},
    {"properties", {"--package"}},
    {"new", {"--package", "--place", "--name", "--set", "--force"}},
    {"place", {"--package", "--name", "--set"}},
    {"set", {"--package"}},
    {"bind", {"--package"}},
    {"rename", {"--package"}},
    {"remove", {"--package"}},
    {"show", {"--package", "--screenshot", "--report"}},
    {"info", {"--package"}},
    {"run", {"--package", "--frames", "--screenshot"}},
    {"edit", {"--package"}},
};

void CheckOptions(const TArguments& a) {
    for (const TCommandOptions& command : kCommandOptions) {
        if (a.Command != command.Command) continue;
        for (const std::string& given : a.Options)
            if (std::find(command.Options.begin(), command.Options.end(), given) == command.Options.end())
                throw TUsageError{given + " is not an option of " + a.Command};
        return;
    }
    // Run relies on this throw: its chain of commands has no final else, so an unknown one would
    // end there as a success.
    throw TUsageError{"unknown command " + a.Command};
}

// The installed package is loaded only when none is named, not in addition to those given.
void LoadPackages(TDesignPackages& packages, const std::vector<std::string>& paths) {
    if (paths.empty()) packages.LoadInstalled();
    for (const std::string& path : paths) packages.Load(path);
}

// "Component.Event=Handler" bound on the form.
void BindSetting(TDesignForm& form, const std::string& binding, std::ostream& out, const std::string& file) {
    // Split at the first dot and the first equals sign. In "Scene1.OnPaint=Draw" these are at 6
    // and 14, so the event is the 7 characters from 7 and the handler starts at 15.
    // "Scene1.OnPaint=" leaves the handler empty, which unbinds the event.
    const std::size_t dot = binding.find('.'), eq = binding.find('=');
    if (dot == std::string::npos || eq == std::string::npos || eq < dot)
        throw Exception(String("binding '") + String(binding) + String("' is not Component.Event=Handler"));
    const std::string event = binding.substr(dot + 1, eq - dot - 1), handler = binding.substr(eq + 1);
    TComponent* component = form.Find(binding.substr(0, dot));
    form.Bind(component, event, handler);
    out << file << ": " << NameOf(component) << "." << event
        << (handler.empty() ? std::string(" unbound") : " bound to " + handler) << "\n";
}

// The class a command places: one the design window's Standard page offers, or a loaded package's.
TClass PlaceableClass(const TDesignPackages& packages, const std::string& name) {
    // The Standard page is asked first, so its class wins over a package's class of the same name.
    // PaletteClass throws when neither has it.
    for (TClass cls : TDesignWindow::StandardPage().Classes)
        if (SameText(cls->Name, name.c_str())) return cls;
    return packages.PaletteClass(name);
}

// The settings are applied in the order given, so each meets what the earlier ones did. A refused
// one throws before the caller saves, and the form file stays as it was.
TComponent* PlaceWithSettings(TDesignForm& form, TDesignPackages& packages, const std::string& cls,
                              const TArguments& a) {
    TComponent* placed = form.Place(PlaceableClass(packages, cls), a.Name);
    for (const std::string& setting : a.Settings) form.Set(placed, setting);
    return placed;
}

int Run(const TArguments& a) {
    CheckOptions(a);
    // Declared before any form in the branches below, so it is destroyed after them: the packages
    // hold the code of the form's components and must not be unloaded while those exist. This
    // holds when an exception leaves Run, too.
    TDesignPackages packages;
    // Empty without positional arguments; each branch that uses it checks their number first.
    const std::string file = a.Positional.empty() ? std::string() : a.Positional[0];
    if (a.Command == "--help" || a.Command == "help") {
        std::cout << kUsage;
    } else if (a.Command == "palette") {
        if (a.Positional.empty()) throw TUsageError{"palette needs at least one package"};
        for (const std::string& path : a.Positional) packages.Load(path);
        PrintPalette(packages.Palette(), std::cout);
    } else if (a.Command == "properties") {
        if (a.Positional.size() != 1) throw TUsageError{"properties needs one class name"};
        LoadPackages(packages, a.Packages);
        // Asked after the packages are loaded, so that the classes they register can be found. It
        // is the class registry that is searched, not the palette.
        TClass cls = GetClass(a.Positional[0].c_str());
        if (!cls) throw Exception(String("unknown class '") + String(a.Positional[0]) + String("'"));
        PrintProperties(cls, std::cout);
    } else if (a.Command == "new") {
        if (a.Positional.size() != 1 || a.Place.empty()) throw TUsageError{"new needs a form file and --place CLASS"};
        // Checked before any package is loaded. A folder of that name counts as existing too.
        if (!a.Force && GetFileAttributesW(FilePath(file).c_str()) != INVALID_FILE_ATTRIBUTES)
            throw Exception(String(file) + String(" exists: give --force to replace it"));
        LoadPackages(packages, a.Packages);
        TDesignForm form;
        TComponent* placed = PlaceWithSettings(form, packages, a.Place, a);
        form.Save(file);
        std::cout << file << ": " << placed->Name() << " (" << placed->ClassName() << ") placed\n";
    } else if (a.Command == "place") {
        if (a.Positional.size() != 2) throw TUsageError{"place needs a form file and a class"};
        // The packages come before the form, since reading its text makes components of the
        // classes they register.
        LoadPackages(packages, a.Packages);
        TDesignForm form(file);
        TComponent* placed = PlaceWithSettings(form, packages, a.Positional[1], a);
        form.Save(file);
        std::cout << file << ": " << placed->Name() << " (" << placed->ClassName() << ") placed\n";
    } else if (a.Command == "set" || a.Command == "bind") {
        if (a.Positional.size() < 2)
            throw TUsageError{a.Command + " needs a form file and at least one " +
                              (a.Command == "set" ? "setting" : "binding")};
        LoadPackages(packages, a.Packages);
        TDesignForm form(file);
        if (a.Command == "set") {
            // All settings go to the form in memory and it is saved once, so one that is refused
            // leaves the file unchanged. The count printed leaves out the form file, which is the
            // first positional.
            for (std::size_t i = 1; i < a.Positional.size(); ++i) form.Set(a.Positional[i]);
            form.Save(file);
            std::cout << file << ": " << a.Positional.size() - 1 << " setting(s) applied\n";
        } else {
            // Said once everything bound and the form is saved: a fault leaves the file unchanged.
            std::ostringstream said;
            for (std::size_t i = 1; i < a.Positional.size(); ++i) BindSetting(form, a.Positional[i], said, file);
            form.Save(file);
            std::cout << said.str();
        }
    } else if (a.Command == "rename") {
        if (a.Positional.size() != 3) throw TUsageError{"rename needs a form file, a name and a new name"};
        LoadPackages(packages, a.Packages);
        TDesignForm form(file);
        form.Rename(form.Find(a.Positional[1]), a.Positional[2]);
        form.Save(file);
        std::cout << file << ": " << a.Positional[1] << " renamed " << a.Positional[2] << "\n";
    } else if (a.Command == "remove") {
        if (a.Positional.size() != 2) throw TUsageError{"remove needs a form file and a component's name"};
        LoadPackages(packages, a.Packages);
        TDesignForm form(file);
        TComponent* component = form.Find(a.Positional[1]);
        // The text is put together first, because Remove frees the component.
        const std::string removed = NameOf(component) + " (" + component->ClassName() + ")";
        form.Remove(component);
        form.Save(file);
        std::cout << file << ": " << removed << " removed\n";
    } else if (a.Command == "show") {
        if (a.Positional.size() != 1) throw TUsageError{"show needs one form file"};
        if (a.Report && a.Screenshot.empty())
            throw TUsageError{"--report draws on a screenshot: give --screenshot FILE.png"};
        LoadPackages(packages, a.Packages);
        TDesignForm form(file);
        form.Show(a.Screenshot, a.Report, std::cout);
    } else if (a.Command == "info") {
        if (a.Positional.size() != 1) throw TUsageError{"info needs one form file"};
        LoadPackages(packages, a.Packages);
        TDesignForm form(file);
        // A form without such a panel is a fault here, so the command ends with exit code 1
        // although the form was loaded and shown.
        if (form.Info(std::cout) == 0) throw Exception(String(file) + String(": no OpenGL panel on the form"));
    } else if (a.Command == "run") {
        if (a.Positional.size() != 1) throw TUsageError{"run needs one form file"};
        LoadPackages(packages, a.Packages);
        // No design form is made: RunForm reads the file itself, as an application would.
        RunForm(file, a.Frames, a.Screenshot, std::cout);
    } else if (a.Command == "edit") {
        if (a.Positional.size() > 1) throw TUsageError{"edit takes one form file at most"};
        LoadPackages(packages, a.Packages);
        // Returns once the design window's run has ended. Without a form file the list is empty,
        // and the window gets an empty path.
        return EditInDesignWindow(packages, a.Positional);
    }
    return 0;
}

} // namespace

// Parse is called inside the try, so its faults are reported here as well. The exit code is 0 for
// success, 2 for a command line that does not fit the usage, and 1 for a command that failed; both
// kinds of fault are written to the error stream, which leaves standard output to the results.
int main() {
    try {
        return Run(Parse(CommandLineArguments()));
    } catch (const TUsageError& e) {
        std::cerr << "designer: " << e.Message << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "designer: " << e.what() << "\n";
        return 1;
    }
}
