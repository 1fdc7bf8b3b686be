#include "vellum/main/capi/capi_internal.hpp"

#include <cstdlib>
#include <cstring>

namespace vellum {

namespace {

//! Engine type id of each C id, in C order; the C numbering is fixed for callers and
//! plug-ins and does not follow the engine's.
constexpr LogicalTypeId C_TO_ENGINE[] = {
    LogicalTypeId::INVALID,        LogicalTypeId::BOOLEAN,         LogicalTypeId::TINYINT,
    LogicalTypeId::SMALLINT,       LogicalTypeId::INTEGER,         LogicalTypeId::BIGINT,
    LogicalTypeId::UTINYINT,       LogicalTypeId::USMALLINT,       LogicalTypeId::UINTEGER,
    LogicalTypeId::UBIGINT,        LogicalTypeId::FLOAT,           LogicalTypeId::DOUBLE,
    LogicalTypeId::TIMESTAMP,      LogicalTypeId::DATE,            LogicalTypeId::TIME,
    LogicalTypeId::INTERVAL,       LogicalTypeId::HUGEINT,         LogicalTypeId::VARCHAR,
    LogicalTypeId::BLOB,           LogicalTypeId::DECIMAL,         LogicalTypeId::TIMESTAMP_S,
    LogicalTypeId::TIMESTAMP_MS,   LogicalTypeId::TIMESTAMP_NS,    LogicalTypeId::ENUM,
    LogicalTypeId::LIST,           LogicalTypeId::STRUCT,          LogicalTypeId::MAP,
    LogicalTypeId::UUID,           LogicalTypeId::UNION,           LogicalTypeId::BIT,
    LogicalTypeId::TIME_TZ,        LogicalTypeId::TIMESTAMP_TZ,    LogicalTypeId::UHUGEINT,
    LogicalTypeId::ARRAY,          LogicalTypeId::ANY,             LogicalTypeId::BIGNUM,
    LogicalTypeId::SQLNULL,        LogicalTypeId::STRING_LITERAL,  LogicalTypeId::INTEGER_LITERAL};
constexpr idx_t C_TYPE_COUNT = sizeof(C_TO_ENGINE) / sizeof(C_TO_ENGINE[0]);

constexpr idx_t C_SIZES[] = {0, 1, 1, 2, 4, 8, 1, 2, 4, 8, 4, 8, 8, 4, 8, 16, 16,
                             8, 16, 16, 8, 8, 8, 0, 0, 0, 0, 16, 0, 0, 0, 8, 16};

constexpr vellum_statement_type STATEMENTS[] = {
    VELLUM_STATEMENT_TYPE_INVALID,      VELLUM_STATEMENT_TYPE_SELECT,      VELLUM_STATEMENT_TYPE_INSERT,
    VELLUM_STATEMENT_TYPE_UPDATE,       VELLUM_STATEMENT_TYPE_CREATE,      VELLUM_STATEMENT_TYPE_DELETE,
    VELLUM_STATEMENT_TYPE_PREPARE,      VELLUM_STATEMENT_TYPE_EXECUTE,     VELLUM_STATEMENT_TYPE_ALTER,
    VELLUM_STATEMENT_TYPE_TRANSACTION,  VELLUM_STATEMENT_TYPE_COPY,        VELLUM_STATEMENT_TYPE_ANALYZE,
    VELLUM_STATEMENT_TYPE_VARIABLE_SET, VELLUM_STATEMENT_TYPE_CREATE_FUNC, VELLUM_STATEMENT_TYPE_EXPLAIN,
    VELLUM_STATEMENT_TYPE_DROP,         VELLUM_STATEMENT_TYPE_EXPORT,      VELLUM_STATEMENT_TYPE_PRAGMA,
    VELLUM_STATEMENT_TYPE_VACUUM,       VELLUM_STATEMENT_TYPE_CALL,        VELLUM_STATEMENT_TYPE_SET,
    VELLUM_STATEMENT_TYPE_LOAD,         VELLUM_STATEMENT_TYPE_RELATION,    VELLUM_STATEMENT_TYPE_EXTENSION,
    VELLUM_STATEMENT_TYPE_LOGICAL_PLAN, VELLUM_STATEMENT_TYPE_ATTACH,      VELLUM_STATEMENT_TYPE_DETACH,
    VELLUM_STATEMENT_TYPE_MULTI};

} // namespace

LogicalTypeId LogicalTypeIdFromC(VELLUM_TYPE type) {
	auto index = static_cast<idx_t>(type);
	if (index >= C_TYPE_COUNT) {
		return LogicalTypeId::INVALID;
	}
	return C_TO_ENGINE[index];
}

VELLUM_TYPE LogicalTypeIdToC(LogicalTypeId type) {
	// The inverse of the table above; a linear pass over 39 entries is cheaper than keeping a
	// second table in step with it.
	if (type == LogicalTypeId::INVALID) {
		return VELLUM_TYPE_INVALID;
	}
	for (idx_t i = 1; i < C_TYPE_COUNT; i++) {
		if (C_TO_ENGINE[i] == type) {
			return static_cast<VELLUM_TYPE>(i);
		}
	}
	return VELLUM_TYPE_INVALID;
}

idx_t GetCTypeSize(VELLUM_TYPE type) {
	auto index = static_cast<idx_t>(type);
	if (index >= sizeof(C_SIZES) / sizeof(C_SIZES[0])) {
		return 0;
	}
	return C_SIZES[index];
}

vellum_statement_type StatementTypeToC(StatementType type) {
	auto index = static_cast<idx_t>(type);
	if (index >= sizeof(STATEMENTS) / sizeof(STATEMENTS[0])) {
		return VELLUM_STATEMENT_TYPE_INVALID;
	}
	return STATEMENTS[index];
}

vellum_error_type ErrorTypeToC(ExceptionType type) {
	auto value = static_cast<idx_t>(type);
	return value <= 42 ? static_cast<vellum_error_type>(value) : VELLUM_ERROR_INVALID;
}

ExceptionType ErrorTypeFromC(vellum_error_type type) {
	auto value = static_cast<idx_t>(type);
	return value <= 42 ? static_cast<ExceptionType>(value) : ExceptionType::INVALID;
}

char *CAPICopyString(const std::string &text) {
	auto result = static_cast<char *>(malloc(text.size() + 1));
	if (!result) {
		return nullptr;
	}
	memcpy(result, text.c_str(), text.size() + 1);
	return result;
}

} // namespace vellum
