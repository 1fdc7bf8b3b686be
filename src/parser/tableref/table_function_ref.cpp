#include "vellum/parser/tableref/table_function_ref.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/query_node.hpp"

namespace vellum {

TableFunctionRef::TableFunctionRef()
    : TableRef(TableReferenceType::TABLE_FUNCTION), with_ordinality(OrdinalityType::WITHOUT_ORDINALITY) {}

TableFunctionRef::~TableFunctionRef() = default;

std::string TableFunctionRef::ToString() const {
	auto text = function->ToString();
	if (with_ordinality == OrdinalityType::WITH_ORDINALITY) {
		text += " WITH ORDINALITY";
	}
	return BaseToString(std::move(text), column_name_alias);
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

} // namespace vellum
