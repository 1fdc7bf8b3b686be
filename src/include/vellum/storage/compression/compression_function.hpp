#pragma once

#include "vellum/common/enums/compression_type.hpp"
#include "vellum/common/insertion_order_preserving_map.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/storage_info.hpp"

#include <string>

namespace vellum {

class BlockManager;
class ColumnData;
class ColumnDataCheckpointData;
class ColumnSegment;
class Deserializer;
class SegmentStatistics;
class Serializer;
class TableFilter;
class Vector;
struct ColumnAppendState;
struct ColumnFetchState;
struct ColumnScanState;
struct PrefetchState;
struct SelectionVector;
class TableFilterState;
struct UnifiedVectorFormat;

//! Whether a storage method needs the column's separate validity data for its NULLs.
enum class CompressionValidity : uint8_t { REQUIRES_VALIDITY = 0, NO_VALIDITY_REQUIRED = 1 };

//! What the methods need to know about where a column is stored.
struct CompressionInfo {
	explicit CompressionInfo(BlockManager &block_manager) : block_manager(block_manager) {
	}

	//! The usable bytes of a block: allocation size minus header size. InternalException when
	//! the block manager's sizes are not set.
	idx_t GetBlockSize() const;
	BlockManager &GetBlockManager() const {
		return block_manager;
	}

private:
	BlockManager &block_manager;
};

//! The base of a method's analysis state (the checkpoint's choice of method).
struct AnalyzeState {
	explicit AnalyzeState(const CompressionInfo &info) : info(info) {
	}
	virtual ~AnalyzeState() = default;

	CompressionInfo info;
};

//! The base of a method's compression state (the checkpoint's writer).
struct CompressionState {
	explicit CompressionState(const CompressionInfo &info) : info(info) {
	}
	virtual ~CompressionState() = default;

	CompressionInfo info;
};

//! A method's position inside one segment while it is scanned.
struct SegmentScanState {
	virtual ~SegmentScanState() = default;

	template <class TARGET>
	TARGET &Cast() {
		return reinterpret_cast<TARGET &>(*this);
	}
};

//! A method's state while a transient segment is appended to: at least the pin of the
//! segment's buffer, which keeps its address valid.
struct CompressionAppendState {
	explicit CompressionAppendState(BufferHandle handle) : handle(std::move(handle)) {
	}
	virtual ~CompressionAppendState() = default;

	BufferHandle handle;

	template <class TARGET>
	TARGET &Cast() {
		return reinterpret_cast<TARGET &>(*this);
	}
};

//! A method's run-time state of one segment (for example the overflow blocks of strings).
struct CompressedSegmentState {
	virtual ~CompressedSegmentState() = default;

	//! Text for the storage-information listing; empty by default.
	virtual std::string GetSegmentInfo() const {
		return std::string();
	}
	//! Blocks of the database file the segment uses besides its own.
	virtual vector<block_id_t> GetAdditionalBlocks() const {
		return vector<block_id_t>();
	}

	template <class TARGET>
	TARGET &Cast() {
		return reinterpret_cast<TARGET &>(*this);
	}
};

//! The persisted, serializable state of one segment.
struct ColumnSegmentState {
	virtual ~ColumnSegmentState() = default;

	virtual void Serialize(Serializer &serializer) const = 0;

	//! Further blocks of the database file the segment occupies (its method reads them back
	//! through its deserialize_state callback).
	vector<block_id_t> blocks;

	template <class TARGET>
	TARGET &Cast() {
		return reinterpret_cast<TARGET &>(*this);
	}
};

// The callbacks of a storage method. Every one may be absent (null); a column segment checks
// before calling the ones it needs.
typedef unique_ptr<AnalyzeState> (*compression_init_analyze_t)(ColumnData &col_data, PhysicalType type);
typedef bool (*compression_analyze_t)(AnalyzeState &state, Vector &input, idx_t count);
typedef idx_t (*compression_final_analyze_t)(AnalyzeState &state);
typedef unique_ptr<CompressionState> (*compression_init_compression_t)(ColumnDataCheckpointData &checkpoint_data,
                                                                       unique_ptr<AnalyzeState> state);
typedef void (*compression_compress_data_t)(CompressionState &state, Vector &scan_vector, idx_t count);
typedef void (*compression_compress_finalize_t)(CompressionState &state);
typedef void (*compression_init_prefetch_t)(ColumnSegment &segment, PrefetchState &prefetch_state);
typedef unique_ptr<SegmentScanState> (*compression_init_segment_scan_t)(ColumnSegment &segment);
typedef void (*compression_scan_vector_t)(ColumnSegment &segment, ColumnScanState &state, idx_t scan_count,
                                          Vector &result);
typedef void (*compression_scan_partial_t)(ColumnSegment &segment, ColumnScanState &state, idx_t scan_count,
                                           Vector &result, idx_t result_offset);
typedef void (*compression_select_t)(ColumnSegment &segment, ColumnScanState &state, idx_t vector_count,
                                     Vector &result, const SelectionVector &sel, idx_t sel_count);
typedef void (*compression_filter_t)(ColumnSegment &segment, ColumnScanState &state, idx_t vector_count,
                                     Vector &result, SelectionVector &sel, idx_t &sel_count,
                                     const TableFilter &filter, TableFilterState &filter_state);
typedef void (*compression_fetch_row_t)(ColumnSegment &segment, ColumnFetchState &state, row_t row_id,
                                        Vector &result, idx_t result_idx);
typedef void (*compression_skip_t)(ColumnSegment &segment, ColumnScanState &state, idx_t skip_count);
typedef unique_ptr<CompressedSegmentState> (*compression_init_segment_t)(
    ColumnSegment &segment, block_id_t block_id, optional_ptr<ColumnSegmentState> segment_state);
typedef unique_ptr<CompressionAppendState> (*compression_init_append_t)(ColumnSegment &segment);
typedef idx_t (*compression_append_t)(CompressionAppendState &append_state, ColumnSegment &segment,
                                      SegmentStatistics &stats, UnifiedVectorFormat &data, idx_t offset,
                                      idx_t count);
typedef idx_t (*compression_finalize_append_t)(ColumnSegment &segment, SegmentStatistics &stats);
typedef void (*compression_revert_append_t)(ColumnSegment &segment, idx_t start_row);
typedef unique_ptr<ColumnSegmentState> (*compression_serialize_state_t)(ColumnSegment &segment);
typedef unique_ptr<ColumnSegmentState> (*compression_deserialize_state_t)(Deserializer &deserializer);
typedef void (*compression_cleanup_state_t)(ColumnSegment &segment);
typedef InsertionOrderPreservingMap<std::string> (*compression_get_segment_info_t)(ColumnSegment &segment);

//! The record of one storage method for one physical type: plain function pointers, copied by
//! value, with no state of its own.
class CompressionFunction {
public:
	CompressionFunction(CompressionType type, PhysicalType data_type, compression_init_analyze_t init_analyze,
	                    compression_analyze_t analyze, compression_final_analyze_t final_analyze,
	                    compression_init_compression_t init_compression, compression_compress_data_t compress,
	                    compression_compress_finalize_t compress_finalize, compression_init_segment_scan_t init_scan,
	                    compression_scan_vector_t scan_vector, compression_scan_partial_t scan_partial,
	                    compression_fetch_row_t fetch_row, compression_skip_t skip,
	                    compression_init_segment_t init_segment = nullptr,
	                    compression_init_append_t init_append = nullptr, compression_append_t append = nullptr,
	                    compression_finalize_append_t finalize_append = nullptr,
	                    compression_revert_append_t revert_append = nullptr,
	                    compression_serialize_state_t serialize_state = nullptr,
	                    compression_deserialize_state_t deserialize_state = nullptr,
	                    compression_cleanup_state_t cleanup_state = nullptr,
	                    compression_init_prefetch_t init_prefetch = nullptr, compression_select_t select = nullptr,
	                    compression_filter_t filter = nullptr,
	                    compression_get_segment_info_t get_segment_info = nullptr)
	    : type(type), data_type(data_type), init_analyze(init_analyze), analyze(analyze),
	      final_analyze(final_analyze), init_compression(init_compression), compress(compress),
	      compress_finalize(compress_finalize), init_prefetch(init_prefetch), init_scan(init_scan),
	      scan_vector(scan_vector), scan_partial(scan_partial), select(select), filter(filter),
	      fetch_row(fetch_row), skip(skip), init_segment(init_segment), init_append(init_append), append(append),
	      finalize_append(finalize_append), revert_append(revert_append), serialize_state(serialize_state),
	      deserialize_state(deserialize_state), cleanup_state(cleanup_state), get_segment_info(get_segment_info),
	      validity(CompressionValidity::REQUIRES_VALIDITY) {
	}

	CompressionType type;
	PhysicalType data_type;

	compression_init_analyze_t init_analyze;
	compression_analyze_t analyze;
	compression_final_analyze_t final_analyze;
	compression_init_compression_t init_compression;
	compression_compress_data_t compress;
	compression_compress_finalize_t compress_finalize;
	compression_init_prefetch_t init_prefetch;
	compression_init_segment_scan_t init_scan;
	compression_scan_vector_t scan_vector;
	compression_scan_partial_t scan_partial;
	compression_select_t select;
	compression_filter_t filter;
	compression_fetch_row_t fetch_row;
	compression_skip_t skip;
	compression_init_segment_t init_segment;
	compression_init_append_t init_append;
	compression_append_t append;
	compression_finalize_append_t finalize_append;
	compression_revert_append_t revert_append;
	compression_serialize_state_t serialize_state;
	compression_deserialize_state_t deserialize_state;
	compression_cleanup_state_t cleanup_state;
	compression_get_segment_info_t get_segment_info;
	CompressionValidity validity;
};

//! The built-in storage methods, by (method, physical type). The records are stateless, so
//! one table serves every database.
class CompressionFunctionSet {
public:
	//! The registered record, or null when the method does not store that physical type.
	static optional_ptr<CompressionFunction> GetCompressionFunction(CompressionType type, PhysicalType physical_type);
	//! The methods a checkpoint may choose from for the physical type, in tie-breaking order.
	static vector<optional_ptr<CompressionFunction>> GetCompressionFunctions(PhysicalType physical_type);
};

} // namespace vellum
