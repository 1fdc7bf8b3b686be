#pragma once

#include "vellum/common/vector.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/parser/constraint.hpp"
#include "vellum/parser/parsed_data/create_info.hpp"
#include "vellum/parser/statement/select_statement.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;

class SchemaCatalogEntry;

//! CREATE TABLE: the table's columns and constraints, or the query of
//! CREATE TABLE ... AS.
struct CreateTableInfo : public CreateInfo {
	//! Empty catalog and schema.
	CreateTableInfo();
	CreateTableInfo(std::string catalog, std::string schema, std::string name);
	//! The catalog and schema of the schema entry.
	CreateTableInfo(SchemaCatalogEntry &schema, std::string name);
	~CreateTableInfo() override;

	std::string table;
	ColumnList columns;
	vector<unique_ptr<Constraint>> constraints;
	//! The AS query; null otherwise.
	unique_ptr<SelectStatement> query;

public:
	unique_ptr<CreateInfo> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	//! Reads the kind's own properties; called by CreateInfo::Deserialize only.
	static unique_ptr<CreateInfo> Deserialize(Deserializer &deserializer);
	std::string ToString() const override;
};

} // namespace vellum
