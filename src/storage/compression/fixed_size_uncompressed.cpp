#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/compression/uncompressed.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/statistics/segment_statistics.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/column_segment.hpp"
#include "vellum/storage/table/scan_state.hpp"

#include <cstring>
#include <limits>

namespace vellum {

namespace {

//! Keeps the segment's block pinned while the segment is scanned: zero-copy results point into it.
struct FixedSizeScanState : public SegmentScanState {
	BufferHandle handle;
};

// ---- NULL fillers: what a NULL row holds in the array ----

template <class T>
T NullValue() {
	if constexpr (std::is_same<T, float>::value) {
		return std::numeric_limits<float>::quiet_NaN();
	} else if constexpr (std::is_same<T, double>::value) {
		return std::numeric_limits<double>::quiet_NaN();
	} else if constexpr (std::is_same<T, hugeint_t>::value) {
		return hugeint_t(std::numeric_limits<int64_t>::min(), 0);
	} else if constexpr (std::is_same<T, uhugeint_t>::value) {
		return uhugeint_t(0, 0);
	} else if constexpr (std::is_same<T, interval_t>::value) {
		interval_t result;
		result.months = std::numeric_limits<int32_t>::min();
		result.days = std::numeric_limits<int32_t>::min();
		result.micros = std::numeric_limits<int64_t>::min();
		return result;
	} else if constexpr (std::is_signed<T>::value) {
		return std::numeric_limits<T>::min();
	} else {
		return T(0);
	}
}

//! Appends valid values with statistics and NULLs as their filler.
struct StandardFixedSizeAppend {
	template <class T>
	static void Append(SegmentStatistics &stats, data_ptr_t target, idx_t target_offset, UnifiedVectorFormat &adata,
	                   idx_t offset, idx_t count) {
		auto source = UnifiedVectorFormat::GetData<T>(adata);
		auto result = reinterpret_cast<T *>(target);
		constexpr bool HAS_STATS = !std::is_same<T, interval_t>::value;
		for (idx_t i = 0; i < count; i++) {
			auto source_idx = adata.sel->GetIndex(offset + i);
			auto target_idx = target_offset + i;
			if (!adata.validity.RowIsValid(source_idx)) {
				result[target_idx] = NullValue<T>();
				continue;
			}
			if constexpr (HAS_STATS) {
				NumericStats::Update<T>(stats.statistics, source[source_idx]);
			}
			result[target_idx] = source[source_idx];
		}
	}
};

//! The per-row entries of list columns: every row's value is copied, without statistics.
struct ListFixedSizeAppend {
	template <class T>
	static void Append(SegmentStatistics &, data_ptr_t target, idx_t target_offset, UnifiedVectorFormat &adata,
	                   idx_t offset, idx_t count) {
		auto source = UnifiedVectorFormat::GetData<uint64_t>(adata);
		auto result = reinterpret_cast<uint64_t *>(target);
		for (idx_t i = 0; i < count; i++) {
			auto source_idx = adata.sel->GetIndex(offset + i);
			result[target_offset + i] = source[source_idx];
		}
	}
};

unique_ptr<SegmentScanState> FixedSizeInitScan(ColumnSegment &segment) {
	auto result = make_uniq<FixedSizeScanState>();
	auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
	result->handle = buffer_manager.Pin(segment.GetBlock());
	return std::move(result);
}

template <class T>
data_ptr_t FixedSizeScanSource(ColumnSegment &segment, ColumnScanState &state) {
	auto &scan_state = state.scan_state->Cast<FixedSizeScanState>();
	auto start = state.row_index - segment.start;
	return scan_state.handle.Ptr() + segment.GetBlockOffset() + start * sizeof(T);
}

template <class T>
void FixedSizeScan(ColumnSegment &segment, ColumnScanState &state, idx_t scan_count, Vector &result) {
	// Zero copy: the result points into the block that the scan state keeps pinned.
	auto source = FixedSizeScanSource<T>(segment, state);
	result.SetVectorType(VectorType::FLAT_VECTOR);
	FlatVector::SetData(result, source);
}

template <class T>
void FixedSizeScanPartial(ColumnSegment &segment, ColumnScanState &state, idx_t scan_count, Vector &result,
                          idx_t result_offset) {
	auto source = FixedSizeScanSource<T>(segment, state);
	result.SetVectorType(VectorType::FLAT_VECTOR);
	memcpy(FlatVector::GetData(result) + result_offset * sizeof(T), source, scan_count * sizeof(T));
}

template <class T>
void FixedSizeFetchRow(ColumnSegment &segment, ColumnFetchState &state, row_t row_id, Vector &result,
                       idx_t result_idx) {
	auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
	auto handle = buffer_manager.Pin(segment.GetBlock());
	auto row = NumericCast<idx_t>(row_id);
	auto source = handle.Ptr() + segment.GetBlockOffset() + row * sizeof(T);
	memcpy(FlatVector::GetData(result) + result_idx * sizeof(T), source, sizeof(T));
}

unique_ptr<CompressionAppendState> FixedSizeInitAppend(ColumnSegment &segment) {
	auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
	auto handle = buffer_manager.Pin(segment.GetBlock());
	return make_uniq<CompressionAppendState>(std::move(handle));
}

template <class T, class OP>
idx_t FixedSizeAppend(CompressionAppendState &append_state, ColumnSegment &segment, SegmentStatistics &stats,
                      UnifiedVectorFormat &data, idx_t offset, idx_t count) {
	if constexpr (std::is_same<OP, ListFixedSizeAppend>::value) {
		if (data.physical_type != PhysicalType::UINT64) {
			ThrowUnifiedFormatTypeMismatch(PhysicalType::UINT64, data.physical_type);
		}
	} else {
		data.VerifyVectorType<T>();
	}
	auto capacity = segment.SegmentSize() / sizeof(T);
	auto current = segment.count.load();
	auto room = capacity > current ? capacity - current : 0;
	auto append_count = count < room ? count : room;
	// A transient segment always starts at offset 0 of its block.
	OP::template Append<T>(stats, append_state.handle.Ptr(), current, data, offset, append_count);
	segment.count += append_count;
	return append_count;
}

template <class T>
idx_t FixedSizeFinalizeAppend(ColumnSegment &segment, SegmentStatistics &) {
	return segment.count * sizeof(T);
}

struct FixedSizeAnalyzeState : public AnalyzeState {
	explicit FixedSizeAnalyzeState(const CompressionInfo &info) : AnalyzeState(info) {
	}

	//! Rows analysed, NULL rows included.
	idx_t count = 0;
};

unique_ptr<AnalyzeState> FixedSizeInitAnalyze(ColumnData &col_data, PhysicalType) {
	CompressionInfo info(col_data.block_manager);
	return make_uniq<FixedSizeAnalyzeState>(info);
}

bool FixedSizeAnalyze(AnalyzeState &state_p, Vector &, idx_t count) {
	auto &state = static_cast<FixedSizeAnalyzeState &>(state_p);
	state.count += count;
	return true;
}

template <class T>
idx_t FixedSizeFinalAnalyze(AnalyzeState &state_p) {
	auto &state = static_cast<FixedSizeAnalyzeState &>(state_p);
	return sizeof(T) * state.count;
}

template <class T, class APPEND = StandardFixedSizeAppend>
CompressionFunction FixedSizeGetFunction(PhysicalType data_type) {
	return CompressionFunction(CompressionType::COMPRESSION_UNCOMPRESSED, data_type, FixedSizeInitAnalyze,
	                           FixedSizeAnalyze, FixedSizeFinalAnalyze<T>, UncompressedFunctions::InitCompression,
	                           UncompressedFunctions::Compress, UncompressedFunctions::FinalizeCompress, FixedSizeInitScan, FixedSizeScan<T>,
	                           FixedSizeScanPartial<T>, FixedSizeFetchRow<T>, UncompressedFunctions::EmptySkip, nullptr,
	                           FixedSizeInitAppend, FixedSizeAppend<T, APPEND>, FixedSizeFinalizeAppend<T>);
}

} // namespace

CompressionFunction FixedSizeUncompressed::GetFunction(PhysicalType data_type) {
	switch (data_type) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		return FixedSizeGetFunction<int8_t>(data_type);
	case PhysicalType::INT16:
		return FixedSizeGetFunction<int16_t>(data_type);
	case PhysicalType::INT32:
		return FixedSizeGetFunction<int32_t>(data_type);
	case PhysicalType::INT64:
		return FixedSizeGetFunction<int64_t>(data_type);
	case PhysicalType::UINT8:
		return FixedSizeGetFunction<uint8_t>(data_type);
	case PhysicalType::UINT16:
		return FixedSizeGetFunction<uint16_t>(data_type);
	case PhysicalType::UINT32:
		return FixedSizeGetFunction<uint32_t>(data_type);
	case PhysicalType::UINT64:
		return FixedSizeGetFunction<uint64_t>(data_type);
	case PhysicalType::INT128:
		return FixedSizeGetFunction<hugeint_t>(data_type);
	case PhysicalType::UINT128:
		return FixedSizeGetFunction<uhugeint_t>(data_type);
	case PhysicalType::FLOAT:
		return FixedSizeGetFunction<float>(data_type);
	case PhysicalType::DOUBLE:
		return FixedSizeGetFunction<double>(data_type);
	case PhysicalType::INTERVAL:
		return FixedSizeGetFunction<interval_t>(data_type);
	case PhysicalType::LIST:
		return FixedSizeGetFunction<uint64_t, ListFixedSizeAppend>(data_type);
	default:
		throw InternalException("Unsupported type for FixedSizeUncompressed::GetFunction");
	}
}

} // namespace vellum
