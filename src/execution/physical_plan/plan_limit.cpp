// LIMIT and OFFSET: streaming, batch or percentage limits.

#include "vellum/common/exception.hpp"
#include "vellum/execution/operator/helper/physical_limit.hpp"
#include "vellum/execution/operator/helper/physical_streaming_limit.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_limit.hpp"

namespace vellum {

namespace {

//! Each thread of a batch limit keeps limit + offset rows; beyond this many the streaming
//! limit is cheaper.
constexpr idx_t BATCH_LIMIT_THRESHOLD = 10000;

//! Whether the batch limit pays off over the (projected) input.
bool UseBatchLimit(PhysicalOperator &child_node, BoundLimitNode &limit_val, BoundLimitNode &offset_val) {
	// A scan below only projections delivers its rows in order already.
	reference<PhysicalOperator> current_ref(child_node);
	while (current_ref.get().type == PhysicalOperatorType::PROJECTION) {
		current_ref = current_ref.get().children[0];
	}
	if (current_ref.get().type == PhysicalOperatorType::TABLE_SCAN) {
		return false;
	}
	if (limit_val.Type() != LimitNodeType::CONSTANT_VALUE) {
		return false;
	}
	if (offset_val.Type() == LimitNodeType::EXPRESSION_VALUE) {
		return false;
	}
	idx_t total_offset = limit_val.GetConstantValue();
	if (offset_val.Type() == LimitNodeType::CONSTANT_VALUE) {
		total_offset += offset_val.GetConstantValue();
	}
	return total_offset <= BATCH_LIMIT_THRESHOLD;
}

} // namespace

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalLimit &op) {
	auto &plan = CreatePlan(*op.children[0]);
	switch (op.limit_val.Type()) {
	case LimitNodeType::EXPRESSION_PERCENTAGE:
	case LimitNodeType::CONSTANT_PERCENTAGE:
		throw NotImplementedException("LIMIT with a percentage is not implemented yet");
	default:
		break;
	}
	optional_ptr<PhysicalOperator> limit;
	if (!PreserveInsertionOrder(plan)) {
		// the order does not matter: any rows may pass, from any thread
		limit = &Make<PhysicalStreamingLimit>(op.types, std::move(op.limit_val), std::move(op.offset_val),
		                                      op.estimated_cardinality, true);
	} else if (!UseBatchIndex(plan) || !UseBatchLimit(plan, op.limit_val, op.offset_val)) {
		limit = &Make<PhysicalStreamingLimit>(op.types, std::move(op.limit_val), std::move(op.offset_val),
		                                      op.estimated_cardinality, false);
	} else {
		limit = &Make<PhysicalLimit>(op.types, std::move(op.limit_val), std::move(op.offset_val),
		                             op.estimated_cardinality);
	}
	limit->children.push_back(plan);
	return *limit;
}

} // namespace vellum
