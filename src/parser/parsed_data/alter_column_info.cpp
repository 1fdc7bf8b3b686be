#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/parser/constraints/unique_constraint.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/parser/parsed_data/alter_table_info.hpp"

namespace vellum {

namespace {

std::string Quoted(const std::string &name) {
	return KeywordHelper::WriteOptionallyQuoted(name, '"', true);
}

//! "ALTER TABLE [IF EXISTS] target", the frame of most table alterations.
std::string AlterTablePrefix(const AlterInfo &info) {
	std::string result = "ALTER TABLE ";
	if (info.if_not_found == OnEntryNotFound::RETURN_NULL) {
		result += "IF EXISTS ";
	}
	return result + ParseInfo::QualifierToString(info.catalog, info.schema, info.name);
}

} // namespace

bool AlterInfo::IsAddPrimaryKey() const {
	if (type != AlterType::ALTER_TABLE ||
	    static_cast<const AlterTableInfo &>(*this).alter_table_type != AlterTableType::ADD_CONSTRAINT) {
		return false;
	}
	auto &constraint = static_cast<const AddConstraintInfo &>(*this).constraint;
	if (constraint->type != ConstraintType::UNIQUE) {
		return false;
	}
	return constraint->Cast<UniqueConstraint>().IsPrimaryKey();
}

RenameColumnInfo::RenameColumnInfo() : AlterTableInfo(AlterTableType::RENAME_COLUMN) {}

RenameColumnInfo::RenameColumnInfo(AlterEntryData data, std::string old_name_p, std::string new_name_p)
    : AlterTableInfo(AlterTableType::RENAME_COLUMN, std::move(data)), old_name(std::move(old_name_p)),
      new_name(std::move(new_name_p)) {}

RenameColumnInfo::~RenameColumnInfo() = default;

unique_ptr<AlterInfo> RenameColumnInfo::Copy() const {
	return make_uniq<RenameColumnInfo>(GetAlterEntryData(), old_name, new_name);
}

std::string RenameColumnInfo::ToString() const {
	return AlterTablePrefix(*this) + " RENAME COLUMN " + Quoted(old_name) + " TO " + Quoted(new_name) + ";";
}

AddColumnInfo::AddColumnInfo(ColumnDefinition new_column_p)
    : AlterTableInfo(AlterTableType::ADD_COLUMN), new_column(std::move(new_column_p)), if_column_not_exists(false) {}

AddColumnInfo::AddColumnInfo(AlterEntryData data, ColumnDefinition new_column_p, bool if_column_not_exists_p)
    : AlterTableInfo(AlterTableType::ADD_COLUMN, std::move(data)), new_column(std::move(new_column_p)),
      if_column_not_exists(if_column_not_exists_p) {}

AddColumnInfo::~AddColumnInfo() = default;

unique_ptr<AlterInfo> AddColumnInfo::Copy() const {
	return make_uniq<AddColumnInfo>(GetAlterEntryData(), new_column.Copy(), if_column_not_exists);
}

std::string AddColumnInfo::ToString() const {
	throw NotImplementedException("FIXME: column definition to string");
}

RemoveColumnInfo::RemoveColumnInfo()
    : AlterTableInfo(AlterTableType::REMOVE_COLUMN), if_column_exists(false), cascade(false) {}

RemoveColumnInfo::RemoveColumnInfo(AlterEntryData data, std::string removed_column_p, bool if_column_exists_p,
                                   bool cascade_p)
    : AlterTableInfo(AlterTableType::REMOVE_COLUMN, std::move(data)), removed_column(std::move(removed_column_p)),
      if_column_exists(if_column_exists_p), cascade(cascade_p) {}

RemoveColumnInfo::~RemoveColumnInfo() = default;

unique_ptr<AlterInfo> RemoveColumnInfo::Copy() const {
	return make_uniq<RemoveColumnInfo>(GetAlterEntryData(), removed_column, if_column_exists, cascade);
}

std::string RemoveColumnInfo::ToString() const {
	std::string result = AlterTablePrefix(*this) + " DROP COLUMN ";
	if (if_column_exists) {
		result += "IF EXISTS ";
	}
	result += Quoted(removed_column);
	if (cascade) {
		result += " CASCADE";
	}
	return result + ";";
}

ChangeColumnTypeInfo::ChangeColumnTypeInfo() : AlterTableInfo(AlterTableType::ALTER_COLUMN_TYPE) {}

ChangeColumnTypeInfo::ChangeColumnTypeInfo(AlterEntryData data, std::string column_name_p, LogicalType target_type_p,
                                           unique_ptr<ParsedExpression> expression_p)
    : AlterTableInfo(AlterTableType::ALTER_COLUMN_TYPE, std::move(data)), column_name(std::move(column_name_p)),
      target_type(std::move(target_type_p)), expression(std::move(expression_p)) {}

ChangeColumnTypeInfo::~ChangeColumnTypeInfo() = default;

unique_ptr<AlterInfo> ChangeColumnTypeInfo::Copy() const {
	return make_uniq<ChangeColumnTypeInfo>(GetAlterEntryData(), column_name, target_type, expression->Copy());
}

std::string ChangeColumnTypeInfo::ToString() const {
	std::string result = AlterTablePrefix(*this) + " ALTER COLUMN " + Quoted(column_name) + " TYPE ";
	if (target_type.IsValid() && target_type.id() != LogicalTypeId::UNKNOWN) {
		result += target_type.ToString();
		if (target_type.id() == LogicalTypeId::VARCHAR) {
			auto collation = StringType::GetCollation(target_type);
			if (!collation.empty()) {
				result += " COLLATE " + collation;
			}
		}
	}
	if (expression) {
		result += " USING " + expression->ToString();
	}
	return result + ";";
}

SetDefaultInfo::SetDefaultInfo() : AlterTableInfo(AlterTableType::SET_DEFAULT) {}

SetDefaultInfo::SetDefaultInfo(AlterEntryData data, std::string column_name_p, unique_ptr<ParsedExpression> expression_p)
    : AlterTableInfo(AlterTableType::SET_DEFAULT, std::move(data)), column_name(std::move(column_name_p)),
      expression(std::move(expression_p)) {}

SetDefaultInfo::~SetDefaultInfo() = default;

unique_ptr<AlterInfo> SetDefaultInfo::Copy() const {
	return make_uniq<SetDefaultInfo>(GetAlterEntryData(), column_name, expression ? expression->Copy() : nullptr);
}

std::string SetDefaultInfo::ToString() const {
	std::string result = AlterTablePrefix(*this) + " ALTER COLUMN " + Quoted(column_name);
	result += expression ? " SET DEFAULT " + expression->ToString() : std::string(" DROP DEFAULT");
	return result + ";";
}

SetNotNullInfo::SetNotNullInfo() : AlterTableInfo(AlterTableType::SET_NOT_NULL) {}

SetNotNullInfo::SetNotNullInfo(AlterEntryData data, std::string column_name_p)
    : AlterTableInfo(AlterTableType::SET_NOT_NULL, std::move(data)), column_name(std::move(column_name_p)) {}

SetNotNullInfo::~SetNotNullInfo() = default;

unique_ptr<AlterInfo> SetNotNullInfo::Copy() const {
	return make_uniq<SetNotNullInfo>(GetAlterEntryData(), column_name);
}

std::string SetNotNullInfo::ToString() const {
	return AlterTablePrefix(*this) + " ALTER COLUMN " + Quoted(column_name) + " SET NOT NULL;";
}

DropNotNullInfo::DropNotNullInfo() : AlterTableInfo(AlterTableType::DROP_NOT_NULL) {}

DropNotNullInfo::DropNotNullInfo(AlterEntryData data, std::string column_name_p)
    : AlterTableInfo(AlterTableType::DROP_NOT_NULL, std::move(data)), column_name(std::move(column_name_p)) {}

DropNotNullInfo::~DropNotNullInfo() = default;

unique_ptr<AlterInfo> DropNotNullInfo::Copy() const {
	return make_uniq<DropNotNullInfo>(GetAlterEntryData(), column_name);
}

std::string DropNotNullInfo::ToString() const {
	return AlterTablePrefix(*this) + " ALTER COLUMN " + Quoted(column_name) + " DROP NOT NULL;";
}

AddConstraintInfo::AddConstraintInfo() : AlterTableInfo(AlterTableType::ADD_CONSTRAINT) {}

AddConstraintInfo::AddConstraintInfo(AlterEntryData data, unique_ptr<Constraint> constraint_p)
    : AlterTableInfo(AlterTableType::ADD_CONSTRAINT, std::move(data)), constraint(std::move(constraint_p)) {}

AddConstraintInfo::~AddConstraintInfo() = default;

unique_ptr<AlterInfo> AddConstraintInfo::Copy() const {
	return make_uniq<AddConstraintInfo>(GetAlterEntryData(), constraint->Copy());
}

std::string AddConstraintInfo::ToString() const {
	return "ALTER TABLE " + ParseInfo::QualifierToString(catalog, schema, name) + " ADD " + constraint->ToString() +
	       ";";
}

SetPartitionedByInfo::SetPartitionedByInfo() : AlterTableInfo(AlterTableType::SET_PARTITIONED_BY) {}

SetPartitionedByInfo::SetPartitionedByInfo(AlterEntryData data, vector<unique_ptr<ParsedExpression>> partition_keys_p)
    : AlterTableInfo(AlterTableType::SET_PARTITIONED_BY, std::move(data)), partition_keys(std::move(partition_keys_p)) {
}

SetPartitionedByInfo::~SetPartitionedByInfo() = default;

unique_ptr<AlterInfo> SetPartitionedByInfo::Copy() const {
	vector<unique_ptr<ParsedExpression>> keys;
	for (auto &key : partition_keys) {
		keys.push_back(key->Copy());
	}
	return make_uniq<SetPartitionedByInfo>(GetAlterEntryData(), std::move(keys));
}

std::string SetPartitionedByInfo::ToString() const {
	std::string result = "ALTER TABLE " + ParseInfo::QualifierToString(catalog, schema, name);
	if (partition_keys.empty()) {
		return result + " RESET PARTITIONED BY";
	}
	result += " SET PARTITIONED BY (";
	for (idx_t i = 0; i < partition_keys.size(); i++) {
		result += (i > 0 ? ", " : "") + partition_keys[i]->ToString();
	}
	return result + ")";
}

SetSortedByInfo::SetSortedByInfo() : AlterTableInfo(AlterTableType::SET_SORTED_BY) {}

SetSortedByInfo::SetSortedByInfo(AlterEntryData data, vector<OrderByNode> orders_p)
    : AlterTableInfo(AlterTableType::SET_SORTED_BY, std::move(data)), orders(std::move(orders_p)) {}

SetSortedByInfo::~SetSortedByInfo() = default;

unique_ptr<AlterInfo> SetSortedByInfo::Copy() const {
	vector<OrderByNode> copies;
	for (auto &order : orders) {
		copies.emplace_back(order.type, order.null_order, order.expression->Copy());
	}
	return make_uniq<SetSortedByInfo>(GetAlterEntryData(), std::move(copies));
}

std::string SetSortedByInfo::ToString() const {
	std::string result = "ALTER TABLE " + ParseInfo::QualifierToString(catalog, schema, name);
	if (orders.empty()) {
		return result + " RESET SORTED BY";
	}
	result += " SET SORTED BY (";
	for (idx_t i = 0; i < orders.size(); i++) {
		result += (i > 0 ? ", " : "") + orders[i].ToString();
	}
	return result + ")";
}

} // namespace vellum
