#include "vellum/parser/tableref/base_table_ref.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

AtClause::AtClause(std::string unit_p, unique_ptr<ParsedExpression> expr_p)
    : unit(std::move(unit_p)), expr(std::move(expr_p)) {}

bool AtClause::Equals(const AtClause &other) const {
	return unit == other.unit && expr->Equals(*other.expr);
}

bool AtClause::Equals(optional_ptr<AtClause> a, optional_ptr<AtClause> b) {
	if (a.get() == b.get()) {
		return true;
	}
	if (!a || !b) {
		return false;
	}
	return a->Equals(*b);
}

unique_ptr<AtClause> AtClause::Copy() const {
	return make_uniq<AtClause>(unit, expr->Copy());
}

BaseTableRef::BaseTableRef() : TableRef(TableReferenceType::BASE_TABLE) {}

BaseTableRef::~BaseTableRef() = default;

std::string BaseTableRef::ToString() const {
	throw NotImplementedException("Printing a table reference as SQL is not supported yet");
}

bool BaseTableRef::Equals(const TableRef &other_p) const {
	if (!TableRef::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<BaseTableRef>();
	return catalog_name == other.catalog_name && schema_name == other.schema_name && table_name == other.table_name &&
	       column_name_alias == other.column_name_alias && AtClause::Equals(at_clause.get(), other.at_clause.get());
}

unique_ptr<TableRef> BaseTableRef::Copy() {
	auto copy = make_uniq<BaseTableRef>();
	copy->catalog_name = catalog_name;
	copy->schema_name = schema_name;
	copy->table_name = table_name;
	copy->column_name_alias = column_name_alias;
	if (at_clause) {
		copy->at_clause = at_clause->Copy();
	}
	CopyProperties(*copy);
	return std::move(copy);
}

void BaseTableRef::Serialize(Serializer &) const {
	throw NotImplementedException("Serializing a table reference is not supported yet");
}

} // namespace vellum
