// Operation links that follow edited objects: the one place where an edit's record of
// what became of its objects moves the machining operations' links to sources and paths.
//
// Every command that changes, replaces, splits, joins, regroups, converts or deletes
// objects says what became of each in one record, Glob.OpEditAdr (AddEditAdr,
// cam/RegenQueue.h): Orig -> New. New = {Orig}: changed where it is; other addresses:
// they take Orig's place (the pieces of a split outline, a rebuilt record, the members
// of a dissolved group, the outlines of a converted text); empty: Orig is gone. The
// sweeps here and in cam/RegenQueue.h carry the links by those records, and no command
// adds, removes or frees a link on its own (scripts/check_op_links.sh). A link the
// records missed (a record freed without one) is found at the hand-off and at the end
// of the step, dropped and logged as a fault, never followed.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct TObjHeader;
class TRegenQueue;

// Re-pointing step over the first Glob.OpEditAdrCnt records of Glob.OpEditAdr, in
// order. For each operation (ascending) of which Orig is a source: CamOpDelParent(Orig),
// ParentAction(op), CamOpAddParent of every New in order; of which Orig is a path:
// CamOpDelChild(Orig), then per New CamOpAddChild followed by ChildAction(op) (once
// when New is empty: the path is gone). A source record with no New is a source lost.
// Empty actions do nothing: the links then only move to the end of their lists.
// Paths false: path links stay as they are (a curve made beside a path is the user's).
using TOpAction = std::function<void(int OpNum)>;
void RepointOpLinks(const TOpAction& ParentAction = {}, const TOpAction& ChildAction = {}, bool Paths = true);

// Joins the selected polylines of StartAdr..EndAdr on Layer (0: every layer) whose ends
// meet. Joined pieces are freed: the operations that used them take the joined polyline
// instead (found through each linked piece's middle point); operations that had a piece
// as a source go into Q, those that had it as a path get Q's path action.
void JoinKeepingLinks(uint8_t Layer, TObjHeader*& StartAdr, TObjHeader*& EndAdr, TRegenQueue& Q);

// The members of group G at any depth, in walking order: taken before a command
// rebuilds them in place, so that RecordRebuiltMembers can say which were replaced.
std::vector<TObjHeader*> MembersOf(TObjHeader* G);
// An edit-address record for every member of G that the rebuild replaced: the member
// that stood at place i of Before -> the member standing there now.
void RecordRebuiltMembers(TObjHeader* G, const std::vector<TObjHeader*>& Before);

// Every link to a record that is no longer in the drawing (at any depth) is dropped: a
// source so lost counts on its operation (SourcesLost) and takes Q's source action, a
// path gone Q's path action. Slip: no record said so, a fault of the command (logged).
// Returns the number of links dropped.
int DropGoneLinks(TRegenQueue& Q, bool Slip);

// Every link to a record of Objs and to the members of those that are groups, at any
// depth, is dropped (the objects are about to leave the drawing for good: the
// clipboard's cut).
void ForgetLinksOf(const std::vector<TObjHeader*>& Objs);

// Every link of Obj removed (it is about to be deleted): a source lost with the
// source action, a path with the path action.
void DropLinksOf(TObjHeader* Obj, TRegenQueue& Q);
// The links of Gone, a duplicate about to be deleted: a path link is dropped (its
// operation makes its path anew), and a source link goes to Kept only when Kept is no
// operation's path and not yet that operation's source. So no record becomes both a
// source and a path, and no path is listed by two operations (either would let one
// operation free a record another still lists).
void HandOverLinks(TObjHeader* Gone, TObjHeader* Kept, TRegenQueue& Q);

// DELETE of Objs (top-level records of the drawing, each once): their links and those
// of their members at any depth go; an operation left without sources or without paths
// goes too, with its sub-operations and every path they still hold; one that kept some
// sources is made again of them (its source action) and hears what it lost; then the
// objects are freed. Logs "Sys:Deleted:" and each operation deleted.
void DeleteWithLinks(const std::vector<TObjHeader*>& Objs);

// The end of a command step: links the step's records missed are dropped (a fault,
// logged), their operations handed to the regeneration, and what the step's
// regenerations did to their operations goes to the step's one message.
void OpLinksAfterStep();
