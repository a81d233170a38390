// The demo's command line.
#pragma once
#include <string>

struct TDemoOptions {
    // Headless: render this many frames, save the screenshot, print the figures and end.
    int Frames = 600;
    // Keys pressed, in order, spread evenly over a headless run (M and S, as a user would).
    std::string Keys = "MMS";
    std::string Screenshot = "demo.png";
    // A form file loaded in place of the linked form; empty for the linked one.
    std::string FormFile;
    // Keep the window open until it is closed; no screenshot, no scripted keys.
    bool Interactive = false;
    // Print the usage and end.
    bool Help = false;
};

// The options the arguments give; an std::invalid_argument names the argument at fault.
TDemoOptions ParseDemoOptions(int argc, const char* const* argv);

extern const char kDemoUsage[];
