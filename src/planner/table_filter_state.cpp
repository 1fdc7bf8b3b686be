#include "vellum/planner/table_filter_state.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/planner/filter/conjunction_filter.hpp"
#include "vellum/planner/filter/expression_filter.hpp"
#include "vellum/planner/filter/struct_filter.hpp"

namespace vellum {

unique_ptr<TableFilterState> TableFilterState::Initialize(ClientContext &context, const TableFilter &filter) {
	switch (filter.filter_type) {
	case TableFilterType::CONSTANT_COMPARISON:
	case TableFilterType::IS_NULL:
	case TableFilterType::IS_NOT_NULL:
	case TableFilterType::OPTIONAL_FILTER:
		// an optional filter is never evaluated row by row, so its child needs no state
		return make_uniq<TableFilterState>();
	case TableFilterType::CONJUNCTION_OR: {
		auto result = make_uniq<ConjunctionOrFilterState>();
		for (auto &child : filter.Cast<ConjunctionOrFilter>().child_filters) {
			result->child_states.push_back(Initialize(context, *child));
		}
		return std::move(result);
	}
	case TableFilterType::CONJUNCTION_AND: {
		auto result = make_uniq<ConjunctionAndFilterState>();
		for (auto &child : filter.Cast<ConjunctionAndFilter>().child_filters) {
			result->child_states.push_back(Initialize(context, *child));
		}
		return std::move(result);
	}
	case TableFilterType::STRUCT_EXTRACT:
		return Initialize(context, *filter.Cast<StructFilter>().child_filter);
	case TableFilterType::EXPRESSION_FILTER:
		return make_uniq<ExpressionFilterState>(context, *filter.Cast<ExpressionFilter>().expr);
	default:
		throw InternalException("Unsupported filter type for TableFilterState::Initialize");
	}
}

ExpressionFilterState::ExpressionFilterState(ClientContext &context, const Expression &expression)
    : executor(make_uniq<ExpressionExecutor>(context, expression)) {}

ExpressionFilterState::~ExpressionFilterState() = default;

} // namespace vellum
