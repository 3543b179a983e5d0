// Which recovery copy this program writes, and the copies programs that did not end left.
// A running program holds the lock of its slot's mark file (".AutoSave.ydf.running"
// beside "AutoSave.ydf"); a program that ends removes the mark, so a mark nobody holds
// beside a copy tells that its program died (or was killed) with that copy as its last
// word. Such a copy is offered at the next start and its slot is not given to another
// program until the user opened it.
#pragma once
#include <string>
#include <vector>

class TMainForm;

// Takes the first free slot for this program (slot 0 when the program folder takes no
// mark) and returns the copies left by programs that did not end, newest first; their
// marks stay held until OfferLeftCopies.
std::vector<std::string> ClaimAutoSaveSlot();
// Asks for each left copy in turn whether to open it; the first one the user opens
// becomes the job (untitled, unsaved) and the others wait for the next start. True when
// one was opened.
bool OfferLeftCopies(TMainForm& F, const std::vector<std::string>& Copies);
// The program ends: its mark goes, and the marks of copies still offered are left.
void EndAutoSaveSlot();
