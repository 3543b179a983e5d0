// What a command tells the user after a writer ran: the writer shows nothing itself.
#pragma once
#include "formats/WriteResult.h"

// Shows R's problems in order, each in a message box (an error box where R says so),
// then R's error list in the error list window under its caption. Returns R.Written.
bool TellWriteResult(const TWriteResult& R);
