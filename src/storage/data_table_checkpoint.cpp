#include "vellum/storage/checkpoint/table_data_writer.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/storage_lock.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/table_statistics.hpp"

namespace vellum {

unique_ptr<StorageLockKey> DataTable::GetCheckpointLock() {
	return info->GetCheckpointLock().GetExclusiveLock();
}

unique_ptr<StorageLockKey> DataTable::GetSharedCheckpointLock() {
	return info->GetCheckpointLock().GetSharedLock();
}

void DataTable::Checkpoint(TableDataWriter &writer, Serializer &serializer) {
	TableStatistics global_stats;
	row_groups->CopyStats(global_stats);
	row_groups->Checkpoint(writer, global_stats);
	if (!HasIndexes()) {
		row_groups->SetAppendRequiresNewRowGroup();
	}
	writer.FinalizeTable(global_stats, *info, *row_groups, serializer);
}

} // namespace vellum
