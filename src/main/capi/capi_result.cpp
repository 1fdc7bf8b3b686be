#include "vellum/common/types/data_chunk.hpp"
#include "vellum/main/capi/capi_internal.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/materialized_query_result.hpp"
#include "vellum/main/query_result.hpp"

#include <cstdlib>
#include <cstring>

using namespace vellum;

namespace vellum {

vellum_state VellumTranslateResult(unique_ptr<QueryResult> result, vellum_result *out) {
	if (!result) {
		throw InternalException("Translating a missing query result");
	}
	if (!out) {
		return result->HasError() ? VellumError : VellumSuccess;
	}
	memset(out, 0, sizeof(vellum_result));
	auto data = new CAPIResultData();
	data->result = std::move(result);
	out->internal_data = data;
	auto &engine_result = *data->result;
	if (engine_result.HasError()) {
		// Borrowed: the text lives in the engine result the record now owns.
		out->error_message = const_cast<char *>(engine_result.GetError().c_str());
		return VellumError;
	}
	out->column_count = engine_result.ColumnCount();
	out->rows_changed = 0;
	return VellumSuccess;
}

} // namespace vellum

namespace {

CAPIResultData *GetData(vellum_result *result) {
	return result ? static_cast<CAPIResultData *>(result->internal_data) : nullptr;
}

//! The successful engine result behind a record, or null.
QueryResult *SuccessfulResult(vellum_result &result) {
	auto data = static_cast<CAPIResultData *>(result.internal_data);
	if (!data || !data->result || data->result->HasError()) {
		return nullptr;
	}
	return data->result.get();
}

vellum_data_chunk WrapChunk(unique_ptr<DataChunk> chunk) {
	return reinterpret_cast<vellum_data_chunk>(chunk.release());
}

} // namespace

extern "C" {

vellum_state vellum_query(vellum_connection connection, const char *query, vellum_result *out_result) {
	if (!connection || !query) {
		return VellumError;
	}
	try {
		auto result = reinterpret_cast<Connection *>(connection)->Query(std::string(query));
		return VellumTranslateResult(std::move(result), out_result);
	} catch (...) {
		return VellumError;
	}
}

void vellum_destroy_result(vellum_result *result) {
	if (!result) {
		return;
	}
	if (result->columns) {
		for (idx_t col = 0; col < result->column_count; col++) {
			auto &column = result->columns[col];
			if (column.deprecated_data) {
				if (column.deprecated_type == VELLUM_TYPE_VARCHAR) {
					auto strings = static_cast<char **>(column.deprecated_data);
					for (idx_t row = 0; row < result->row_count; row++) {
						free(strings[row]);
					}
				} else if (column.deprecated_type == VELLUM_TYPE_BLOB) {
					struct blob_t {
						void *data;
						idx_t size;
					};
					auto blobs = static_cast<blob_t *>(column.deprecated_data);
					for (idx_t row = 0; row < result->row_count; row++) {
						free(blobs[row].data);
					}
				}
				free(column.deprecated_data);
			}
			free(column.deprecated_nullmask);
		}
		free(result->columns);
	}
	delete GetData(result);
	memset(result, 0, sizeof(vellum_result));
}

idx_t vellum_column_count(vellum_result *result) {
	auto data = GetData(result);
	if (!data || !data->result) {
		return 0;
	}
	return data->result->ColumnCount();
}

const char *vellum_column_name(vellum_result *result, idx_t col) {
	if (col >= vellum_column_count(result)) {
		return nullptr;
	}
	return GetData(result)->result->names[col].c_str();
}

vellum_type vellum_column_type(vellum_result *result, idx_t col) {
	if (col >= vellum_column_count(result)) {
		return VELLUM_TYPE_INVALID;
	}
	return LogicalTypeIdToC(GetData(result)->result->types[col].id());
}

vellum_logical_type vellum_column_logical_type(vellum_result *result, idx_t col) {
	if (col >= vellum_column_count(result)) {
		return nullptr;
	}
	try {
		return reinterpret_cast<vellum_logical_type>(new LogicalType(GetData(result)->result->types[col]));
	} catch (...) {
		return nullptr;
	}
}

idx_t vellum_rows_changed(vellum_result *result) {
	auto data = GetData(result);
	if (!data || !data->result) {
		return 0;
	}
	if (data->result_set_type == CAPIResultSetType::CAPI_RESULT_TYPE_DEPRECATED) {
		return result->rows_changed;
	}
	auto &engine_result = *data->result;
	if (engine_result.HasError() || engine_result.type != QueryResultType::MATERIALIZED_RESULT ||
	    engine_result.properties.return_type != StatementReturnType::CHANGED_ROWS) {
		return 0;
	}
	auto &materialized = static_cast<MaterializedQueryResult &>(engine_result);
	if (materialized.RowCount() != 1 || materialized.ColumnCount() != 1) {
		return 0;
	}
	try {
		return materialized.GetValue(0, 0).GetValue<uint64_t>();
	} catch (...) {
		return 0;
	}
}

idx_t vellum_row_count(vellum_result *result) {
	auto data = GetData(result);
	if (!data || !data->result || data->result->HasError() ||
	    data->result->type != QueryResultType::MATERIALIZED_RESULT) {
		return 0;
	}
	return static_cast<MaterializedQueryResult &>(*data->result).RowCount();
}

const char *vellum_result_error(vellum_result *result) {
	auto data = GetData(result);
	if (!data || !data->result || !data->result->HasError()) {
		return nullptr;
	}
	return data->result->GetError().c_str();
}

vellum_error_type vellum_result_error_type(vellum_result *result) {
	auto data = GetData(result);
	if (!data || !data->result || !data->result->HasError()) {
		return VELLUM_ERROR_INVALID;
	}
	return ErrorTypeToC(data->result->GetErrorType());
}

vellum_statement_type vellum_result_statement_type(vellum_result result) {
	auto engine_result = SuccessfulResult(result);
	return engine_result ? StatementTypeToC(engine_result->statement_type) : VELLUM_STATEMENT_TYPE_INVALID;
}

vellum_result_type vellum_result_return_type(vellum_result result) {
	auto engine_result = SuccessfulResult(result);
	if (!engine_result) {
		return VELLUM_RESULT_TYPE_INVALID;
	}
	switch (engine_result->properties.return_type) {
	case StatementReturnType::CHANGED_ROWS:
		return VELLUM_RESULT_TYPE_CHANGED_ROWS;
	case StatementReturnType::NOTHING:
		return VELLUM_RESULT_TYPE_NOTHING;
	case StatementReturnType::QUERY_RESULT:
		return VELLUM_RESULT_TYPE_QUERY_RESULT;
	default:
		return VELLUM_RESULT_TYPE_INVALID;
	}
}

bool vellum_result_is_streaming(vellum_result result) {
	auto engine_result = SuccessfulResult(result);
	return engine_result && engine_result->type == QueryResultType::STREAM_RESULT;
}

idx_t vellum_result_chunk_count(vellum_result result) {
	auto data = static_cast<CAPIResultData *>(result.internal_data);
	auto engine_result = SuccessfulResult(result);
	if (!engine_result || data->result_set_type == CAPIResultSetType::CAPI_RESULT_TYPE_DEPRECATED ||
	    engine_result->type != QueryResultType::MATERIALIZED_RESULT) {
		return 0;
	}
	return static_cast<MaterializedQueryResult &>(*engine_result).Collection().ChunkCount();
}

vellum_data_chunk vellum_result_get_chunk(vellum_result result, idx_t chunk_index) {
	auto data = static_cast<CAPIResultData *>(result.internal_data);
	auto engine_result = SuccessfulResult(result);
	if (!engine_result || data->result_set_type == CAPIResultSetType::CAPI_RESULT_TYPE_DEPRECATED ||
	    engine_result->type != QueryResultType::MATERIALIZED_RESULT) {
		return nullptr;
	}
	data->result_set_type = CAPIResultSetType::CAPI_RESULT_TYPE_MATERIALIZED;
	try {
		auto &collection = static_cast<MaterializedQueryResult &>(*engine_result).Collection();
		if (chunk_index >= collection.ChunkCount()) {
			return nullptr;
		}
		auto chunk = make_uniq<DataChunk>();
		chunk->Initialize(Allocator::DefaultAllocator(), collection.Types(), DEFAULT_VECTOR_CAPACITY);
		collection.FetchChunk(chunk_index, *chunk);
		return WrapChunk(std::move(chunk));
	} catch (...) {
		return nullptr;
	}
}

vellum_data_chunk vellum_fetch_chunk(vellum_result result) {
	auto data = static_cast<CAPIResultData *>(result.internal_data);
	if (!data || !data->result || data->result_set_type == CAPIResultSetType::CAPI_RESULT_TYPE_DEPRECATED) {
		return nullptr;
	}
	data->result_set_type = CAPIResultSetType::CAPI_RESULT_TYPE_STREAMING;
	try {
		auto chunk = data->result->Fetch();
		if (!chunk || chunk->RowCount() == 0) {
			return nullptr;
		}
		if (data->result->type == QueryResultType::STREAM_RESULT) {
			chunk->Flatten();
		}
		return WrapChunk(std::move(chunk));
	} catch (...) {
		return nullptr;
	}
}

vellum_data_chunk vellum_stream_fetch_chunk(vellum_result result) {
	auto data = static_cast<CAPIResultData *>(result.internal_data);
	if (!data || !data->result || data->result->type != QueryResultType::STREAM_RESULT) {
		return nullptr;
	}
	return vellum_fetch_chunk(result);
}

} // extern "C"
