// The clamps for a drawing output (an HPGL plot, a PCB design): it writes the drawing as
// drawn, and names what it writes under a clamp, where a machine running it would meet
// the clamp. Each layer's objects are judged with the cutting distance of its tool
// around the clamps (none without a tool), as the NC outputs judge them.
#pragma once
#include <array>
#include <memory>
#include <set>
#include <string>

#include "core/ClampAreas.h"
#include "core/Glob.h"

struct TObjHeader;
struct TWriteResult;

class TUnderClamps {
public:
    // The clamps of the drawing list from Drawing.
    explicit TUnderClamps(TObjHeader* Drawing);
    // Whether A (a point, polyline, text or 3D polyline of its own layer) lies under a
    // clamp; one that does is counted once.
    bool Under(TObjHeader* A);
    // What the user learns (nothing when nothing lies under a clamp): the layers and
    // how many of their objects the file holds under a clamp (What names the file:
    // "do HPGL"), and the clamp lines that keep off themselves only.
    void Tell(const std::string& What, const char* Log, TWriteResult& R) const;

private:
    TObjHeader* Drawing;
    bool Any = false;
    std::array<std::unique_ptr<TClampAreas>, LayerCount + 1> Areas;
    std::set<const TObjHeader*> Seen;
    std::array<int, LayerCount + 1> Count{};
    const TClampAreas& Of(int La);
};
