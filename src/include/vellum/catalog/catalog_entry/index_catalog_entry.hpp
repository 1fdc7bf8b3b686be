#pragma once

#include "vellum/catalog/standard_entry.hpp"
#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/enums/index_constraint_type.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <string>

namespace vellum {

struct CreateIndexInfo;

//! The catalog's name of an index created by CREATE INDEX: its definition
//! (kind, constraint, key columns and expressions, options, SQL text). The
//! index structure itself lives in its table's storage.
class IndexCatalogEntry : public StandardEntry {
public:
	static constexpr const CatalogType Type = CatalogType::INDEX_ENTRY;
	static constexpr const char *Name = "index";

	IndexCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateIndexInfo &info);
	~IndexCatalogEntry() override;

	std::string sql;
	case_insensitive_map_t<Value> options;
	std::string index_type;
	IndexConstraintType index_constraint_type;
	vector<column_t> column_ids;
	//! Stays empty: the bound key expressions are not kept by the catalog.
	vector<unique_ptr<ParsedExpression>> expressions;
	vector<unique_ptr<ParsedExpression>> parsed_expressions;

public:
	//! Options, catalog name and internal flag are not carried.
	unique_ptr<CreateInfo> GetInfo() const override;
	std::string ToSQL() const override;

	virtual std::string GetSchemaName() const = 0;
	virtual std::string GetTableName() const = 0;

	bool IsUnique() const;
	bool IsPrimary() const;
};

} // namespace vellum
