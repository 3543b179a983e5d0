// What a writer's result tells the user: each problem in a box of its own, in order.
#pragma once
#include "formats/WriteResult.h"

// Shows R's problems; true when the file was written.
bool TellWrite(const TWriteResult& R);
