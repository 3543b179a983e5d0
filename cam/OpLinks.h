// Operation links that follow edited objects: the re-pointing after an edit that moved,
// relinked or replaced objects, and JOIN's joining that keeps the links of its pieces.
#pragma once
#include <cstdint>
#include <functional>

struct TObjHeader;
class TRegenQueue;

// Re-pointing step over the first Glob.OpEditAdrCnt records of Glob.OpEditAdr, in
// order. For each operation (ascending) of which Orig is a source: CamOpDelParent(Orig),
// ParentAction(op), CamOpAddParent of every New in order; of which Orig is a path:
// CamOpDelChild(Orig), then per New CamOpAddChild followed by ChildAction(op). Empty
// actions do nothing: the links then only move to the end of their lists.
using TOpAction = std::function<void(int OpNum)>;
void RepointOpLinks(const TOpAction& ParentAction = {}, const TOpAction& ChildAction = {});

// Joins the selected polylines of StartAdr..EndAdr on Layer (0: every layer) whose ends
// meet. Joined pieces are freed: the operations that used them take the joined polyline
// instead (found through each linked piece's middle point); operations that had a piece
// as a source go into Q, those that had it as a path get Q's path action.
void JoinKeepingLinks(uint8_t Layer, TObjHeader*& StartAdr, TObjHeader*& EndAdr, TRegenQueue& Q);
