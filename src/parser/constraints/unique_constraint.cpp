#include "vellum/parser/constraints/unique_constraint.hpp"

#include "vellum/common/enums/index_constraint_type.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

UniqueConstraint::UniqueConstraint()
    : Constraint(ConstraintType::UNIQUE), index(DConstants::INVALID_INDEX), is_primary_key(false) {}

UniqueConstraint::UniqueConstraint(LogicalIndex index, bool is_primary_key)
    : Constraint(ConstraintType::UNIQUE), index(index), is_primary_key(is_primary_key) {}

UniqueConstraint::UniqueConstraint(vector<std::string> columns, bool is_primary_key)
    : Constraint(ConstraintType::UNIQUE), index(DConstants::INVALID_INDEX), columns(std::move(columns)),
      is_primary_key(is_primary_key) {}

UniqueConstraint::UniqueConstraint(LogicalIndex index, std::string column_name, bool is_primary_key)
    : UniqueConstraint(index, is_primary_key) {
	columns.push_back(std::move(column_name));
}

UniqueConstraint::~UniqueConstraint() = default;

LogicalIndex UniqueConstraint::GetIndex() const {
	if (!HasIndex()) {
		throw InternalException("UniqueConstraint::GetIndex called on a unique constraint without an index");
	}
	return index;
}

vector<LogicalIndex> UniqueConstraint::GetLogicalIndexes(const ColumnList &column_list) const {
	if (HasIndex()) {
		return {index};
	}
	vector<LogicalIndex> indexes;
	for (auto &name : columns) {
		indexes.push_back(column_list.GetColumn(name).Logical());
	}
	return indexes;
}

std::string UniqueConstraint::GetName(const std::string &table_name) const {
	auto type = is_primary_key ? IndexConstraintType::PRIMARY : IndexConstraintType::UNIQUE;
	std::string suffix;
	for (auto &column : columns) {
		suffix += "_" + column;
	}
	return EnumUtil::ToString(type) + "_" + table_name + suffix;
}

std::string UniqueConstraint::ToString() const {
	std::string result = is_primary_key ? "PRIMARY KEY(" : "UNIQUE(";
	for (idx_t i = 0; i < columns.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		result += KeywordHelper::WriteOptionallyQuoted(columns[i], '"', true);
	}
	return result + ")";
}

unique_ptr<Constraint> UniqueConstraint::Copy() const {
	if (HasIndex()) {
		auto column_name = columns.empty() ? std::string() : columns[0];
		return make_uniq<UniqueConstraint>(index, column_name, is_primary_key);
	}
	return make_uniq<UniqueConstraint>(columns, is_primary_key);
}

} // namespace vellum
