#pragma once

#include "vellum/parser/tableref.hpp"

namespace vellum {

//! A table function call in a FROM clause.
//!
//! So far the empty reference that the bind input of a re-bound scan carries; the syntax tree
//! completes it with the call expression and its persistence.
class TableFunctionRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::TABLE_FUNCTION;

	TableFunctionRef();

public:
	//! NotImplementedException until the syntax tree completes the class.
	std::string ToString() const override;
	unique_ptr<TableRef> Copy() override;
};

} // namespace vellum
