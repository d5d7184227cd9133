// Oracle's numbers in the embedded engine: decimal rounding on the digits as
// written, 15 significant digits for arithmetic and comparison, text
// conversions that never look at the process locale.
#pragma once

#include <QString>

#include <optional>

namespace sql::detail {

// Significant decimal digits a number keeps through arithmetic.
inline constexpr int kSignificantDigits = 15;

// Parses Oracle's number syntax ("12", "-1.5", ".5", "1e3", blanks around);
// nothing else ("nan", "inf", "1,5", "0x10") is a number.  Values too small
// for Oracle's NUMBER are 0; too large ones throw ORA-01426.
std::optional<double> parseNumber(QStringView text);

// The value rounded to 15 significant decimal digits (0.1 + 0.2 -> 0.3).
double toSignificant(double x);

// ROUND/TRUNC on the decimal digits of x: places may be negative; halves
// round away from zero.
double roundDecimal(double x, int places);
double truncDecimal(double x, int places);

// Clamps a place count given as a double to what rounding can use.
int placesOf(double places);

// TO_CHAR(number, format) with the elements FM 9 0 . , D G and a leading
// sign; decimal and group characters come from NLS_NUMERIC_CHARACTERS.
// Throws ORA-01481 for a format it cannot use.
QString formatNumber(double x, const QString &format, QChar decimal = u'.', QChar group = u',');

} // namespace sql::detail
