#include "vellum/storage/compression/uncompressed.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/compression/string_uncompressed.hpp"
#include "vellum/storage/storage_lock.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/column_checkpoint_state.hpp"
#include "vellum/storage/table/column_data_checkpointer.hpp"
#include "vellum/storage/table/column_segment.hpp"
#include "vellum/storage/table/row_group.hpp"

namespace vellum {

CompressionFunction UncompressedFun::GetFunction(PhysicalType data_type) {
	switch (data_type) {
	case PhysicalType::BOOL:
	case PhysicalType::UINT8:
	case PhysicalType::INT8:
	case PhysicalType::UINT16:
	case PhysicalType::INT16:
	case PhysicalType::UINT32:
	case PhysicalType::INT32:
	case PhysicalType::UINT64:
	case PhysicalType::INT64:
	case PhysicalType::FLOAT:
	case PhysicalType::DOUBLE:
	case PhysicalType::INTERVAL:
	case PhysicalType::LIST:
	case PhysicalType::UINT128:
	case PhysicalType::INT128:
		return FixedSizeUncompressed::GetFunction(data_type);
	case PhysicalType::VARCHAR:
		return StringUncompressed::GetFunction(data_type);
	case PhysicalType::BIT:
		return ValidityUncompressed::GetFunction(data_type);
	default:
		throw InternalException("Unsupported type for Uncompressed");
	}
}

bool UncompressedFun::TypeIsSupported(PhysicalType) {
	return true;
}

// ---- checkpoint writer ----

namespace {

//! Copies a column into new transient segments of a full block each; every full segment goes
//! to the column's checkpoint state, which places it in storage.
struct UncompressedCompressState : public CompressionState {
	UncompressedCompressState(ColumnDataCheckpointData &checkpoint_data, const CompressionInfo &info)
	    : CompressionState(info), checkpoint_data(checkpoint_data),
	      function(checkpoint_data.GetCompressionFunction(CompressionType::COMPRESSION_UNCOMPRESSED)) {
		CreateEmptySegment(checkpoint_data.GetRowGroup().start);
	}
	// The members are declared so that the append state (and its pin) goes before the segment.
	~UncompressedCompressState() override = default;

	ColumnDataCheckpointData &checkpoint_data;
	CompressionFunction &function;
	unique_ptr<ColumnSegment> current_segment;
	ColumnAppendState append_state;

public:
	virtual void CreateEmptySegment(idx_t row_start) {
		auto &db = checkpoint_data.GetDatabase();
		auto &type = checkpoint_data.GetType();
		auto segment = ColumnSegment::CreateTransientSegment(db, function, type, row_start, info.GetBlockSize(),
		                                                     info.GetBlockManager());
		if (type.InternalType() == PhysicalType::VARCHAR) {
			auto &storage_manager = checkpoint_data.GetStorageManager();
			if (!storage_manager.InMemory()) {
				// Big strings go straight to overflow blocks of the database file.
				auto &state = segment->GetSegmentState()->Cast<UncompressedStringSegmentState>();
				auto &partial_block_manager = checkpoint_data.GetCheckpointState().GetPartialBlockManager();
				state.block_manager = &partial_block_manager.GetBlockManager();
				state.overflow_writer = make_uniq<WriteOverflowStringsToDisk>(partial_block_manager);
			}
		}
		current_segment = std::move(segment);
		current_segment->InitializeAppend(append_state);
	}

	void FlushSegment(idx_t segment_size) {
		if (current_segment->GetType().InternalType() == PhysicalType::VARCHAR) {
			auto &state = current_segment->GetSegmentState()->Cast<UncompressedStringSegmentState>();
			if (state.overflow_writer) {
				state.overflow_writer->Flush();
				state.overflow_writer.reset();
			}
		}
		append_state.child_appends.clear();
		append_state.append_state.reset();
		append_state.lock.reset();
		checkpoint_data.GetCheckpointState().FlushSegmentInternal(std::move(current_segment), segment_size);
	}

	void Finalize(idx_t segment_size) {
		FlushSegment(segment_size);
		current_segment.reset();
	}
};

} // namespace

unique_ptr<CompressionState> UncompressedFunctions::InitCompression(ColumnDataCheckpointData &checkpoint_data,
                                                                    unique_ptr<AnalyzeState> state) {
	if (!state) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return make_uniq<UncompressedCompressState>(checkpoint_data, state->info);
}

void UncompressedFunctions::Compress(CompressionState &state_p, Vector &data, idx_t count) {
	auto &state = static_cast<UncompressedCompressState &>(state_p);
	UnifiedVectorFormat vdata;
	data.ToUnifiedFormat(count, vdata);
	idx_t offset = 0;
	while (count > 0) {
		auto appended = state.current_segment->Append(state.append_state, vdata, offset, count);
		if (appended == count) {
			return;
		}
		// The segment is full: store it and go on in a new one.
		auto next_start = state.current_segment->start + state.current_segment->count;
		auto segment_size = state.current_segment->FinalizeAppend(state.append_state);
		state.FlushSegment(segment_size);
		state.CreateEmptySegment(next_start);
		offset += appended;
		count -= appended;
	}
}

void UncompressedFunctions::FinalizeCompress(CompressionState &state_p) {
	auto &state = static_cast<UncompressedCompressState &>(state_p);
	if (!state.current_segment) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	auto segment_size = state.current_segment->FinalizeAppend(state.append_state);
	state.Finalize(segment_size);
}

} // namespace vellum
