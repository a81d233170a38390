// The lines the benchmarks print: one side's figure, the ratio of two sides, and the setting.
#pragma once
#include <vector>
#include "rounds.h"

// "    what   median unit  (lowest-highest)"
void PrintSide(const char* what, const TSummary& s, double unit, const char* unitName);
// The median of the rounds' ratios a/b with their range, and the ratio of each side's fastest
// round (the least disturbed by other load on the machine).
void PrintRatio(const char* what, const std::vector<double>& a, const std::vector<double>& b);
// Wine's version, or "none (Windows)".
const char* WineVersion();
// "i686" or "x86_64".
const char* TargetName();
