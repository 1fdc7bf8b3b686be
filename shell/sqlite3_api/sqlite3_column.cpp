// Column access of the layer: names and declared types of a statement's columns, and the
// current row's values as SQLite type codes, text, bytes and numbers.

#include "sqlite3_records.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/pending_query_result.hpp"
#include "vellum/main/prepared_statement.hpp"
#include "vellum/main/query_result.hpp"

#include <cstdio>
#include <cstring>

using namespace vellum; // NOLINT: the layer's C entry points live in the global namespace

namespace {

//! The names or types of the statement's result: from the prepared statement or the pending
//! result; null when it has neither.
const vector<std::string> *ResultNames(sqlite3_stmt *stmt) {
	if (stmt->prepared) {
		return &stmt->prepared->GetNames();
	}
	if (stmt->pending) {
		return &stmt->pending->names;
	}
	return nullptr;
}

const vector<LogicalType> *ResultTypes(sqlite3_stmt *stmt) {
	if (stmt->prepared) {
		return &stmt->prepared->GetTypes();
	}
	if (stmt->pending) {
		return &stmt->pending->types;
	}
	return nullptr;
}

//! Whether the current row's value of the column is NULL. The column must exist.
bool CurrentValueIsNull(sqlite3_stmt *stmt, idx_t column) {
	auto &vector = stmt->current_chunk->columns[column];
	UnifiedVectorFormat format;
	vector.ToUnifiedFormat(stmt->current_chunk->RowCount(), format);
	auto row = format.sel->GetIndex(static_cast<idx_t>(stmt->current_row));
	return !format.validity.RowIsValid(row);
}

//! The cached bytes of the column for the current row, made from the value cast to `target`.
const char *CachedText(sqlite3_stmt *stmt, int column, const LogicalType &target) {
	try {
		Value value;
		if (!sqlite3_column_has_value(stmt, column, target, value)) {
			return nullptr;
		}
		if (!stmt->text_cache) {
			auto column_count = stmt->result->types.size();
			stmt->text_cache = unique_ptr<TextCacheEntry[]>(new TextCacheEntry[column_count]);
		}
		auto &entry = stmt->text_cache[static_cast<idx_t>(column)];
		if (entry.text) {
			// text and blob share the entry: whichever getter came first decides the bytes
			return entry.text.get();
		}
		auto &bytes = StringValue::Get(value);
		entry.text = unique_ptr<char[]>(new char[bytes.size() + 1]);
		memcpy(entry.text.get(), bytes.data(), bytes.size());
		entry.text[bytes.size()] = '\0';
		entry.length = bytes.size();
		return entry.text.get();
	} catch (...) {
		return nullptr;
	}
}

} // namespace

bool sqlite3_column_has_value(sqlite3_stmt *stmt, int column, const LogicalType &target, Value &out) {
	try {
		if (!stmt || !stmt->result || column < 0 || !stmt->current_chunk) {
			return false;
		}
		auto index = static_cast<idx_t>(column);
		if (index >= stmt->result->types.size()) {
			return false;
		}
		if (CurrentValueIsNull(stmt, index)) {
			return false;
		}
		auto value = stmt->current_chunk->columns[index].GetValue(static_cast<idx_t>(stmt->current_row));
		out = value.CastAs(*stmt->handle->connection->context, target, false);
		return true;
	} catch (...) {
		// a value that does not convert reads as absent; the caller tells NULL apart by its type
		return false;
	}
}

int vellum_shell_sqlite3_column_count(sqlite3_stmt *stmt) {
	if (!stmt) {
		return 0;
	}
	if (stmt->prepared) {
		return static_cast<int>(stmt->prepared->ColumnCount());
	}
	if (stmt->pending) {
		return static_cast<int>(stmt->pending->ColumnCount());
	}
	return 0;
}

const char *vellum_shell_sqlite3_column_name(sqlite3_stmt *stmt, int column) {
	if (!stmt) {
		return nullptr;
	}
	auto names = ResultNames(stmt);
	if (!names) {
		return nullptr;
	}
	return (*names)[static_cast<idx_t>(column)].c_str();
}

const char *vellum_shell_sqlite3_column_table_name(sqlite3_stmt *stmt, int column) {
	if (!stmt || column < 0 || column >= vellum_shell_sqlite3_column_count(stmt)) {
		return nullptr;
	}
	return vellum_shell_sqlite3_column_name(stmt, column);
}

const char *vellum_shell_sqlite3_column_decltype(sqlite3_stmt *stmt, int column) {
	if (!stmt) {
		return nullptr;
	}
	auto types = ResultTypes(stmt);
	if (!types || column < 0 || static_cast<idx_t>(column) >= types->size()) {
		return nullptr;
	}
	switch ((*types)[static_cast<idx_t>(column)].id()) {
	case LogicalTypeId::BOOLEAN:
		return "BOOLEAN";
	case LogicalTypeId::TINYINT:
		return "TINYINT";
	case LogicalTypeId::SMALLINT:
		return "SMALLINT";
	case LogicalTypeId::INTEGER:
		return "INTEGER";
	case LogicalTypeId::BIGINT:
		return "BIGINT";
	case LogicalTypeId::DATE:
		return "DATE";
	case LogicalTypeId::TIME:
		return "TIME";
	case LogicalTypeId::TIMESTAMP_S:
	case LogicalTypeId::TIMESTAMP_MS:
	case LogicalTypeId::TIMESTAMP:
	case LogicalTypeId::TIMESTAMP_NS:
		return "TIMESTAMP";
	case LogicalTypeId::DECIMAL:
		return "DECIMAL";
	case LogicalTypeId::FLOAT:
		return "FLOAT";
	case LogicalTypeId::DOUBLE:
		return "DOUBLE";
	case LogicalTypeId::VARCHAR:
		return "VARCHAR";
	case LogicalTypeId::BLOB:
		return "BLOB";
	case LogicalTypeId::STRUCT:
		return "STRUCT";
	case LogicalTypeId::LIST:
		return "LIST";
	case LogicalTypeId::MAP:
		return "MAP";
	default:
		return nullptr;
	}
}

int vellum_shell_sqlite3_column_type(sqlite3_stmt *stmt, int column) {
	if (!stmt || !stmt->result || !stmt->current_chunk) {
		return 0;
	}
	auto index = static_cast<idx_t>(column);
	// both lookups are bounds-checked: a bad index is the caller's broken invariant
	auto &type = stmt->result->types[index];
	(void)stmt->current_chunk->columns[index];
	if (CurrentValueIsNull(stmt, index)) {
		return SQLITE_NULL;
	}
	if (type.IsJSONType()) {
		// neither text nor a number for the renderers
		return 0;
	}
	if (type.HasAlias()) {
		return SQLITE_TEXT;
	}
	switch (type.id()) {
	case LogicalTypeId::BOOLEAN:
	case LogicalTypeId::TINYINT:
	case LogicalTypeId::SMALLINT:
	case LogicalTypeId::INTEGER:
	case LogicalTypeId::BIGINT:
	case LogicalTypeId::UTINYINT:
	case LogicalTypeId::USMALLINT:
	case LogicalTypeId::UINTEGER:
	case LogicalTypeId::UBIGINT:
	case LogicalTypeId::BIGNUM:
	case LogicalTypeId::UHUGEINT:
	case LogicalTypeId::HUGEINT:
		return SQLITE_INTEGER;
	case LogicalTypeId::DECIMAL:
	case LogicalTypeId::FLOAT:
	case LogicalTypeId::DOUBLE:
		return SQLITE_FLOAT;
	case LogicalTypeId::BLOB:
		return SQLITE_BLOB;
	default:
		return SQLITE_TEXT;
	}
}

const unsigned char *vellum_shell_sqlite3_column_text(sqlite3_stmt *stmt, int column) {
	return reinterpret_cast<const unsigned char *>(CachedText(stmt, column, LogicalType::VARCHAR));
}

const void *vellum_shell_sqlite3_column_blob(sqlite3_stmt *stmt, int column) {
	return CachedText(stmt, column, LogicalType::BLOB);
}

int vellum_shell_sqlite3_column_bytes(sqlite3_stmt *stmt, int column) {
	if (!stmt || column < 0) {
		return 0;
	}
	auto &result = *stmt->result;
	auto index = static_cast<idx_t>(column);
	if (index >= result.types.size()) {
		return 0;
	}
	if (!stmt->text_cache || !stmt->text_cache[index].text) {
		if (!vellum_shell_sqlite3_column_text(stmt, column) && !vellum_shell_sqlite3_column_blob(stmt, column)) {
			return 0;
		}
	}
	return static_cast<int>(stmt->text_cache[index].length);
}

int vellum_shell_sqlite3_column_int(sqlite3_stmt *stmt, int column) {
	Value value;
	if (!sqlite3_column_has_value(stmt, column, LogicalType::INTEGER, value)) {
		return 0;
	}
	return IntegerValue::Get(value);
}

sqlite3_int64 vellum_shell_sqlite3_column_int64(sqlite3_stmt *stmt, int column) {
	Value value;
	if (!sqlite3_column_has_value(stmt, column, LogicalType::BIGINT, value)) {
		return 0;
	}
	return BigIntValue::Get(value);
}

double vellum_shell_sqlite3_column_double(sqlite3_stmt *stmt, int column) {
	Value value;
	if (!sqlite3_column_has_value(stmt, column, LogicalType::DOUBLE, value)) {
		return 0;
	}
	return DoubleValue::Get(value);
}

sqlite3_value *vellum_shell_sqlite3_column_value(sqlite3_stmt *stmt, int column) {
	fprintf(stderr, "sqlite3_column_value: unsupported.\n");
	return nullptr;
}
