#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/compression/uncompressed.hpp"
#include "vellum/storage/statistics/segment_statistics.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/column_segment.hpp"
#include "vellum/storage/table/scan_state.hpp"

#include <cstring>

namespace vellum {

namespace {

//! Rows of one 256-byte chunk of a validity segment.
constexpr idx_t ROWS_PER_CHUNK = 2048;
constexpr idx_t BYTES_PER_CHUNK = ROWS_PER_CHUNK / 8;
constexpr validity_t ALL_ONES = ~validity_t(0);

struct ValidityScanState : public SegmentScanState {
	BufferHandle handle;
	block_id_t block_id = INVALID_BLOCK;
};

constexpr validity_t LowerMask(idx_t n) {
	return n >= 64 ? ALL_ONES : (validity_t(1) << n) - 1;
}

constexpr validity_t UpperMask(idx_t n) {
	return n == 0 ? 0 : (n >= 64 ? ALL_ONES : ~((validity_t(1) << (64 - n)) - 1));
}

void EnsureFlat(Vector &result) {
	if (result.GetVectorType() != VectorType::FLAT_VECTOR) {
		throw InternalException("Operation requires a flat vector but a non-flat vector was encountered");
	}
}

idx_t SegmentRowCapacity(ColumnSegment &segment) {
	return segment.SegmentSize() / BYTES_PER_CHUNK * ROWS_PER_CHUNK;
}

struct ValidityAnalyzeState : public AnalyzeState {
	explicit ValidityAnalyzeState(const CompressionInfo &info) : AnalyzeState(info) {
	}

	idx_t count = 0;
};

unique_ptr<AnalyzeState> ValidityInitAnalyze(ColumnData &col_data, PhysicalType) {
	CompressionInfo info(col_data.block_manager);
	return make_uniq<ValidityAnalyzeState>(info);
}

bool ValidityAnalyze(AnalyzeState &state_p, Vector &, idx_t count) {
	auto &state = static_cast<ValidityAnalyzeState &>(state_p);
	state.count += count;
	return true;
}

idx_t ValidityFinalAnalyze(AnalyzeState &state_p) {
	auto &state = static_cast<ValidityAnalyzeState &>(state_p);
	return (state.count + 7) / 8;
}

unique_ptr<CompressedSegmentState> ValidityInitSegment(ColumnSegment &segment, block_id_t block_id,
                                                       optional_ptr<ColumnSegmentState>) {
	if (block_id == INVALID_BLOCK) {
		// A new segment reads as all valid: appends then only clear the bits of NULL rows.
		auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
		auto handle = buffer_manager.Pin(segment.GetBlock());
		memset(handle.Ptr(), 0xFF, segment.SegmentSize());
	}
	return nullptr;
}

unique_ptr<SegmentScanState> ValidityInitScan(ColumnSegment &segment) {
	auto result = make_uniq<ValidityScanState>();
	auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
	result->handle = buffer_manager.Pin(segment.GetBlock());
	result->block_id = segment.GetBlock()->BlockId();
	return std::move(result);
}

data_ptr_t ValidityScanSource(ColumnSegment &segment, ColumnScanState &state) {
	if (!state.scan_state) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	auto &scan_state = state.scan_state->Cast<ValidityScanState>();
	return scan_state.handle.Ptr() + segment.GetBlockOffset();
}

void ValidityScanPartial(ColumnSegment &segment, ColumnScanState &state, idx_t scan_count, Vector &result,
                         idx_t result_offset) {
	auto start = state.row_index - segment.start;
	auto input = ValidityScanSource(segment, state);
	ValidityUncompressed::UnalignedScan(input, segment.count, start, result, result_offset, scan_count);
}

void ValidityScan(ColumnSegment &segment, ColumnScanState &state, idx_t scan_count, Vector &result) {
	result.Flatten(scan_count);
	auto start = state.row_index - segment.start;
	if (start % ValidityMask::BITS_PER_VALUE != 0) {
		ValidityScanPartial(segment, state, scan_count, result, 0);
		return;
	}
	ValidityUncompressed::AlignedScan(ValidityScanSource(segment, state), start, result, scan_count);
}

void ValidityFetchRow(ColumnSegment &segment, ColumnFetchState &, row_t row_id, Vector &result, idx_t result_idx) {
	auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
	auto handle = buffer_manager.Pin(segment.GetBlock());
	EnsureFlat(result);
	auto row = NumericCast<idx_t>(row_id);
	ValidityMask mask(reinterpret_cast<validity_t *>(handle.Ptr() + segment.GetBlockOffset()), row + 1);
	if (!mask.RowIsValidUnsafe(row)) {
		FlatVector::Validity(result).SetInvalid(result_idx);
	}
}

unique_ptr<CompressionAppendState> ValidityInitAppend(ColumnSegment &segment) {
	auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
	auto handle = buffer_manager.Pin(segment.GetBlock());
	return make_uniq<CompressionAppendState>(std::move(handle));
}

idx_t ValidityAppend(CompressionAppendState &append_state, ColumnSegment &segment, SegmentStatistics &stats,
                     UnifiedVectorFormat &data, idx_t offset, idx_t count) {
	auto capacity = SegmentRowCapacity(segment);
	auto current = segment.count.load();
	auto room = capacity > current ? capacity - current : 0;
	auto append_count = count < room ? count : room;
	if (data.validity.AllValid()) {
		// The bits are 1 already.
		segment.count += append_count;
		stats.statistics.SetHasNoNull();
		return append_count;
	}
	ValidityMask mask(reinterpret_cast<validity_t *>(append_state.handle.Ptr()), capacity);
	for (idx_t i = 0; i < append_count; i++) {
		auto source_idx = data.sel->GetIndex(offset + i);
		if (data.validity.RowIsValid(source_idx)) {
			stats.statistics.SetHasNoNull();
		} else {
			mask.SetInvalidUnsafe(current + i);
			stats.statistics.SetHasNull();
		}
	}
	segment.count += append_count;
	return append_count;
}

idx_t ValidityFinalizeAppend(ColumnSegment &segment, SegmentStatistics &) {
	return (segment.count + ROWS_PER_CHUNK - 1) / ROWS_PER_CHUNK * BYTES_PER_CHUNK;
}

void ValidityRevertAppend(ColumnSegment &segment, idx_t start_row) {
	auto row = start_row - segment.start;
	auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
	auto handle = buffer_manager.Pin(segment.GetBlock());
	auto bytes = handle.Ptr();
	idx_t byte_position = row / 8;
	if (row % 8 != 0) {
		for (idx_t bit = row % 8; bit < 8; bit++) {
			bytes[byte_position] |= data_t(1U << bit);
		}
		byte_position++;
	}
	if (byte_position < segment.SegmentSize()) {
		memset(bytes + byte_position, 0xFF, segment.SegmentSize() - byte_position);
	}
}

} // namespace

const validity_t ValidityUncompressed::LOWER_MASKS[65] = {
    LowerMask(0),  LowerMask(1),  LowerMask(2),  LowerMask(3),  LowerMask(4),  LowerMask(5),  LowerMask(6),
    LowerMask(7),  LowerMask(8),  LowerMask(9),  LowerMask(10), LowerMask(11), LowerMask(12), LowerMask(13),
    LowerMask(14), LowerMask(15), LowerMask(16), LowerMask(17), LowerMask(18), LowerMask(19), LowerMask(20),
    LowerMask(21), LowerMask(22), LowerMask(23), LowerMask(24), LowerMask(25), LowerMask(26), LowerMask(27),
    LowerMask(28), LowerMask(29), LowerMask(30), LowerMask(31), LowerMask(32), LowerMask(33), LowerMask(34),
    LowerMask(35), LowerMask(36), LowerMask(37), LowerMask(38), LowerMask(39), LowerMask(40), LowerMask(41),
    LowerMask(42), LowerMask(43), LowerMask(44), LowerMask(45), LowerMask(46), LowerMask(47), LowerMask(48),
    LowerMask(49), LowerMask(50), LowerMask(51), LowerMask(52), LowerMask(53), LowerMask(54), LowerMask(55),
    LowerMask(56), LowerMask(57), LowerMask(58), LowerMask(59), LowerMask(60), LowerMask(61), LowerMask(62),
    LowerMask(63), LowerMask(64)};

const validity_t ValidityUncompressed::UPPER_MASKS[65] = {
    UpperMask(0),  UpperMask(1),  UpperMask(2),  UpperMask(3),  UpperMask(4),  UpperMask(5),  UpperMask(6),
    UpperMask(7),  UpperMask(8),  UpperMask(9),  UpperMask(10), UpperMask(11), UpperMask(12), UpperMask(13),
    UpperMask(14), UpperMask(15), UpperMask(16), UpperMask(17), UpperMask(18), UpperMask(19), UpperMask(20),
    UpperMask(21), UpperMask(22), UpperMask(23), UpperMask(24), UpperMask(25), UpperMask(26), UpperMask(27),
    UpperMask(28), UpperMask(29), UpperMask(30), UpperMask(31), UpperMask(32), UpperMask(33), UpperMask(34),
    UpperMask(35), UpperMask(36), UpperMask(37), UpperMask(38), UpperMask(39), UpperMask(40), UpperMask(41),
    UpperMask(42), UpperMask(43), UpperMask(44), UpperMask(45), UpperMask(46), UpperMask(47), UpperMask(48),
    UpperMask(49), UpperMask(50), UpperMask(51), UpperMask(52), UpperMask(53), UpperMask(54), UpperMask(55),
    UpperMask(56), UpperMask(57), UpperMask(58), UpperMask(59), UpperMask(60), UpperMask(61), UpperMask(62),
    UpperMask(63), UpperMask(64)};

void ValidityUncompressed::AlignedScan(data_ptr_t input, idx_t input_start, Vector &result, idx_t scan_count) {
	EnsureFlat(result);
	auto &result_mask = FlatVector::Validity(result);
	auto input_words = reinterpret_cast<validity_t *>(input) + input_start / ValidityMask::BITS_PER_VALUE;
	auto word_count = ValidityMask::EntryCount(scan_count);
	for (idx_t k = 0; k < word_count; k++) {
		auto word = input_words[k];
		if (!result_mask.GetData()) {
			// While everything is valid the result keeps no bitmap at all.
			if (word == ALL_ONES) {
				continue;
			}
			result_mask.Initialize(result_mask.Capacity());
		}
		result_mask.GetData()[k] = word;
	}
}

void ValidityUncompressed::UnalignedScan(data_ptr_t input, idx_t, idx_t input_start, Vector &result,
                                         idx_t result_offset, idx_t scan_count) {
	EnsureFlat(result);
	auto &result_mask = FlatVector::Validity(result);
	auto input_words = reinterpret_cast<validity_t *>(input);
	idx_t result_entry = result_offset / 64;
	idx_t result_idx = result_offset % 64;
	idx_t input_entry = input_start / 64;
	idx_t input_idx = input_start % 64;
	idx_t pos = 0;
	while (pos < scan_count) {
		auto word = input_words[input_entry];
		auto target_entry = result_entry;
		validity_t mask;
		idx_t step;
		idx_t shift = 0;
		bool shifted_right = false;
		if (result_idx < input_idx) {
			// The input's bits sit higher than the result's: shift them down.
			shift = input_idx - result_idx;
			mask = (word >> shift) | UPPER_MASKS[shift];
			step = 64 - input_idx;
			shifted_right = true;
			input_entry++;
			input_idx = 0;
			result_idx += step;
		} else if (result_idx > input_idx) {
			shift = result_idx - input_idx;
			mask = ((word & ~UPPER_MASKS[shift]) << shift) | LOWER_MASKS[shift];
			step = 64 - result_idx;
			result_entry++;
			result_idx = 0;
			input_idx += step;
		} else {
			mask = word;
			step = 64 - result_idx;
			input_entry++;
			result_entry++;
			input_idx = 0;
			result_idx = 0;
		}
		if (pos == 0) {
			// The result rows before result_offset keep their bits.
			mask |= LOWER_MASKS[result_offset % 64];
		}
		pos += step;
		if (pos > scan_count) {
			// The rows of this step past the range keep their bits too.
			auto excess = pos - scan_count;
			mask |= shifted_right ? UPPER_MASKS[shift + excess] : UPPER_MASKS[excess];
		}
		if (mask != ALL_ONES) {
			if (!result_mask.GetData()) {
				result_mask.Initialize(result_mask.Capacity());
			}
			result_mask.GetData()[target_entry] &= mask;
		}
	}
}

CompressionFunction ValidityUncompressed::GetFunction(PhysicalType data_type) {
	return CompressionFunction(CompressionType::COMPRESSION_UNCOMPRESSED, data_type, ValidityInitAnalyze,
	                           ValidityAnalyze, ValidityFinalAnalyze, UncompressedFunctions::InitCompression,
	                           UncompressedFunctions::Compress, UncompressedFunctions::FinalizeCompress, ValidityInitScan, ValidityScan, ValidityScanPartial,
	                           ValidityFetchRow, UncompressedFunctions::EmptySkip, ValidityInitSegment,
	                           ValidityInitAppend, ValidityAppend, ValidityFinalizeAppend, ValidityRevertAppend);
}

} // namespace vellum
