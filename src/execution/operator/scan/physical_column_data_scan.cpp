#include "vellum/execution/operator/scan/physical_column_data_scan.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/parallel/meta_pipeline.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/pipeline_build_state.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! The chunks of the collection not yet claimed by any thread.
class PhysicalColumnDataGlobalScanState : public GlobalSourceState {
public:
	explicit PhysicalColumnDataGlobalScanState(const ColumnDataCollection &collection)
	    : max_threads(std::max<idx_t>(collection.ChunkCount(), 1)) {
		collection.InitializeScan(global_scan_state, ColumnDataScanProperties::ALLOW_ZERO_COPY);
	}

	idx_t MaxThreads() override { return max_threads; }

	ColumnDataParallelScanState global_scan_state;
	const idx_t max_threads;
};

//! The chunk a thread read last and the buffers it keeps pinned for it.
class PhysicalColumnDataLocalScanState : public LocalSourceState {
public:
	ColumnDataLocalScanState local_scan_state;
};

} // namespace

PhysicalColumnDataScan::PhysicalColumnDataScan(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                               PhysicalOperatorType type, idx_t estimated_cardinality,
                                               optionally_owned_ptr<ColumnDataCollection> collection)
    : PhysicalOperator(physical_plan, type, std::move(types), estimated_cardinality),
      collection(std::move(collection)), cte_index(DConstants::INVALID_INDEX) {}

PhysicalColumnDataScan::PhysicalColumnDataScan(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                               PhysicalOperatorType type, idx_t estimated_cardinality,
                                               idx_t cte_index)
    : PhysicalOperator(physical_plan, type, std::move(types), estimated_cardinality), cte_index(cte_index) {}

PhysicalColumnDataScan::~PhysicalColumnDataScan() = default;

//===--------------------------------------------------------------------===//
// Source
//===--------------------------------------------------------------------===//
unique_ptr<GlobalSourceState> PhysicalColumnDataScan::GetGlobalSourceState(ClientContext &context) const {
	// a fresh scan from the first chunk each time: a recursive CTE re-reads its refilled
	// working table by making new source states
	return make_uniq<PhysicalColumnDataGlobalScanState>(*collection);
}

unique_ptr<LocalSourceState> PhysicalColumnDataScan::GetLocalSourceState(ExecutionContext &context,
                                                                         GlobalSourceState &gstate) const {
	return make_uniq<PhysicalColumnDataLocalScanState>();
}

SourceResultType PhysicalColumnDataScan::GetData(ExecutionContext &context, DataChunk &chunk,
                                                 OperatorSourceInput &input) const {
	auto &gstate = input.global_state.Cast<PhysicalColumnDataGlobalScanState>();
	auto &lstate = input.local_state.Cast<PhysicalColumnDataLocalScanState>();
	collection->Scan(gstate.global_scan_state, lstate.local_scan_state, chunk);
	return chunk.RowCount() == 0 ? SourceResultType::FINISHED : SourceResultType::HAVE_MORE_OUTPUT;
}

bool PhysicalColumnDataScan::IsSource() const {
	return true;
}

bool PhysicalColumnDataScan::ParallelSource() const {
	return true;
}

//===--------------------------------------------------------------------===//
// Pipeline construction
//===--------------------------------------------------------------------===//
void PhysicalColumnDataScan::BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) {
	auto &state = meta_pipeline.GetState();
	switch (type) {
	case PhysicalOperatorType::RECURSIVE_CTE_SCAN:
	case PhysicalOperatorType::RECURSIVE_RECURRING_CTE_SCAN:
		if (!meta_pipeline.HasRecursiveCTE()) {
			throw InternalException("Recursive CTE scan found without recursive CTE node");
		}
		break;
	case PhysicalOperatorType::CTE_SCAN: {
		// the materialized CTE registered the pipeline that fills the working table before
		// its consumer was built; reading may start only once that pipeline is done
		auto entry = state.cte_scan_pipelines.find(*this);
		if (entry == state.cte_scan_pipelines.end()) {
			throw InternalException("CTE scan %llu found without the pipeline of its CTE", cte_index);
		}
		shared_ptr<Pipeline> cte_pipeline(entry->second.get().shared_from_this());
		current.AddDependency(cte_pipeline);
		break;
	}
	case PhysicalOperatorType::DELIM_SCAN:
		// reading the delim join's distinct aggregate in place of this scan comes with the
		// delim join
		throw NotImplementedException("Delim scans are not implemented yet");
	default:
		break;
	}
	state.SetPipelineSource(current, *this);
}

InsertionOrderPreservingMap<std::string> PhysicalColumnDataScan::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	switch (type) {
	case PhysicalOperatorType::CTE_SCAN:
	case PhysicalOperatorType::RECURSIVE_CTE_SCAN:
	case PhysicalOperatorType::RECURSIVE_RECURRING_CTE_SCAN:
		result["CTE Index"] = StringUtil::Format("%llu", cte_index);
		break;
	case PhysicalOperatorType::DELIM_SCAN:
		if (delim_index.IsValid()) {
			result["Delim Index"] = StringUtil::Format("%llu", delim_index.GetIndex());
		}
		break;
	default:
		break;
	}
	SetEstimatedCardinality(result, estimated_cardinality);
	return result;
}

} // namespace vellum
