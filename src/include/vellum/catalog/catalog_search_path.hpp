#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class ClientContext;

//! One (catalog, schema) element of a search path. An empty catalog means
//! that none was given; lookups read it as the default database.
struct CatalogSearchEntry {
	CatalogSearchEntry(std::string catalog, std::string schema);

	std::string catalog;
	std::string schema;

public:
	//! The text form that Parse reads back: catalog.schema, or the schema alone.
	std::string ToString() const;
	//! The entries' text forms joined by "," without blanks.
	static std::string ListToString(const vector<CatalogSearchEntry> &input);
	//! The single entry of the text; ParserException when it holds more.
	static CatalogSearchEntry Parse(const std::string &input);
	//! Every entry of a comma-separated text; none for the empty text.
	static vector<CatalogSearchEntry> ParseList(const std::string &input);
	//! A name in double quotes (with inner quotes doubled) when it holds ",",
	//! "." or a double quote; otherwise unchanged.
	static std::string WriteOptionallyQuoted(const std::string &input);

private:
	static CatalogSearchEntry ParseInternal(const std::string &input, idx_t &idx);
};

//! How Set verifies a new list of entries.
enum class CatalogSetPathType : uint8_t {
	//! One entry that becomes the default: the `schema` setting and USE.
	SET_SCHEMA,
	//! Any number of entries: the `search_path` setting.
	SET_SEARCH_PATH,
	//! Fully qualified entries taken without looking them up.
	SET_WITHOUT_VERIFICATION
};

//! The ordered (catalog, schema) places in which a connection looks up names
//! that are not fully qualified: always ("temp", "main"), then the entries the
//! user set, then (default database, "main"), ("system", "main") and
//! ("system", "pg_catalog"). Belongs to one client context and is used only on
//! its behalf, which the context lock serialises; no lock of its own.
class CatalogSearchPath {
public:
	explicit CatalogSearchPath(ClientContext &context);
	//! Takes the entries without verification.
	CatalogSearchPath(ClientContext &context, vector<CatalogSearchEntry> entries);
	CatalogSearchPath(const CatalogSearchPath &other) = delete;

	//! Verifies and completes the entries as the type requires and makes them
	//! the set entries. On failure the previous path is kept.
	void Set(vector<CatalogSearchEntry> new_paths, CatalogSetPathType set_type);
	void Set(CatalogSearchEntry new_value, CatalogSetPathType set_type);
	//! Back to the initial path.
	void Reset();

	const vector<CatalogSearchEntry> &Get() const { return paths; }
	const vector<CatalogSearchEntry> &GetSetPaths() const { return set_paths; }
	//! The first set entry, or (empty, "main") when none is set.
	const CatalogSearchEntry &GetDefault() const;
	//! The schema of the first non-temporary entry of that catalog; "main" when none.
	std::string GetDefaultSchema(const std::string &catalog) const;
	//! As above; with no entry, the attached catalog's own default schema.
	std::string GetDefaultSchema(ClientContext &context, const std::string &catalog) const;
	//! "system" for a built-in schema; else the catalog of the first
	//! non-temporary entry of that schema; else empty.
	std::string GetDefaultCatalog(const std::string &schema) const;
	vector<std::string> GetCatalogsForSchema(const std::string &schema) const;
	vector<std::string> GetSchemasForCatalog(const std::string &catalog) const;
	bool SchemaInSearchPath(ClientContext &context, const std::string &catalog_name,
	                        const std::string &schema_name) const;

	//! "SET schema" or "SET search_path".
	static std::string GetSetName(CatalogSetPathType set_type);

private:
	void SetPathsInternal(vector<CatalogSearchEntry> new_paths);

private:
	ClientContext &context;
	vector<CatalogSearchEntry> paths;
	vector<CatalogSearchEntry> set_paths;
};

} // namespace vellum
