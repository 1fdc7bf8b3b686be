#include "vellum/parser/constraints/foreign_key_constraint.hpp"

#include "vellum/parser/keyword_helper.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

namespace {

std::string QuotedList(const vector<std::string> &names) {
	std::string result;
	for (idx_t i = 0; i < names.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		result += KeywordHelper::WriteOptionallyQuoted(names[i], '"', true);
	}
	return result;
}

} // namespace

ForeignKeyConstraint::ForeignKeyConstraint() : Constraint(ConstraintType::FOREIGN_KEY) {}

ForeignKeyConstraint::ForeignKeyConstraint(vector<std::string> pk_columns, vector<std::string> fk_columns,
                                           ForeignKeyInfo info)
    : Constraint(ConstraintType::FOREIGN_KEY), pk_columns(std::move(pk_columns)), fk_columns(std::move(fk_columns)),
      info(std::move(info)) {}

ForeignKeyConstraint::~ForeignKeyConstraint() = default;

std::string ForeignKeyConstraint::ToString() const {
	if (info.fk_type != ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE) {
		return std::string();
	}
	std::string result = "FOREIGN KEY (" + QuotedList(fk_columns) + ") REFERENCES ";
	if (!info.schema.empty()) {
		result += info.schema + ".";
	}
	result += info.table;
	if (!pk_columns.empty()) {
		result += "(" + QuotedList(pk_columns) + ")";
	}
	return result;
}

unique_ptr<Constraint> ForeignKeyConstraint::Copy() const {
	return make_uniq<ForeignKeyConstraint>(pk_columns, fk_columns, info);
}

} // namespace vellum
