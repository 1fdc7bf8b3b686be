#pragma once

#include "vellum/common/types.hpp"
#include "vellum/parser/parsed_data/create_info.hpp"
#include "vellum/parser/sql_statement.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;

class ClientContext;

//! What a type's modifier-binding function is given: the client, the underlying type (already
//! bound) and the modifier values written after the type's name.
struct BindLogicalTypeInput {
	ClientContext &context;
	const LogicalType &base_type;
	const vector<Value> &modifiers;
};

//! Binds the modifiers written after a type name (as in NAME(10, 2)).
typedef LogicalType (*bind_logical_type_function_t)(const BindLogicalTypeInput &input);

//! CREATE TYPE: a name for a logical type, optionally with a bind function
//! for its modifiers.
struct CreateTypeInfo : public CreateInfo {
	//! Schema "main", the invalid type.
	CreateTypeInfo();
	CreateTypeInfo(std::string name, LogicalType type, bind_logical_type_function_t bind_function = nullptr);
	~CreateTypeInfo() override;

	std::string name;
	//! INVALID while the enum values are still to come from `query`.
	LogicalType logical_type;
	//! CREATE TYPE ... AS ENUM (query): the query giving the values.
	unique_ptr<SQLStatement> query;
	bind_logical_type_function_t bind_function;

public:
	unique_ptr<CreateInfo> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	//! Reads the kind's own properties; called by CreateInfo::Deserialize only.
	static unique_ptr<CreateInfo> Deserialize(Deserializer &deserializer);
	std::string ToString() const override;
};

} // namespace vellum
