#include "vellum/common/enums/statement_type.hpp"

#include "vellum/common/typedefs.hpp"

namespace vellum {

namespace {

// Indexed by the enumeration value.
const char *const STATEMENT_TYPE_TEXTS[] = {
    "INVALID",      "SELECT",      "INSERT",  "UPDATE",      "CREATE",        "DELETE",
    "PREPARE",      "EXECUTE",     "ALTER",   "TRANSACTION", "COPY",          "ANALYZE",
    "VARIABLE_SET", "CREATE_FUNC", "EXPLAIN", "DROP",        "EXPORT",        "PRAGMA",
    "VACUUM",       "CALL",        "SET",     "LOAD",        "RELATION",      "EXTENSION",
    "LOGICAL_PLAN", "ATTACH",      "DETACH",  "MULTI",       "COPY_DATABASE", "UPDATE_EXTENSIONS",
    "MERGE_INTO"};

} // namespace

std::string StatementTypeToString(StatementType type) {
	auto index = static_cast<idx_t>(type);
	if (index >= sizeof(STATEMENT_TYPE_TEXTS) / sizeof(STATEMENT_TYPE_TEXTS[0])) {
		return "INVALID";
	}
	return STATEMENT_TYPE_TEXTS[index];
}

} // namespace vellum
