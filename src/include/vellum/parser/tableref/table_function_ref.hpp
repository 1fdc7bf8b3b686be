#pragma once

#include "vellum/common/enums/ordinality_type.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/tableref.hpp"

namespace vellum {

class QueryNode;

//! A table function call in a FROM clause, such as range(10) AS r(i).
class TableFunctionRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::TABLE_FUNCTION;

	//! No function, WITHOUT_ORDINALITY.
	TableFunctionRef();
	~TableFunctionRef() override;

	//! The call, in practice a FunctionExpression; required by every
	//! operation but construction.
	unique_ptr<ParsedExpression> function;
	//! Filled by code outside the syntax tree; the reference only owns it and
	//! never prints, compares, copies or persists it.
	unique_ptr<QueryNode> subquery;
	OrdinalityType with_ordinality;

public:
	//! The call, " WITH ORDINALITY" when asked for, then the alias part with
	//! the column aliases and the sample.
	std::string ToString() const override;
	//! The base comparison, then the calls; ordinality and column aliases are
	//! not compared.
	bool Equals(const TableRef &other) const override;
	unique_ptr<TableRef> Copy() override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<TableRef> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
