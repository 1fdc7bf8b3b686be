#include "vellum/planner/filter/null_filter.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

namespace {

unique_ptr<Expression> NullTest(ExpressionType type, const Expression &column) {
	auto result = make_uniq<BoundOperatorExpression>(type, LogicalType::BOOLEAN);
	result->children.push_back(column.Copy());
	return std::move(result);
}

} // namespace

IsNullFilter::IsNullFilter() : TableFilter(TableFilterType::IS_NULL) {}

FilterPropagateResult IsNullFilter::CheckStatistics(BaseStatistics &stats) const {
	if (!stats.CanHaveNull()) {
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	}
	if (stats.CanHaveNoNull()) {
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	}
	return FilterPropagateResult::FILTER_ALWAYS_TRUE;
}

std::string IsNullFilter::ToString(const std::string &column_name) const {
	return column_name + " IS NULL";
}

unique_ptr<TableFilter> IsNullFilter::Copy() const {
	return make_uniq<IsNullFilter>();
}

unique_ptr<Expression> IsNullFilter::ToExpression(const Expression &column) const {
	return NullTest(ExpressionType::OPERATOR_IS_NULL, column);
}

unique_ptr<TableFilter> IsNullFilter::Deserialize(Deserializer &deserializer) {
	return make_uniq<IsNullFilter>();
}

IsNotNullFilter::IsNotNullFilter() : TableFilter(TableFilterType::IS_NOT_NULL) {}

FilterPropagateResult IsNotNullFilter::CheckStatistics(BaseStatistics &stats) const {
	if (!stats.CanHaveNoNull()) {
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	}
	if (stats.CanHaveNull()) {
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	}
	return FilterPropagateResult::FILTER_ALWAYS_TRUE;
}

std::string IsNotNullFilter::ToString(const std::string &column_name) const {
	return column_name + " IS NOT NULL";
}

unique_ptr<TableFilter> IsNotNullFilter::Copy() const {
	return make_uniq<IsNotNullFilter>();
}

unique_ptr<Expression> IsNotNullFilter::ToExpression(const Expression &column) const {
	return NullTest(ExpressionType::OPERATOR_IS_NOT_NULL, column);
}

unique_ptr<TableFilter> IsNotNullFilter::Deserialize(Deserializer &deserializer) {
	return make_uniq<IsNotNullFilter>();
}

} // namespace vellum
