// References the binder and its callers generate rather than users write: the empty FROM, the
// duplicate-eliminated columns of a dependent join, an already bound reference, and a reference
// to a separately planned CTE.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/tableref/bound_ref_wrapper.hpp"
#include "vellum/parser/tableref/delim_get_ref.hpp"
#include "vellum/parser/tableref/empty_table_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression_binder.hpp"
#include "vellum/planner/operator/logical_cte_ref.hpp"
#include "vellum/planner/tableref/bound_cteref.hpp"
#include "vellum/planner/tableref/bound_delimgetref.hpp"
#include "vellum/planner/tableref/bound_emptytableref.hpp"

namespace vellum {

unique_ptr<BoundTableRef> Binder::Bind(EmptyTableRef &ref) {
	return make_uniq<BoundEmptyTableRef>(GenerateTableIndex());
}

unique_ptr<BoundTableRef> Binder::Bind(DelimGetRef &ref) {
	auto bind_index = GenerateTableIndex();
	bind_context.AddGenericBinding(bind_index, "__internal_delim_get_ref_" + std::to_string(bind_index),
	                               ref.internal_aliases, ref.chunk_types);
	return make_uniq<BoundDelimGetRef>(bind_index, ref.chunk_types);
}

unique_ptr<BoundTableRef> Binder::Bind(BoundRefWrapper &ref) {
	if (!ref.binder || !ref.bound_ref) {
		throw InternalException("Rebinding bound ref that was already bound");
	}
	bind_context.AddContext(std::move(ref.binder->bind_context));
	return std::move(ref.bound_ref);
}

unique_ptr<LogicalOperator> Binder::CreatePlan(BoundCTERef &ref) {
	return make_uniq<LogicalCTERef>(ref.bind_index, ref.cte_index, ref.types, ref.bound_columns, ref.materialized_cte,
	                                ref.is_recurring);
}

vector<LogicalType> ExchangeAllNullTypes(const vector<LogicalType> &types) {
	vector<LogicalType> result = types;
	for (auto &type : result) {
		if (ExpressionBinder::ContainsNullType(type)) {
			type = ExpressionBinder::ExchangeNullType(type);
		}
	}
	return result;
}

} // namespace vellum
