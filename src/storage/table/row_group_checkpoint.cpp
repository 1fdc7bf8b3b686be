#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/storage/checkpoint/table_data_writer.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"
#include "vellum/storage/metadata/metadata_reader.hpp"
#include "vellum/storage/table/column_checkpoint_state.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/row_version_manager.hpp"
#include "vellum/storage/table/table_statistics.hpp"

#include <unordered_set>

namespace vellum {

RowGroupWriteData::RowGroupWriteData() = default;
RowGroupWriteData::RowGroupWriteData(RowGroupWriteData &&other) noexcept = default;
RowGroupWriteData &RowGroupWriteData::operator=(RowGroupWriteData &&other) noexcept = default;
RowGroupWriteData::~RowGroupWriteData() = default;

RowGroupWriteData RowGroup::WriteToDisk(RowGroupWriter &writer) {
	// Reusing unchanged metadata is an experimental setting that is off; every row group is
	// rewritten.
	auto &compression_types = writer.GetCompressionTypes();
	if (columns.size() != compression_types.size()) {
		throw InternalException("RowGroup::WriteToDisk - mismatch in column count vs compression types");
	}
	for (idx_t column_idx = 0; column_idx < GetColumnCount(); column_idx++) {
		auto &column = GetColumn(column_idx);
		if (column.count != this->count) {
			throw InternalException("Corrupted in-memory column - column with index %llu has misaligned count (row "
			                        "group has %llu rows, column has %llu)",
			                        column_idx, this->count.load(), column.count.load());
		}
	}
	RowGroupWriteInfo info(writer.GetPartialBlockManager(), compression_types, writer.GetCheckpointType());
	return WriteToDisk(info);
}

RowGroupWriteData RowGroup::WriteToDisk(RowGroupWriteInfo &info) {
	RowGroupWriteData result;
	result.states.reserve(columns.size());
	result.statistics.reserve(columns.size());
	for (idx_t column_idx = 0; column_idx < GetColumnCount(); column_idx++) {
		auto &column = GetColumn(column_idx);
		if (column.start != start) {
			throw InternalException("RowGroup::WriteToDisk - child-column is unaligned with row group");
		}
		ColumnCheckpointInfo checkpoint_info(info, column_idx);
		auto checkpoint_state = column.Checkpoint(*this, checkpoint_info);
		if (!checkpoint_state) {
			throw InternalException("Attempted to dereference unique_ptr that is NULL!");
		}
		auto stats = checkpoint_state->GetStatistics();
		if (!stats) {
			throw InternalException("Attempted to dereference unique_ptr that is NULL!");
		}
		result.statistics.push_back(stats->Copy());
		result.states.push_back(std::move(checkpoint_state));
	}
	return result;
}

RowGroupPointer RowGroup::Checkpoint(RowGroupWriteData write_data, RowGroupWriter &writer,
                                     TableStatistics &global_stats) {
	RowGroupPointer row_group_pointer;
	auto metadata_manager = writer.GetMetadataManager();
	row_group_pointer.row_start = start;
	row_group_pointer.tuple_count = count;

	if (write_data.reuse_existing_metadata_blocks) {
		row_group_pointer.data_pointers = column_start_pointers;
		row_group_pointer.has_metadata_blocks = true;
		row_group_pointer.extra_metadata_blocks = write_data.existing_extra_metadata_blocks;
		if (!metadata_manager) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
		row_group_pointer.delete_pointers = CheckpointDeletes(*metadata_manager);
		metadata_manager->ClearModifiedBlocks(column_start_pointers);
		vector<MetaBlockPointer> extra_pointers;
		for (auto block_pointer : row_group_pointer.extra_metadata_blocks) {
			extra_pointers.emplace_back(block_pointer, 0);
		}
		metadata_manager->ClearModifiedBlocks(extra_pointers);
		has_metadata_blocks = true;
		extra_metadata_blocks = row_group_pointer.extra_metadata_blocks;
		return row_group_pointer;
	}

	{
		auto lock = global_stats.GetLock();
		for (idx_t column_idx = 0; column_idx < GetColumnCount(); column_idx++) {
			if (column_idx >= write_data.statistics.size()) {
				throw InternalException("Attempted to access index %ld within vector of size %ld", column_idx,
				                        write_data.statistics.size());
			}
			global_stats.GetStats(*lock, column_idx).Statistics().Merge(write_data.statistics[column_idx]);
		}
	}

	vector<MetaBlockPointer> column_metadata;
	std::unordered_set<idx_t> metadata_blocks;
	writer.StartWritingColumns(column_metadata);
	for (auto &state : write_data.states) {
		if (!state) {
			throw InternalException("Attempted to dereference unique_ptr that is NULL!");
		}
		auto &data_writer = writer.GetPayloadWriter();
		auto pointer = writer.GetMetaBlockPointer();
		row_group_pointer.data_pointers.push_back(pointer);
		metadata_blocks.insert(pointer.block_pointer);
		auto persistent_data = state->ToPersistentData();
		BinarySerializer::Serialize(persistent_data, data_writer);
	}
	writer.FinishWritingColumns();
	row_group_pointer.has_metadata_blocks = true;
	for (auto &column_pointer : column_metadata) {
		if (metadata_blocks.insert(column_pointer.block_pointer).second) {
			row_group_pointer.extra_metadata_blocks.push_back(column_pointer.block_pointer);
		}
	}
	if (metadata_manager) {
		row_group_pointer.delete_pointers = CheckpointDeletes(*metadata_manager);
	}

	column_start_pointers = row_group_pointer.data_pointers;
	has_metadata_blocks = true;
	extra_metadata_blocks = row_group_pointer.extra_metadata_blocks;
	return row_group_pointer;
}

vector<MetaBlockPointer> RowGroup::CheckpointDeletes(MetadataManager &manager) {
	if (HasUnloadedDeletes()) {
		// Never loaded, so never changed: the stored deletes stay in use.
		manager.ClearModifiedBlocks(delete_pointers);
		return delete_pointers;
	}
	auto info = GetVersionInfo();
	if (!info) {
		return vector<MetaBlockPointer>();
	}
	delete_pointers = info->Checkpoint(manager);
	return delete_pointers;
}

vector<idx_t> RowGroup::GetOrComputeExtraMetadataBlocks(bool force_compute) {
	if (has_metadata_blocks && !force_compute) {
		return extra_metadata_blocks;
	}
	if (column_start_pointers.empty()) {
		return vector<idx_t>();
	}
	auto &metadata_manager = collection->GetMetadataManager();
	auto last_idx = column_start_pointers.size() - 1;
	auto last_pointer = column_start_pointers[last_idx];
	vector<MetaBlockPointer> read_pointers;
	if (column_start_pointers.size() > 1) {
		MetadataReader reader(metadata_manager, column_start_pointers[0]);
		read_pointers = reader.GetRemainingBlocks(last_pointer);
	}
	{
		// Reading the last column completely records every sub-block it spans.
		MetadataReader reader(metadata_manager, last_pointer, &read_pointers);
		auto &types = collection->GetTypes();
		ColumnData::Deserialize(GetBlockManager(), GetTableInfo(), last_idx, start, reader, types[last_idx]);
	}
	std::unordered_set<idx_t> blocks;
	for (auto &pointer : read_pointers) {
		blocks.insert(pointer.block_pointer);
	}
	for (auto &pointer : column_start_pointers) {
		blocks.erase(pointer.block_pointer);
	}
	return vector<idx_t>(blocks.begin(), blocks.end());
}

void RowGroup::CommitDrop() {
	for (idx_t column_idx = 0; column_idx < GetColumnCount(); column_idx++) {
		CommitDropColumn(column_idx);
	}
}

void RowGroup::CommitDropColumn(idx_t column_idx) {
	GetColumn(column_idx).CommitDropColumn();
}

void RowGroup::GetColumnSegmentInfo(idx_t row_group_index, vector<ColumnSegmentInfo> &result) {
	for (idx_t column_idx = 0; column_idx < GetColumnCount(); column_idx++) {
		auto &column = GetColumn(column_idx);
		column.GetColumnSegmentInfo(row_group_index, {column_idx}, result);
	}
}

} // namespace vellum
