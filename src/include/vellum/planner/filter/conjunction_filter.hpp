#pragma once

#include "vellum/common/vector.hpp"
#include "vellum/planner/table_filter.hpp"

namespace vellum {

//! The holder of the children of AND and OR filters, in order.
class ConjunctionFilter : public TableFilter {
public:
	explicit ConjunctionFilter(TableFilterType filter_type) : TableFilter(filter_type) {}

	vector<unique_ptr<TableFilter>> child_filters;

public:
	//! Same type, same number of children and pairwise equal children in order.
	bool Equals(const TableFilter &other) const override;
	//! 200 "child_filters".
	void Serialize(Serializer &serializer) const override;
};

//! Any child holds. Without children it holds for nothing.
class ConjunctionOrFilter : public ConjunctionFilter {
public:
	static constexpr const TableFilterType TYPE = TableFilterType::CONJUNCTION_OR;

	ConjunctionOrFilter();

public:
	FilterPropagateResult CheckStatistics(BaseStatistics &stats) const override;
	//! The children's texts joined by " OR ", without parentheses.
	std::string ToString(const std::string &column_name) const override;
	unique_ptr<TableFilter> Copy() const override;
	unique_ptr<Expression> ToExpression(const Expression &column) const override;
	static unique_ptr<TableFilter> Deserialize(Deserializer &deserializer);
};

//! Every child holds. Without children it holds for everything.
class ConjunctionAndFilter : public ConjunctionFilter {
public:
	static constexpr const TableFilterType TYPE = TableFilterType::CONJUNCTION_AND;

	ConjunctionAndFilter();

public:
	FilterPropagateResult CheckStatistics(BaseStatistics &stats) const override;
	//! The children's texts joined by " AND ", without parentheses.
	std::string ToString(const std::string &column_name) const override;
	unique_ptr<TableFilter> Copy() const override;
	unique_ptr<Expression> ToExpression(const Expression &column) const override;
	static unique_ptr<TableFilter> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
