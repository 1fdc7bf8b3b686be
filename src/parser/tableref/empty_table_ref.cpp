#include "vellum/parser/tableref/empty_table_ref.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

EmptyTableRef::EmptyTableRef() : TableRef(TableReferenceType::EMPTY) {
}

std::string EmptyTableRef::ToString() const {
	return std::string();
}

bool EmptyTableRef::Equals(const TableRef &other) const {
	return TableRef::Equals(other);
}

unique_ptr<TableRef> EmptyTableRef::Copy() {
	auto copy = make_uniq<EmptyTableRef>();
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
