// INSERT: the input is planned here, and the catalog that owns the table builds
// the operator. The native catalog chooses between the serial, the parallel and
// the order-preserving batched insert.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/execution/operator/persistent/physical_insert.hpp"
#include "vellum/execution/operator/projection/physical_projection.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/operator/logical_insert.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalInsert &op) {
	optional_ptr<PhysicalOperator> plan;
	if (!op.children.empty()) {
		plan = &CreatePlan(*op.children[0]);
	}
	return op.table.catalog.PlanInsert(context, *this, op, plan);
}

PhysicalOperator &PhysicalPlanGenerator::ResolveDefaultsProjection(LogicalInsert &op, PhysicalOperator &child) {
	if (op.column_index_map.empty()) {
		throw InternalException("No defaults to push");
	}
	vector<LogicalType> types;
	vector<unique_ptr<Expression>> select_list;
	for (auto &column : op.table.GetColumns().Physical()) {
		auto storage_idx = column.StorageOid();
		auto mapped_index = op.column_index_map[column.Physical()];
		if (mapped_index == DConstants::INVALID_INDEX) {
			// each default is used once, so it can be moved out of the operator
			select_list.push_back(std::move(op.bound_defaults[storage_idx]));
		} else {
			select_list.push_back(make_uniq<BoundReferenceExpression>(column.Type(), mapped_index));
		}
		types.push_back(column.Type());
	}
	auto &projection = Make<PhysicalProjection>(std::move(types), std::move(select_list), child.estimated_cardinality);
	projection.children.push_back(child);
	return projection;
}

PhysicalOperator &VellCatalog::PlanInsert(ClientContext &context, PhysicalPlanGenerator &planner, LogicalInsert &op,
                                          optional_ptr<PhysicalOperator> plan) {
	if (!plan) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	bool parallel_streaming_insert = !PhysicalPlanGenerator::PreserveInsertionOrder(context, *plan);
	bool use_batch_index = PhysicalPlanGenerator::UseBatchIndex(context, *plan);
	auto num_threads = TaskScheduler::GetScheduler(context).NumberOfThreads();
	auto &on_conflict = op.on_conflict_info;
	if (op.return_chunk) {
		// RETURNING keeps the rows in one collection, filled by one thread
		parallel_streaming_insert = false;
		use_batch_index = false;
	}
	if (on_conflict.action_type != OnConflictAction::THROW) {
		use_batch_index = false;
	}
	if (on_conflict.action_type == OnConflictAction::UPDATE) {
		// a row updated twice must be seen by the thread that updates it the second
		// time
		parallel_streaming_insert = false;
	}
	if (!parallel_streaming_insert && use_batch_index) {
		// Least form: the order-preserving batched insert is not built yet; the
		// serial insert keeps the order too
		use_batch_index = false;
	}
	if (!op.column_index_map.empty()) {
		plan = &planner.ResolveDefaultsProjection(op, *plan);
	}
	auto &insert = planner.Make<PhysicalInsert>(
	    op.types, op.table, std::move(op.bound_constraints), std::move(op.expressions),
	    std::move(on_conflict.set_columns), std::move(on_conflict.set_types), op.estimated_cardinality, op.return_chunk,
	    parallel_streaming_insert && num_threads > 1, on_conflict.action_type,
	    std::move(on_conflict.on_conflict_condition), std::move(on_conflict.do_update_condition),
	    std::move(on_conflict.on_conflict_filter), std::move(on_conflict.columns_to_fetch),
	    on_conflict.update_is_del_and_insert);
	insert.children.push_back(*plan);
	return insert;
}

} // namespace vellum
