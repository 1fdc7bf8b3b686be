#pragma once

#include "vellum/catalog/entry_lookup_info.hpp"
#include "vellum/common/enums/on_entry_not_found.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <functional>
#include <string>

namespace vellum {

class BoundAtClause;
class Catalog;
class CatalogEntry;
class CatalogSearchPath;
struct CatalogSearchEntry;
class ClientContext;
class LogicalType;
class SchemaCatalogEntry;

using catalog_entry_callback_t = std::function<void(CatalogEntry &)>;

//! The lookup handle of one binder tree: every name the binder resolves goes
//! through it. It may carry a search path of its own (so that names inside a
//! stored object resolve where the object lives), an AT clause that lookups
//! inherit, and a callback through which every entry and schema it hands out
//! passes (how CREATE statements learn what they depend on). It owns neither
//! its context nor its AT clause, and is used by one client's thread only.
class CatalogEntryRetriever {
public:
	explicit CatalogEntryRetriever(ClientContext &context);
	CatalogEntryRetriever(const CatalogEntryRetriever &other) = delete;
	~CatalogEntryRetriever();

public:
	ClientContext &GetContext() { return context; }

	//! Takes the parent's callback, search path and AT clause (a child binder
	//! resolves names like its parent).
	void Inherit(const CatalogEntryRetriever &parent);
	//! The retriever's own search path when set, else the client's.
	CatalogSearchPath &GetSearchPath() const;
	//! Gives this retriever a path of its own from the entries that name a user
	//! catalog, followed by the client's set entries; keeps the client's path
	//! when no entry names a user catalog.
	void SetSearchPath(vector<CatalogSearchEntry> entries);

	optional_ptr<BoundAtClause> GetAtClause() const { return at_clause; }
	void SetAtClause(optional_ptr<BoundAtClause> at_clause);

	void SetCallback(catalog_entry_callback_t callback);
	catalog_entry_callback_t GetCallback() const { return callback; }

	optional_ptr<CatalogEntry> GetEntry(const std::string &catalog, const std::string &schema,
	                                    const EntryLookupInfo &lookup_info,
	                                    OnEntryNotFound on_entry_not_found = OnEntryNotFound::THROW_EXCEPTION);
	optional_ptr<CatalogEntry> GetEntry(Catalog &catalog, const std::string &schema, const EntryLookupInfo &lookup_info,
	                                    OnEntryNotFound on_entry_not_found = OnEntryNotFound::THROW_EXCEPTION);
	//! The schema, searched along the search path; the retriever's AT clause is
	//! added when the lookup has none.
	optional_ptr<SchemaCatalogEntry> GetSchema(const std::string &catalog, const EntryLookupInfo &schema_lookup,
	                                           OnEntryNotFound on_entry_not_found = OnEntryNotFound::THROW_EXCEPTION);
	//! The user type of a type entry; the INVALID type when there is none.
	LogicalType GetType(const std::string &catalog, const std::string &schema, const std::string &name,
	                    OnEntryNotFound on_entry_not_found = OnEntryNotFound::RETURN_NULL);
	LogicalType GetType(Catalog &catalog, const std::string &schema, const std::string &name,
	                    OnEntryNotFound on_entry_not_found = OnEntryNotFound::RETURN_NULL);

private:
	//! Passes a found entry through the callback.
	optional_ptr<CatalogEntry> ReturnAndCallback(optional_ptr<CatalogEntry> result);

private:
	catalog_entry_callback_t callback = nullptr;
	ClientContext &context;
	shared_ptr<CatalogSearchPath> search_path;
	optional_ptr<BoundAtClause> at_clause;
};

} // namespace vellum
