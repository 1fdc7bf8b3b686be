// CREATE TABLE ... AS, in the native catalog: an insert that creates the table
// when it starts.

#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/execution/operator/persistent/physical_insert.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/planner/operator/logical_create_table.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"

namespace vellum {

PhysicalOperator &VellCatalog::PlanCreateTableAs(ClientContext &context, PhysicalPlanGenerator &planner,
                                                 LogicalCreateTable &op, PhysicalOperator &plan) {
	bool parallel_streaming_insert = !PhysicalPlanGenerator::PreserveInsertionOrder(context, plan);
	auto num_threads = TaskScheduler::GetScheduler(context).NumberOfThreads();
	// Least form: the order-preserving batched insert is not built yet; when the
	// order must be kept the serial insert keeps it
	auto &create = planner.Make<PhysicalInsert>(op, op.schema, std::move(op.info), 0,
	                                            parallel_streaming_insert && num_threads > 1);
	create.children.push_back(plan);
	return create;
}

} // namespace vellum
