/* The C interface of the vellum engine: opaque handles and C records only, so that any
 * C program (or a C-ABI plug-in) can drive the engine in-process. Build with -I to this
 * folder and link with -lvellum. */
#ifndef VELLUM_H
#define VELLUM_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define VELLUM_C_API __declspec(dllexport)
#else
#define VELLUM_C_API __attribute__((visibility("default")))
#endif

typedef uint64_t idx_t;

typedef enum vellum_state { VellumSuccess = 0, VellumError = 1 } vellum_state;

typedef enum VELLUM_TYPE {
	VELLUM_TYPE_INVALID = 0,
	VELLUM_TYPE_BOOLEAN = 1,
	VELLUM_TYPE_TINYINT = 2,
	VELLUM_TYPE_SMALLINT = 3,
	VELLUM_TYPE_INTEGER = 4,
	VELLUM_TYPE_BIGINT = 5,
	VELLUM_TYPE_UTINYINT = 6,
	VELLUM_TYPE_USMALLINT = 7,
	VELLUM_TYPE_UINTEGER = 8,
	VELLUM_TYPE_UBIGINT = 9,
	VELLUM_TYPE_FLOAT = 10,
	VELLUM_TYPE_DOUBLE = 11,
	VELLUM_TYPE_TIMESTAMP = 12,
	VELLUM_TYPE_DATE = 13,
	VELLUM_TYPE_TIME = 14,
	VELLUM_TYPE_INTERVAL = 15,
	VELLUM_TYPE_HUGEINT = 16,
	VELLUM_TYPE_VARCHAR = 17,
	VELLUM_TYPE_BLOB = 18,
	VELLUM_TYPE_DECIMAL = 19,
	VELLUM_TYPE_TIMESTAMP_S = 20,
	VELLUM_TYPE_TIMESTAMP_MS = 21,
	VELLUM_TYPE_TIMESTAMP_NS = 22,
	VELLUM_TYPE_ENUM = 23,
	VELLUM_TYPE_LIST = 24,
	VELLUM_TYPE_STRUCT = 25,
	VELLUM_TYPE_MAP = 26,
	VELLUM_TYPE_UUID = 27,
	VELLUM_TYPE_UNION = 28,
	VELLUM_TYPE_BIT = 29,
	VELLUM_TYPE_TIME_TZ = 30,
	VELLUM_TYPE_TIMESTAMP_TZ = 31,
	VELLUM_TYPE_UHUGEINT = 32,
	VELLUM_TYPE_ARRAY = 33,
	VELLUM_TYPE_ANY = 34,
	VELLUM_TYPE_BIGNUM = 35,
	VELLUM_TYPE_SQLNULL = 36,
	VELLUM_TYPE_STRING_LITERAL = 37,
	VELLUM_TYPE_INTEGER_LITERAL = 38
} VELLUM_TYPE;
typedef VELLUM_TYPE vellum_type;

typedef enum vellum_statement_type {
	VELLUM_STATEMENT_TYPE_INVALID = 0,
	VELLUM_STATEMENT_TYPE_SELECT = 1,
	VELLUM_STATEMENT_TYPE_INSERT = 2,
	VELLUM_STATEMENT_TYPE_UPDATE = 3,
	VELLUM_STATEMENT_TYPE_EXPLAIN = 4,
	VELLUM_STATEMENT_TYPE_DELETE = 5,
	VELLUM_STATEMENT_TYPE_PREPARE = 6,
	VELLUM_STATEMENT_TYPE_CREATE = 7,
	VELLUM_STATEMENT_TYPE_EXECUTE = 8,
	VELLUM_STATEMENT_TYPE_ALTER = 9,
	VELLUM_STATEMENT_TYPE_TRANSACTION = 10,
	VELLUM_STATEMENT_TYPE_COPY = 11,
	VELLUM_STATEMENT_TYPE_ANALYZE = 12,
	VELLUM_STATEMENT_TYPE_VARIABLE_SET = 13,
	VELLUM_STATEMENT_TYPE_CREATE_FUNC = 14,
	VELLUM_STATEMENT_TYPE_DROP = 15,
	VELLUM_STATEMENT_TYPE_EXPORT = 16,
	VELLUM_STATEMENT_TYPE_PRAGMA = 17,
	VELLUM_STATEMENT_TYPE_VACUUM = 18,
	VELLUM_STATEMENT_TYPE_CALL = 19,
	VELLUM_STATEMENT_TYPE_SET = 20,
	VELLUM_STATEMENT_TYPE_LOAD = 21,
	VELLUM_STATEMENT_TYPE_RELATION = 22,
	VELLUM_STATEMENT_TYPE_EXTENSION = 23,
	VELLUM_STATEMENT_TYPE_LOGICAL_PLAN = 24,
	VELLUM_STATEMENT_TYPE_ATTACH = 25,
	VELLUM_STATEMENT_TYPE_DETACH = 26,
	VELLUM_STATEMENT_TYPE_MULTI = 27
} vellum_statement_type;

typedef enum vellum_error_type {
	VELLUM_ERROR_INVALID = 0,
	VELLUM_ERROR_OUT_OF_RANGE = 1,
	VELLUM_ERROR_CONVERSION = 2,
	VELLUM_ERROR_UNKNOWN_TYPE = 3,
	VELLUM_ERROR_DECIMAL = 4,
	VELLUM_ERROR_MISMATCH_TYPE = 5,
	VELLUM_ERROR_DIVIDE_BY_ZERO = 6,
	VELLUM_ERROR_OBJECT_SIZE = 7,
	VELLUM_ERROR_INVALID_TYPE = 8,
	VELLUM_ERROR_SERIALIZATION = 9,
	VELLUM_ERROR_TRANSACTION = 10,
	VELLUM_ERROR_NOT_IMPLEMENTED = 11,
	VELLUM_ERROR_EXPRESSION = 12,
	VELLUM_ERROR_CATALOG = 13,
	VELLUM_ERROR_PARSER = 14,
	VELLUM_ERROR_PLANNER = 15,
	VELLUM_ERROR_SCHEDULER = 16,
	VELLUM_ERROR_EXECUTOR = 17,
	VELLUM_ERROR_CONSTRAINT = 18,
	VELLUM_ERROR_INDEX = 19,
	VELLUM_ERROR_STAT = 20,
	VELLUM_ERROR_CONNECTION = 21,
	VELLUM_ERROR_SYNTAX = 22,
	VELLUM_ERROR_SETTINGS = 23,
	VELLUM_ERROR_BINDER = 24,
	VELLUM_ERROR_NETWORK = 25,
	VELLUM_ERROR_OPTIMIZER = 26,
	VELLUM_ERROR_NULL_POINTER = 27,
	VELLUM_ERROR_IO = 28,
	VELLUM_ERROR_INTERRUPT = 29,
	VELLUM_ERROR_FATAL = 30,
	VELLUM_ERROR_INTERNAL = 31,
	VELLUM_ERROR_INVALID_INPUT = 32,
	VELLUM_ERROR_OUT_OF_MEMORY = 33,
	VELLUM_ERROR_PERMISSION = 34,
	VELLUM_ERROR_PARAMETER_NOT_RESOLVED = 35,
	VELLUM_ERROR_PARAMETER_NOT_ALLOWED = 36,
	VELLUM_ERROR_DEPENDENCY = 37,
	VELLUM_ERROR_HTTP = 38,
	VELLUM_ERROR_MISSING_EXTENSION = 39,
	VELLUM_ERROR_AUTOLOAD = 40,
	VELLUM_ERROR_SEQUENCE = 41,
	VELLUM_ERROR_INVALID_CONFIGURATION = 42
} vellum_error_type;

typedef enum vellum_result_type {
	VELLUM_RESULT_TYPE_INVALID = 0,
	VELLUM_RESULT_TYPE_CHANGED_ROWS = 1,
	VELLUM_RESULT_TYPE_NOTHING = 2,
	VELLUM_RESULT_TYPE_QUERY_RESULT = 3
} vellum_result_type;

/* Column-wise result data, filled only by the column-wise materialization. */
typedef struct {
	void *deprecated_data;
	bool *deprecated_nullmask;
	VELLUM_TYPE deprecated_type;
	char *deprecated_name;
	void *internal_data;
} vellum_column;

/* The caller owns the record; everything it points to belongs to the API. */
typedef struct {
	idx_t column_count;
	idx_t row_count;
	idx_t rows_changed;
	vellum_column *columns;
	char *error_message;
	void *internal_data;
} vellum_result;

typedef struct {
	double percentage;
	uint64_t rows_processed;
	uint64_t total_rows_to_process;
} vellum_query_progress_info;

typedef struct {
	uint64_t lower;
	int64_t upper;
} vellum_hugeint;

typedef struct {
	uint64_t lower;
	uint64_t upper;
} vellum_uhugeint;

typedef struct {
	int32_t days;
} vellum_date;

typedef struct {
	int64_t micros;
} vellum_time;

typedef struct {
	int64_t micros;
} vellum_timestamp;

typedef struct {
	int32_t months;
	int32_t days;
	int64_t micros;
} vellum_interval;

typedef struct {
	uint8_t width;
	uint8_t scale;
	vellum_hugeint value;
} vellum_decimal;

typedef struct {
	void *data;
	idx_t size;
} vellum_blob;

/* A string as a vector stores it: up to 12 bytes inline, longer ones through a pointer. */
typedef struct {
	union {
		struct {
			uint32_t length;
			char prefix[4];
			char *ptr;
		} pointer;
		struct {
			uint32_t length;
			char inlined[12];
		} inlined;
	} value;
} vellum_string_t;

typedef struct {
	uint64_t offset;
	uint64_t length;
} vellum_list_entry;

typedef struct _vellum_database {
	void *internal_ptr;
} * vellum_database;
typedef struct _vellum_instance_cache {
	void *internal_ptr;
} * vellum_instance_cache;
typedef struct _vellum_config {
	void *internal_ptr;
} * vellum_config;
typedef struct _vellum_connection {
	void *internal_ptr;
} * vellum_connection;
typedef struct _vellum_client_context {
	void *internal_ptr;
} * vellum_client_context;
typedef struct _vellum_logical_type {
	void *internal_ptr;
} * vellum_logical_type;
typedef struct _vellum_data_chunk {
	void *internal_ptr;
} * vellum_data_chunk;
typedef struct _vellum_vector {
	void *internal_ptr;
} * vellum_vector;
typedef struct _vellum_selection_vector {
	void *internal_ptr;
} * vellum_selection_vector;
typedef struct _vellum_value {
	void *internal_ptr;
} * vellum_value;
typedef struct _vellum_prepared_statement {
	void *internal_ptr;
} * vellum_prepared_statement;
typedef struct _vellum_extracted_statements {
	void *internal_ptr;
} * vellum_extracted_statements;

/* Opening, configuring and connecting. */
VELLUM_C_API vellum_state vellum_open(const char *path, vellum_database *out_database);
VELLUM_C_API vellum_state vellum_open_ext(const char *path, vellum_database *out_database, vellum_config config,
                                          char **out_error);
VELLUM_C_API vellum_instance_cache vellum_create_instance_cache(void);
VELLUM_C_API vellum_state vellum_get_or_create_from_cache(vellum_instance_cache instance_cache, const char *path,
                                                          vellum_database *out_database, vellum_config config,
                                                          char **out_error);
VELLUM_C_API void vellum_destroy_instance_cache(vellum_instance_cache *instance_cache);
VELLUM_C_API void vellum_close(vellum_database *database);
VELLUM_C_API vellum_state vellum_create_config(vellum_config *out_config);
VELLUM_C_API size_t vellum_config_count(void);
VELLUM_C_API vellum_state vellum_get_config_flag(size_t index, const char **out_name, const char **out_description);
VELLUM_C_API vellum_state vellum_set_config(vellum_config config, const char *name, const char *option);
VELLUM_C_API void vellum_destroy_config(vellum_config *config);
VELLUM_C_API vellum_state vellum_connect(vellum_database database, vellum_connection *out_connection);
VELLUM_C_API void vellum_disconnect(vellum_connection *connection);
VELLUM_C_API void vellum_interrupt(vellum_connection connection);
VELLUM_C_API vellum_query_progress_info vellum_query_progress(vellum_connection connection);
VELLUM_C_API void vellum_connection_get_client_context(vellum_connection connection,
                                                       vellum_client_context *out_context);
VELLUM_C_API idx_t vellum_client_context_get_connection_id(vellum_client_context context);
VELLUM_C_API void vellum_destroy_client_context(vellum_client_context *context);
VELLUM_C_API const char *vellum_library_version(void);
VELLUM_C_API void *vellum_malloc(size_t size);
VELLUM_C_API void vellum_free(void *ptr);

/* Queries and results. */
VELLUM_C_API vellum_state vellum_query(vellum_connection connection, const char *query, vellum_result *out_result);
VELLUM_C_API void vellum_destroy_result(vellum_result *result);
VELLUM_C_API idx_t vellum_column_count(vellum_result *result);
VELLUM_C_API const char *vellum_column_name(vellum_result *result, idx_t col);
VELLUM_C_API vellum_type vellum_column_type(vellum_result *result, idx_t col);
VELLUM_C_API vellum_logical_type vellum_column_logical_type(vellum_result *result, idx_t col);
VELLUM_C_API idx_t vellum_rows_changed(vellum_result *result);
VELLUM_C_API idx_t vellum_row_count(vellum_result *result);
VELLUM_C_API const char *vellum_result_error(vellum_result *result);
VELLUM_C_API vellum_error_type vellum_result_error_type(vellum_result *result);
VELLUM_C_API vellum_statement_type vellum_result_statement_type(vellum_result result);
VELLUM_C_API vellum_result_type vellum_result_return_type(vellum_result result);
VELLUM_C_API bool vellum_result_is_streaming(vellum_result result);
VELLUM_C_API idx_t vellum_result_chunk_count(vellum_result result);
VELLUM_C_API vellum_data_chunk vellum_result_get_chunk(vellum_result result, idx_t chunk_index);
VELLUM_C_API vellum_data_chunk vellum_fetch_chunk(vellum_result result);
VELLUM_C_API vellum_data_chunk vellum_stream_fetch_chunk(vellum_result result);

/* Logical types. */
VELLUM_C_API vellum_logical_type vellum_create_logical_type(vellum_type type);
VELLUM_C_API vellum_logical_type vellum_create_list_type(vellum_logical_type type);
VELLUM_C_API vellum_logical_type vellum_create_array_type(vellum_logical_type type, idx_t array_size);
VELLUM_C_API vellum_logical_type vellum_create_map_type(vellum_logical_type key_type, vellum_logical_type value_type);
VELLUM_C_API vellum_logical_type vellum_create_struct_type(vellum_logical_type *member_types, const char **member_names,
                                                           idx_t member_count);
VELLUM_C_API vellum_logical_type vellum_create_union_type(vellum_logical_type *member_types, const char **member_names,
                                                          idx_t member_count);
VELLUM_C_API vellum_logical_type vellum_create_enum_type(const char **member_names, idx_t member_count);
VELLUM_C_API vellum_logical_type vellum_create_decimal_type(uint8_t width, uint8_t scale);
VELLUM_C_API vellum_type vellum_get_type_id(vellum_logical_type type);
VELLUM_C_API uint8_t vellum_decimal_width(vellum_logical_type type);
VELLUM_C_API uint8_t vellum_decimal_scale(vellum_logical_type type);
VELLUM_C_API vellum_type vellum_decimal_internal_type(vellum_logical_type type);
VELLUM_C_API vellum_type vellum_enum_internal_type(vellum_logical_type type);
VELLUM_C_API uint32_t vellum_enum_dictionary_size(vellum_logical_type type);
VELLUM_C_API char *vellum_enum_dictionary_value(vellum_logical_type type, idx_t index);
VELLUM_C_API vellum_logical_type vellum_list_type_child_type(vellum_logical_type type);
VELLUM_C_API vellum_logical_type vellum_array_type_child_type(vellum_logical_type type);
VELLUM_C_API idx_t vellum_array_type_array_size(vellum_logical_type type);
VELLUM_C_API vellum_logical_type vellum_map_type_key_type(vellum_logical_type type);
VELLUM_C_API vellum_logical_type vellum_map_type_value_type(vellum_logical_type type);
VELLUM_C_API idx_t vellum_struct_type_child_count(vellum_logical_type type);
VELLUM_C_API char *vellum_struct_type_child_name(vellum_logical_type type, idx_t index);
VELLUM_C_API vellum_logical_type vellum_struct_type_child_type(vellum_logical_type type, idx_t index);
VELLUM_C_API idx_t vellum_union_type_member_count(vellum_logical_type type);
VELLUM_C_API char *vellum_union_type_member_name(vellum_logical_type type, idx_t index);
VELLUM_C_API vellum_logical_type vellum_union_type_member_type(vellum_logical_type type, idx_t index);
VELLUM_C_API char *vellum_logical_type_get_alias(vellum_logical_type type);
VELLUM_C_API void vellum_logical_type_set_alias(vellum_logical_type type, const char *alias);
VELLUM_C_API void vellum_destroy_logical_type(vellum_logical_type *type);

/* Data chunks and vectors. */
VELLUM_C_API vellum_data_chunk vellum_create_data_chunk(vellum_logical_type *types, idx_t column_count);
VELLUM_C_API void vellum_destroy_data_chunk(vellum_data_chunk *chunk);
VELLUM_C_API void vellum_data_chunk_reset(vellum_data_chunk chunk);
VELLUM_C_API idx_t vellum_data_chunk_get_column_count(vellum_data_chunk chunk);
VELLUM_C_API vellum_vector vellum_data_chunk_get_vector(vellum_data_chunk chunk, idx_t col_idx);
VELLUM_C_API idx_t vellum_data_chunk_get_size(vellum_data_chunk chunk);
VELLUM_C_API void vellum_data_chunk_set_size(vellum_data_chunk chunk, idx_t size);
VELLUM_C_API idx_t vellum_vector_size(void);
VELLUM_C_API vellum_vector vellum_create_vector(vellum_logical_type type, idx_t capacity);
VELLUM_C_API void vellum_destroy_vector(vellum_vector *vector);
VELLUM_C_API vellum_logical_type vellum_vector_get_column_type(vellum_vector vector);
VELLUM_C_API void *vellum_vector_get_data(vellum_vector vector);
VELLUM_C_API uint64_t *vellum_vector_get_validity(vellum_vector vector);
VELLUM_C_API void vellum_vector_ensure_validity_writable(vellum_vector vector);
VELLUM_C_API void vellum_vector_assign_string_element(vellum_vector vector, idx_t index, const char *str);
VELLUM_C_API void vellum_vector_assign_string_element_len(vellum_vector vector, idx_t index, const char *str,
                                                          idx_t str_len);
VELLUM_C_API vellum_vector vellum_list_vector_get_child(vellum_vector vector);
VELLUM_C_API idx_t vellum_list_vector_get_size(vellum_vector vector);
VELLUM_C_API vellum_state vellum_list_vector_set_size(vellum_vector vector, idx_t size);
VELLUM_C_API vellum_state vellum_list_vector_reserve(vellum_vector vector, idx_t required_capacity);
VELLUM_C_API vellum_vector vellum_struct_vector_get_child(vellum_vector vector, idx_t index);
VELLUM_C_API vellum_vector vellum_array_vector_get_child(vellum_vector vector);
VELLUM_C_API bool vellum_validity_row_is_valid(uint64_t *validity, idx_t row);
VELLUM_C_API void vellum_validity_set_row_validity(uint64_t *validity, idx_t row, bool valid);
VELLUM_C_API void vellum_validity_set_row_invalid(uint64_t *validity, idx_t row);
VELLUM_C_API void vellum_validity_set_row_valid(uint64_t *validity, idx_t row);
VELLUM_C_API vellum_selection_vector vellum_create_selection_vector(idx_t size);
VELLUM_C_API void vellum_destroy_selection_vector(vellum_selection_vector sel);
VELLUM_C_API uint32_t *vellum_selection_vector_get_data_ptr(vellum_selection_vector sel);
VELLUM_C_API void vellum_slice_vector(vellum_vector vector, vellum_selection_vector sel, idx_t len);

/* Prepared and extracted statements. Parameter indexes count from 1. */
VELLUM_C_API vellum_state vellum_prepare(vellum_connection connection, const char *query,
                                         vellum_prepared_statement *out_prepared_statement);
VELLUM_C_API const char *vellum_prepare_error(vellum_prepared_statement prepared_statement);
VELLUM_C_API void vellum_destroy_prepare(vellum_prepared_statement *prepared_statement);
VELLUM_C_API idx_t vellum_nparams(vellum_prepared_statement prepared_statement);
VELLUM_C_API const char *vellum_parameter_name(vellum_prepared_statement prepared_statement, idx_t index);
VELLUM_C_API vellum_type vellum_param_type(vellum_prepared_statement prepared_statement, idx_t param_idx);
VELLUM_C_API vellum_logical_type vellum_param_logical_type(vellum_prepared_statement prepared_statement,
                                                           idx_t param_idx);
VELLUM_C_API vellum_state vellum_bind_parameter_index(vellum_prepared_statement prepared_statement,
                                                      idx_t *param_idx_out, const char *name);
VELLUM_C_API vellum_state vellum_clear_bindings(vellum_prepared_statement prepared_statement);
VELLUM_C_API vellum_statement_type vellum_prepared_statement_type(vellum_prepared_statement statement);
VELLUM_C_API idx_t vellum_prepared_statement_column_count(vellum_prepared_statement prepared_statement);
VELLUM_C_API const char *vellum_prepared_statement_column_name(vellum_prepared_statement prepared_statement,
                                                               idx_t col_idx);
VELLUM_C_API vellum_type vellum_prepared_statement_column_type(vellum_prepared_statement prepared_statement,
                                                               idx_t col_idx);
VELLUM_C_API vellum_logical_type
vellum_prepared_statement_column_logical_type(vellum_prepared_statement prepared_statement, idx_t col_idx);
VELLUM_C_API vellum_state vellum_bind_boolean(vellum_prepared_statement prepared_statement, idx_t param_idx, bool val);
VELLUM_C_API vellum_state vellum_bind_int8(vellum_prepared_statement prepared_statement, idx_t param_idx, int8_t val);
VELLUM_C_API vellum_state vellum_bind_int16(vellum_prepared_statement prepared_statement, idx_t param_idx, int16_t val);
VELLUM_C_API vellum_state vellum_bind_int32(vellum_prepared_statement prepared_statement, idx_t param_idx, int32_t val);
VELLUM_C_API vellum_state vellum_bind_int64(vellum_prepared_statement prepared_statement, idx_t param_idx, int64_t val);
VELLUM_C_API vellum_state vellum_bind_hugeint(vellum_prepared_statement prepared_statement, idx_t param_idx,
                                              vellum_hugeint val);
VELLUM_C_API vellum_state vellum_bind_uhugeint(vellum_prepared_statement prepared_statement, idx_t param_idx,
                                               vellum_uhugeint val);
VELLUM_C_API vellum_state vellum_bind_uint8(vellum_prepared_statement prepared_statement, idx_t param_idx, uint8_t val);
VELLUM_C_API vellum_state vellum_bind_uint16(vellum_prepared_statement prepared_statement, idx_t param_idx,
                                             uint16_t val);
VELLUM_C_API vellum_state vellum_bind_uint32(vellum_prepared_statement prepared_statement, idx_t param_idx,
                                             uint32_t val);
VELLUM_C_API vellum_state vellum_bind_uint64(vellum_prepared_statement prepared_statement, idx_t param_idx,
                                             uint64_t val);
VELLUM_C_API vellum_state vellum_bind_float(vellum_prepared_statement prepared_statement, idx_t param_idx, float val);
VELLUM_C_API vellum_state vellum_bind_double(vellum_prepared_statement prepared_statement, idx_t param_idx, double val);
VELLUM_C_API vellum_state vellum_bind_date(vellum_prepared_statement prepared_statement, idx_t param_idx,
                                           vellum_date val);
VELLUM_C_API vellum_state vellum_bind_time(vellum_prepared_statement prepared_statement, idx_t param_idx,
                                           vellum_time val);
VELLUM_C_API vellum_state vellum_bind_timestamp(vellum_prepared_statement prepared_statement, idx_t param_idx,
                                                vellum_timestamp val);
VELLUM_C_API vellum_state vellum_bind_timestamp_tz(vellum_prepared_statement prepared_statement, idx_t param_idx,
                                                   vellum_timestamp val);
VELLUM_C_API vellum_state vellum_bind_interval(vellum_prepared_statement prepared_statement, idx_t param_idx,
                                               vellum_interval val);
VELLUM_C_API vellum_state vellum_bind_varchar(vellum_prepared_statement prepared_statement, idx_t param_idx,
                                              const char *val);
VELLUM_C_API vellum_state vellum_bind_varchar_length(vellum_prepared_statement prepared_statement, idx_t param_idx,
                                                     const char *val, idx_t length);
VELLUM_C_API vellum_state vellum_bind_decimal(vellum_prepared_statement prepared_statement, idx_t param_idx,
                                              vellum_decimal val);
VELLUM_C_API vellum_state vellum_bind_blob(vellum_prepared_statement prepared_statement, idx_t param_idx,
                                           const void *data, idx_t length);
VELLUM_C_API vellum_state vellum_bind_null(vellum_prepared_statement prepared_statement, idx_t param_idx);
VELLUM_C_API vellum_state vellum_execute_prepared(vellum_prepared_statement prepared_statement,
                                                  vellum_result *out_result);
VELLUM_C_API vellum_state vellum_execute_prepared_streaming(vellum_prepared_statement prepared_statement,
                                                            vellum_result *out_result);
VELLUM_C_API idx_t vellum_extract_statements(vellum_connection connection, const char *query,
                                             vellum_extracted_statements *out_extracted_statements);
VELLUM_C_API const char *vellum_extract_statements_error(vellum_extracted_statements extracted_statements);
VELLUM_C_API vellum_state vellum_prepare_extracted_statement(vellum_connection connection,
                                                             vellum_extracted_statements extracted_statements,
                                                             idx_t index,
                                                             vellum_prepared_statement *out_prepared_statement);
VELLUM_C_API void vellum_destroy_extracted(vellum_extracted_statements *extracted_statements);

#ifdef __cplusplus
}
#endif

#endif
