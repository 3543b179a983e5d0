/*
 * Sets the export bar's total to the objects handed out, at least one.
 */
#include "output/NcProgress.h"

#include <algorithm>

#include "output/NcWalk.h"

TNcProgress::TNcProgress() { Total = std::max<int64_t>(1, NcObjectsHandedOut()); }
