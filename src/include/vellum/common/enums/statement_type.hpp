#pragma once

#include <cstdint>
#include <string>

namespace vellum {

//! The kind of a parsed statement. Persisted by value: never renumber.
enum class StatementType : uint8_t {
	INVALID_STATEMENT = 0,
	SELECT_STATEMENT = 1,
	INSERT_STATEMENT = 2,
	UPDATE_STATEMENT = 3,
	CREATE_STATEMENT = 4,
	DELETE_STATEMENT = 5,
	PREPARE_STATEMENT = 6,
	EXECUTE_STATEMENT = 7,
	ALTER_STATEMENT = 8,
	TRANSACTION_STATEMENT = 9,
	COPY_STATEMENT = 10,
	ANALYZE_STATEMENT = 11,
	VARIABLE_SET_STATEMENT = 12,
	CREATE_FUNC_STATEMENT = 13,
	EXPLAIN_STATEMENT = 14,
	DROP_STATEMENT = 15,
	EXPORT_STATEMENT = 16,
	PRAGMA_STATEMENT = 17,
	VACUUM_STATEMENT = 18,
	CALL_STATEMENT = 19,
	SET_STATEMENT = 20,
	LOAD_STATEMENT = 21,
	RELATION_STATEMENT = 22,
	EXTENSION_STATEMENT = 23,
	LOGICAL_PLAN_STATEMENT = 24,
	ATTACH_STATEMENT = 25,
	DETACH_STATEMENT = 26,
	MULTI_STATEMENT = 27,
	COPY_DATABASE_STATEMENT = 28,
	UPDATE_EXTENSIONS_STATEMENT = 29,
	MERGE_INTO_STATEMENT = 30
};

} // namespace vellum

// Name tables, for serializers that write enumerations as text.
#include "vellum/common/enum_util.hpp"

namespace vellum {

template <>
const char *EnumUtil::ToChars<StatementType>(StatementType value);
template <>
StatementType EnumUtil::FromString<StatementType>(const char *value);

} // namespace vellum

namespace vellum {

//! The upper-case name of the statement kind as users read it: "SELECT", "INSERT", "CREATE", ...
std::string StatementTypeToString(StatementType type);

} // namespace vellum
