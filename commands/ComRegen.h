// The regeneration queue of the editing commands lives with the machining operations.
#pragma once
#include "cam/RegenQueue.h"
#include "cam/OpLinks.h"
