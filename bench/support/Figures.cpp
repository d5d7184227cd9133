/*
 * Turns pairs of timings into one printed figure: two callables run in turn, their times are
 * divided round by round, and the sorted ratios give a minimum, median and maximum.
 */
#include "Figures.h"

#include <algorithm>
#include <cstdio>

namespace bench {

Spread spread(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    // An even count takes the upper of the two middle values: four values give index 2, the third
    // smallest.
    return {values.front(), values[values.size() / 2], values.back()};
}

std::vector<double> Rounds::ratios() const {
    std::vector<double> r;
    for (std::size_t i = 0; i < first.size() && i < second.size(); ++i)
        r.push_back(second[i] > 0 ? first[i] / second[i] : 0.0);
    return r;
}

Rounds alternate(int rounds, const std::function<double()> &first,
                 const std::function<double()> &second) {
    Rounds r;
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            r.first.push_back(first());
            r.second.push_back(second());
        } else {
            r.second.push_back(second());
            r.first.push_back(first());
        }
    }
    return r;
}

void printFigure(const char *what, const std::vector<double> &ratios, double goal) {
    const Spread s = spread(ratios);
    if (goal > 0)
        std::printf("  %-58s %6.2f  (goal <= %.2f; min %.2f, max %.2f)\n", what, s.median, goal,
                    s.min, s.max);
    else
        std::printf("  %-58s %6.2f  (min %.2f, max %.2f)\n", what, s.median, s.min, s.max);
}

} // namespace bench
