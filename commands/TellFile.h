// What a reader's or writer's result tells the user, shown by the command once the
// reading or writing is done: the error list in its window under its caption, and a
// reading's problems and summary in one box, a writing's each in a box of its own (an
// error box where one says so).
#pragma once
#include "formats/ReadResult.h"
#include "formats/WriteResult.h"

// Shows R's error list (when it has one), then one box that says what came in and what
// did not: each problem, then the summary, in order (an error box when a problem is one).
void TellRead(const TReadResult& R);
// Shows R's problems, then R's error list; true when the file was written.
bool TellWrite(const TWriteResult& R);
