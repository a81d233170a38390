// Timing side by side: the sides take turns, A B A B, for several rounds, so that drift of the
// machine (other load, caches, clocks) falls on all of them alike.
#pragma once
#include <functional>
#include <vector>

// Seconds from the performance counter.
double Now();

struct TSummary {
    double Median = 0, Low = 0, High = 0;
};
TSummary Summarise(std::vector<double> values);

// One round of one side: its cost per operation in seconds.
using TRound = std::function<double()>;

// Per side, the cost of each round; sides run in turn within every round.
std::vector<std::vector<double>> Alternate(int rounds, const std::vector<TRound>& sides);
// Round by round, a[i] / b[i].
std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b);
