#include "vellum/execution/physical_plan_generator.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/enums/debug_vector_verification.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/column_binding_resolver.hpp"
#include "vellum/execution/operator/helper/physical_verify_vector.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/operator/logical_explain.hpp"
#include "vellum/planner/operator/logical_pragma.hpp"
#include "vellum/planner/operator/logical_prepare.hpp"
#include "vellum/planner/operator/logical_set.hpp"
#include "vellum/planner/operator/logical_simple.hpp"
#include "vellum/planner/operator/logical_aggregate.hpp"
#include "vellum/planner/operator/logical_any_join.hpp"
#include "vellum/planner/operator/logical_column_data_get.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_cross_product.hpp"
#include "vellum/planner/operator/logical_cte.hpp"
#include "vellum/planner/operator/logical_distinct.hpp"
#include "vellum/planner/operator/logical_dummy_scan.hpp"
#include "vellum/planner/operator/logical_empty_result.hpp"
#include "vellum/planner/operator/logical_expression_get.hpp"
#include "vellum/planner/operator/logical_extension_operator.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_limit.hpp"
#include "vellum/planner/operator/logical_order.hpp"
#include "vellum/planner/operator/logical_pivot.hpp"
#include "vellum/planner/operator/logical_positional_join.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_sample.hpp"
#include "vellum/planner/operator/logical_set_operation.hpp"
#include "vellum/planner/operator/logical_top_n.hpp"
#include "vellum/planner/operator/logical_unnest.hpp"
#include "vellum/planner/operator/logical_update.hpp"
#include "vellum/planner/operator/logical_window.hpp"

namespace vellum {

PhysicalPlanGenerator::PhysicalPlanGenerator(ClientContext &context) : context(context) {}

PhysicalPlanGenerator::~PhysicalPlanGenerator() = default;

PhysicalPlan &PhysicalPlanGenerator::GetPhysicalPlan() {
	if (!physical_plan) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return *physical_plan;
}

unique_ptr<PhysicalPlan> PhysicalPlanGenerator::Plan(unique_ptr<LogicalOperator> logical_plan) {
	auto &root = ResolveAndPlan(std::move(logical_plan));
	root.Verify();
	return std::move(physical_plan);
}

PhysicalOperator &PhysicalPlanGenerator::ResolveAndPlan(unique_ptr<LogicalOperator> logical_plan) {
	// The profiler phases of planning (type resolution, column binding, plan creation) are
	// opened here once the query profiler has phases.
	auto &logical = *logical_plan;
	logical.ResolveOperatorTypes();

	ColumnBindingResolver resolver;
	resolver.VisitOperator(logical);

	physical_plan = PlanInternal(logical);
	return physical_plan->Root();
}

unique_ptr<PhysicalPlan> PhysicalPlanGenerator::PlanInternal(LogicalOperator &logical_plan) {
	if (!physical_plan) {
		physical_plan = make_uniq<PhysicalPlan>(Allocator::Get(context));
	}
	// nested calls (the input of a table in-out function) keep planning into the same plan
	logical_plan.estimated_cardinality = logical_plan.EstimateCardinality(context);
	auto &root = CreatePlan(logical_plan);
	physical_plan->SetRoot(root);
	root.estimated_cardinality = logical_plan.estimated_cardinality;

	auto setting = DBConfig::GetSettingInternal(context, "debug_verify_vector", "NONE");
	auto verification = EnumUtil::FromString<DebugVectorVerification>(setting.ToString());
	switch (verification) {
	case DebugVectorVerification::DICTIONARY_OPERATOR:
	case DebugVectorVerification::CONSTANT_OPERATOR:
	case DebugVectorVerification::SEQUENCE_OPERATOR:
	case DebugVectorVerification::NESTED_SHUFFLE: {
		auto &verify = physical_plan->Make<PhysicalVerifyVector>(physical_plan->Root(), verification);
		physical_plan->SetRoot(verify);
		break;
	}
	default:
		// the other modes act inside the expression executor, or not at all
		break;
	}
	return std::move(physical_plan);
}

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalOperator &op) {
	switch (op.type) {
	case LogicalOperatorType::LOGICAL_PROJECTION:
		return CreatePlan(op.Cast<LogicalProjection>());
	case LogicalOperatorType::LOGICAL_FILTER:
		return CreatePlan(op.Cast<LogicalFilter>());
	case LogicalOperatorType::LOGICAL_AGGREGATE_AND_GROUP_BY:
		return CreatePlan(op.Cast<LogicalAggregate>());
	case LogicalOperatorType::LOGICAL_WINDOW:
		return CreatePlan(op.Cast<LogicalWindow>());
	case LogicalOperatorType::LOGICAL_UNNEST:
		return CreatePlan(op.Cast<LogicalUnnest>());
	case LogicalOperatorType::LOGICAL_LIMIT:
		return CreatePlan(op.Cast<LogicalLimit>());
	case LogicalOperatorType::LOGICAL_ORDER_BY:
		return CreatePlan(op.Cast<LogicalOrder>());
	case LogicalOperatorType::LOGICAL_TOP_N:
		return CreatePlan(op.Cast<LogicalTopN>());
	case LogicalOperatorType::LOGICAL_DISTINCT:
		return CreatePlan(op.Cast<LogicalDistinct>());
	case LogicalOperatorType::LOGICAL_SAMPLE:
		return CreatePlan(op.Cast<LogicalSample>());
	case LogicalOperatorType::LOGICAL_PIVOT:
		return CreatePlan(op.Cast<LogicalPivot>());
	case LogicalOperatorType::LOGICAL_GET:
		return CreatePlan(op.Cast<LogicalGet>());
	case LogicalOperatorType::LOGICAL_CHUNK_GET:
		return CreatePlan(op.Cast<LogicalColumnDataGet>());
	case LogicalOperatorType::LOGICAL_EXPRESSION_GET:
		return CreatePlan(op.Cast<LogicalExpressionGet>());
	case LogicalOperatorType::LOGICAL_DUMMY_SCAN:
		return CreatePlan(op.Cast<LogicalDummyScan>());
	case LogicalOperatorType::LOGICAL_EMPTY_RESULT:
		return CreatePlan(op.Cast<LogicalEmptyResult>());
	case LogicalOperatorType::LOGICAL_DELIM_JOIN:
	case LogicalOperatorType::LOGICAL_COMPARISON_JOIN:
	case LogicalOperatorType::LOGICAL_ASOF_JOIN:
		return CreatePlan(op.Cast<LogicalComparisonJoin>());
	case LogicalOperatorType::LOGICAL_ANY_JOIN:
		return CreatePlan(op.Cast<LogicalAnyJoin>());
	case LogicalOperatorType::LOGICAL_CROSS_PRODUCT:
		return CreatePlan(op.Cast<LogicalCrossProduct>());
	case LogicalOperatorType::LOGICAL_POSITIONAL_JOIN:
		return CreatePlan(op.Cast<LogicalPositionalJoin>());
	case LogicalOperatorType::LOGICAL_UNION:
	case LogicalOperatorType::LOGICAL_EXCEPT:
	case LogicalOperatorType::LOGICAL_INTERSECT:
		return CreatePlan(op.Cast<LogicalSetOperation>());
	case LogicalOperatorType::LOGICAL_RECURSIVE_CTE:
		return CreatePlan(op.Cast<LogicalRecursiveCTE>());
	case LogicalOperatorType::LOGICAL_MATERIALIZED_CTE:
		return CreatePlan(op.Cast<LogicalMaterializedCTE>());
	case LogicalOperatorType::LOGICAL_UPDATE:
		// an UPDATE is made only with its own kind
		return CreatePlan(static_cast<LogicalUpdate &>(op));
	case LogicalOperatorType::LOGICAL_EXTENSION_OPERATOR:
		return op.Cast<LogicalExtensionOperator>().CreatePlan(context, *this);
	case LogicalOperatorType::LOGICAL_TRANSACTION:
	case LogicalOperatorType::LOGICAL_ATTACH:
	case LogicalOperatorType::LOGICAL_DETACH:
	case LogicalOperatorType::LOGICAL_LOAD:
	case LogicalOperatorType::LOGICAL_UPDATE_EXTENSIONS:
		return CreatePlan(static_cast<LogicalSimple &>(op));
	case LogicalOperatorType::LOGICAL_PRAGMA:
		return CreatePlan(op.Cast<LogicalPragma>());
	case LogicalOperatorType::LOGICAL_EXPLAIN:
		return CreatePlan(op.Cast<LogicalExplain>());
	case LogicalOperatorType::LOGICAL_PREPARE:
		return CreatePlan(op.Cast<LogicalPrepare>());
	case LogicalOperatorType::LOGICAL_EXECUTE:
		return CreatePlan(op.Cast<LogicalExecute>());
	case LogicalOperatorType::LOGICAL_SET:
		return CreatePlan(op.Cast<LogicalSet>());
	case LogicalOperatorType::LOGICAL_RESET:
		return CreatePlan(op.Cast<LogicalReset>());
	// kinds whose logical operator classes, and so their routines, are not built yet
	case LogicalOperatorType::LOGICAL_COPY_TO_FILE:
	case LogicalOperatorType::LOGICAL_COPY_DATABASE:
	case LogicalOperatorType::LOGICAL_DELIM_GET:
	case LogicalOperatorType::LOGICAL_CTE_REF:
	case LogicalOperatorType::LOGICAL_INSERT:
	case LogicalOperatorType::LOGICAL_DELETE:
	case LogicalOperatorType::LOGICAL_MERGE_INTO:
	case LogicalOperatorType::LOGICAL_CREATE_TABLE:
	case LogicalOperatorType::LOGICAL_CREATE_INDEX:
	case LogicalOperatorType::LOGICAL_CREATE_SEQUENCE:
	case LogicalOperatorType::LOGICAL_CREATE_VIEW:
	case LogicalOperatorType::LOGICAL_CREATE_SCHEMA:
	case LogicalOperatorType::LOGICAL_CREATE_MACRO:
	case LogicalOperatorType::LOGICAL_CREATE_TYPE:
	case LogicalOperatorType::LOGICAL_ALTER:
	case LogicalOperatorType::LOGICAL_DROP:
	case LogicalOperatorType::LOGICAL_EXPORT:
	case LogicalOperatorType::LOGICAL_VACUUM:
	case LogicalOperatorType::LOGICAL_CREATE_SECRET:
		ThrowNotPlanned(op);
	case LogicalOperatorType::LOGICAL_INVALID:
	case LogicalOperatorType::LOGICAL_JOIN:
	case LogicalOperatorType::LOGICAL_DEPENDENT_JOIN:
		throw NotImplementedException("Unimplemented logical operator type!");
	default:
		throw InternalException("Physical plan generator - no plan generated");
	}
}

void PhysicalPlanGenerator::ThrowNotPlanned(const LogicalOperator &op) {
	throw NotImplementedException("Planning %s operators is not implemented yet", LogicalOperatorToString(op.type));
}

OrderPreservationType PhysicalPlanGenerator::OrderPreservationRecursive(PhysicalOperator &op) {
	if (op.IsSource()) {
		return op.SourceOrder();
	}
	// the side that materializes a CTE does not decide the order of what is read from it
	bool skip_next = op.type == PhysicalOperatorType::CTE;
	for (auto &child : op.children) {
		if (skip_next) {
			skip_next = false;
			continue;
		}
		auto child_order = OrderPreservationRecursive(child.get());
		if (child_order != OrderPreservationType::INSERTION_ORDER) {
			return child_order;
		}
	}
	return OrderPreservationType::INSERTION_ORDER;
}

bool PhysicalPlanGenerator::PreserveInsertionOrder(ClientContext &context, PhysicalOperator &plan) {
	switch (OrderPreservationRecursive(plan)) {
	case OrderPreservationType::FIXED_ORDER:
		return true;
	case OrderPreservationType::NO_ORDER:
		return false;
	default:
		return DBConfig::GetSettingInternal(context, "preserve_insertion_order", "true").GetValue<bool>();
	}
}

bool PhysicalPlanGenerator::PreserveInsertionOrder(PhysicalOperator &plan) {
	return PreserveInsertionOrder(context, plan);
}

bool PhysicalPlanGenerator::UseBatchIndex(ClientContext &context, PhysicalOperator &plan) {
	if (TaskScheduler::GetScheduler(context).NumberOfThreads() == 1) {
		return false;
	}
	return plan.AllSourcesSupportBatchIndex();
}

bool PhysicalPlanGenerator::UseBatchIndex(PhysicalOperator &plan) {
	return UseBatchIndex(context, plan);
}

} // namespace vellum
