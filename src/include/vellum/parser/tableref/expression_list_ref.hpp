#pragma once

#include "vellum/common/types.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/tableref.hpp"

namespace vellum {

//! A VALUES list in FROM: rows of expressions of equal length.
class ExpressionListRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::EXPRESSION_LIST;

	ExpressionListRef();

	//! The rows, each a list of expressions.
	vector<vector<unique_ptr<ParsedExpression>>> values;
	//! The types of the columns, filled by the binder.
	vector<LogicalType> expected_types;
	//! The names of the columns, filled by the binder.
	vector<std::string> expected_names;

public:
	//! Not available yet: raises NotImplementedException.
	std::string ToString() const override;
	//! Base comparison, then the rows pairwise.
	bool Equals(const TableRef &other) const override;
	unique_ptr<TableRef> Copy() override;
	//! Not available yet: raises NotImplementedException.
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
