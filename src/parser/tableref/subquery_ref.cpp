#include "vellum/parser/tableref/subquery_ref.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/statement/select_statement.hpp"

namespace vellum {

SubqueryRef::SubqueryRef() : TableRef(TableReferenceType::SUBQUERY) {}

SubqueryRef::SubqueryRef(unique_ptr<SelectStatement> subquery_p, std::string alias_p)
    : TableRef(TableReferenceType::SUBQUERY), subquery(std::move(subquery_p)) {
	alias = std::move(alias_p);
}

SubqueryRef::~SubqueryRef() = default;

std::string SubqueryRef::ToString() const {
	return BaseToString("(" + subquery->ToString() + ")", column_name_alias);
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

} // namespace vellum
