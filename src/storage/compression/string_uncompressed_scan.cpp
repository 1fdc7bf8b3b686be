#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/compression/string_uncompressed.hpp"
#include "vellum/storage/compression/uncompressed.hpp"
#include "vellum/storage/statistics/segment_statistics.hpp"
#include "vellum/storage/statistics/string_stats.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/column_segment.hpp"
#include "vellum/storage/table/scan_state.hpp"

#include <cstring>

namespace vellum {

namespace {

constexpr idx_t DICTIONARY_HEADER_SIZE = sizeof(StringDictionaryContainer);
constexpr idx_t BIG_STRING_MARKER_SIZE = sizeof(block_id_t) + sizeof(int32_t);

//! Keeps the segment's block pinned for the scan: dictionary strings point into it.
struct StringScanState : public SegmentScanState {
	BufferHandle handle;
};

idx_t SegmentBlockSize(ColumnSegment &segment) {
	return segment.GetBlock()->GetBlockManager().GetBlockSize();
}

void VerifyStringResult(Vector &result) {
	auto physical_type = result.GetType().InternalType();
	if (physical_type != PhysicalType::VARCHAR) {
		throw InternalException("Expected vector of type %s, but found vector of type %s",
		                        TypeIdToString(PhysicalType::VARCHAR), TypeIdToString(physical_type));
	}
}

int32_t *RowOffsets(data_ptr_t base) {
	return reinterpret_cast<int32_t *>(base + DICTIONARY_HEADER_SIZE);
}

//! The string of a row, from its offset and the previous row's.
string_t FetchString(ColumnSegment &segment, data_ptr_t base, uint32_t dictionary_end, Vector &result,
                     int32_t offset, int32_t previous_offset) {
	auto length = static_cast<uint32_t>(std::abs(offset) - std::abs(previous_offset));
	if (offset < 0) {
		block_id_t block;
		int32_t string_offset;
		UncompressedStringStorage::ReadStringMarker(base + dictionary_end - static_cast<uint32_t>(-offset), block,
		                                            string_offset);
		return UncompressedStringStorage::ReadOverflowString(segment, result, block, string_offset);
	}
	return UncompressedStringStorage::ReadString(base + dictionary_end - static_cast<uint32_t>(offset), 0, length);
}

struct StringAnalyzeState : public AnalyzeState {
	explicit StringAnalyzeState(const CompressionInfo &info) : AnalyzeState(info) {
	}

	//! Rows analysed, NULL rows included.
	idx_t count = 0;
	//! Bytes of all valid strings.
	idx_t total_string_size = 0;
	//! Valid strings at least as long as the string block limit.
	idx_t overflow_strings = 0;
};

unique_ptr<AnalyzeState> StringInitAnalyze(ColumnData &col_data, PhysicalType) {
	CompressionInfo info(col_data.block_manager);
	return make_uniq<StringAnalyzeState>(info);
}

bool StringAnalyze(AnalyzeState &state_p, Vector &input, idx_t count) {
	auto &state = static_cast<StringAnalyzeState &>(state_p);
	UnifiedVectorFormat vdata;
	input.ToUnifiedFormat(count, vdata);
	auto physical_type = input.GetType().InternalType();
	if (physical_type != PhysicalType::VARCHAR) {
		throw InternalException("Expected unified vector format of type %s, but found type %s",
		                        TypeIdToString(PhysicalType::VARCHAR), TypeIdToString(physical_type));
	}
	state.count += count;
	auto data = UnifiedVectorFormat::GetData<string_t>(vdata);
	auto limit = UncompressedStringStorage::GetStringBlockLimit(state.info.GetBlockSize());
	for (idx_t i = 0; i < count; i++) {
		auto idx = vdata.sel->GetIndex(i);
		if (vdata.validity.RowIsValid(idx)) {
			auto string_size = data[idx].GetSize();
			state.total_string_size += string_size;
			if (string_size >= limit) {
				state.overflow_strings++;
			}
		}
	}
	return true;
}

idx_t StringFinalAnalyze(AnalyzeState &state_p) {
	auto &state = static_cast<StringAnalyzeState &>(state_p);
	return state.total_string_size + BIG_STRING_MARKER_SIZE * state.overflow_strings + sizeof(int32_t) * state.count;
}

unique_ptr<CompressedSegmentState> StringInitSegment(ColumnSegment &segment, block_id_t block_id,
                                                     optional_ptr<ColumnSegmentState> segment_state) {
	if (block_id == INVALID_BLOCK) {
		auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
		auto handle = buffer_manager.Pin(segment.GetBlock());
		StringDictionaryContainer dictionary;
		dictionary.size = 0;
		dictionary.end = NumericCast<uint32_t>(segment.SegmentSize());
		UncompressedStringStorage::SetDictionary(segment, handle, dictionary);
	}
	auto result = make_uniq<UncompressedStringSegmentState>();
	if (segment_state) {
		result->on_disk_blocks = std::move(segment_state->blocks);
	}
	return std::move(result);
}

void StringInitPrefetch(ColumnSegment &segment, PrefetchState &prefetch_state) {
	prefetch_state.AddBlock(segment.GetBlock());
	auto state = segment.GetSegmentState();
	if (!state) {
		return;
	}
	auto &string_state = state->Cast<UncompressedStringSegmentState>();
	auto &block_manager = segment.GetBlock()->GetBlockManager();
	for (auto block_id : string_state.on_disk_blocks) {
		prefetch_state.AddBlock(string_state.GetHandle(block_manager, block_id));
	}
}

unique_ptr<SegmentScanState> StringInitScan(ColumnSegment &segment) {
	auto result = make_uniq<StringScanState>();
	auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
	result->handle = buffer_manager.Pin(segment.GetBlock());
	return std::move(result);
}

void StringScanPartial(ColumnSegment &segment, ColumnScanState &state, idx_t scan_count, Vector &result,
                       idx_t result_offset) {
	VerifyStringResult(result);
	auto &scan_state = state.scan_state->Cast<StringScanState>();
	auto start = state.row_index - segment.start;
	auto base = scan_state.handle.Ptr() + segment.GetBlockOffset();
	auto dictionary = UncompressedStringStorage::GetDictionary(segment, scan_state.handle);
	auto offsets = RowOffsets(base);
	auto result_data = FlatVector::GetData<string_t>(result);
	int32_t previous_offset = start > 0 ? offsets[start - 1] : 0;
	for (idx_t i = 0; i < scan_count; i++) {
		auto offset = offsets[start + i];
		result_data[result_offset + i] = FetchString(segment, base, dictionary.end, result, offset, previous_offset);
		previous_offset = offset;
	}
}

void StringScan(ColumnSegment &segment, ColumnScanState &state, idx_t scan_count, Vector &result) {
	StringScanPartial(segment, state, scan_count, result, 0);
}

void StringSelect(ColumnSegment &segment, ColumnScanState &state, idx_t vector_count, Vector &result,
                  const SelectionVector &sel, idx_t sel_count) {
	VerifyStringResult(result);
	auto &scan_state = state.scan_state->Cast<StringScanState>();
	auto start = state.row_index - segment.start;
	auto base = scan_state.handle.Ptr() + segment.GetBlockOffset();
	auto dictionary = UncompressedStringStorage::GetDictionary(segment, scan_state.handle);
	auto offsets = RowOffsets(base);
	auto result_data = FlatVector::GetData<string_t>(result);
	for (idx_t i = 0; i < sel_count; i++) {
		auto row = start + sel.GetIndex(i);
		int32_t previous_offset = row > 0 ? offsets[row - 1] : 0;
		result_data[i] = FetchString(segment, base, dictionary.end, result, offsets[row], previous_offset);
	}
}

void StringFetchRow(ColumnSegment &segment, ColumnFetchState &state, row_t row_id, Vector &result,
                    idx_t result_idx) {
	auto &handle = state.GetOrInsertHandle(segment);
	VerifyStringResult(result);
	auto base = handle.Ptr() + segment.GetBlockOffset();
	auto dictionary = UncompressedStringStorage::GetDictionary(segment, handle);
	auto offsets = RowOffsets(base);
	auto row = NumericCast<idx_t>(row_id);
	int32_t previous_offset = row > 0 ? offsets[row - 1] : 0;
	auto length = static_cast<int64_t>(std::abs(offsets[row])) - static_cast<int64_t>(std::abs(previous_offset));
	NumericCast<uint32_t>(length);
	FlatVector::GetData<string_t>(result)[result_idx] =
	    FetchString(segment, base, dictionary.end, result, offsets[row], previous_offset);
}

unique_ptr<CompressionAppendState> StringInitAppend(ColumnSegment &segment) {
	auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
	auto handle = buffer_manager.Pin(segment.GetBlock());
	return make_uniq<CompressionAppendState>(std::move(handle));
}

idx_t StringAppend(CompressionAppendState &append_state, ColumnSegment &segment, SegmentStatistics &stats,
                   UnifiedVectorFormat &data, idx_t offset, idx_t count) {
	auto source = UnifiedVectorFormat::GetData<string_t>(data);
	auto &handle = append_state.handle;
	auto base = handle.Ptr();
	auto dictionary = UncompressedStringStorage::GetDictionary(segment, handle);
	auto offsets = RowOffsets(base);
	auto string_block_limit = UncompressedStringStorage::GetStringBlockLimit(SegmentBlockSize(segment));
	auto remaining_space = UncompressedStringStorage::RemainingSpace(segment, handle);
	auto base_count = segment.count.load();
	idx_t appended = 0;
	for (; appended < count; appended++) {
		auto source_idx = data.sel->GetIndex(offset + appended);
		auto target_idx = base_count + appended;
		// Every check happens before anything of the row is written, so a row that does not fit
		// leaves the segment as it was.
		if (remaining_space < sizeof(int32_t)) {
			break;
		}
		remaining_space -= sizeof(int32_t);
		if (!data.validity.RowIsValid(source_idx)) {
			offsets[target_idx] = target_idx > 0 ? offsets[target_idx - 1] : 0;
			continue;
		}
		auto &value = source[source_idx];
		auto length = value.GetSize();
		if (length < string_block_limit) {
			if (remaining_space < length) {
				break;
			}
			StringStats::Update(stats.statistics, value);
			dictionary.size += static_cast<uint32_t>(length);
			memcpy(base + dictionary.end - dictionary.size, value.GetData(), length);
			offsets[target_idx] = NumericCast<int32_t>(dictionary.size);
			remaining_space -= length;
		} else {
			if (remaining_space < BIG_STRING_MARKER_SIZE) {
				break;
			}
			StringStats::Update(stats.statistics, value);
			block_id_t block;
			int32_t string_offset;
			UncompressedStringStorage::WriteString(segment, value, block, string_offset);
			dictionary.size += BIG_STRING_MARKER_SIZE;
			UncompressedStringStorage::WriteStringMarker(base + dictionary.end - dictionary.size, block,
			                                             string_offset);
			offsets[target_idx] = -NumericCast<int32_t>(dictionary.size);
			remaining_space -= BIG_STRING_MARKER_SIZE;
		}
	}
	UncompressedStringStorage::SetDictionary(segment, handle, dictionary);
	segment.count += appended;
	return appended;
}

idx_t StringFinalizeAppend(ColumnSegment &segment, SegmentStatistics &) {
	auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
	auto handle = buffer_manager.Pin(segment.GetBlock());
	auto dictionary = UncompressedStringStorage::GetDictionary(segment, handle);
	auto offset_size = DICTIONARY_HEADER_SIZE + segment.count * sizeof(int32_t);
	auto total_size = offset_size + dictionary.size;
	auto block_size = SegmentBlockSize(segment);
	auto compaction_limit = block_size / 5 * 4;
	if (total_size >= compaction_limit) {
		return segment.SegmentSize();
	}
	// Move the dictionary down behind the row offsets; offsets are measured from `end`, which
	// moves with it, so they stay valid.
	auto base = handle.Ptr();
	memmove(base + offset_size, base + dictionary.end - dictionary.size, dictionary.size);
	dictionary.end -= NumericCast<uint32_t>(segment.SegmentSize() - total_size);
	UncompressedStringStorage::SetDictionary(segment, handle, dictionary);
	return total_size;
}

} // namespace

CompressionFunction StringUncompressed::GetFunction(PhysicalType data_type) {
	return CompressionFunction(
	    CompressionType::COMPRESSION_UNCOMPRESSED, data_type, StringInitAnalyze, StringAnalyze, StringFinalAnalyze,
	    UncompressedFunctions::InitCompression, UncompressedFunctions::Compress, UncompressedFunctions::FinalizeCompress,
	    StringInitScan, StringScan, StringScanPartial, StringFetchRow, UncompressedFunctions::EmptySkip,
	    StringInitSegment, StringInitAppend, StringAppend, StringFinalizeAppend, nullptr,
	    UncompressedStringStorage::SerializeState, UncompressedStringStorage::DeserializeState,
	    UncompressedStringStorage::CleanupState, StringInitPrefetch, StringSelect);
}

} // namespace vellum
