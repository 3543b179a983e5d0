// What a writer's result tells the user: each problem in a box of its own, in order,
// then its error list.
#pragma once
#include "formats/WriteResult.h"

// Shows R's problems (an error box where R says so), then R's error list in the error
// list window under its caption; true when the file was written.
bool TellWrite(const TWriteResult& R);
