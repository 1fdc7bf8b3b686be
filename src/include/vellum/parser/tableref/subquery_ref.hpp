#pragma once

#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref.hpp"

namespace vellum {

//! A query in FROM.
class SubqueryRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::SUBQUERY;

	SubqueryRef();
	SubqueryRef(unique_ptr<SelectStatement> subquery, std::string alias = std::string());

	unique_ptr<SelectStatement> subquery;

public:
	//! Not available yet: raises NotImplementedException.
	std::string ToString() const override;
	bool Equals(const TableRef &other) const override;
	unique_ptr<TableRef> Copy() override;
	//! Not available yet: raises NotImplementedException.
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
