#pragma once

#include "vellum/planner/table_filter.hpp"

namespace vellum {

//! A filter that only serves to skip data: consumers use it through CheckStatistics and never
//! evaluate it row by row.
class OptionalFilter : public TableFilter {
public:
	static constexpr const TableFilterType TYPE = TableFilterType::OPTIONAL_FILTER;

	explicit OptionalFilter(unique_ptr<TableFilter> child_filter = nullptr);

	//! Null only between construction without a child and its assignment.
	unique_ptr<TableFilter> child_filter;

public:
	FilterPropagateResult CheckStatistics(BaseStatistics &stats) const override;
	//! "optional: " and the child's text.
	std::string ToString(const std::string &column_name) const override;
	unique_ptr<TableFilter> Copy() const override;
	unique_ptr<Expression> ToExpression(const Expression &column) const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<TableFilter> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
