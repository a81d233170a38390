// `designer edit [FORM.txt]`: the design window over the loaded packages' palette.
#include "design_window.h"

int EditInDesignWindow(const TDesignPackages& packages, const std::vector<std::string>& forms) {
    std::vector<TPalettePage> palette{TDesignWindow::StandardPage()};
    palette.insert(palette.end(), packages.Palette().begin(), packages.Palette().end());
    TDesignWindow window(std::move(palette), forms.empty() ? std::string() : forms[0]);
    window.PreviewPackages = packages.Files();
    window.Run();
    return 0;
}
