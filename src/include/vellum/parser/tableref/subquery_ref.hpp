#pragma once

#include "vellum/parser/tableref.hpp"

#include <string>

namespace vellum {

class SelectStatement;

//! A parenthesised query in a FROM clause, with its alias and column aliases.
class SubqueryRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::SUBQUERY;

	SubqueryRef();
	//! Takes the statement and stores the alias.
	explicit SubqueryRef(unique_ptr<SelectStatement> subquery, std::string alias = std::string());
	~SubqueryRef() override;

	//! Required by every operation but construction.
	unique_ptr<SelectStatement> subquery;

public:
	//! "(query)", then the alias part with the column aliases and the sample.
	std::string ToString() const override;
	//! The base comparison, then the statements; column aliases are not compared.
	bool Equals(const TableRef &other) const override;
	unique_ptr<TableRef> Copy() override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<TableRef> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
