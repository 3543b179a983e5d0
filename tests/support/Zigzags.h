// Long zigzag polylines on layer 1 (1,000 straight segments each, a row per millimetre):
// a job whose G-code program runs over several written blocks.
#pragma once
#include "core/ObjRecords.h"

inline void AddZigzagRows(int Rows, TObjHeader*& Start, TObjHeader*& End) {
    for (int row = 0; row < Rows; ++row) {
        TObjHeader* r = AllocObj(PlineSizeFor(1000), ObjPline);
        r->Layer = 1;
        AsPline(r)->S = Osy{0, Extended(row)};
        for (int32_t i = 0; i < 1000; ++i)
            PlineSegs(r)[i] = TPlineSeg{0, Osy{Extended(i + 1) * 0.5L, row + (i % 2) * 0.3L}};
        AppendObj(r, Start, End);
    }
}
