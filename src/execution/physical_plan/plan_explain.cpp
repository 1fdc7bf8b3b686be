// EXPLAIN: the explanation is produced while planning; the plan scans its finished rows.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/operator/scan/physical_column_data_scan.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/planner/operator/logical_explain.hpp"

#include <utility>

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalExplain &op) {
	// rendered first: planning moves the logical operators' contents out
	auto logical_plan_opt = op.children[0]->ToString(op.explain_format);
	auto &plan = CreatePlan(*op.children[0]);
	if (op.explain_type == ExplainType::EXPLAIN_ANALYZE) {
		throw NotImplementedException("EXPLAIN ANALYZE is not implemented yet");
	}
	op.physical_plan = plan.ToString(op.explain_format);

	vector<std::pair<std::string, std::string>> rows;
	switch (ClientConfig::GetConfig(context).explain_output_type) {
	case ExplainOutputType::OPTIMIZED_ONLY:
		rows.emplace_back("logical_opt", logical_plan_opt);
		break;
	case ExplainOutputType::PHYSICAL_ONLY:
		rows.emplace_back("physical_plan", op.physical_plan);
		break;
	default:
		rows.emplace_back("logical_plan", op.logical_plan_unopt);
		rows.emplace_back("logical_opt", logical_plan_opt);
		rows.emplace_back("physical_plan", op.physical_plan);
		break;
	}

	auto collection =
	    make_uniq<ColumnDataCollection>(context, op.types, ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR);
	DataChunk chunk;
	chunk.Initialize(context, op.types);
	for (auto &row : rows) {
		auto index = chunk.RowCount();
		chunk.SetValue(0, index, Value(row.first));
		chunk.SetValue(1, index, Value(row.second));
		chunk.SetRowCount(index + 1);
	}
	collection->Append(chunk);
	// the explained plan stays in this plan's arena but is unreachable from the root: it never runs
	return Make<PhysicalColumnDataScan>(op.types, PhysicalOperatorType::COLUMN_DATA_SCAN, op.estimated_cardinality,
	                                    std::move(collection));
}

} // namespace vellum
