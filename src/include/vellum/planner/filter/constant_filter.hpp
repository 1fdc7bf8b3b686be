#pragma once

#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/planner/filter/table_filter.hpp"

namespace vellum {

//! column OP constant.
//!
//! Stand-in: the fields and the statistics check the storage uses; the planner's constant
//! filter replaces it.
class ConstantFilter : public TableFilter {
public:
	static constexpr const TableFilterType TYPE = TableFilterType::CONSTANT_COMPARISON;

	ConstantFilter(ExpressionType comparison_type, Value constant);

	ExpressionType comparison_type;
	Value constant;

public:
	//! The zone-map check of the constant against the statistics' bounds.
	FilterPropagateResult CheckStatistics(BaseStatistics &stats) const override;
};

} // namespace vellum
