// MERGE INTO (and INSERT ... ON CONFLICT), through the catalog of the table:
// the native catalog plans one UPDATE, DELETE or INSERT operator per action,
// outside any pipeline, and the merge operator that drives them.

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/execution/operator/persistent/physical_delete.hpp"
#include "vellum/execution/operator/persistent/physical_insert.hpp"
#include "vellum/execution/operator/persistent/physical_merge_into.hpp"
#include "vellum/execution/operator/persistent/physical_update.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_merge_into.hpp"

namespace vellum {

namespace {

unique_ptr<MergeIntoOperator> PlanMergeIntoAction(ClientContext &context, LogicalMergeInto &op,
                                                  PhysicalPlanGenerator &planner, BoundMergeIntoAction &action) {
	auto result = make_uniq<MergeIntoOperator>();
	result->action_type = action.action_type;
	result->condition = std::move(action.condition);
	vector<unique_ptr<BoundConstraint>> bound_constraints;
	for (auto &constraint : op.bound_constraints) {
		bound_constraints.push_back(constraint->Copy());
	}
	auto return_types = op.types;
	if (op.return_chunk) {
		// the action name is the merge operator's own column
		return_types.pop_back();
	}
	auto cardinality = op.EstimateCardinality(context);
	switch (action.action_type) {
	case MergeActionType::MERGE_UPDATE: {
		vector<unique_ptr<Expression>> defaults;
		for (auto &def : op.bound_defaults) {
			defaults.push_back(def->Copy());
		}
		auto &update = planner
		                   .Make<PhysicalUpdate>(return_types, op.table, op.table.GetStorage(), action.columns,
		                                         std::move(action.expressions), std::move(defaults),
		                                         std::move(bound_constraints), cardinality, op.return_chunk)
		                   .Cast<PhysicalUpdate>();
		update.update_is_del_and_insert = action.update_is_del_and_insert;
		result->op = &update;
		break;
	}
	case MergeActionType::MERGE_DELETE:
		result->op =
		    &planner.Make<PhysicalDelete>(return_types, op.table, op.table.GetStorage(), std::move(bound_constraints),
		                                  op.row_id_start, cardinality, op.return_chunk);
		break;
	case MergeActionType::MERGE_INSERT: {
		result->op = &planner.Make<PhysicalInsert>(
		    return_types, op.table, std::move(bound_constraints), vector<unique_ptr<Expression>>(),
		    vector<PhysicalIndex>(), vector<LogicalType>(), cardinality, op.return_chunk, !op.return_chunk,
		    OnConflictAction::THROW, nullptr, nullptr, std::unordered_set<column_t>(), vector<column_t>(), false);
		if (action.column_index_map.empty()) {
			result->expressions = std::move(action.expressions);
			break;
		}
		// the inserted row in table order: listed values, and copies of the
		// defaults for the rest
		for (auto &column : op.table.GetColumns().Physical()) {
			auto mapped_index = action.column_index_map[column.Physical()];
			if (mapped_index == DConstants::INVALID_INDEX) {
				result->expressions.push_back(op.bound_defaults[column.StorageOid()]->Copy());
			} else {
				result->expressions.push_back(std::move(action.expressions[mapped_index]));
			}
		}
		break;
	}
	case MergeActionType::MERGE_DO_NOTHING:
		break;
	case MergeActionType::MERGE_ERROR:
		result->expressions = std::move(action.expressions);
		break;
	default:
		throw InternalException("Unsupported merge action");
	}
	return result;
}

} // namespace

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalMergeInto &op) {
	auto &plan = CreatePlan(*op.children[0]);
	return op.table.catalog.PlanMergeInto(context, *this, op, plan);
}

PhysicalOperator &VellCatalog::PlanMergeInto(ClientContext &context, PhysicalPlanGenerator &planner,
                                             LogicalMergeInto &op, PhysicalOperator &plan) {
	std::map<MergeActionCondition, vector<unique_ptr<MergeIntoOperator>>> actions;
	idx_t append_count = 0;
	for (auto &entry : op.actions) {
		vector<unique_ptr<MergeIntoOperator>> planned;
		for (auto &action : entry.second) {
			if (action->action_type == MergeActionType::MERGE_INSERT ||
			    (action->action_type == MergeActionType::MERGE_UPDATE && action->update_is_del_and_insert)) {
				append_count++;
			}
			planned.push_back(PlanMergeIntoAction(context, op, planner, *action));
		}
		actions.emplace(entry.first, std::move(planned));
	}
	// two appending actions would both append from every thread; RETURNING
	// collects in one place
	bool parallel = append_count <= 1 && !op.return_chunk;
	auto &merge = planner.Make<PhysicalMergeInto>(op.types, std::move(actions), op.row_id_start, op.source_marker,
	                                              parallel, op.return_chunk);
	merge.children.push_back(plan);
	return merge;
}

} // namespace vellum
