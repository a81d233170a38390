// `designer edit [FORM.txt]`: the design window over the loaded packages' palette.
#include "design_window.h"
#include "rtl/exceptions.h"

int EditInDesignWindow(const TDesignPackages& packages, const std::vector<std::string>& forms) {
    if (forms.size() > 1) throw Exception(String("edit takes one form file at most"));
    std::vector<TPalettePage> palette{TDesignWindow::StandardPage()};
    palette.insert(palette.end(), packages.Palette().begin(), packages.Palette().end());
    TDesignWindow window(std::move(palette), forms.empty() ? std::string() : forms[0]);
    window.PreviewPackages = packages.Files();
    window.Run();
    return 0;
}
