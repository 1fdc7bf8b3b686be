#pragma once

#include "vellum/common/enums/join_type.hpp"
#include "vellum/common/enums/joinref_type.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/tableref.hpp"

namespace vellum {

//! A join of two table references.
class JoinRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::JOIN;

	explicit JoinRef(JoinRefType ref_type = JoinRefType::REGULAR);

	unique_ptr<TableRef> left;
	unique_ptr<TableRef> right;
	//! The ON condition; may be absent.
	unique_ptr<ParsedExpression> condition;
	JoinType join_type = JoinType::INNER;
	JoinRefType ref_type;
	//! The USING columns.
	vector<std::string> using_columns;
	//! Columns of a dependent join, filled by planning code.
	vector<unique_ptr<ParsedExpression>> duplicate_eliminated_columns;
	bool delim_flipped = false;
	//! A cross product written with a comma.
	bool is_implicit = false;

public:
	//! Not available yet: raises NotImplementedException.
	std::string ToString() const override;
	bool Equals(const TableRef &other) const override;
	unique_ptr<TableRef> Copy() override;
	//! Not available yet: raises NotImplementedException.
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
