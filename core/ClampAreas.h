// What the clamp layer (Upin) keeps a tool away from, however its objects were drawn:
// every object on the layer wherever it stands (members of groups and of imported
// blocks at any depth, texts by their outlines, 3D polylines by their image from above,
// points), closed outlines with what they enclose, outlines open by no more than the
// join tolerance and lines whose ends meet joined into closed ones first. Around all of
// it lies a band of the tool's cutting distance, as a geometry library buffers a line
// (round ends and bends): the tool's centre stays outside the areas, so its edge stays
// off the clamp. Every writer that keeps off the clamps asks here.
#pragma once
#include <string>
#include <vector>

#include "core/Types.h"

struct TObjHeader;

// A chain of lines on the clamp layer that does not close: it keeps the tool off
// itself, not off what it surrounds.
struct TClampLine {
    Osy S, E;
};

class TClampAreas {
public:
    TClampAreas() = default;
    ~TClampAreas();
    TClampAreas(const TClampAreas&) = delete;
    TClampAreas& operator=(const TClampAreas&) = delete;

    // Forgets the areas and builds them around the clamp layer's objects of the list
    // from First, Dist (the tool's cutting distance) wide; 0 keeps only the clamps.
    void Build(TObjHeader* First, Extended Dist);
    void Clear();
    bool Any() const { return !Areas.empty(); }

    // P lies in an area.
    bool PointUnder(const Osy& P) const;
    // A polyline starts in an area or crosses the edge of one.
    bool PlineUnder(TObjHeader* Pline) const;
    // A 3D polyline does so seen from above.
    bool Pline3DUnder(TObjHeader* Pline3D) const;
    // The straight move From-To enters an area (none when From = To).
    bool Crosses(const Osy& From, const Osy& To) const;

    // The chains that stay open, in the order of the drawing.
    const std::vector<TClampLine>& OpenLines() const { return Open; }

private:
    struct TArea {
        TObjHeader* Outline;  // a closed outline, or a clamp line taken as it is
        Osy Min, Max;
    };
    std::vector<TArea> Areas;
    TObjHeader *First = nullptr, *Last = nullptr;  // owns the outlines
    std::vector<TClampLine> Open;

    void Add(TObjHeader* Outline);
    void Around(TObjHeader* Pline, Extended Dist);
    bool Near(const TArea& A, const Osy& Min, const Osy& Max) const;
};

// What the user learns of the open chains (empty when there is none): that they keep
// the tool off themselves only, naming them by their ends.
std::string ClampOpenLinesText(const std::vector<TClampLine>& Open);
