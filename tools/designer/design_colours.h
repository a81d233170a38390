// Colours in the property grid by name, as the framework's users know them (clRed, clBtnFace),
// else as $00BBGGRR.
#pragma once
#include <optional>
#include <string>

std::string ColourText(int colour);
// A name, $ and hexadecimal digits, or a decimal number; none for anything else.
std::optional<int> ColourValue(const std::string& text);
