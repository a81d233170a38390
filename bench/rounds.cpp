/*
 * Runs competing measurements in alternation and reduces their costs to round-by-round ratios or a
 * median with its extremes.
 */
#include "rounds.h"
#include <windows.h>
#include <algorithm>

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / frequency;
}

TSummary Summarise(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count averages the two middle values: 1, 2, 4, 9 gives 3.
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

std::vector<std::vector<double>> Alternate(int rounds, const std::vector<TRound>& sides) {
    std::vector<std::vector<double>> costs(sides.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t s = 0; s < sides.size(); ++s) costs[s].push_back(sides[s]());
    return costs;
}

std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    // Stops at the end of the shorter list; a divisor that is not positive yields 0 instead of a
    // division.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(b[i] > 0 ? a[i] / b[i] : 0);
    return ratios;
}
