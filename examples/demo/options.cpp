/*
 * Turns the command line into TDemoOptions in one pass, where a repeated option replaces its
 * earlier value. Bad arguments are thrown as std::invalid_argument, whose text main prints above
 * the usage. Options that exclude each other are checked after the loop, so their order does not
 * matter.
 */
#include "options.h"
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

const char kDemoUsage[] = "usage: demo [--frames N] [--keys KEYS] [--screenshot FILE.png] [--form FORM.txt]\n"
                          "       demo --interactive [--form FORM.txt]\n"
                          "       demo --help\n"
                          "  --frames N        frames to render before saving the screenshot (default 600)\n"
                          "  --keys KEYS       keys pressed during the run, spread evenly: M toggles MultiSample,\n"
                          "                    S toggles GLSwapBuffers (default MMS; empty for none)\n"
                          "  --screenshot FILE where the last frame is saved as PNG (default demo.png)\n"
                          "  --interactive     keep the window open until it is closed\n"
                          "  --form FORM.txt   the demo's form from a file in place of the linked one; a form\n"
                          "                    that is not the demo's own is refused, naming what it lacks\n";

namespace {

int PositiveNumber(const std::string& option, const char* text) {
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Refuses in turn a text without digits ("abc"), one with a rest ("12x") and a number out of
    // range. The upper limit also makes the cast to int lossless.
    if (end == text || *end != '\0' || errno == ERANGE || value < 1 || value > 1000000)
        throw std::invalid_argument(option + " needs a whole number from 1 to 1000000, not '" + text + "'");
    return static_cast<int>(value);
}

} // namespace

TDemoOptions ParseDemoOptions(int argc, const char* const* argv) {
    TDemoOptions options;
    bool headlessOption = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i past the value, so the loop does not read it as an option, and marks the run as
        // headless.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            headlessOption = true;
            return argv[++i];
        };
        if (arg == "--help") {
            options.Help = true;
        } else if (arg == "--interactive") {
            options.Interactive = true;
        } else if (arg == "--frames") {
            options.Frames = PositiveNumber(arg, value());
        } else if (arg == "--keys") {
            options.Keys = value();
            // Upper case is needed because ApplicationIdle posts the characters as key codes: 'm'
            // is 109, and 109 - 97 + 65 = 77 is 'M'.
            for (char& key : options.Keys) {
                if (key == 'm' || key == 's') key = static_cast<char>(key - 'a' + 'A');
                if (key != 'M' && key != 'S')
                    throw std::invalid_argument("--keys takes only M and S, not '" + std::string(1, key) + "'");
            }
        } else if (arg == "--form") {
            // Fetched without value(), which would make --form clash with --interactive.
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            options.FormFile = argv[++i];
            if (options.FormFile.empty()) throw std::invalid_argument("--form needs a file name");
        } else if (arg == "--screenshot") {
            options.Screenshot = value();
            if (options.Screenshot.empty()) throw std::invalid_argument("--screenshot needs a file name");
        } else {
            throw std::invalid_argument("unknown argument '" + arg + "'");
        }
    }
    if (options.Interactive && headlessOption)
        throw std::invalid_argument("--interactive takes no --frames, --keys or --screenshot");
    return options;
}
