// A job of outlines on the Orig layer machined by operations of the tool of layer 1, the
// user's edits typed into the command line, EXPORT answered as the user answers it, and
// the program read back by rs274 and held against the outlines through GEOS.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "platform/Dialogs.h"
#include "support/CmdTest.h"
#include "support/NcMachine.h"
#include "support/NcPartCheck.h"

struct TObjHeader;

// Answers every dialog as the user of a row does: a modal form through OnModal (OK when
// it leaves no result), a question with Answer, a message with OK; keeps what was told
// and asked, and chooses the files queued for save dialogs.
class TRowUser : public TResponder {
public:
    TRowUser();
    ~TRowUser() override;
    TRowUser(const TRowUser&) = delete;
    TRowUser& operator=(const TRowUser&) = delete;

    std::function<void(TForm&)> OnModal;
    int Answer = mrYes;
    std::vector<std::string> Saves;
    std::vector<std::string> Opens;
    std::vector<std::string> Told;   // messages with an OK only
    std::vector<std::string> Asked;  // questions

    int ShowModal(TForm& F) override;
    int MessageDlg(const std::string&, const std::string& Msg, TMsgDlgType, uint16_t Buttons) override;
    bool OpenDialog(TOpenDialog& D) override;
    bool SaveDialog(TSaveDialog& D) override;
    bool ColorDialog(TColorDialog&) override { return false; }
    // Everything told and asked, one text.
    std::string All() const;

private:
    TResponder* Previous;
};

// How an operation machines its sources.
enum class TOpKind {
    ContourOutside,
    ContourInside,
    ContourOnLine,   // the tool's centre on the outline (an allowance of minus the radius)
    Meander,
    Offsets,
    Spiral,
    Surfacing,
};

class OpsEditTest : public CmdTest {
protected:
    void SetUp() override;

public:
    using CmdTest::H;
    using CmdTest::Run;
    static constexpr double ToolD = 3;
    static constexpr int PartLayer = 68;

    static TObjHeader* Rect(Osy A, Osy B);
    static TObjHeader* Circle(Osy C, Extended R);
    static TObjHeader* Line(Osy S, Osy E, int La = PartLayer);
    static void Text(const char* What, Osy At, Extended Height = 8);
    // Selects the top-level objects of the part layer (what the user picks of the drawing).
    static void SelectParts();

    // The operation of Kind made of what a window From..To catches (a group with its
    // members), its dialog answered as the kind says. Told: what it shows besides.
    void MakeOp(TOpKind Kind, Osy From, Osy To);
    void ImportDxf(const std::string& Text);
    // The tools of layers 1..Layers made D wide in the tool dialog, OK.
    void ChangeTool(const char* Diameter, int Layers = 1);
    // Layer La shown with the mill of layer 1, numbered La.
    static void MillOn(int La);

    // EXPORT into File with the question answered Answer; what was told and asked.
    struct TExported {
        std::vector<std::string> Told, Asked;
        bool Written = false;
        std::string All() const;
    };
    TExported Export(const std::string& File, int Answer = mrYes);
    TMachineRun ReadBack(const std::string& File);

    // Closed outlines built off the drawing for a judge (freed with the fixture).
    const TObjHeader* Outline(const std::vector<Osy>& Corners);
    const TObjHeader* CircleOutline(Osy C, Extended R);
    // The polylines a text of the part layer, written as Text does, is drawn with.
    std::vector<const TObjHeader*> TextStrokes(const char* What, Osy At, Extended Height = 8);
    // An open piece closed by a straight line from its end to its start (as a pocket
    // closes an open outline).
    const TObjHeader* ClosedByLine(const TObjHeader* Open);

    // The faults of a run against what Kind asks of the outlines (closed, in an even-odd
    // region): walls cut from outside or inside, the outline followed by the tool's
    // centre, the region cleared; empty when it is cut as asked.
    // A contour is also held to follow the outlines and nothing else: every point its
    // tool's centre cuts at the deepest pass lies its radius off them (on them for the
    // one on the line). D: the tool's diameter.
    std::string Faults(const TMachineRun& Run, TOpKind Kind, const std::vector<const TObjHeader*>& Outlines,
                       double D = ToolD);

    // The closed polylines of the part layer, at any depth, that Keep takes.
    static std::vector<const TObjHeader*> PartOutlines(const std::function<bool(const TObjHeader*)>& Keep = nullptr);
    // Points along a polyline, at most Step apart.
    static std::vector<Osy> Along(const TObjHeader* p, Extended Step);
    // Pieces followed by a contour: every point the tool's centre cuts at the deepest
    // pass lies Offset from the pieces (0: on them), and (Covered) every point of the
    // pieces is reached (within Offset, a right-angled corner within Offset times √2);
    // empty when so. The side is the operation's; what is checked is
    // that the pieces, and only they, are followed.
    static std::string OpenFaults(const TMachineRun& Run, Extended Offset, const std::vector<const TObjHeader*>& Pieces,
                                  bool Covered = true);
    // IMPORT of a DXF text, INTELIMEANDR at a point inside an area.
    void InteliMeandr(Osy At);
    // Everything told and asked since the test began, as the rows' users heard it.
    std::string Said;

    ~OpsEditTest() override;

private:
    TObjHeader* JudgeStart = nullptr;
    TObjHeader* JudgeEnd = nullptr;
};
