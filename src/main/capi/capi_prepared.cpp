#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/capi/capi_internal.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/prepared_statement.hpp"
#include "vellum/main/query_result.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/planner/expression/bound_parameter_data.hpp"

#include <limits>

using namespace vellum;

namespace vellum {

//! What a vellum_prepared_statement handle points to: the engine statement plus the values
//! bound from C, kept until they are overwritten or cleared.
struct PreparedStatementWrapper {
	case_insensitive_bound_parameter_data_t values;
	unique_ptr<PreparedStatement> statement;
	//! False once a bind was rejected; the bind's error is then what the handle reports.
	bool success = true;
	ErrorData error;
};

//! What a vellum_extracted_statements handle points to.
struct ExtractedStatementsHolder {
	vector<unique_ptr<SQLStatement>> statements;
	std::string error;
};

} // namespace vellum

namespace {

PreparedStatementWrapper *Unwrap(vellum_prepared_statement handle) {
	return reinterpret_cast<PreparedStatementWrapper *>(handle);
}

//! The engine statement of a handle that holds one without an error, or null.
PreparedStatement *Usable(vellum_prepared_statement handle) {
	auto wrapper = Unwrap(handle);
	if (!wrapper || !wrapper->statement || wrapper->statement->HasError()) {
		return nullptr;
	}
	return wrapper->statement.get();
}

//! The name under which a 1-based index is bound; empty when none is.
std::string ParameterName(vellum_prepared_statement handle, idx_t index) {
	auto statement = Usable(handle);
	if (!statement || index > statement->named_param_map.size()) {
		return std::string();
	}
	for (auto &entry : statement->named_param_map) {
		if (entry.second == index) {
			return entry.first;
		}
	}
	return std::string();
}

vellum_state BindValue(vellum_prepared_statement handle, idx_t index, const Value &value) {
	auto statement = Usable(handle);
	if (!statement) {
		return VellumError;
	}
	auto wrapper = Unwrap(handle);
	auto count = statement->named_param_map.size();
	if (index == 0 || index > count) {
		wrapper->error = ErrorData(InvalidInputException(
		    "Can not bind to parameter number %d, statement only has %d parameter(s)", index, count));
		wrapper->success = false;
		return VellumError;
	}
	try {
		auto name = ParameterName(handle, index);
		wrapper->values[name] = BoundParameterData(value);
	} catch (...) {
		return VellumError;
	}
	return VellumSuccess;
}

//! Builds the value first: an error while building (bad UTF-8, a decimal that does not fit)
//! fails the bind without touching the handle's error.
template <class BUILD>
vellum_state BuildAndBind(vellum_prepared_statement handle, idx_t index, BUILD build) {
	Value value;
	try {
		value = build();
	} catch (...) {
		return VellumError;
	}
	return BindValue(handle, index, value);
}

hugeint_t ToHugeint(vellum_hugeint value) {
	hugeint_t result;
	result.lower = value.lower;
	result.upper = value.upper;
	return result;
}

vellum_state ExecutePrepared(vellum_prepared_statement handle, vellum_result *out, bool allow_streaming) {
	auto statement = Usable(handle);
	if (!statement) {
		return VellumError;
	}
	try {
		auto result = statement->Execute(Unwrap(handle)->values, allow_streaming);
		return VellumTranslateResult(std::move(result), out);
	} catch (...) {
		return VellumError;
	}
}

vellum_state PrepareInto(vellum_prepared_statement *out, unique_ptr<PreparedStatement> (*prepare)(void *),
                         void *argument) {
	auto wrapper = new PreparedStatementWrapper();
	try {
		wrapper->statement = prepare(argument);
	} catch (...) {
		delete wrapper;
		return VellumError;
	}
	*out = reinterpret_cast<vellum_prepared_statement>(wrapper);
	return wrapper->statement->HasError() ? VellumError : VellumSuccess;
}

} // namespace

extern "C" {

vellum_state vellum_prepare(vellum_connection connection, const char *query, vellum_prepared_statement *out) {
	if (!query || !out || !connection) {
		return VellumError;
	}
	struct Arguments {
		Connection &connection;
		const char *query;
	} arguments {*reinterpret_cast<Connection *>(connection), query};
	return PrepareInto(
	    out,
	    [](void *arg) {
		    auto &args = *static_cast<Arguments *>(arg);
		    return args.connection.Prepare(std::string(args.query));
	    },
	    &arguments);
}

const char *vellum_prepare_error(vellum_prepared_statement prepared_statement) {
	auto wrapper = Unwrap(prepared_statement);
	if (!wrapper) {
		return nullptr;
	}
	if (!wrapper->success) {
		return wrapper->error.Message().c_str();
	}
	if (!wrapper->statement || !wrapper->statement->HasError()) {
		return nullptr;
	}
	return wrapper->statement->GetError().c_str();
}

void vellum_destroy_prepare(vellum_prepared_statement *prepared_statement) {
	if (prepared_statement && *prepared_statement) {
		delete Unwrap(*prepared_statement);
		*prepared_statement = nullptr;
	}
}

idx_t vellum_nparams(vellum_prepared_statement prepared_statement) {
	auto statement = Usable(prepared_statement);
	return statement ? statement->named_param_map.size() : 0;
}

const char *vellum_parameter_name(vellum_prepared_statement prepared_statement, idx_t index) {
	auto name = ParameterName(prepared_statement, index);
	return name.empty() ? nullptr : CAPICopyString(name);
}

vellum_logical_type vellum_param_logical_type(vellum_prepared_statement prepared_statement, idx_t param_idx) {
	auto statement = Usable(prepared_statement);
	auto name = ParameterName(prepared_statement, param_idx);
	if (!statement || name.empty()) {
		return nullptr;
	}
	try {
		auto expected = statement->GetExpectedParameterTypes();
		auto known = expected.find(name);
		if (known != expected.end()) {
			return reinterpret_cast<vellum_logical_type>(new LogicalType(known->second));
		}
		auto &values = Unwrap(prepared_statement)->values;
		auto entry = values.find(name);
		if (entry == values.end()) {
			return nullptr;
		}
		return reinterpret_cast<vellum_logical_type>(new LogicalType(entry->second.return_type));
	} catch (...) {
		return nullptr;
	}
}

vellum_type vellum_param_type(vellum_prepared_statement prepared_statement, idx_t param_idx) {
	auto type = vellum_param_logical_type(prepared_statement, param_idx);
	if (!type) {
		return VELLUM_TYPE_INVALID;
	}
	auto result = vellum_get_type_id(type);
	vellum_destroy_logical_type(&type);
	return result;
}

vellum_state vellum_bind_parameter_index(vellum_prepared_statement prepared_statement, idx_t *param_idx_out,
                                         const char *name) {
	auto statement = Usable(prepared_statement);
	if (!statement || !name || !param_idx_out) {
		return VellumError;
	}
	for (auto &entry : statement->named_param_map) {
		if (StringUtil::CIEquals(entry.first, name)) {
			*param_idx_out = entry.second;
			return VellumSuccess;
		}
	}
	return VellumError;
}

vellum_state vellum_clear_bindings(vellum_prepared_statement prepared_statement) {
	if (!Usable(prepared_statement)) {
		return VellumError;
	}
	Unwrap(prepared_statement)->values.clear();
	return VellumSuccess;
}

vellum_statement_type vellum_prepared_statement_type(vellum_prepared_statement statement) {
	auto engine_statement = Usable(statement);
	return engine_statement ? StatementTypeToC(engine_statement->GetStatementType()) : VELLUM_STATEMENT_TYPE_INVALID;
}

idx_t vellum_prepared_statement_column_count(vellum_prepared_statement prepared_statement) {
	auto statement = Usable(prepared_statement);
	return statement ? statement->ColumnCount() : 0;
}

const char *vellum_prepared_statement_column_name(vellum_prepared_statement prepared_statement, idx_t col_idx) {
	if (col_idx >= vellum_prepared_statement_column_count(prepared_statement)) {
		return nullptr;
	}
	return CAPICopyString(Usable(prepared_statement)->GetNames()[col_idx]);
}

vellum_logical_type vellum_prepared_statement_column_logical_type(vellum_prepared_statement prepared_statement,
                                                                  idx_t col_idx) {
	if (col_idx >= vellum_prepared_statement_column_count(prepared_statement)) {
		return nullptr;
	}
	try {
		return reinterpret_cast<vellum_logical_type>(new LogicalType(Usable(prepared_statement)->GetTypes()[col_idx]));
	} catch (...) {
		return nullptr;
	}
}

vellum_type vellum_prepared_statement_column_type(vellum_prepared_statement prepared_statement, idx_t col_idx) {
	if (col_idx >= vellum_prepared_statement_column_count(prepared_statement)) {
		return VELLUM_TYPE_INVALID;
	}
	return LogicalTypeIdToC(Usable(prepared_statement)->GetTypes()[col_idx].id());
}

vellum_state vellum_bind_boolean(vellum_prepared_statement s, idx_t i, bool val) {
	return BuildAndBind(s, i, [&] { return Value::BOOLEAN(val); });
}
vellum_state vellum_bind_int8(vellum_prepared_statement s, idx_t i, int8_t val) {
	return BuildAndBind(s, i, [&] { return Value::TINYINT(val); });
}
vellum_state vellum_bind_int16(vellum_prepared_statement s, idx_t i, int16_t val) {
	return BuildAndBind(s, i, [&] { return Value::SMALLINT(val); });
}
vellum_state vellum_bind_int32(vellum_prepared_statement s, idx_t i, int32_t val) {
	return BuildAndBind(s, i, [&] { return Value::INTEGER(val); });
}
vellum_state vellum_bind_int64(vellum_prepared_statement s, idx_t i, int64_t val) {
	return BuildAndBind(s, i, [&] { return Value::BIGINT(val); });
}
vellum_state vellum_bind_hugeint(vellum_prepared_statement s, idx_t i, vellum_hugeint val) {
	return BuildAndBind(s, i, [&] { return Value::HUGEINT(ToHugeint(val)); });
}
vellum_state vellum_bind_uhugeint(vellum_prepared_statement s, idx_t i, vellum_uhugeint val) {
	return BuildAndBind(s, i, [&] {
		uhugeint_t value;
		value.lower = val.lower;
		value.upper = val.upper;
		return Value::UHUGEINT(value);
	});
}
vellum_state vellum_bind_uint8(vellum_prepared_statement s, idx_t i, uint8_t val) {
	return BuildAndBind(s, i, [&] { return Value::UTINYINT(val); });
}
vellum_state vellum_bind_uint16(vellum_prepared_statement s, idx_t i, uint16_t val) {
	return BuildAndBind(s, i, [&] { return Value::USMALLINT(val); });
}
vellum_state vellum_bind_uint32(vellum_prepared_statement s, idx_t i, uint32_t val) {
	return BuildAndBind(s, i, [&] { return Value::UINTEGER(val); });
}
vellum_state vellum_bind_uint64(vellum_prepared_statement s, idx_t i, uint64_t val) {
	return BuildAndBind(s, i, [&] { return Value::UBIGINT(val); });
}
vellum_state vellum_bind_float(vellum_prepared_statement s, idx_t i, float val) {
	return BuildAndBind(s, i, [&] { return Value::FLOAT(val); });
}
vellum_state vellum_bind_double(vellum_prepared_statement s, idx_t i, double val) {
	return BuildAndBind(s, i, [&] { return Value::DOUBLE(val); });
}
vellum_state vellum_bind_date(vellum_prepared_statement s, idx_t i, vellum_date val) {
	return BuildAndBind(s, i, [&] { return Value::DATE(date_t(val.days)); });
}
vellum_state vellum_bind_time(vellum_prepared_statement s, idx_t i, vellum_time val) {
	return BuildAndBind(s, i, [&] { return Value::TIME(dtime_t(val.micros)); });
}
vellum_state vellum_bind_timestamp(vellum_prepared_statement s, idx_t i, vellum_timestamp val) {
	return BuildAndBind(s, i, [&] { return Value::TIMESTAMP(timestamp_t(val.micros)); });
}
vellum_state vellum_bind_timestamp_tz(vellum_prepared_statement s, idx_t i, vellum_timestamp val) {
	return BuildAndBind(s, i, [&] { return Value::TIMESTAMPTZ(timestamp_tz_t(val.micros)); });
}
vellum_state vellum_bind_interval(vellum_prepared_statement s, idx_t i, vellum_interval val) {
	return BuildAndBind(s, i, [&] { return Value::INTERVAL(val.months, val.days, val.micros); });
}
vellum_state vellum_bind_varchar(vellum_prepared_statement s, idx_t i, const char *val) {
	return BuildAndBind(s, i, [&] { return Value(val ? std::string(val) : std::string()); });
}
vellum_state vellum_bind_varchar_length(vellum_prepared_statement s, idx_t i, const char *val, idx_t length) {
	if (!val && length > 0) {
		return VellumError;
	}
	return BuildAndBind(s, i, [&] { return Value(val ? std::string(val, length) : std::string()); });
}
vellum_state vellum_bind_decimal(vellum_prepared_statement s, idx_t i, vellum_decimal val) {
	return BuildAndBind(s, i, [&] {
		if (val.width > 18) {
			return Value::DECIMAL(ToHugeint(val.value), val.width, val.scale);
		}
		auto unscaled = static_cast<int64_t>(val.value.lower);
		if (val.width <= 4) {
			if (unscaled < std::numeric_limits<int16_t>::min() || unscaled > std::numeric_limits<int16_t>::max()) {
				throw InvalidInputException("Decimal value does not fit its width");
			}
			return Value::DECIMAL(static_cast<int16_t>(unscaled), val.width, val.scale);
		}
		if (val.width <= 9) {
			if (unscaled < std::numeric_limits<int32_t>::min() || unscaled > std::numeric_limits<int32_t>::max()) {
				throw InvalidInputException("Decimal value does not fit its width");
			}
			return Value::DECIMAL(static_cast<int32_t>(unscaled), val.width, val.scale);
		}
		return Value::DECIMAL(unscaled, val.width, val.scale);
	});
}
vellum_state vellum_bind_blob(vellum_prepared_statement s, idx_t i, const void *data, idx_t length) {
	if (!data && length > 0) {
		return VellumError;
	}
	return BuildAndBind(s, i, [&] { return Value::BLOB(static_cast<const_data_ptr_t>(data), length); });
}
vellum_state vellum_bind_null(vellum_prepared_statement s, idx_t i) {
	return BuildAndBind(s, i, [&] { return Value(); });
}

vellum_state vellum_execute_prepared(vellum_prepared_statement prepared_statement, vellum_result *out_result) {
	return ExecutePrepared(prepared_statement, out_result, false);
}

vellum_state vellum_execute_prepared_streaming(vellum_prepared_statement prepared_statement,
                                               vellum_result *out_result) {
	return ExecutePrepared(prepared_statement, out_result, true);
}

idx_t vellum_extract_statements(vellum_connection connection, const char *query,
                                vellum_extracted_statements *out_extracted_statements) {
	if (!connection || !query || !out_extracted_statements) {
		return 0;
	}
	auto holder = new ExtractedStatementsHolder();
	try {
		holder->statements = reinterpret_cast<Connection *>(connection)->ExtractStatements(query);
	} catch (std::exception &ex) {
		holder->statements.clear();
		holder->error = ErrorData(ex).Message();
	} catch (...) {
		holder->statements.clear();
		holder->error = "Unknown error";
	}
	*out_extracted_statements = reinterpret_cast<vellum_extracted_statements>(holder);
	return holder->statements.size();
}

const char *vellum_extract_statements_error(vellum_extracted_statements extracted_statements) {
	auto holder = reinterpret_cast<ExtractedStatementsHolder *>(extracted_statements);
	if (!holder || holder->error.empty()) {
		return nullptr;
	}
	return holder->error.c_str();
}

vellum_state vellum_prepare_extracted_statement(vellum_connection connection,
                                                vellum_extracted_statements extracted_statements, idx_t index,
                                                vellum_prepared_statement *out_prepared_statement) {
	auto holder = reinterpret_cast<ExtractedStatementsHolder *>(extracted_statements);
	if (!connection || !holder || !out_prepared_statement || index >= holder->statements.size()) {
		return VellumError;
	}
	if (!holder->statements[index]) {
		// Each extracted statement can be prepared once.
		return VellumError;
	}
	struct Arguments {
		Connection &connection;
		unique_ptr<SQLStatement> &statement;
	} arguments {*reinterpret_cast<Connection *>(connection), holder->statements[index]};
	return PrepareInto(
	    out_prepared_statement,
	    [](void *arg) {
		    auto &args = *static_cast<Arguments *>(arg);
		    return args.connection.Prepare(std::move(args.statement));
	    },
	    &arguments);
}

void vellum_destroy_extracted(vellum_extracted_statements *extracted_statements) {
	if (extracted_statements && *extracted_statements) {
		delete reinterpret_cast<ExtractedStatementsHolder *>(*extracted_statements);
		*extracted_statements = nullptr;
	}
}

} // extern "C"
