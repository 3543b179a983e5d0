#include "core/CommandSnapshot.h"

TCommandSnapshotHooks CommandSnapshotHooks;

bool HasCommandSnapshot(const std::string& Keyword) {
    return CommandSnapshotHooks.Has && CommandSnapshotHooks.Has(Keyword);
}

bool BackToCommandSnapshot(const std::string& Keyword, bool Drop) {
    return CommandSnapshotHooks.BackTo && CommandSnapshotHooks.BackTo(Keyword, Drop);
}

void DropCommandSnapshot(const std::string& Keyword) {
    if (CommandSnapshotHooks.Drop) CommandSnapshotHooks.Drop(Keyword);
}
