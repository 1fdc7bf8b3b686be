#pragma once

#include "vellum/parser/tableref.hpp"
#include "vellum/parser/tableref/at_clause.hpp"

#include <string>

namespace vellum {

//! A named table or view, possibly qualified by schema and catalog, possibly
//! read at an earlier version (AT clause).
class BaseTableRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::BASE_TABLE;

	//! All names empty, no AT clause.
	BaseTableRef();
	~BaseTableRef() override;

	//! Empty when not given.
	std::string catalog_name;
	//! Empty when not given.
	std::string schema_name;
	std::string table_name;
	//! AT (...); may be null.
	unique_ptr<AtClause> at_clause;

public:
	//! The quoted-where-needed qualified name, the alias part with the column
	//! aliases, the AT clause, then the sample part.
	std::string ToString() const override;
	//! The base comparison, the three names (case-sensitive), the column
	//! aliases in order and the AT clauses.
	bool Equals(const TableRef &other) const override;
	unique_ptr<TableRef> Copy() override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<TableRef> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
