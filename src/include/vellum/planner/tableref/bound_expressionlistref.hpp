#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/types.hpp"
#include "vellum/planner/bound_tableref.hpp"
#include "vellum/planner/expression.hpp"

#include <string>

namespace vellum {

//! A bound VALUES list: its rows of bound expressions, its column names and types, and the
//! table index its columns are bound under.
class BoundExpressionListRef : public BoundTableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::EXPRESSION_LIST;

	BoundExpressionListRef() : BoundTableRef(TableReferenceType::EXPRESSION_LIST) {}

	vector<vector<unique_ptr<Expression>>> values;
	vector<std::string> names;
	vector<LogicalType> types;
	idx_t bind_index = DConstants::INVALID_INDEX;
};

} // namespace vellum
