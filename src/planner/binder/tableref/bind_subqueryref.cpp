// A subquery in FROM (also the body of a view): bound and planned in its own child binder.

#include "vellum/common/helper.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/subquery_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_query_node.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/tableref/bound_subqueryref.hpp"

namespace vellum {

BoundSubqueryRef::BoundSubqueryRef(shared_ptr<Binder> binder_p, unique_ptr<BoundQueryNode> subquery_p)
    : BoundTableRef(TableReferenceType::SUBQUERY), binder(std::move(binder_p)), subquery(std::move(subquery_p)) {}

BoundSubqueryRef::~BoundSubqueryRef() = default;

unique_ptr<BoundTableRef> Binder::Bind(SubqueryRef &ref) {
	auto subquery_binder = Binder::CreateBinder(context, this);
	// a NULL column of the subquery keeps its type until something needs a real one
	subquery_binder->SetCanContainNulls(true);
	auto subquery = subquery_binder->BindNode(*ref.subquery->node);
	subquery_binder->alias = ref.alias.empty() ? "unnamed_subquery" : ref.alias;
	auto root_index = subquery->GetRootIndex();
	std::string binding_name;
	if (!ref.alias.empty()) {
		binding_name = ref.alias;
	} else {
		auto number = unnamed_subquery_index++;
		binding_name = "unnamed_subquery";
		if (number > 1) {
			binding_name += std::to_string(number);
		}
	}
	auto result = make_uniq<BoundSubqueryRef>(subquery_binder, std::move(subquery));
	bind_context.AddSubquery(root_index, binding_name, ref, *result->subquery);
	MoveCorrelatedExpressions(*subquery_binder);
	return std::move(result);
}

unique_ptr<LogicalOperator> Binder::CreatePlan(BoundSubqueryRef &ref) {
	ref.binder->is_outside_flattened = is_outside_flattened;
	auto plan = ref.binder->CreatePlan(*ref.subquery);
	if (ref.binder->has_unplanned_dependent_joins) {
		has_unplanned_dependent_joins = true;
	}
	return plan;
}

} // namespace vellum
