#pragma once

#include "vellum/common/types/value.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/table_filter.hpp"

namespace vellum {

//! The column IN a list of constants. Scans use it only to skip data, inside an OptionalFilter.
class InFilter : public TableFilter {
public:
	static constexpr const TableFilterType TYPE = TableFilterType::IN_FILTER;

	//! InternalException for a NULL value, values of different types or an empty list (checked
	//! in this order).
	explicit InFilter(vector<Value> values);

	//! Not empty, no NULL, all of one type.
	vector<Value> values;

public:
	FilterPropagateResult CheckStatistics(BaseStatistics &stats) const override;
	//! "x IN (1, 2, 3)".
	std::string ToString(const std::string &column_name) const override;
	unique_ptr<TableFilter> Copy() const override;
	bool Equals(const TableFilter &other) const override;
	unique_ptr<Expression> ToExpression(const Expression &column) const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<TableFilter> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
