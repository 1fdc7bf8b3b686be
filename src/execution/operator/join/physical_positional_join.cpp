#include "vellum/execution/operator/join/physical_positional_join.hpp"

#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/execution/operator/join/physical_join.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <mutex>

namespace vellum {

PhysicalPositionalJoin::PhysicalPositionalJoin(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                               PhysicalOperator &left, PhysicalOperator &right,
                                               idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::POSITIONAL_JOIN, std::move(types),
                       estimated_cardinality) {
	children.push_back(left);
	children.push_back(right);
}

namespace {

//! The one state of the positional join, shared by sink, operator and source; `lock`
//! serialises the appends and every use of the scan position.
class PositionalJoinGlobalState : public GlobalSinkState {
public:
	PositionalJoinGlobalState(ClientContext &context, const PhysicalOperator &op)
	    : right_rows(BufferManager::GetBufferManager(context), op.children[1].get().types) {
		right_rows.InitializeAppend(append_state);
	}

	ColumnDataCollection right_rows;
	ColumnDataAppendState append_state;
	std::mutex append_lock;
	bool scan_started = false;
	ColumnDataScanState scan_state;
	DataChunk right_chunk;
	idx_t right_offset = 0;
	//! Once set, right_chunk holds constant NULLs: an endless supply of NULL right rows.
	bool right_exhausted = false;

	void InitializeScan() {
		if (scan_started) {
			return;
		}
		scan_started = true;
		right_rows.InitializeScanChunk(right_chunk);
		right_rows.InitializeScan(scan_state, ColumnDataScanProperties::ALLOW_ZERO_COPY);
	}

	idx_t Refill() {
		if (right_offset < right_chunk.RowCount()) {
			return right_chunk.RowCount() - right_offset;
		}
		if (!right_exhausted) {
			right_chunk.Reset();
			right_rows.Scan(scan_state, right_chunk);
			right_offset = 0;
		}
		if (right_chunk.RowCount() > 0 || right_exhausted) {
			return right_chunk.RowCount();
		}
		right_chunk.Reset();
		for (auto &column : right_chunk.columns) {
			column.SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::SetNull(column, true);
		}
		right_exhausted = true;
		return 0;
	}

	void CopyData(DataChunk &output, idx_t count, idx_t col_offset) {
		if (right_offset == 0 && (right_chunk.RowCount() >= count || right_exhausted)) {
			for (idx_t i = 0; i < right_chunk.ColumnCount(); i++) {
				output.columns[col_offset + i].Reference(right_chunk.columns[i]);
			}
			right_offset += count;
			return;
		}
		idx_t target = 0;
		while (target < count) {
			auto wanted = count - target;
			auto available = right_exhausted ? wanted : right_chunk.RowCount() - right_offset;
			auto taken = std::min(wanted, available);
			for (idx_t i = 0; i < right_chunk.ColumnCount(); i++) {
				auto &source = right_chunk.columns[i];
				auto &result = output.columns[col_offset + i];
				if (right_exhausted) {
					// the NULL rows of an exhausted side: mark the target rows invalid
					result.SetVectorType(VectorType::FLAT_VECTOR);
					for (idx_t row = 0; row < taken; row++) {
						FlatVector::SetNull(result, target + row, true);
					}
				} else {
					VectorOperations::Copy(source, result, right_offset + taken, right_offset, target);
				}
			}
			target += taken;
			right_offset += taken;
			Refill();
		}
	}

	void Execute(DataChunk &input, DataChunk &output) {
		std::lock_guard<std::mutex> guard(append_lock);
		for (idx_t i = 0; i < input.ColumnCount(); i++) {
			output.columns[i].Reference(input.columns[i]);
		}
		InitializeScan();
		Refill();
		CopyData(output, input.RowCount(), input.ColumnCount());
		output.SetRowCount(input.RowCount());
	}

	void GetData(DataChunk &output) {
		std::lock_guard<std::mutex> guard(append_lock);
		InitializeScan();
		Refill();
		if (right_exhausted) {
			output.SetRowCount(0);
			return;
		}
		auto left_columns = output.ColumnCount() - right_chunk.ColumnCount();
		for (idx_t i = 0; i < left_columns; i++) {
			output.columns[i].SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::SetNull(output.columns[i], true);
		}
		auto count = std::min<idx_t>(DEFAULT_VECTOR_CAPACITY, right_chunk.RowCount() - right_offset);
		CopyData(output, count, left_columns);
		output.SetRowCount(count);
	}
};

} // namespace

unique_ptr<GlobalSinkState> PhysicalPositionalJoin::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<PositionalJoinGlobalState>(context, *this);
}

SinkResultType PhysicalPositionalJoin::Sink(ExecutionContext &context, DataChunk &chunk,
                                            OperatorSinkInput &input) const {
	auto &sink = input.global_state.Cast<PositionalJoinGlobalState>();
	std::lock_guard<std::mutex> guard(sink.append_lock);
	sink.right_rows.Append(sink.append_state, chunk);
	return SinkResultType::NEED_MORE_INPUT;
}

OperatorResultType PhysicalPositionalJoin::Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
                                                   GlobalOperatorState &gstate, OperatorState &state) const {
	sink_state->Cast<PositionalJoinGlobalState>().Execute(input, chunk);
	return OperatorResultType::NEED_MORE_INPUT;
}

SourceResultType PhysicalPositionalJoin::GetData(ExecutionContext &context, DataChunk &chunk,
                                                 OperatorSourceInput &input) const {
	sink_state->Cast<PositionalJoinGlobalState>().GetData(chunk);
	return chunk.RowCount() == 0 ? SourceResultType::FINISHED : SourceResultType::HAVE_MORE_OUTPUT;
}

void PhysicalPositionalJoin::BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) {
	PhysicalJoin::BuildJoinPipelines(current, meta_pipeline, *this);
}

vector<reference<const PhysicalOperator>> PhysicalPositionalJoin::GetSources() const {
	auto result = children[0].get().GetSources();
	result.push_back(*this);
	return result;
}

} // namespace vellum
