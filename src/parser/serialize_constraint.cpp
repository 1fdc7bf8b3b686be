// The persisted form of table constraints: "type" at 100, each kind's own
// properties from 200. The field ids and names are a storage format: never
// renumber them.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/parser/constraints/check_constraint.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/parser/constraints/not_null_constraint.hpp"
#include "vellum/parser/constraints/unique_constraint.hpp"

namespace vellum {

void Constraint::Serialize(Serializer &serializer) const {
	serializer.WriteProperty<ConstraintType>(100, "type", type);
}

unique_ptr<Constraint> Constraint::Deserialize(Deserializer &deserializer) {
	auto type = deserializer.ReadProperty<ConstraintType>(100, "type");
	switch (type) {
	case ConstraintType::NOT_NULL:
		return NotNullConstraint::Deserialize(deserializer);
	case ConstraintType::CHECK:
		return CheckConstraint::Deserialize(deserializer);
	case ConstraintType::UNIQUE:
		return UniqueConstraint::Deserialize(deserializer);
	case ConstraintType::FOREIGN_KEY:
		return ForeignKeyConstraint::Deserialize(deserializer);
	default:
		throw SerializationException("Unsupported type for deserialization of Constraint!");
	}
}

void NotNullConstraint::Serialize(Serializer &serializer) const {
	Constraint::Serialize(serializer);
	serializer.WriteProperty<LogicalIndex>(200, "index", index);
}

unique_ptr<Constraint> NotNullConstraint::Deserialize(Deserializer &deserializer) {
	auto index = deserializer.ReadProperty<LogicalIndex>(200, "index");
	return make_uniq<NotNullConstraint>(index);
}

void CheckConstraint::Serialize(Serializer &serializer) const {
	Constraint::Serialize(serializer);
	serializer.WritePropertyWithDefault<unique_ptr<ParsedExpression>>(200, "expression", expression);
}

unique_ptr<Constraint> CheckConstraint::Deserialize(Deserializer &deserializer) {
	auto expression = deserializer.ReadPropertyWithDefault<unique_ptr<ParsedExpression>>(200, "expression");
	return make_uniq<CheckConstraint>(std::move(expression));
}

void UniqueConstraint::Serialize(Serializer &serializer) const {
	Constraint::Serialize(serializer);
	serializer.WritePropertyWithDefault<bool>(200, "is_primary_key", is_primary_key);
	// Written even when it holds the invalid index of the named form.
	serializer.WriteProperty<LogicalIndex>(201, "index", index);
	serializer.WritePropertyWithDefault<vector<std::string>>(202, "columns", columns);
}

unique_ptr<Constraint> UniqueConstraint::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<UniqueConstraint>();
	deserializer.ReadPropertyWithDefault<bool>(200, "is_primary_key", result->is_primary_key);
	deserializer.ReadProperty<LogicalIndex>(201, "index", result->index);
	deserializer.ReadPropertyWithDefault<vector<std::string>>(202, "columns", result->columns);
	return std::move(result);
}

void ForeignKeyConstraint::Serialize(Serializer &serializer) const {
	Constraint::Serialize(serializer);
	serializer.WritePropertyWithDefault<vector<std::string>>(200, "pk_columns", pk_columns);
	serializer.WritePropertyWithDefault<vector<std::string>>(201, "fk_columns", fk_columns);
	serializer.WriteProperty<ForeignKeyType>(202, "fk_type", info.fk_type);
	serializer.WritePropertyWithDefault<std::string>(203, "schema", info.schema);
	serializer.WritePropertyWithDefault<std::string>(204, "table", info.table);
	serializer.WritePropertyWithDefault<vector<PhysicalIndex>>(205, "pk_keys", info.pk_keys);
	serializer.WritePropertyWithDefault<vector<PhysicalIndex>>(206, "fk_keys", info.fk_keys);
}

unique_ptr<Constraint> ForeignKeyConstraint::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<ForeignKeyConstraint>();
	deserializer.ReadPropertyWithDefault<vector<std::string>>(200, "pk_columns", result->pk_columns);
	deserializer.ReadPropertyWithDefault<vector<std::string>>(201, "fk_columns", result->fk_columns);
	deserializer.ReadProperty<ForeignKeyType>(202, "fk_type", result->info.fk_type);
	deserializer.ReadPropertyWithDefault<std::string>(203, "schema", result->info.schema);
	deserializer.ReadPropertyWithDefault<std::string>(204, "table", result->info.table);
	deserializer.ReadPropertyWithDefault<vector<PhysicalIndex>>(205, "pk_keys", result->info.pk_keys);
	deserializer.ReadPropertyWithDefault<vector<PhysicalIndex>>(206, "fk_keys", result->info.fk_keys);
	return std::move(result);
}

} // namespace vellum
