#pragma once

#include "vellum/planner/table_filter.hpp"

namespace vellum {

//! The column IS NULL.
class IsNullFilter : public TableFilter {
public:
	static constexpr const TableFilterType TYPE = TableFilterType::IS_NULL;

	IsNullFilter();

public:
	FilterPropagateResult CheckStatistics(BaseStatistics &stats) const override;
	std::string ToString(const std::string &column_name) const override;
	unique_ptr<TableFilter> Copy() const override;
	unique_ptr<Expression> ToExpression(const Expression &column) const override;
	static unique_ptr<TableFilter> Deserialize(Deserializer &deserializer);
};

//! The column IS NOT NULL.
class IsNotNullFilter : public TableFilter {
public:
	static constexpr const TableFilterType TYPE = TableFilterType::IS_NOT_NULL;

	IsNotNullFilter();

public:
	FilterPropagateResult CheckStatistics(BaseStatistics &stats) const override;
	std::string ToString(const std::string &column_name) const override;
	unique_ptr<TableFilter> Copy() const override;
	unique_ptr<Expression> ToExpression(const Expression &column) const override;
	static unique_ptr<TableFilter> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
