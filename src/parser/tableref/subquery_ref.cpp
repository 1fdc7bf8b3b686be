#include "vellum/parser/tableref/subquery_ref.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

SubqueryRef::SubqueryRef() : TableRef(TableReferenceType::SUBQUERY) {}

SubqueryRef::SubqueryRef(unique_ptr<SelectStatement> subquery_p, std::string alias_p)
    : TableRef(TableReferenceType::SUBQUERY), subquery(std::move(subquery_p)) {
	alias = std::move(alias_p);
}

std::string SubqueryRef::ToString() const {
	throw NotImplementedException("Printing a subquery reference as SQL is not supported yet");
}

bool SubqueryRef::Equals(const TableRef &other_p) const {
	if (!TableRef::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<SubqueryRef>();
	return subquery->Equals(*other.subquery);
}

unique_ptr<TableRef> SubqueryRef::Copy() {
	auto copy = make_uniq<SubqueryRef>(subquery->CopySelect(), alias);
	copy->column_name_alias = column_name_alias;
	CopyProperties(*copy);
	return std::move(copy);
}

void SubqueryRef::Serialize(Serializer &) const {
	throw NotImplementedException("Serializing a subquery reference is not supported yet");
}

} // namespace vellum
