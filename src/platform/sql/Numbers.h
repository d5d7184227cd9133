// Oracle's NUMBER in the embedded engine: exact decimal values computed with
// the compiler's IEEE 754 decimal floating point (decimal128, 34 significant
// digits, libgcc's implementation), text conversions that never look at the
// process locale.
//
// SQLite keeps a number as an integer (exact) or as a double that stands
// for the decimal of its shortest round-trip text (0.3 is the double nearest
// to 0.3, read back as 0.3), so every decimal of up to 15 significant
// digits is stored and compared exactly.  Arithmetic reads each operand as
// that decimal, computes in decimal128 and hands back an integer when the
// result is a whole number that fits, else the double nearest to it.
#pragma once

#include <QString>

#include <optional>

namespace sql::detail {

using Decimal = float __attribute__((mode(TD)));

// Significant decimal digits of a computed number.
inline constexpr int kDecimalDigits = 34;

// Exact: every 64-bit integer fits in 34 digits.
Decimal decimalOf(qint64 n);
// The decimal a double stands for: its shortest round-trip text.
Decimal decimalOf(double d);

// Parses Oracle's number syntax ("12", "-1.5", ".5", "1e3", blanks around);
// nothing else ("nan", "inf", "1,5", "0x10") is a number.  Digits past the
// 34th are rounded; values too small for NUMBER are 0, too large ones throw
// ORA-01426.
std::optional<Decimal> parseNumber(QStringView text);

// NUMBER's range: a magnitude of 1e126 or more (or an infinity) is
// ORA-01426; less than 1e-130 is 0.
Decimal checked(Decimal x);

// The value as a 64-bit integer when it is a whole number that fits.
std::optional<qint64> exactInteger(Decimal x);
// The double nearest to the value.
double toDouble(Decimal x);
// Finite check, usable on results that have not been through checked().
bool isFinite(Decimal x);

// Oracle's text of a number: ".5", "-1.25", "100000000000000000000", in
// scientific form ("1.5E+100") past 64 characters.  leadingZero gives
// "0.5" (the shell's form).
QString decimalText(Decimal x, bool leadingZero = false);

// ROUND/TRUNC on the decimal digits of x: places may be negative; halves
// round away from zero.
Decimal roundDecimal(Decimal x, int places);
Decimal truncDecimal(Decimal x, int places);
Decimal ceilDecimal(Decimal x);
Decimal floorDecimal(Decimal x);

// Clamps a place count to what rounding can use (its whole part, within
// +-400).
int placesOf(Decimal places);

// TO_CHAR(number, format) with the elements FM 9 0 . , D G and a leading
// sign; decimal and group characters come from NLS_NUMERIC_CHARACTERS.
// Throws ORA-01481 for a format it cannot use.
QString formatNumber(Decimal x, const QString &format, QChar decimal = u'.', QChar group = u',');

} // namespace sql::detail
