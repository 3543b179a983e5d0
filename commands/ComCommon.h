// What every command routine shares: the command line (core/CommandLine.h), the steps
// and pointer modes of a command (core/CommandSteps.h), the rule by which a command says
// it made less than asked (core/CommandMade.h) and number texts for the user
// (core/NumText.h). The machining commands include those directly.
#pragma once
#include "core/CommandLine.h"
#include "core/CommandMade.h"
#include "core/CommandSteps.h"
#include "core/NumText.h"
