// The tool dialog as the user opens it: the TOOL command and the layer panel's tool
// action. What the dialog changed is put in place and the operations follow.
#pragma once

// The TOOL command.
void ComTool();
// The tool dialog shown on layer tab Tab (0..63); nothing when it is not made yet.
void ShowToolDialogAt(int Tab);
