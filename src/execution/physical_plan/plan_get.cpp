// Table function scans with pushed filters and projections, and table in-out functions.

#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/operator/filter/physical_filter.hpp"
#include "vellum/execution/operator/projection/physical_projection.hpp"
#include "vellum/execution/operator/projection/physical_table_inout_function.hpp"
#include "vellum/execution/operator/scan/physical_table_scan.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/operator/logical_get.hpp"

#include <set>

namespace vellum {

namespace {

//! The logical filters (keyed by table column) moved into a set keyed by position in the scan's
//! column ids.
unique_ptr<TableFilterSet> CreateTableFilterSet(TableFilterSet &table_filters, const vector<ColumnIndex> &column_ids) {
	auto result = make_uniq<TableFilterSet>();
	for (auto &entry : table_filters.filters) {
		optional_idx column_position;
		for (idx_t i = 0; i < column_ids.size(); i++) {
			if (column_ids[i].GetPrimaryIndex() == entry.first) {
				column_position = i;
				break;
			}
		}
		if (!column_position.IsValid()) {
			throw InternalException("Could not find column index for table filter");
		}
		result->filters[column_position.GetIndex()] = std::move(entry.second);
	}
	table_filters.filters.clear();
	return result;
}

//! The output position of the scan column `column_position` (a position in the column ids):
//! with projection pushdown, its position among the projected columns, appended when it is not
//! projected; without, the table column itself.
idx_t FilterColumnPosition(LogicalGet &op, idx_t column_position) {
	auto &column_ids = op.GetColumnIds();
	auto column = column_ids[column_position].GetPrimaryIndex();
	if (!op.function.projection_pushdown) {
		return column;
	}
	if (op.projection_ids.empty()) {
		// every column id leaves the scan, so the column is there at its first position
		for (idx_t i = 0; i < column_ids.size(); i++) {
			if (column_ids[i].GetPrimaryIndex() == column) {
				return i;
			}
		}
	}
	for (idx_t i = 0; i < op.projection_ids.size(); i++) {
		if (column_ids[op.projection_ids[i]].GetPrimaryIndex() == column) {
			return i;
		}
	}
	op.projection_ids.push_back(column_position);
	return op.projection_ids.size() - 1;
}

//! Moves the filters the function cannot evaluate out of the set and returns them as
//! expressions over the scan's output.
vector<unique_ptr<Expression>> ExtractUnsupportedFilters(LogicalGet &op, TableFilterSet &filter_set) {
	vector<unique_ptr<Expression>> expressions;
	if (!op.function.supports_pushdown_type) {
		return expressions;
	}
	auto &column_ids = op.GetColumnIds();
	std::set<idx_t> removed;
	for (auto &entry : filter_set.filters) {
		auto &column_index = column_ids[entry.first];
		if (op.function.supports_pushdown_type(*op.bind_data, column_index.GetPrimaryIndex())) {
			continue;
		}
		auto position = FilterColumnPosition(op, entry.first);
		BoundReferenceExpression column(op.GetColumnType(column_index), position);
		expressions.push_back(entry.second->ToExpression(column));
		removed.insert(entry.first);
	}
	for (auto key : removed) {
		filter_set.filters.erase(key);
	}
	return expressions;
}

} // namespace

PhysicalOperator &PhysicalPlanGenerator::PlanTableInOutFunction(LogicalGet &op, vector<ColumnIndex> column_ids) {
	reference<PhysicalOperator> child = ResolveAndPlan(std::move(op.children[0]));
	op.children.clear();
	auto &child_types = child.get().types;
	if (child_types.size() < op.input_table_types.size()) {
		throw InternalException("Mismatch between input table types and child node types - expected %llu but got %llu",
		                        op.input_table_types.size(), child_types.size());
	}
	// the input columns are cast to the types the function was bound with
	vector<LogicalType> target_types;
	vector<unique_ptr<Expression>> expressions;
	bool any_cast = false;
	for (idx_t i = 0; i < child_types.size(); i++) {
		auto &target = i < op.input_table_types.size() ? op.input_table_types[i] : child_types[i];
		unique_ptr<Expression> expression = make_uniq<BoundReferenceExpression>(child_types[i], i);
		if (child_types[i] != target) {
			expression = BoundCastExpression::AddCastToType(context, std::move(expression), target);
			any_cast = true;
		}
		target_types.push_back(target);
		expressions.push_back(std::move(expression));
	}
	if (any_cast) {
		auto &projection = Make<PhysicalProjection>(std::move(target_types), std::move(expressions),
		                                            child.get().estimated_cardinality);
		projection.children.push_back(child);
		child = projection;
	}
	auto &inout = Make<PhysicalTableInOutFunction>(op.types, op.function, std::move(op.bind_data), std::move(column_ids),
	                                               op.estimated_cardinality, std::move(op.projected_input))
	                  .Cast<PhysicalTableInOutFunction>();
	inout.children.push_back(child);
	inout.ordinality_idx = op.ordinality_idx;
	return inout;
}

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalGet &op) {
	auto column_ids = op.GetColumnIds();
	if (!op.children.empty()) {
		return PlanTableInOutFunction(op, std::move(column_ids));
	}
	if (!op.projected_input.empty()) {
		throw InternalException("LogicalGet::project_input can only be set for table-in-out functions");
	}

	unique_ptr<TableFilterSet> table_filters;
	if (!op.table_filters.filters.empty()) {
		table_filters = CreateTableFilterSet(op.table_filters, column_ids);
	}
	vector<unique_ptr<Expression>> filter_expressions;
	if (table_filters) {
		filter_expressions = ExtractUnsupportedFilters(op, *table_filters);
	}
	// columns appended for rejected filters are part of the scan's output
	op.ResolveOperatorTypes();

	if (op.function.projection_pushdown) {
		auto &scan = Make<PhysicalTableScan>(op.types, op.function, std::move(op.bind_data), op.returned_types,
		                                     column_ids, op.projection_ids, op.names, std::move(table_filters),
		                                     op.estimated_cardinality, std::move(op.extra_info),
		                                     std::move(op.parameters), std::move(op.virtual_columns))
		                 .Cast<PhysicalTableScan>();
		scan.dynamic_filters = op.dynamic_filters;
		if (filter_expressions.empty()) {
			return scan;
		}
		auto &filter = Make<PhysicalFilter>(op.types, std::move(filter_expressions), op.estimated_cardinality);
		filter.children.push_back(scan);
		return filter;
	}

	// The function returns all of its columns: select the ones read, in their order.
	auto &scan = Make<PhysicalTableScan>(op.returned_types, op.function, std::move(op.bind_data), op.returned_types,
	                                     column_ids, vector<idx_t>(), op.names, std::move(table_filters),
	                                     op.estimated_cardinality, std::move(op.extra_info), std::move(op.parameters),
	                                     std::move(op.virtual_columns));
	reference<PhysicalOperator> current(scan);
	if (!filter_expressions.empty()) {
		auto &filter = Make<PhysicalFilter>(op.returned_types, std::move(filter_expressions), op.estimated_cardinality);
		filter.children.push_back(scan);
		current = filter;
	}
	bool identity = column_ids.size() == op.returned_types.size();
	for (idx_t i = 0; identity && i < column_ids.size(); i++) {
		identity = column_ids[i].GetPrimaryIndex() == i;
	}
	if (identity) {
		return current;
	}
	vector<LogicalType> types;
	vector<unique_ptr<Expression>> expressions;
	for (auto &column_index : column_ids) {
		auto column = column_index.GetPrimaryIndex();
		if (IsVirtualColumn(column)) {
			throw NotImplementedException("Virtual columns require projection pushdown");
		}
		types.push_back(op.returned_types[column]);
		expressions.push_back(make_uniq<BoundReferenceExpression>(op.returned_types[column], column));
	}
	auto &projection = Make<PhysicalProjection>(std::move(types), std::move(expressions), op.estimated_cardinality);
	projection.children.push_back(current);
	return projection;
}

} // namespace vellum
