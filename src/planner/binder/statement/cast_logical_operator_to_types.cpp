// A plan whose output must have other types (the operands of a set operation, the source of an
// INSERT): casts are added where a column's type differs, inside the plan's own projection when it
// ends in one, else in a new projection over it.

#include "vellum/common/helper.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

#include <unordered_map>
#include <unordered_set>

namespace vellum {

namespace {

//! A projection of plain column references over a scan that can produce the target types itself
//! gives way to the scan; false (nothing changed) when that is not possible.
bool TryPushTypesIntoScan(ClientContext &context, LogicalProjection &projection,
                          const vector<LogicalType> &target_types) {
	if (projection.children.size() != 1 || projection.children[0]->type != LogicalOperatorType::LOGICAL_GET) {
		return false;
	}
	auto &get = projection.children[0]->Cast<LogicalGet>();
	if (!get.function.type_pushdown) {
		return false;
	}
	std::unordered_map<idx_t, LogicalType> new_column_types;
	std::unordered_set<idx_t> seen_columns;
	auto &column_ids = get.GetColumnIds();
	for (idx_t i = 0; i < projection.expressions.size(); i++) {
		auto &expr = *projection.expressions[i];
		if (expr.GetExpressionType() != ExpressionType::BOUND_COLUMN_REF) {
			return false;
		}
		auto &colref = expr.Cast<BoundColumnRefExpression>();
		auto column = column_ids[colref.binding.column_index].GetPrimaryIndex();
		if (!seen_columns.insert(column).second) {
			return false;
		}
		new_column_types[column] = target_types[i];
	}
	get.function.type_pushdown(context, get.bind_data.get(), new_column_types);
	for (auto &entry : new_column_types) {
		get.returned_types[entry.first] = entry.second;
	}
	return true;
}

} // namespace

unique_ptr<LogicalOperator> Binder::CastLogicalOperatorToTypes(const vector<LogicalType> &source_types,
                                                               const vector<LogicalType> &target_types,
                                                               unique_ptr<LogicalOperator> op) {
	if (source_types == target_types) {
		return op;
	}
	if (op->type == LogicalOperatorType::LOGICAL_PROJECTION) {
		auto &projection = op->Cast<LogicalProjection>();
		if (TryPushTypesIntoScan(context, projection, target_types)) {
			return std::move(projection.children[0]);
		}
		for (idx_t i = 0; i < target_types.size(); i++) {
			if (source_types[i] == target_types[i]) {
				continue;
			}
			auto alias = projection.expressions[i]->alias;
			projection.expressions[i] =
			    BoundCastExpression::AddCastToType(context, std::move(projection.expressions[i]), target_types[i]);
			projection.expressions[i]->alias = alias;
		}
		return op;
	}
	auto bindings = op->GetColumnBindings();
	vector<unique_ptr<Expression>> select_list;
	for (idx_t i = 0; i < target_types.size(); i++) {
		unique_ptr<Expression> column = make_uniq<BoundColumnRefExpression>(source_types[i], bindings[i]);
		if (source_types[i] != target_types[i]) {
			column = BoundCastExpression::AddCastToType(context, std::move(column), target_types[i]);
		}
		select_list.push_back(std::move(column));
	}
	auto projection = make_uniq<LogicalProjection>(GenerateTableIndex(), std::move(select_list));
	projection->AddChild(std::move(op));
	return std::move(projection);
}

} // namespace vellum
