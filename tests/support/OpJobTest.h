// A machining job made as its user makes it, for the tests that judge operations on the
// program they export: cylindrical mills on tool layers, parts drawn on "Orig", CONTOUR
// and MEANDR typed with their dialogs answered, EXPORT typed and its program replayed by
// the standard interpreter (support/NcMachine.h).
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "support/CmdTest.h"
#include "support/NcMachine.h"

struct TTool;

// Answers every dialog as the test's user would: a form by the script given for its name
// (OK when the script sets no result), input boxes with the texts queued, questions with
// the answers queued (then Answer), save dialogs with the files queued; keeps what was
// told and asked.
class TJobUser : public TResponder {
public:
    TJobUser();
    ~TJobUser() override;
    TJobUser(const TJobUser&) = delete;
    TJobUser& operator=(const TJobUser&) = delete;

    std::map<std::string, std::function<void(TForm&)>> Forms;
    std::deque<std::string> Typed;
    std::deque<int> Answers;
    int Answer = mrYes;
    std::deque<std::string> Saves;
    std::vector<std::string> Told, Asked, Shown;
    // Everything told and asked, one text.
    std::string Said() const;

    int ShowModal(TForm& F) override;
    int MessageDlg(const std::string& Caption, const std::string& Msg, TMsgDlgType Type, uint16_t Buttons) override;
    bool OpenDialog(TOpenDialog&) override { return false; }
    bool SaveDialog(TSaveDialog& D) override;
    bool ColorDialog(TColorDialog&) override { return false; }

private:
    TResponder* Previous;
};

class OpJobTest : public CmdTest {
protected:
    void SetUp() override;

    // Layer La with a cylindrical mill of diameter D, numbered Tnum in the program: one
    // pass Depth deep, 1 mm per pass, vertical plunges.
    static TTool& Mill(int La, double D, int Tnum, double Depth = 1);
    // Parts on "Orig".
    static TObjHeader* Rect(Osy A, Osy B);
    static TObjHeader* Circle(Osy C, double R);

    // CONTOUR of the objects picked at Picks on layer La (the active layer), the dialog's
    // Side ("RBtnOutside", "RBtnInside"), its depth typed when Depth is set.
    void Contour(TJobUser& U, int La, std::vector<Osy> Picks, const char* Side = "RBtnOutside",
                 const char* Depth = nullptr);
    // MEANDR of the objects picked at Picks on layer La, with the rest tool of layer La + 1
    // when Rest; its depth typed when Depth is set.
    void Pocket(TJobUser& U, int La, std::vector<Osy> Picks, bool Rest = false, const char* Depth = nullptr);
    // MOVE of the objects Objs, selected before, by (Dx, Dy).
    void Move(const std::vector<TObjHeader*>& Objs, double Dx, double Dy);
    // EXPORT to File in the job's folder, its question answered Answer; the program the
    // interpreter made of it.
    TMachineRun Export(TJobUser& U, const std::string& File, int Answer = mrYes);

    // The operation named Name (-1 none).
    static int OpNamed(const std::string& Name);
};

// The run's moves made with tool Tool only (the program's tool number).
TMachineRun MovesOfTool(const TMachineRun& Run, int Tool);
// The Z of every feed move below the material top (rounded to 0.001), each once, in order.
std::vector<double> CutDepths(const TMachineRun& Run);
