#pragma once

#include "vellum/common/typedefs.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace vellum {

class Catalog;
class ClientContext;

//! What a statement returns.
enum class StatementReturnType : uint8_t { QUERY_RESULT = 0, CHANGED_ROWS = 1, NOTHING = 2 };

//! What a statement needs from its environment, filled while it binds (one record per root
//! binder) and copied into its prepared form.
struct StatementProperties {
	//! A catalog as it was when the statement was bound.
	struct CatalogIdentity {
		idx_t catalog_oid;
		//! All bits set when the catalog keeps no version.
		idx_t catalog_version;
	};

	//! The catalogs the statement reads, by name.
	std::unordered_map<std::string, CatalogIdentity> read_databases;
	//! The catalogs the statement writes, by name.
	std::unordered_map<std::string, CatalogIdentity> modified_databases;
	bool requires_valid_transaction = true;
	bool allow_stream_result = false;
	bool bound_all_parameters = true;
	StatementReturnType return_type = StatementReturnType::QUERY_RESULT;
	idx_t parameter_count = 0;
	//! Every execution of the prepared statement must bind it again.
	bool always_require_rebind = false;

public:
	//! Records the catalog, under its name, with its identity as the client sees it now; an
	//! earlier entry of the name is replaced.
	void RegisterDBRead(Catalog &catalog, ClientContext &context);
	//! Records that the statement writes the catalog, the same way; a second call overwrites the first.
	void RegisterDBModify(Catalog &catalog, ClientContext &context);
};

} // namespace vellum
