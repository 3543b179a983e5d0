#include "cam/SourceChains.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/Global.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"

namespace {

struct TEnd {
    size_t Piece;
    bool AtStart;
};

struct TCellHash {
    size_t operator()(const std::pair<int64_t, int64_t>& c) const {
        return std::hash<int64_t>()(c.first * 1000003 + c.second);
    }
};

// The ends of the pieces by the cell of a grid a little wider than the tolerance: the
// ends within the tolerance of a point lie in its cell or a neighbour.
class TEnds {
public:
    void Add(const Osy& P, TEnd E) { Cells[Cell(P)].push_back({P, E}); }
    // The ends within the tolerance of P, less those of piece Not.
    std::vector<TEnd> Near(const Osy& P, size_t Not) const {
        std::vector<TEnd> Out;
        const auto [cx, cy] = Cell(P);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto It = Cells.find({cx + dx, cy + dy});
                if (It == Cells.end()) continue;
                for (const auto& [Q, E] : It->second)
                    if (E.Piece != Not && Dist(P, Q) <= CoordTol) Out.push_back(E);
            }
        return Out;
    }

private:
    static std::pair<int64_t, int64_t> Cell(const Osy& P) {
        const Extended W = 4 * CoordTol;
        return {int64_t(std::floor(P.x / W)), int64_t(std::floor(P.y / W))};
    }
    std::unordered_map<std::pair<int64_t, int64_t>, std::vector<std::pair<Osy, TEnd>>, TCellHash> Cells;
};

}  // namespace

int JoinClosingChains(TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    std::vector<TObjHeader*> Pieces;
    for (TObjHeader* p = StartAdr; p; p = p->Next)
        if (p->Type == ObjPline && PlineSegCount(p) > 0 && EnPline.OpenPline(p)) Pieces.push_back(p);
    if (Pieces.size() < 2) return 0;
    TEnds Ends;
    for (size_t i = 0; i < Pieces.size(); ++i) {
        Ends.Add(AsPline(Pieces[i])->S, {i, true});
        Ends.Add(PlineEndPt(Pieces[i]), {i, false});
    }
    std::vector<bool> Used(Pieces.size(), false);
    int Made = 0;
    for (size_t first = 0; first < Pieces.size(); ++first) {
        if (Used[first]) continue;
        // Follow the chain from the first piece's end; each step takes the one piece
        // whose end meets the chain's end.
        std::vector<TEnd> Chain{{first, true}};  // AtStart: the piece runs forward
        const Osy Start = AsPline(Pieces[first])->S;
        Osy At = PlineEndPt(Pieces[first]);
        bool Closed = false, Branch = false;
        std::vector<bool> InChain(Pieces.size(), false);
        InChain[first] = true;
        for (size_t guard = 0; guard < Pieces.size(); ++guard) {
            std::vector<TEnd> Next;
            for (const TEnd& E : Ends.Near(At, Chain.back().Piece))
                if (!Used[E.Piece]) Next.push_back(E);
            if (Next.size() != 1) {
                Branch = Next.size() > 1;
                break;
            }
            const TEnd N = Next[0];
            if (N.Piece == first) {
                Closed = !N.AtStart ? false : true;
                break;
            }
            if (InChain[N.Piece]) break;
            InChain[N.Piece] = true;
            Chain.push_back(N);
            At = N.AtStart ? PlineEndPt(Pieces[N.Piece]) : AsPline(Pieces[N.Piece])->S;
        }
        if (!Closed || Branch || Chain.size() < 2 || Dist(At, Start) > CoordTol) continue;
        TObjHeader* Joined = Pieces[first];
        Used[first] = true;
        for (size_t k = 1; k < Chain.size(); ++k) {
            TObjHeader* Q = Pieces[Chain[k].Piece];
            Used[Chain[k].Piece] = true;
            if (!Chain[k].AtStart) EnPline.ChangeDir(Q);
            // The piece starts where the chain ends, exactly.
            AsPline(Q)->S = PlineEndPt(Joined);
            ConcatPlines(Joined, Q, StartAdr, EndAdr);
        }
        PlineSegs(Joined)[PlineSegCount(Joined) - 1].E = AsPline(Joined)->S;
        EnPline.OpenPline(Joined);
        EnPline.FindDir(Joined);
        ++Made;
    }
    return Made;
}
