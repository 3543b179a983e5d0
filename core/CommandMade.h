// What a command made against what it was asked: one rule for every command.
//
// A command ends in one of three ways:
//   - it made what was asked;
//   - it refused a value before it changed anything: the prompt is asked again and
//     names the limit the value broke (AskWithin, the prompt rule of core/CommandSteps.h);
//   - it made nothing, or less than asked: it notes that here (MadeLess). The "Err:"
//     line goes to the log at once; the sentence for the user is kept, and when the
//     Enter that ran the step is over the command line shows every sentence the step
//     noted in one message (TellMadeLess), however the command returned.
// The builders under the commands (hatch lines, marks, dimensions) note their own
// shortfalls, so every command that uses them tells them. A shortfall noted here needs
// no message box of the command's own: two of one step are one message, and none is
// lost on an early return.
#pragma once
#include <string>

// The running step made nothing or less than asked: ErrLine ("Err:...", may be empty)
// is logged now, Told (a whole Czech sentence) waits for the step's one message. The
// same sentence noted again is counted, not repeated.
void MadeLess(const std::string& ErrLine, const std::string& Told);

// The newest answer is refused before anything changed: ErrLine is logged and the prompt
// asked again with Limit (what the answer must be, in the prompt's words) after its words.
void AskWithin(const std::string& Limit, const std::string& ErrLine);

// The message of the sentences noted so far, in order, a repeated one followed by its
// count ("(3×)"), one per line; "" when none. Taking it forgets them.
std::string TakeMadeLess();
// Shows the message of the sentences noted so far (nothing when none) and forgets them.
void TellMadeLess();
// Forgets the sentences noted so far (the step they belong to was taken back).
void ForgetMadeLess();
