#pragma once

#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <atomic>
#include <string>

namespace vellum {

class Catalog;
class CatalogEntry;
class ClientContext;

//! Materialises built-in entries of one catalog set the first time their name
//! is looked up, or all of them before the set is scanned. The set calls it
//! with its own lock released, so any number of threads may call it at once;
//! generators read only static tables.
class DefaultGenerator {
public:
	explicit DefaultGenerator(Catalog &catalog);
	virtual ~DefaultGenerator();

	//! The catalog the generated entries belong to.
	Catalog &catalog;
	//! Set by the catalog set once it has asked for every name; from then on it
	//! asks nothing more.
	std::atomic<bool> created_all_entries;

public:
	//! The entry of that name, or null. The base raises InternalException: the
	//! generator implements only the transaction form.
	virtual unique_ptr<CatalogEntry> CreateDefaultEntry(ClientContext &context, const std::string &entry_name);
	//! Calls the context form; null without a client context.
	virtual unique_ptr<CatalogEntry> CreateDefaultEntry(CatalogTransaction transaction, const std::string &entry_name);
	//! The names of every entry the generator can create.
	virtual vector<std::string> GetDefaultEntries() = 0;
};

} // namespace vellum
