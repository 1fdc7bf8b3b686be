#include "vellum/parser/tableref/table_function_ref.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

TableFunctionRef::TableFunctionRef() : TableRef(TableReferenceType::TABLE_FUNCTION) {}

std::string TableFunctionRef::ToString() const {
	throw NotImplementedException("Printing table function references is not implemented yet");
}

unique_ptr<TableRef> TableFunctionRef::Copy() {
	throw NotImplementedException("Copying table function references is not implemented yet");
}

} // namespace vellum
