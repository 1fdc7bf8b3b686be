#pragma once

#include "vellum/common/enums/join_type.hpp"
#include "vellum/common/enums/joinref_type.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/tableref.hpp"

#include <string>

namespace vellum {

//! A join of two references: how it was written (`ref_type`), which rows it
//! keeps (`join_type`) and its ON condition or USING columns. Neither its
//! alias nor its sample is printed.
class JoinRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::JOIN;

	//! INNER, both flags false, no children.
	explicit JoinRef(JoinRefType ref_type);
	~JoinRef() override;

	//! Both sides are required by every operation but construction.
	unique_ptr<TableRef> left;
	unique_ptr<TableRef> right;
	//! ON (...); may be null.
	unique_ptr<ParsedExpression> condition;
	JoinType join_type;
	JoinRefType ref_type;
	//! USING (...); printed only without a condition.
	vector<std::string> using_columns;
	//! The columns of a dependent join, filled by planning code.
	vector<unique_ptr<ParsedExpression>> duplicate_eliminated_columns;
	bool delim_flipped;
	//! A cross product written with a comma; prints as ", ".
	bool is_implicit;

public:
	//! left, the join keywords of `ref_type`, right (in parentheses when it is
	//! itself a join), then ON or USING.
	std::string ToString() const override;
	//! The base comparison, USING columns, both sides, the conditions and the
	//! join type; `ref_type` and the planning fields are not compared.
	bool Equals(const TableRef &other) const override;
	//! Keeps the alias of the base fields only.
	unique_ptr<TableRef> Copy() override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<TableRef> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
