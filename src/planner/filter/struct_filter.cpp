#include "vellum/planner/filter/struct_filter.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/function/scalar/struct_functions.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/storage/statistics/nested_stats.hpp"

namespace vellum {

StructFilter::StructFilter(idx_t child_idx_p, std::string child_name_p, unique_ptr<TableFilter> child_filter_p)
    : TableFilter(TableFilterType::STRUCT_EXTRACT), child_idx(child_idx_p), child_name(std::move(child_name_p)),
      child_filter(std::move(child_filter_p)) {}

FilterPropagateResult StructFilter::CheckStatistics(BaseStatistics &stats) const {
	return child_filter->CheckStatistics(StructStats::GetChildStats(stats, child_idx));
}

std::string StructFilter::ToString(const std::string &column_name) const {
	if (!child_name.empty()) {
		return child_filter->ToString(column_name + "." + child_name);
	}
	return child_filter->ToString("struct_extract_at(" + column_name + "," + std::to_string(child_idx + 1) + ")");
}

unique_ptr<TableFilter> StructFilter::Copy() const {
	return make_uniq<StructFilter>(child_idx, child_name, child_filter->Copy());
}

bool StructFilter::Equals(const TableFilter &other_p) const {
	if (!TableFilter::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<StructFilter>();
	return child_idx == other.child_idx && child_filter->Equals(*other.child_filter);
}

unique_ptr<Expression> StructFilter::ToExpression(const Expression &column) const {
	auto &field_type = StructType::GetChildType(column.return_type, child_idx);
	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(column.Copy());
	// the function takes the one-based position
	arguments.push_back(make_uniq<BoundConstantExpression>(Value::BIGINT(NumericCast<int64_t>(child_idx + 1))));
	auto field = make_uniq<BoundFunctionExpression>(field_type, GetExtractAtFunction(), std::move(arguments),
	                                                StructExtractAtFun::GetBindData(child_idx), false);
	return child_filter->ToExpression(*field);
}

void StructFilter::Serialize(Serializer &serializer) const {
	TableFilter::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "child_idx", child_idx);
	serializer.WritePropertyWithDefault(201, "child_name", child_name);
	serializer.WritePropertyWithDefault(202, "child_filter", child_filter);
}

unique_ptr<TableFilter> StructFilter::Deserialize(Deserializer &deserializer) {
	auto child_idx = deserializer.ReadPropertyWithDefault<idx_t>(200, "child_idx");
	auto child_name = deserializer.ReadPropertyWithDefault<std::string>(201, "child_name");
	auto child_filter = deserializer.ReadPropertyWithDefault<unique_ptr<TableFilter>>(202, "child_filter");
	return make_uniq<StructFilter>(child_idx, std::move(child_name), std::move(child_filter));
}

} // namespace vellum
