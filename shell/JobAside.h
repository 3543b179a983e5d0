// The open job held aside while OPEN reads another file, so that a reading the user
// stops with Escape leaves the open job as it was: its drawing (the records moved, not
// copied), its operations, the settings record with the tools, the text styles and the
// fields of the dialogs a settings block sets.
#pragma once
#include <memory>

class TMainForm;

class TJobAside {
public:
    // Takes the job aside: the drawing and the operation list are empty afterwards.
    // While it is held, a settings block read does not empty the undo ring.
    explicit TJobAside(TMainForm& F);
    // Lets the job go (its records are freed) unless it was put back.
    ~TJobAside();
    TJobAside(const TJobAside&) = delete;
    TJobAside& operator=(const TJobAside&) = delete;

    // Frees what was read meanwhile and puts the job back as it was.
    void PutBack();

private:
    struct TState;
    std::unique_ptr<TState> S;
    TMainForm& F;
};
