// Operations whose paths stay as they were made: BRIDGE cut them open, or the areas a
// pocket fills are no objects of the drawing, so the regeneration cannot make them
// again. Each keeps what its layers' tools cut when its paths were made; once a tool cuts
// otherwise (another diameter, another depth) the paths would lead it elsewhere than the
// part asks, and the user is told where the tool or the depth is changed and before an
// export writes them.
#pragma once
#include <string>
#include <vector>

// Operation OpNum keeps its paths from now on; what its layers' tools cut now is noted.
// One out of date as it is fixed stays so, marked as one whose sources changed since.
void FixCamOp(int OpNum);
// Whether the tools of operation OpNum cut as they did when its paths were made (true
// for an operation that is not fixed).
bool FixedOpFits(int OpNum);
// The fixed operations whose tools no longer cut as when their paths were made.
std::vector<int> FixedOpsOff();
// Each of them for the user: "\"Kontura1\" (vrstva 1: dráhy jsou pro ..., nástroj nyní ...)".
std::string FixedOpsText(const std::vector<int>& Ops);
// After a change of the tools or depths of Layers: the fixed operations on them whose
// tools no longer fit their paths are named in one message; every fixed operation is
// shown out of date (status 1) while its tools do not fit, and current again once they do.
void TellFixedOpsOff(const std::vector<int>& Layers);
