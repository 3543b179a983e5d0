// The roles of the drawing's objects in the machining operations, as the walk and the
// G-code plunges ask for them: one table per run, by the objects' addresses.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <tuple>

#include "cam/CamOpList.h"
#include "core/UniPline.h"
#include "output/NcWalk.h"

namespace {

using TOpRole = TNcRunBase::TOpRole;

// The slot where Key's search starts.
size_t OpRoleHome(const TNcRunBase& R, const TObjHeader* Key) {
    // Records are at least 8-byte aligned: the bits above carry the spread.
    return size_t((reinterpret_cast<uintptr_t>(Key) >> 3) * 0x9E3779B97F4A7C15ull >> 20) & (R.OpRoles.size() - 1);
}

// The slot of Key in the run's roles: its own, or the empty one where it would go.
TOpRole& OpRoleSlot(TNcRunBase& R, const TObjHeader* Key) {
    const size_t mask = R.OpRoles.size() - 1;
    size_t i = OpRoleHome(R, Key);
    while (R.OpRoles[i].Key && R.OpRoles[i].Key != Key) i = (i + 1) & mask;
    return R.OpRoles[i];
}

}  // namespace

// One pass over the operations' links per run: a search of every operation for every
// polyline would grow with the square of a pocket's paths.
const TOpRole* NcOpRoleOf(TNcRunBase& R, const TObjHeader* Pline) {
    if (!R.OpRolesBuilt) {
        R.OpRolesBuilt = true;
        const int ops = std::clamp<int>(OpList.CamCnt, 0, MaxCamOps);
        size_t links = 0;
        for (int i = 0; i < ops; ++i) {
            const TCamOp& Op = OpList.Cam[size_t(i)];
            links += size_t(std::clamp<int>(Op.ParCnt, 0, int(Op.Parents.size()))) +
                     size_t(std::clamp<int>(Op.ChilCnt, 0, int(Op.Childs.size())));
        }
        // At most half full, so a probe rarely goes past its first slot.
        R.OpRoles.assign(std::bit_ceil(2 * links + 2), TOpRole{});
        for (int i = 0; i < ops; ++i) {
            const TCamOp& Op = OpList.Cam[size_t(i)];
            // Sources before paths: an object that is both is a source of the operation.
            for (const auto& [Links, Cnt, Role] : {std::tuple(&Op.Parents, Op.ParCnt, 1), std::tuple(&Op.Childs, Op.ChilCnt, 2)}) {
                const int used = std::clamp<int>(Cnt, 0, int(Links->size()));
                for (int k = 0; k < used; ++k) {
                    const TObjHeader* key = (*Links)[size_t(k)];
                    if (!key) continue;
                    TOpRole& slot = OpRoleSlot(R, key);
                    // The first operation that links it keeps it.
                    if (!slot.Key) slot = TOpRole{key, Role, i};
                }
            }
        }
    }
    if (!Pline) return nullptr;
    const TOpRole& slot = OpRoleSlot(R, Pline);
    return slot.Key ? &slot : nullptr;
}

bool NcContourPiece(TNcRunBase& R, TObjHeader* Pline) {
    const TOpRole* role = NcOpRoleOf(R, Pline);
    if (!role || role->Role != 2 || role->Op < 0 || role->Op >= OpList.CamCnt) return false;
    const TCamOp& op = OpList.Cam[size_t(role->Op)];
    return op.Fixed && op.OpType == OpTypeContour && Pline->Type == ObjPline &&
           EnPline.OpenPline(Pline);
}
