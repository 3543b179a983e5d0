#include "output/McrToolNumbers.h"

#include "core/Glob.h"
#include "output/UniMcr.h"

namespace {

// One tool on two layers may share its number: the same name and the same shape.
bool SameTool(const TTool& A, const TTool& B) {
    return A.JmNastroje == B.JmNastroje && A.ToolType == B.ToolType && A.SpodniPrumer == B.SpodniPrumer &&
           A.HorniPrumer == B.HorniPrumer && A.Radius == B.Radius && A.UhelSpicky == B.UhelSpicky;
}

}  // namespace

TMcrToolNumbers NumberMcrTools(const std::vector<int>& Layers) {
    TMcrToolNumbers T;
    // The layer holding each number first: a number held by another tool is taken.
    std::array<int, 256> Holder{};
    const auto Free = [&](int n, int La) {
        return n >= 1 && n <= 255 && (Holder[n] == 0 || SameTool(Glob.Tool[Holder[n]], Glob.Tool[La]));
    };
    const auto Take = [&](int La, int n, TMcrToolNumbers::TFrom From) {
        if (Holder[n] == 0) Holder[n] = La;
        T.Number[La] = n;
        T.From[La] = From;
    };
    // The numbers of the names first: they are the user's word for the tool changer.
    for (int La : Layers) {
        const int n = McrToolNumber(Glob.Tool[La].JmNastroje);
        if (n == 0) continue;
        if (!Free(n, La) && T.ClashA == 0) {
            T.ClashA = Holder[n];
            T.ClashB = La;
        }
        Take(La, n, TMcrToolNumbers::Name);
    }
    for (int La : Layers) {
        if (T.Number[La] != 0) continue;
        const int Dialog = Glob.Tool[La].Tnum;
        if (Free(Dialog, La)) {
            Take(La, Dialog, TMcrToolNumbers::Dialog);
        } else if (Free(La, La)) {
            Take(La, La, TMcrToolNumbers::Layer);
        } else {
            int n = 1;
            while (n < 255 && !Free(n, La)) ++n;
            Take(La, n, TMcrToolNumbers::Free);
        }
    }
    return T;
}
