// Plans of the references whose operators are leaves: the empty FROM (a dummy scan), a VALUES
// list (its rows over a dummy scan) and the duplicate-eliminated columns of a dependent join.

#include "vellum/common/helper.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/operator/logical_delim_get.hpp"
#include "vellum/planner/operator/logical_dummy_scan.hpp"
#include "vellum/planner/operator/logical_expression_get.hpp"
#include "vellum/planner/tableref/bound_delimgetref.hpp"
#include "vellum/planner/tableref/bound_emptytableref.hpp"
#include "vellum/planner/tableref/bound_expressionlistref.hpp"

namespace vellum {

unique_ptr<LogicalOperator> Binder::CreatePlan(BoundEmptyTableRef &ref) {
	return make_uniq<LogicalDummyScan>(ref.bind_index);
}

unique_ptr<LogicalOperator> Binder::CreatePlan(BoundDelimGetRef &ref) {
	return make_uniq<LogicalDelimGet>(ref.bind_index, ref.column_types);
}

unique_ptr<LogicalOperator> Binder::CreatePlan(BoundExpressionListRef &ref) {
	unique_ptr<LogicalOperator> root = make_uniq<LogicalDummyScan>(GenerateTableIndex());
	// subqueries of the rows are planned below the VALUES list, against the dummy scan
	for (auto &row : ref.values) {
		for (auto &expression : row) {
			PlanSubqueries(expression, root);
		}
	}
	vector<LogicalType> types;
	if (!ref.values.empty()) {
		for (auto &expression : ref.values[0]) {
			types.push_back(expression->return_type);
		}
	}
	auto expression_get = make_uniq<LogicalExpressionGet>(ref.bind_index, std::move(types), std::move(ref.values));
	expression_get->AddChild(std::move(root));
	return std::move(expression_get);
}

} // namespace vellum
