#pragma once

#include "vellum/catalog/catalog_entry/function_entry.hpp"
#include "vellum/function/function_set.hpp"

namespace vellum {

struct CreateAggregateFunctionInfo;

//! An aggregate function with all its overloads.
class AggregateFunctionCatalogEntry : public FunctionEntry {
public:
	static constexpr const CatalogType Type = CatalogType::AGGREGATE_FUNCTION_ENTRY;
	static constexpr const char *Name = "aggregate function";

	//! Every function gets the attached database's and the schema's names.
	AggregateFunctionCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateAggregateFunctionInfo &info);
	~AggregateFunctionCatalogEntry() override;

	AggregateFunctionSet functions;
};

} // namespace vellum
