#include "vellum/parser/tableref/empty_table_ref.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

EmptyTableRef::EmptyTableRef() : TableRef(TableReferenceType::EMPTY) {}

std::string EmptyTableRef::ToString() const {
	return std::string();
}

bool EmptyTableRef::Equals(const TableRef &other) const {
	return TableRef::Equals(other);
}

unique_ptr<TableRef> EmptyTableRef::Copy() {
	// a fresh reference: an empty FROM clause has nothing worth carrying over
	return make_uniq<EmptyTableRef>();
}

} // namespace vellum
