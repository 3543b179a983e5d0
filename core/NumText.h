// Numbers written for the user: the shortest general form with the user's decimal
// separator (the settings block, the dialogs' boxes, the log) and the fixed form of a
// number pattern.
#pragma once
#include <cstddef>
#include <string>

#include "core/Types.h"

// Regional real: shortest text of at most 15 significant digits, no exponent, with the
// decimal separator of the user's locale (LC_NUMERIC).
std::string CfgRegionalReal(long double X);
// The same text written into Out (room for CfgRealRoom characters: the longest text,
// of the smallest double, has 341); its length.
inline constexpr size_t CfgRealRoom = 400;
size_t CfgRegionalRealChars(long double X, char* Out);
// The decimal separator used by CfgRegionalReal: the locale's, unless overridden
// (tests); 0 restores the locale's.
char CfgDecimalSeparator();
void SetCfgDecimalSeparator(char Sep);

// The shortest general decimal form (at most 15 significant digits) with the user's
// decimal separator.
std::string GeneralNumText(Extended X);
// X written with a number pattern such as "0.000" (the decimals of the pattern), with
// the user's decimal separator; a result that rounds to zero carries no sign.
std::string PatternNumText(Extended X, const std::string& Pattern);
