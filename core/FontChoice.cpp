/*
 * Keeps the offered font list by pointer, never copied; with none offered, ChoosableFonts returns
 * a static empty list.
 */
#include "core/FontChoice.h"

namespace {
const std::vector<std::string>* Offered = nullptr;
}  // namespace

const std::vector<std::string>& ChoosableFonts() {
    static const std::vector<std::string> None;
    return Offered ? *Offered : None;
}

void OfferChoosableFonts(const std::vector<std::string>* Names) { Offered = Names; }
