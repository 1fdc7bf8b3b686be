#include "vellum/planner/filter/optional_filter.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

OptionalFilter::OptionalFilter(unique_ptr<TableFilter> child_filter_p)
    : TableFilter(TableFilterType::OPTIONAL_FILTER), child_filter(std::move(child_filter_p)) {}

FilterPropagateResult OptionalFilter::CheckStatistics(BaseStatistics &stats) const {
	return child_filter->CheckStatistics(stats);
}

std::string OptionalFilter::ToString(const std::string &column_name) const {
	return "optional: " + child_filter->ToString(column_name);
}

unique_ptr<TableFilter> OptionalFilter::Copy() const {
	auto result = make_uniq<OptionalFilter>();
	result->child_filter = child_filter->Copy();
	return std::move(result);
}

unique_ptr<Expression> OptionalFilter::ToExpression(const Expression &column) const {
	return child_filter->ToExpression(column);
}

void OptionalFilter::Serialize(Serializer &serializer) const {
	TableFilter::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "child_filter", child_filter);
}

unique_ptr<TableFilter> OptionalFilter::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<OptionalFilter>();
	deserializer.ReadPropertyWithDefault(200, "child_filter", result->child_filter);
	return std::move(result);
}

} // namespace vellum
