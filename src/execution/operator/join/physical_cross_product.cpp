#include "vellum/execution/operator/join/physical_cross_product.hpp"

#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/operator/join/physical_join.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <mutex>

namespace vellum {

//===--------------------------------------------------------------------===//
// CrossProductExecutor
//===--------------------------------------------------------------------===//
CrossProductExecutor::CrossProductExecutor(ColumnDataCollection &rhs)
    : right_rows(rhs), row_in_chunk(0), scan_started(false), walk_left(false) {
	right_rows.InitializeScanChunk(right_chunk);
}

void CrossProductExecutor::Reset(DataChunk &input, DataChunk &output) {
	walk_left = false;
	scan_started = true;
	right_rows.InitializeScan(scan_state, ColumnDataScanProperties::ALLOW_ZERO_COPY);
	row_in_chunk = 0;
	right_chunk.Reset();
}

bool CrossProductExecutor::NextValue(DataChunk &input, DataChunk &output) {
	if (!scan_started) {
		Reset(input, output);
	}
	row_in_chunk++;
	auto walked_size = walk_left ? input.RowCount() : right_chunk.RowCount();
	if (row_in_chunk < walked_size) {
		return true;
	}
	right_chunk.Reset();
	right_rows.Scan(scan_state, right_chunk);
	row_in_chunk = 0;
	if (right_chunk.RowCount() == 0) {
		return false;
	}
	walk_left = input.RowCount() < right_chunk.RowCount();
	return true;
}

OperatorResultType CrossProductExecutor::Execute(DataChunk &input, DataChunk &output) {
	if (right_rows.Count() == 0) {
		return OperatorResultType::FINISHED;
	}
	if (!NextValue(input, output)) {
		scan_started = false;
		return OperatorResultType::NEED_MORE_INPUT;
	}
	auto left_columns = input.ColumnCount();
	if (walk_left) {
		output.SetRowCount(right_chunk.RowCount());
		for (idx_t i = 0; i < left_columns; i++) {
			ConstantVector::Reference(output.columns[i], input.columns[i], row_in_chunk, input.RowCount());
		}
		for (idx_t i = 0; i < right_chunk.ColumnCount(); i++) {
			output.columns[left_columns + i].Reference(right_chunk.columns[i]);
		}
	} else {
		output.SetRowCount(input.RowCount());
		for (idx_t i = 0; i < left_columns; i++) {
			output.columns[i].Reference(input.columns[i]);
		}
		for (idx_t i = 0; i < right_chunk.ColumnCount(); i++) {
			ConstantVector::Reference(output.columns[left_columns + i], right_chunk.columns[i], row_in_chunk,
			                          right_chunk.RowCount());
		}
	}
	return OperatorResultType::HAVE_MORE_OUTPUT;
}

//===--------------------------------------------------------------------===//
// PhysicalCrossProduct
//===--------------------------------------------------------------------===//
PhysicalCrossProduct::PhysicalCrossProduct(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                           PhysicalOperator &left, PhysicalOperator &right,
                                           idx_t estimated_cardinality)
    : CachingPhysicalOperator(physical_plan, PhysicalOperatorType::CROSS_PRODUCT, std::move(types),
                              estimated_cardinality) {
	children.push_back(left);
	children.push_back(right);
}

namespace {

class CrossProductGlobalState : public GlobalSinkState {
public:
	CrossProductGlobalState(ClientContext &context, const PhysicalOperator &op)
	    : right_rows(BufferManager::GetBufferManager(context), op.children[1].get().types) {
		right_rows.InitializeAppend(append_state);
	}

	ColumnDataCollection right_rows;
	ColumnDataAppendState append_state;
	std::mutex append_lock;
};

class CrossProductOperatorState : public CachingOperatorState {
public:
	explicit CrossProductOperatorState(ColumnDataCollection &rhs) : executor(rhs) {
	}

	CrossProductExecutor executor;
};

} // namespace

unique_ptr<GlobalSinkState> PhysicalCrossProduct::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<CrossProductGlobalState>(context, *this);
}

SinkResultType PhysicalCrossProduct::Sink(ExecutionContext &context, DataChunk &chunk,
                                          OperatorSinkInput &input) const {
	auto &sink = input.global_state.Cast<CrossProductGlobalState>();
	std::lock_guard<std::mutex> guard(sink.append_lock);
	sink.right_rows.Append(sink.append_state, chunk);
	return SinkResultType::NEED_MORE_INPUT;
}

unique_ptr<OperatorState> PhysicalCrossProduct::GetOperatorState(ExecutionContext &context) const {
	auto &sink = sink_state->Cast<CrossProductGlobalState>();
	return make_uniq<CrossProductOperatorState>(sink.right_rows);
}

OperatorResultType PhysicalCrossProduct::ExecuteInternal(ExecutionContext &context, DataChunk &input,
                                                         DataChunk &chunk, GlobalOperatorState &gstate,
                                                         OperatorState &state) const {
	return state.Cast<CrossProductOperatorState>().executor.Execute(input, chunk);
}

void PhysicalCrossProduct::BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) {
	PhysicalJoin::BuildJoinPipelines(current, meta_pipeline, *this);
}

vector<reference<const PhysicalOperator>> PhysicalCrossProduct::GetSources() const {
	return children[0].get().GetSources();
}

} // namespace vellum
