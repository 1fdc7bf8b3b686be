#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_data/create_info.hpp"
#include "vellum/parser/statement/select_statement.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;

class SchemaCatalogEntry;

//! CREATE VIEW: the view's query with the names and types binding it gave.
struct CreateViewInfo : public CreateInfo {
	//! Empty catalog and schema.
	CreateViewInfo();
	CreateViewInfo(std::string catalog, std::string schema, std::string view_name);
	//! The catalog and schema of the schema entry.
	CreateViewInfo(SchemaCatalogEntry &schema, std::string view_name);
	~CreateViewInfo() override;

	std::string view_name;
	//! The column aliases given after the view name.
	vector<std::string> aliases;
	//! The result types of the bound query.
	vector<LogicalType> types;
	//! The result column names of the bound query.
	vector<std::string> names;
	//! One comment per column, or empty when no column has one.
	vector<Value> column_comments;
	unique_ptr<SelectStatement> query;

public:
	//! Requires a query (InternalException otherwise). The copy's names are empty.
	unique_ptr<CreateInfo> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	//! Reads the kind's own properties; called by CreateInfo::Deserialize only.
	static unique_ptr<CreateInfo> Deserialize(Deserializer &deserializer);
	std::string ToString() const override;
};

} // namespace vellum
