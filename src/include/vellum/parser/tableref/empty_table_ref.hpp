#pragma once

#include "vellum/parser/tableref.hpp"

namespace vellum {

//! The FROM clause of a SELECT without FROM. Only the base fields.
class EmptyTableRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::EMPTY;

	EmptyTableRef();

public:
	//! The empty text.
	std::string ToString() const override;
	bool Equals(const TableRef &other) const override;
	unique_ptr<TableRef> Copy() override;
};

} // namespace vellum
