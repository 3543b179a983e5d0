// What a reader's or writer's result tells the user, shown by the command once the
// reading or writing is done: each problem in a box of its own (an error box where it
// says so), in order, and the error list in its window under its caption.
#pragma once
#include "formats/ReadResult.h"
#include "formats/WriteResult.h"

// Shows R's error list (when it has one), then each problem, then the summary.
void TellRead(const TReadResult& R);
// Shows R's problems, then R's error list; true when the file was written.
bool TellWrite(const TWriteResult& R);
