#define _GNU_SOURCE
#include "capi_check.h"
#include "vellum.h"

#include <dlfcn.h>
#include <stdlib.h>

int capi_passed = 0;
int capi_failed = 0;

static vellum_connection open_memory(vellum_database *db) {
	vellum_connection con = NULL;
	CHECK(vellum_open(NULL, db) == VellumSuccess);
	CHECK(vellum_connect(*db, &con) == VellumSuccess);
	return con;
}

static void test_open_and_connect(void) {
	vellum_database db1 = NULL, db2 = NULL;
	vellum_connection con1 = NULL, con2 = NULL;
	CHECK(vellum_open(NULL, &db1) == VellumSuccess);
	CHECK(vellum_open(":memory:", &db2) == VellumSuccess);
	CHECK(db1 && db2 && db1 != db2);
	CHECK(vellum_connect(db1, &con1) == VellumSuccess);
	CHECK(vellum_connect(db2, &con2) == VellumSuccess);
	CHECK(vellum_connect(NULL, &con2) == VellumError);
	CHECK(vellum_connect(db1, NULL) == VellumError);

	/* The database lives on while a connection made from it does. */
	vellum_close(&db1);
	CHECK(db1 == NULL);
	vellum_close(&db1);
	vellum_result res;
	CHECK(vellum_query(con1, "SELECT 1", &res) == VellumSuccess);
	vellum_destroy_result(&res);

	vellum_query_progress_info progress = vellum_query_progress(con1);
	CHECK(progress.percentage == -1 && progress.rows_processed == 0 && progress.total_rows_to_process == 0);
	progress = vellum_query_progress(NULL);
	CHECK(progress.percentage == -1);

	vellum_client_context ctx1 = NULL, ctx2 = NULL;
	vellum_connection_get_client_context(con1, &ctx1);
	vellum_connection_get_client_context(con2, &ctx2);
	CHECK(ctx1 && ctx2);
	CHECK(vellum_client_context_get_connection_id(ctx1) == vellum_client_context_get_connection_id(ctx1));
	vellum_destroy_client_context(&ctx1);
	vellum_destroy_client_context(&ctx1);
	vellum_destroy_client_context(&ctx2);
	CHECK(ctx1 == NULL);

	vellum_interrupt(NULL);
	vellum_disconnect(&con1);
	vellum_disconnect(&con1);
	CHECK(con1 == NULL);
	vellum_disconnect(&con2);
	vellum_close(&db2);
	CHECK_STR(vellum_library_version(), "r1.4.3");
}

static void test_open_errors(void) {
	vellum_database db = NULL;
	char *error = NULL;
	CHECK(vellum_open_ext("/nonexistent_vellum_dir/sub/x.db", &db, NULL, &error) == VellumError);
	CHECK(db == NULL);
	CHECK(error != NULL && strlen(error) > 0);
	vellum_free(error);
	/* Without an error out-parameter nothing is allocated. */
	CHECK(vellum_open_ext("/nonexistent_vellum_dir/sub/x.db", &db, NULL, NULL) == VellumError);

	vellum_instance_cache cache = vellum_create_instance_cache();
	error = NULL;
	CHECK(vellum_get_or_create_from_cache(NULL, ":memory:", &db, NULL, &error) == VellumError);
	CHECK_STR(error, "instance cache cannot be nullptr");
	vellum_free(error);
	vellum_destroy_instance_cache(&cache);
	vellum_destroy_instance_cache(&cache);
	CHECK(cache == NULL);
}

static void test_config(void) {
	vellum_config config = NULL;
	CHECK(vellum_create_config(NULL) == VellumError);
	CHECK(vellum_create_config(&config) == VellumSuccess);
	/* An unknown name is accepted here; only the open can tell it from a plug-in's option. */
	vellum_config unknown = NULL;
	CHECK(vellum_create_config(&unknown) == VellumSuccess);
	CHECK(vellum_set_config(unknown, "no_such_option_anywhere", "x") == VellumSuccess);
	vellum_destroy_config(&unknown);
	CHECK(vellum_set_config(config, "threads", "not a number") == VellumError);
	CHECK(vellum_set_config(config, "threads", "2") == VellumSuccess);
	CHECK(vellum_set_config(NULL, "threads", "2") == VellumError);
	CHECK(vellum_set_config(config, NULL, "2") == VellumError);
	CHECK(vellum_set_config(config, "threads", NULL) == VellumError);

	/* Options, then their aliases, then the settings of known plug-ins not loaded yet. */
	size_t count = vellum_config_count();
	CHECK(count > 100);
	const char *name = NULL, *description = NULL;
	CHECK(vellum_get_config_flag(0, &name, &description) == VellumSuccess);
	CHECK(name && description);
	CHECK(vellum_get_config_flag(count - 1, NULL, NULL) == VellumSuccess);
	name = NULL;
	CHECK(vellum_get_config_flag(count, &name, NULL) == VellumError);
	CHECK(name == NULL);
	size_t first_plugin_setting = count;
	for (size_t i = 0; i < count; i++) {
		CHECK(vellum_get_config_flag(i, &name, &description) == VellumSuccess);
		if (strcmp(name, "auto_fallback_to_full_download") == 0) {
			first_plugin_setting = i;
			CHECK_STR(description, "longwire");
			break;
		}
	}
	CHECK(first_plugin_setting < count);
	CHECK(vellum_get_config_flag(first_plugin_setting - 1, &name, &description) == VellumSuccess);
	CHECK_STR(name, "worker_threads");
	CHECK(description != NULL && strlen(description) > 0);

	/* The configuration may go right after the open: the database keeps its own copy. */
	vellum_database db = NULL;
	char *error = NULL;
	CHECK(vellum_open_ext(NULL, &db, config, &error) == VellumSuccess);
	CHECK(error == NULL);
	vellum_destroy_config(&config);
	vellum_destroy_config(&config);
	CHECK(config == NULL);
	vellum_connection con = NULL;
	CHECK(vellum_connect(db, &con) == VellumSuccess);
	vellum_result res;
	CHECK(vellum_query(con, "SELECT 42::BIGINT", &res) == VellumSuccess);
	vellum_data_chunk chunk = vellum_result_get_chunk(res, 0);
	CHECK(chunk != NULL);
	if (chunk) {
		int64_t *values = (int64_t *)vellum_vector_get_data(vellum_data_chunk_get_vector(chunk, 0));
		CHECK(values[0] == 42);
	}
	vellum_destroy_data_chunk(&chunk);
	vellum_destroy_result(&res);
	vellum_disconnect(&con);
	vellum_close(&db);
}

static const char *string_of(vellum_string_t *s, char *buffer) {
	uint32_t len = s->value.inlined.length;
	const char *src = len <= 12 ? s->value.inlined.inlined : s->value.pointer.ptr;
	memcpy(buffer, src, len);
	buffer[len] = '\0';
	return buffer;
}

static void test_query_results(void) {
	vellum_database db = NULL;
	vellum_connection con = open_memory(&db);
	vellum_result res;
	CHECK(vellum_query(con, "SELECT 42::INTEGER AS answer, 'a string longer than twelve' AS s, NULL::BIGINT AS n",
	                   &res) == VellumSuccess);
	CHECK(res.error_message == NULL);
	CHECK(vellum_column_count(&res) == 3 && res.column_count == 3);
	CHECK_STR(vellum_column_name(&res, 0), "answer");
	CHECK_STR(vellum_column_name(&res, 1), "s");
	CHECK(vellum_column_name(&res, 3) == NULL);
	CHECK(vellum_column_type(&res, 0) == VELLUM_TYPE_INTEGER);
	CHECK(vellum_column_type(&res, 1) == VELLUM_TYPE_VARCHAR);
	CHECK(vellum_column_type(&res, 2) == VELLUM_TYPE_BIGINT);
	CHECK(vellum_column_type(&res, 3) == VELLUM_TYPE_INVALID);
	vellum_logical_type type = vellum_column_logical_type(&res, 1);
	CHECK(vellum_get_type_id(type) == VELLUM_TYPE_VARCHAR);
	vellum_destroy_logical_type(&type);
	CHECK(vellum_column_logical_type(&res, 7) == NULL);
	CHECK(vellum_row_count(&res) == 1);
	CHECK(vellum_rows_changed(&res) == 0);
	CHECK(vellum_result_error(&res) == NULL);
	CHECK(vellum_result_error_type(&res) == VELLUM_ERROR_INVALID);
	CHECK(vellum_result_statement_type(res) == VELLUM_STATEMENT_TYPE_SELECT);
	CHECK(vellum_result_return_type(res) == VELLUM_RESULT_TYPE_QUERY_RESULT);
	CHECK(!vellum_result_is_streaming(res));
	CHECK(vellum_result_chunk_count(res) == 1);

	vellum_data_chunk first = vellum_result_get_chunk(res, 0);
	vellum_data_chunk second = vellum_result_get_chunk(res, 0);
	CHECK(first && second && first != second);
	CHECK(vellum_result_get_chunk(res, 1) == NULL);
	if (first && second) {
		CHECK(vellum_data_chunk_get_size(first) == 1 && vellum_data_chunk_get_column_count(first) == 3);
		int32_t *answers = (int32_t *)vellum_vector_get_data(vellum_data_chunk_get_vector(first, 0));
		CHECK(answers[0] == 42);
		/* The chunks are independent copies. */
		answers[0] = 7;
		int32_t *other = (int32_t *)vellum_vector_get_data(vellum_data_chunk_get_vector(second, 0));
		CHECK(other[0] == 42);
		char buffer[64];
		vellum_string_t *strings = (vellum_string_t *)vellum_vector_get_data(vellum_data_chunk_get_vector(first, 1));
		CHECK_STR(string_of(&strings[0], buffer), "a string longer than twelve");
		uint64_t *validity = vellum_vector_get_validity(vellum_data_chunk_get_vector(first, 2));
		CHECK(!vellum_validity_row_is_valid(validity, 0));
		CHECK(vellum_validity_row_is_valid(vellum_vector_get_validity(vellum_data_chunk_get_vector(first, 0)), 0));
	}
	/* The streaming-only fetch refuses a materialized result; the general one reads it. */
	CHECK(vellum_stream_fetch_chunk(res) == NULL);
	vellum_data_chunk fetched = vellum_fetch_chunk(res);
	CHECK(fetched != NULL && vellum_data_chunk_get_size(fetched) == 1);
	CHECK(vellum_fetch_chunk(res) == NULL);
	vellum_destroy_data_chunk(&fetched);

	/* Chunks outlive their result. */
	vellum_destroy_result(&res);
	CHECK(res.internal_data == NULL && res.column_count == 0);
	vellum_destroy_result(&res);
	CHECK(vellum_column_count(&res) == 0 && vellum_row_count(&res) == 0 && vellum_column_name(&res, 0) == NULL);
	CHECK(vellum_result_get_chunk(res, 0) == NULL && vellum_fetch_chunk(res) == NULL);
	if (second) {
		int32_t *other = (int32_t *)vellum_vector_get_data(vellum_data_chunk_get_vector(second, 0));
		CHECK(other[0] == 42);
	}
	vellum_destroy_data_chunk(&first);
	vellum_destroy_data_chunk(&second);
	vellum_destroy_data_chunk(&second);
	CHECK(second == NULL);

	/* More rows than one vector holds arrive in several chunks, in order. */
	CHECK(vellum_query(con, "SELECT * FROM range(5000)", &res) == VellumSuccess);
	idx_t chunks = vellum_result_chunk_count(res);
	CHECK(chunks >= 3);
	CHECK(vellum_row_count(&res) == 5000);
	int64_t expected = 0;
	int ordered = 1;
	for (idx_t c = 0; c < chunks; c++) {
		vellum_data_chunk chunk = vellum_result_get_chunk(res, c);
		int64_t *values = (int64_t *)vellum_vector_get_data(vellum_data_chunk_get_vector(chunk, 0));
		for (idx_t r = 0; r < vellum_data_chunk_get_size(chunk); r++) {
			ordered &= values[r] == expected++;
		}
		vellum_destroy_data_chunk(&chunk);
	}
	CHECK(ordered && expected == 5000);
	vellum_destroy_result(&res);

	/* Several statements in one text all run; a failing one fails the call. */
	CHECK(vellum_query(con, "SELECT 1; SELECT 'x' AS last_one", &res) == VellumSuccess);
	vellum_destroy_result(&res);
	CHECK(vellum_query(con, "SELECT 1; SELECT * FROM no_such_table", &res) == VellumError);
	vellum_destroy_result(&res);

	/* Without an out record the state is still reported. */
	CHECK(vellum_query(con, "SELECT 1", NULL) == VellumSuccess);
	CHECK(vellum_query(con, "SELEC 1", NULL) == VellumError);

	vellum_disconnect(&con);
	vellum_close(&db);
}

static void test_query_errors(void) {
	vellum_database db = NULL;
	vellum_connection con = open_memory(&db);
	vellum_result res;
	CHECK(vellum_query(con, "SELEC 1", &res) == VellumError);
	CHECK(res.error_message != NULL);
	CHECK(res.error_message == vellum_result_error(&res));
	CHECK(strstr(vellum_result_error(&res), "syntax error") != NULL);
	CHECK(vellum_result_error_type(&res) == VELLUM_ERROR_PARSER);
	CHECK(vellum_column_count(&res) == 0);
	CHECK(vellum_result_return_type(res) == VELLUM_RESULT_TYPE_INVALID);
	CHECK(vellum_result_statement_type(res) == VELLUM_STATEMENT_TYPE_INVALID);
	CHECK(vellum_result_chunk_count(res) == 0);
	CHECK(vellum_result_get_chunk(res, 0) == NULL);
	CHECK(vellum_fetch_chunk(res) == NULL);
	vellum_destroy_result(&res);

	CHECK(vellum_query(con, "SELECT * FROM no_such_table", &res) == VellumError);
	CHECK(vellum_result_error_type(&res) == VELLUM_ERROR_CATALOG);
	CHECK(strstr(vellum_result_error(&res), "no_such_table") != NULL);
	vellum_destroy_result(&res);

	/* A null text leaves the record untouched. */
	memset(&res, 0xAB, sizeof(res));
	CHECK(vellum_query(con, NULL, &res) == VellumError);
	CHECK(res.column_count == 0xABABABABABABABABULL);
	CHECK(vellum_query(NULL, "SELECT 1", NULL) == VellumError);

	CHECK(vellum_column_count(NULL) == 0);
	CHECK(vellum_result_error(NULL) == NULL);
	vellum_disconnect(&con);
	vellum_close(&db);
}

/* The library must not change how the host's own malloc and free pair up: the host keeps
 * the C library's allocator, and memory crosses between the host and the API freely. */
static void test_allocator_pairing(void) {
	void *host_malloc = dlsym(RTLD_DEFAULT, "malloc");
	void *host_free = dlsym(RTLD_DEFAULT, "free");
	Dl_info malloc_info, free_info;
	CHECK(host_malloc && dladdr(host_malloc, &malloc_info));
	CHECK(host_free && dladdr(host_free, &free_info));
	CHECK(strstr(malloc_info.dli_fname, "jemalloc") == NULL);
	CHECK_STR(malloc_info.dli_fname, free_info.dli_fname);

	char *from_api = vellum_malloc(64);
	CHECK(from_api != NULL);
	memset(from_api, 1, 64);
	free(from_api);
	char *from_host = malloc(64);
	vellum_free(from_host);
	vellum_free(NULL);

	/* An error text made by the API goes back through the host's free. */
	char *error = NULL;
	vellum_database db = NULL;
	CHECK(vellum_open_ext("/nonexistent_vellum_dir/sub/x.db", &db, NULL, &error) == VellumError);
	free(error);
}

int main(void) {
	test_open_and_connect();
	test_open_errors();
	test_config();
	test_query_results();
	test_query_errors();
	test_allocator_pairing();
	test_logical_types();
	test_data_chunks();
	test_prepared_statements();
	test_interrupt();
	printf("%d passed, %d failed\n", capi_passed, capi_failed);
	return capi_failed == 0 ? 0 : 1;
}
