#include "vellum/storage/table/column_segment.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/persistent_column_data.hpp"
#include "vellum/storage/table/scan_state.hpp"

#include <cstring>

namespace vellum {

namespace {

CompressionFunction &GetRegisteredFunction(DatabaseInstance &db, CompressionType type, PhysicalType physical_type) {
	auto function = DBConfig::GetConfig(db).GetCompressionFunction(type, physical_type);
	if (!function) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	return *function;
}

[[noreturn]] void ThrowNullBlock() {
	throw InternalException("Attempted to dereference shared_ptr that is NULL!");
}

} // namespace

PrefetchState::~PrefetchState() = default;

void PrefetchState::AddBlock(shared_ptr<BlockHandle> block) {
	blocks.push_back(std::move(block));
}

ColumnSegment::ColumnSegment(DatabaseInstance &db, shared_ptr<BlockHandle> block_p, const LogicalType &type_p,
                             ColumnSegmentType segment_type, idx_t start, idx_t count, CompressionFunction &function_p,
                             BaseStatistics statistics, block_id_t block_id_p, idx_t offset, idx_t segment_size_p,
                             unique_ptr<ColumnSegmentState> segment_state_p)
    : SegmentBase<ColumnSegment>(start, count), db(db), type(type_p), type_size(GetTypeIdSize(type_p.InternalType())),
      segment_type(segment_type), stats(std::move(statistics)), block(std::move(block_p)), function(&function_p),
      block_id(block_id_p), offset(offset), segment_size(segment_size_p) {
	if (function->init_segment) {
		// The persisted state is only lent to init_segment; it is released afterwards.
		segment_state = function->init_segment(*this, block_id, segment_state_p.get());
	}
}

ColumnSegment::ColumnSegment(ColumnSegment &other, idx_t start)
    : SegmentBase<ColumnSegment>(start, other.count.load()), db(other.db), type(std::move(other.type)),
      type_size(other.type_size), segment_type(other.segment_type), stats(std::move(other.stats)),
      block(std::move(other.block)), function(other.function), block_id(other.block_id), offset(other.offset),
      segment_size(other.segment_size), segment_state(std::move(other.segment_state)) {
}

ColumnSegment::~ColumnSegment() = default;

unique_ptr<ColumnSegment> ColumnSegment::CreatePersistentSegment(DatabaseInstance &db, BlockManager &block_manager,
                                                                 block_id_t block_id, idx_t offset,
                                                                 const LogicalType &type, idx_t start, idx_t count,
                                                                 CompressionType compression_type,
                                                                 BaseStatistics statistics,
                                                                 unique_ptr<ColumnSegmentState> segment_state) {
	auto &function = GetRegisteredFunction(db, compression_type, type.InternalType());
	shared_ptr<BlockHandle> block;
	if (block_id != INVALID_BLOCK) {
		block = block_manager.RegisterBlock(block_id);
	}
	auto segment_size = block_manager.GetBlockSize();
	return make_uniq<ColumnSegment>(db, std::move(block), type, ColumnSegmentType::PERSISTENT, start, count, function,
	                                std::move(statistics), block_id, offset, segment_size, std::move(segment_state));
}

unique_ptr<ColumnSegment> ColumnSegment::CreateTransientSegment(DatabaseInstance &db, CompressionFunction &function,
                                                                const LogicalType &type, idx_t start,
                                                                idx_t segment_size, BlockManager &block_manager) {
	auto &buffer_manager = BufferManager::GetBufferManager(db);
	auto block = buffer_manager.RegisterTransientMemory(segment_size, block_manager);
	return make_uniq<ColumnSegment>(db, std::move(block), type, ColumnSegmentType::TRANSIENT, start, 0U, function,
	                                BaseStatistics::CreateEmpty(type), INVALID_BLOCK, 0U, segment_size);
}

// ---- reading ----

void ColumnSegment::InitializePrefetch(PrefetchState &prefetch_state, ColumnScanState &scan_state) {
	// Only blocks of the database file can be read ahead; in-memory buffers are there already.
	if (!block || block->BlockId() >= FIRST_TRANSIENT_BLOCK_ID) {
		return;
	}
	if (function->init_prefetch) {
		function->init_prefetch(*this, prefetch_state);
	} else {
		prefetch_state.AddBlock(block);
	}
}

void ColumnSegment::InitializeScan(ColumnScanState &state) {
	state.scan_state = function->init_scan(*this);
}

void ColumnSegment::Scan(ColumnScanState &state, idx_t scan_count, Vector &result, idx_t result_offset,
                         uint8_t scan_type) {
	if (scan_type == static_cast<uint8_t>(ScanVectorType::SCAN_ENTIRE_VECTOR)) {
		Scan(state, scan_count, result);
	} else {
		ScanPartial(state, scan_count, result, result_offset);
	}
}

void ColumnSegment::Scan(ColumnScanState &state, idx_t scan_count, Vector &result) {
	function->scan_vector(*this, state, scan_count, result);
}

void ColumnSegment::ScanPartial(ColumnScanState &state, idx_t scan_count, Vector &result, idx_t result_offset) {
	function->scan_partial(*this, state, scan_count, result, result_offset);
}

void ColumnSegment::Skip(ColumnScanState &state) {
	function->skip(*this, state, state.row_index - state.internal_index);
	state.internal_index = state.row_index;
}

void ColumnSegment::Select(ColumnScanState &state, idx_t scan_count, Vector &result, const SelectionVector &sel,
                           idx_t sel_count) {
	if (!function->select) {
		throw InternalException("ColumnSegment::Select not implemented for this compression method");
	}
	function->select(*this, state, scan_count, result, sel, sel_count);
}

void ColumnSegment::Filter(ColumnScanState &state, idx_t scan_count, Vector &result, SelectionVector &sel,
                           idx_t &sel_count, const TableFilter &filter, TableFilterState &filter_state) {
	if (!function->filter) {
		throw InternalException("ColumnSegment::Filter not implemented for this compression method");
	}
	function->filter(*this, state, scan_count, result, sel, sel_count, filter, filter_state);
}

void ColumnSegment::FetchRow(ColumnFetchState &state, row_t row_id, Vector &result, idx_t result_idx) {
	function->fetch_row(*this, state, row_id - NumericCast<row_t>(this->start), result, result_idx);
}

// ---- appending ----

void ColumnSegment::InitializeAppend(ColumnAppendState &state) {
	if (!function->init_append) {
		throw InternalException("Attempting to init append to a segment without init_append method");
	}
	state.append_state = function->init_append(*this);
}

idx_t ColumnSegment::Append(ColumnAppendState &state, UnifiedVectorFormat &data, idx_t offset_in_data, idx_t count) {
	if (!function->append) {
		throw InternalException("Attempting to append to a segment without append method");
	}
	if (!state.append_state) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return function->append(*state.append_state, *this, stats, data, offset_in_data, count);
}

idx_t ColumnSegment::FinalizeAppend(ColumnAppendState &state) {
	if (!function->finalize_append) {
		throw InternalException("Attempting to call FinalizeAppend on a segment without a finalize_append method");
	}
	auto result_count = function->finalize_append(*this, stats);
	state.append_state.reset();
	return result_count;
}

void ColumnSegment::RevertAppend(idx_t start_row) {
	if (function->revert_append) {
		function->revert_append(*this, start_row);
	}
	this->count = start_row - this->start;
}

void ColumnSegment::Resize(idx_t new_size) {
	auto &buffer_manager = BufferManager::GetBufferManager(db);
	auto old_handle = buffer_manager.Pin(block);
	// The buffer holds rows not written anywhere yet (a checkpoint writes it later as a block), so
	// under memory pressure it must be spilled, never dropped.
	auto new_handle = buffer_manager.Allocate(MemoryTag::IN_MEMORY_TABLE, new_size, false);
	auto new_block = new_handle.GetBlockHandle();
	memcpy(new_handle.Ptr(), old_handle.Ptr(), segment_size < new_size ? segment_size : new_size);
	block_id = new_block->BlockId();
	block = std::move(new_block);
	segment_size = new_size;
}

// ---- persistence ----

void ColumnSegment::ConvertToPersistent(QueryContext context, optional_ptr<BlockManager> block_manager,
                                        block_id_t block_id_p) {
	segment_type = ColumnSegmentType::PERSISTENT;
	block_id = block_id_p;
	offset = 0;
	if (block_id == INVALID_BLOCK) {
		// Constant values need no block: the statistics hold the value.
		if (function->type != CompressionType::COMPRESSION_EMPTY) {
			function = &GetRegisteredFunction(db, CompressionType::COMPRESSION_CONSTANT, type.InternalType());
		}
		block.reset();
		return;
	}
	if (!block_manager) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	block = block_manager->ConvertToPersistent(context, block_id, std::move(block));
}

void ColumnSegment::MarkAsPersistent(shared_ptr<BlockHandle> block_p, uint32_t offset_in_block) {
	if (!block_p) {
		ThrowNullBlock();
	}
	block_id = block_p->BlockId();
	SetBlock(std::move(block_p), offset_in_block);
}

void ColumnSegment::SetBlock(shared_ptr<BlockHandle> block_p, uint32_t offset_p) {
	segment_type = ColumnSegmentType::PERSISTENT;
	offset = offset_p;
	block = std::move(block_p);
}

void ColumnSegment::CommitDropSegment() {
	if (block_id != INVALID_BLOCK) {
		if (!block) {
			ThrowNullBlock();
		}
		block->GetBlockManager().MarkBlockAsModified(block_id);
	}
	if (function->cleanup_state) {
		function->cleanup_state(*this);
	}
}

DataPointer ColumnSegment::GetDataPointer() {
	if (segment_type != ColumnSegmentType::PERSISTENT) {
		throw InternalException("Attempting to call ColumnSegment::GetDataPointer on a transient segment");
	}
	DataPointer pointer(stats.statistics.Copy());
	pointer.block_pointer.block_id = block_id;
	pointer.block_pointer.offset = NumericCast<uint32_t>(offset);
	pointer.row_start = start;
	pointer.tuple_count = count;
	pointer.compression_type = function->type;
	if (function->serialize_state) {
		pointer.segment_state = function->serialize_state(*this);
	}
	return pointer;
}

} // namespace vellum
