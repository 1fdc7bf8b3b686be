#include "vellum/parser/tableref/table_function_ref.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

TableFunctionRef::TableFunctionRef() : TableRef(TableReferenceType::TABLE_FUNCTION) {}

std::string TableFunctionRef::ToString() const {
	throw NotImplementedException("Printing a table function reference as SQL is not supported yet");
}

bool TableFunctionRef::Equals(const TableRef &other_p) const {
	if (!TableRef::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<TableFunctionRef>();
	return function->Equals(*other.function);
}

unique_ptr<TableRef> TableFunctionRef::Copy() {
	auto copy = make_uniq<TableFunctionRef>();
	copy->function = function->Copy();
	copy->column_name_alias = column_name_alias;
	copy->with_ordinality = with_ordinality;
	CopyProperties(*copy);
	return std::move(copy);
}

void TableFunctionRef::Serialize(Serializer &) const {
	throw NotImplementedException("Serializing a table function reference is not supported yet");
}

} // namespace vellum
