#pragma once

#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/planner/table_filter.hpp"

namespace vellum {

//! The column compared with a constant: =, !=, <, >, <= or >=.
class ConstantFilter : public TableFilter {
public:
	static constexpr const TableFilterType TYPE = TableFilterType::CONSTANT_COMPARISON;

	//! InternalException "ConstantFilter constant cannot be NULL - use IsNullFilter instead".
	ConstantFilter(ExpressionType comparison_type, Value constant);

	ExpressionType comparison_type;
	//! Never NULL.
	Value constant;

public:
	//! Whether `value` (left) compares with the constant (right). InternalException for another
	//! comparison type and for a NULL value.
	bool Compare(const Value &value) const;

	FilterPropagateResult CheckStatistics(BaseStatistics &stats) const override;
	//! "x>=5": the column, the operator and the constant as SQL, without blanks.
	std::string ToString(const std::string &column_name) const override;
	unique_ptr<TableFilter> Copy() const override;
	bool Equals(const TableFilter &other) const override;
	unique_ptr<Expression> ToExpression(const Expression &column) const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<TableFilter> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
