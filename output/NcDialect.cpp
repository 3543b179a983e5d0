/*
 * Holds the out-of-line parts of the dialect base. RoundHalfEven and ProgramText prepare numbers
 * and user text for a program line. PlungeFeed looks up the current tool's plunge feed and
 * PlungeKind picks the plunge object from whether the polyline is open. Save resets the run's
 * position, spindle and speed, then hands the dialect as writer to the shared NC save.
 */
#include "output/NcDialect.h"

#include <cmath>
#include <cstring>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniText.h"
#include "core/UniWalk.h"
#include "output/NcOut.h"
#include "output/NcProgress.h"
#include "output/NcWalk.h"

int64_t RoundHalfEven(Extended V) {
    if (!std::isfinite(V)) return 0;
    // Far beyond any machine: kept in range so the conversion is defined.
    constexpr Extended Limit = 9e18L;
    if (V > Limit) V = Limit;
    if (V < -Limit) V = -Limit;
    // Under the default rounding mode nearbyint breaks ties to even: 2.5 gives 2 and 3.5 gives 4.
    return int64_t(std::nearbyint(V));
}

std::string ProgramText(const std::string& Utf8, const char* Closing) {
    std::string s = Utf8ToCp1250(Utf8);
    // The c != 0 test is needed because strchr also matches the terminating NUL, so without it
    // every zero byte would be blanked.
    for (char& c : s)
        if (c == '\r' || c == '\n' || (c != 0 && std::strchr(Closing, c))) c = ' ';
    return s;
}

Extended TNcDialect::PlungeFeed(int P, int K) const { return NcPlungeFeed(R.Tool(), P, K); }

int TNcDialect::PlungeKind(TObjHeader* Pline) { return EnPline.OpenPline(Pline) ? poOpen : poContour; }

TWriteResult TNcDialect::Save(const std::string& FileName, const TNcSaving& Saving) {
    // A repeated Save on the same dialect starts again from the origin with the spindle off, not
    // from the last program's state.
    R.LastPos = Osy{0, 0};
    R.SpindleOn = false;
    R.LastSpeed = 0;
    return SaveNcProgram(FileName, *this, Saving);
}
