// VALUES lists: an expression scan, or, when every value is foldable, the rows computed once
// while planning and scanned from a collection.

#include "vellum/common/allocator.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/operator/scan/physical_column_data_scan.hpp"
#include "vellum/execution/operator/scan/physical_expression_scan.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_expression_get.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalExpressionGet &op) {
	auto &plan = CreatePlan(*op.children[0]);
	auto &expression_scan = Make<PhysicalExpressionScan>(op.types, std::move(op.expressions), op.estimated_cardinality)
	                            .Cast<PhysicalExpressionScan>();
	expression_scan.children.push_back(plan);
	if (!expression_scan.IsFoldable()) {
		return expression_scan;
	}
	// Evaluating constant rows once here spares an executor per row and input chunk at run
	// time. The expression scan and its child stay in the plan's arena, unused.
	auto collection =
	    make_uniq<ColumnDataCollection>(context, op.types, ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR);
	DataChunk chunk;
	chunk.Initialize(Allocator::Get(context), op.types);
	ColumnDataAppendState append_state;
	collection->InitializeAppend(append_state);
	for (idx_t row = 0; row < expression_scan.expressions.size(); row++) {
		chunk.Reset();
		expression_scan.EvaluateExpression(context, row, nullptr, chunk);
		collection->Append(append_state, chunk);
	}
	return Make<PhysicalColumnDataScan>(op.types, PhysicalOperatorType::COLUMN_DATA_SCAN,
	                                    expression_scan.expressions.size(),
	                                    optionally_owned_ptr<ColumnDataCollection>(std::move(collection)));
}

} // namespace vellum
