#pragma once

#include "vellum/common/enums/catalog_type.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/parser/query_error_context.hpp"

#include <string>

namespace vellum {

class BoundAtClause;

//! What one catalog lookup asks for: the kind of entry, its name, an optional
//! AT clause and the query position its errors point to. Cheap to copy; it
//! owns nothing: the name and the AT clause belong to the caller and must
//! outlive the record.
class EntryLookupInfo {
public:
	EntryLookupInfo(CatalogType catalog_type, const std::string &name,
	                QueryErrorContext error_context = QueryErrorContext());
	EntryLookupInfo(CatalogType catalog_type, const std::string &name, optional_ptr<BoundAtClause> at_clause,
	                QueryErrorContext error_context);
	//! A copy of the parent lookup for another name.
	EntryLookupInfo(const EntryLookupInfo &parent, const std::string &name);
	//! A copy of the parent lookup; its own AT clause wins over the given one.
	EntryLookupInfo(const EntryLookupInfo &parent, optional_ptr<BoundAtClause> at_clause);

	// The record refers to the name: a temporary string would leave it dangling.
	EntryLookupInfo(CatalogType catalog_type, std::string &&name,
	                QueryErrorContext error_context = QueryErrorContext()) = delete;
	EntryLookupInfo(CatalogType catalog_type, std::string &&name, optional_ptr<BoundAtClause> at_clause,
	                QueryErrorContext error_context) = delete;
	EntryLookupInfo(const EntryLookupInfo &parent, std::string &&name) = delete;

	//! A schema lookup that keeps the AT clause and error context of the parent.
	static EntryLookupInfo SchemaLookup(const EntryLookupInfo &parent, const std::string &schema_name);
	static EntryLookupInfo SchemaLookup(const EntryLookupInfo &parent, std::string &&schema_name) = delete;

	CatalogType GetCatalogType() const { return catalog_type; }
	const std::string &GetEntryName() const { return name; }
	optional_ptr<BoundAtClause> GetAtClause() const { return at_clause; }
	const QueryErrorContext &GetErrorContext() const { return error_context; }

private:
	CatalogType catalog_type;
	const std::string &name;
	optional_ptr<BoundAtClause> at_clause;
	QueryErrorContext error_context;
};

} // namespace vellum
