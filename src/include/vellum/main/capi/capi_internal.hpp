#pragma once

#include "vellum.h"
#include "vellum/common/enums/statement_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class Vellum;
class QueryResult;
class ClientContext;

//! What a vellum_database handle points to: one shared reference to a database object, so
//! that the instance lives while any handle (or connection) does.
struct DatabaseHolder {
	shared_ptr<Vellum> database;
};

//! What a vellum_client_context handle points to: a borrowed context, valid while its
//! connection is open.
struct ClientContextHolder {
	ClientContext &context;
};

//! Which access style has touched a result, so that chunk-wise and column-wise reading are
//! not mixed.
enum class CAPIResultSetType : uint8_t {
	CAPI_RESULT_TYPE_NONE = 0,
	CAPI_RESULT_TYPE_MATERIALIZED = 1,
	CAPI_RESULT_TYPE_STREAMING = 2,
	CAPI_RESULT_TYPE_DEPRECATED = 3
};

//! The engine side of a vellum_result record.
struct CAPIResultData {
	unique_ptr<QueryResult> result;
	CAPIResultSetType result_set_type = CAPIResultSetType::CAPI_RESULT_TYPE_NONE;
};

//! Moves an engine result into the caller's record (or only reports its state when the
//! record is null); the one place every execution function fills a vellum_result.
vellum_state VellumTranslateResult(unique_ptr<QueryResult> result, vellum_result *out);

VELLUM_TYPE LogicalTypeIdToC(LogicalTypeId type);
LogicalTypeId LogicalTypeIdFromC(VELLUM_TYPE type);
idx_t GetCTypeSize(VELLUM_TYPE type);
vellum_statement_type StatementTypeToC(StatementType type);
vellum_error_type ErrorTypeToC(ExceptionType type);
ExceptionType ErrorTypeFromC(vellum_error_type type);

//! A C-allocated, NUL-terminated copy the caller releases with vellum_free.
char *CAPICopyString(const std::string &text);

} // namespace vellum
