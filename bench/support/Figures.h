// What every benchmark shares: its two sides run in alternating rounds, and
// its figures printed as the median of the rounds' ratios with min, max and
// goal.
#pragma once

#include <functional>
#include <vector>

namespace bench {

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

Spread spread(std::vector<double> values);

// The times of the two sides, one of each per round.
struct Rounds {
    std::vector<double> first;
    std::vector<double> second;
    // first ÷ second, round by round
    std::vector<double> ratios() const;
};

// Runs `rounds` rounds of the two sides (each returns its time), the side
// that goes first alternating from round to round.
Rounds alternate(int rounds, const std::function<double()> &first,
                 const std::function<double()> &second);

// "  what   median  (goal <= goal; min …, max …)"; a goal of 0 is not printed
void printFigure(const char *what, const std::vector<double> &ratios, double goal);

} // namespace bench
