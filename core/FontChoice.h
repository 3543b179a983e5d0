// The fonts the user can choose from in the text dialog, sorted: stroke fonts of the
// font table (ending in ".SHP") and the system's TrueType families. The dialog offers
// them while it exists; a reader that meets a font name looks for it among them. Empty
// while there is no dialog.
#pragma once
#include <string>
#include <vector>

const std::vector<std::string>& ChoosableFonts();
// The dialog's list (nullptr: none). The list must outlive its offer.
void OfferChoosableFonts(const std::vector<std::string>* Names);
