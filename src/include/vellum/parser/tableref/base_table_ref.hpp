#pragma once

#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/tableref.hpp"

namespace vellum {

//! A time-travel clause of a named table: AT (unit => expression).
class AtClause {
public:
	AtClause(std::string unit, unique_ptr<ParsedExpression> expr);

	//! The unit as written (TIMESTAMP or VERSION).
	std::string unit;
	unique_ptr<ParsedExpression> expr;

public:
	bool Equals(const AtClause &other) const;
	static bool Equals(optional_ptr<AtClause> a, optional_ptr<AtClause> b);
	unique_ptr<AtClause> Copy() const;
};

//! A named table or view.
class BaseTableRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::BASE_TABLE;

	BaseTableRef();
	~BaseTableRef() override;

	//! Empty when not written.
	std::string catalog_name;
	//! Empty when not written.
	std::string schema_name;
	std::string table_name;
	unique_ptr<AtClause> at_clause;

public:
	//! Not available yet: raises NotImplementedException.
	std::string ToString() const override;
	bool Equals(const TableRef &other) const override;
	unique_ptr<TableRef> Copy() override;
	//! Not available yet: raises NotImplementedException.
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
