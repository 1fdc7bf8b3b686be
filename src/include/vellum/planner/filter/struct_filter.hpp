#pragma once

#include "vellum/planner/table_filter.hpp"

namespace vellum {

//! A filter on one field of a STRUCT column.
class StructFilter : public TableFilter {
public:
	static constexpr const TableFilterType TYPE = TableFilterType::STRUCT_EXTRACT;

	StructFilter(idx_t child_idx, std::string child_name, unique_ptr<TableFilter> child_filter);

	//! The field's zero-based position.
	idx_t child_idx;
	//! The field's name; may be empty.
	std::string child_name;
	unique_ptr<TableFilter> child_filter;

public:
	FilterPropagateResult CheckStatistics(BaseStatistics &stats) const override;
	//! The child's text for "s.a", or for "struct_extract_at(s,1)" without a field name.
	std::string ToString(const std::string &column_name) const override;
	unique_ptr<TableFilter> Copy() const override;
	//! Position and child equal; the field name is not compared.
	bool Equals(const TableFilter &other) const override;
	unique_ptr<Expression> ToExpression(const Expression &column) const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<TableFilter> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
