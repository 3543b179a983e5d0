/*
 * Gives the three clearance heights of a set of common machining parameters, each with its file
 * key and user name, picks out those at or below 0, and formats one for messages.
 */
#include "tools/CommonHeights.h"

#include "core/NumText.h"

std::vector<TCommonHeight> CommonHeights(const TSpolParObr& S) {
    // VyskaZapichRez reads S.DepthToPlunge, and it stands between the two clearances in the
    // section's key order.
    return {{"PrejezdNadMat", "výška přejezdu nad materiálem", S.PrejezdNadMat},
            {"VyskaZapichRez", "výška zápichu k řezu", S.DepthToPlunge},
            {"PrejezdNadUpin", "výška přejezdu nad upínkami", S.PrejezdNadUpin}};
}

// A NaN fails V > 0 and so counts as not above the material.
bool HeightAboveMaterial(Extended V) { return V > 0; }

std::vector<TCommonHeight> HeightsNotAbove(const TSpolParObr& S) {
    std::vector<TCommonHeight> Out;
    for (const TCommonHeight& H : CommonHeights(S))
        if (!HeightAboveMaterial(H.Value)) Out.push_back(H);
    return Out;
}

// For example, the stock clearance at -2 gives its name, "-2" and " mm".
std::string HeightText(const TCommonHeight& H) { return std::string(H.Name) + " " + GeneralNumText(H.Value) + " mm"; }
