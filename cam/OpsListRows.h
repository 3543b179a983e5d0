// Which operations the operations list shows under its kind filters, and the operation
// on a row of it.
#pragma once

struct TCamOp;

// The operation's kind is switched on in the list's filters.
bool OpListed(const TCamOp& Op);
// The operation shown on list row Row (counted from 0) under the current filters; -1
// when there is none.
int ListRowToOpNum(int Row);
