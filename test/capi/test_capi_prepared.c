#include "capi_check.h"
#include "vellum.h"

static void test_prepare_failure(vellum_connection con) {
	vellum_prepared_statement stmt = NULL;
	CHECK(vellum_prepare(con, "SELEC ?", &stmt) == VellumError);
	CHECK(stmt != NULL);
	CHECK(vellum_prepare_error(stmt) != NULL && strstr(vellum_prepare_error(stmt), "syntax error") != NULL);
	CHECK(vellum_nparams(stmt) == 0);
	CHECK(vellum_prepared_statement_type(stmt) == VELLUM_STATEMENT_TYPE_INVALID);
	CHECK(vellum_bind_int32(stmt, 1, 1) == VellumError);
	vellum_result res;
	memset(&res, 0xCD, sizeof(res));
	CHECK(vellum_execute_prepared(stmt, &res) == VellumError);
	CHECK(res.column_count == 0xCDCDCDCDCDCDCDCDULL);
	vellum_destroy_prepare(&stmt);
	vellum_destroy_prepare(&stmt);
	CHECK(stmt == NULL);
	CHECK(vellum_prepare(con, NULL, &stmt) == VellumError && stmt == NULL);
	CHECK(vellum_prepare(NULL, "SELECT 1", &stmt) == VellumError && stmt == NULL);
	CHECK(vellum_prepare_error(NULL) == NULL);
}

static void test_positional_parameters(vellum_connection con) {
	vellum_prepared_statement stmt = NULL;
	CHECK(vellum_prepare(con, "SELECT ?::INTEGER + ?::INTEGER AS total", &stmt) == VellumSuccess);
	CHECK(vellum_prepare_error(stmt) == NULL);
	CHECK(vellum_nparams(stmt) == 2);
	const char *name = vellum_parameter_name(stmt, 1);
	CHECK_STR(name, "1");
	vellum_free((void *)name);
	name = vellum_parameter_name(stmt, 2);
	CHECK_STR(name, "2");
	vellum_free((void *)name);
	CHECK(vellum_parameter_name(stmt, 0) == NULL && vellum_parameter_name(stmt, 3) == NULL);
	CHECK(vellum_prepared_statement_type(stmt) == VELLUM_STATEMENT_TYPE_SELECT);
	CHECK(vellum_prepared_statement_column_count(stmt) == 1);
	name = vellum_prepared_statement_column_name(stmt, 0);
	CHECK_STR(name, "total");
	vellum_free((void *)name);
	CHECK(vellum_prepared_statement_column_type(stmt, 0) == VELLUM_TYPE_INTEGER);
	CHECK(vellum_prepared_statement_column_name(stmt, 1) == NULL);

	/* A missing parameter is named in the error. */
	CHECK(vellum_bind_int32(stmt, 1, 40) == VellumSuccess);
	vellum_result res;
	CHECK(vellum_execute_prepared(stmt, &res) == VellumError);
	CHECK(vellum_result_error(&res) != NULL && strstr(vellum_result_error(&res), "2") != NULL);
	vellum_destroy_result(&res);

	CHECK(vellum_bind_int32(stmt, 2, 2) == VellumSuccess);
	CHECK(vellum_execute_prepared(stmt, &res) == VellumSuccess);
	vellum_data_chunk chunk = vellum_result_get_chunk(res, 0);
	CHECK(chunk != NULL);
	if (chunk) {
		CHECK(((int32_t *)vellum_vector_get_data(vellum_data_chunk_get_vector(chunk, 0)))[0] == 42);
	}
	vellum_destroy_data_chunk(&chunk);
	vellum_destroy_result(&res);

	/* The values stay bound: a second execution reuses them. */
	CHECK(vellum_execute_prepared(stmt, NULL) == VellumSuccess);

	/* An index out of range is rejected, and the error stays after later good binds. */
	CHECK(vellum_bind_int32(stmt, 3, 1) == VellumError);
	CHECK_STR(vellum_prepare_error(stmt),
	          "Invalid Input Error: Can not bind to parameter number 3, statement only has 2 parameter(s)");
	CHECK(vellum_bind_int32(stmt, 0, 1) == VellumError);
	CHECK(vellum_bind_int32(stmt, 1, 1) == VellumSuccess);
	CHECK(vellum_prepare_error(stmt) != NULL);

	CHECK(vellum_clear_bindings(stmt) == VellumSuccess);
	CHECK(vellum_execute_prepared(stmt, &res) == VellumError);
	vellum_destroy_result(&res);
	vellum_destroy_prepare(&stmt);
}

/* Runs a statement of one parameter and checks the type its result column took. */
static void check_bound_type(vellum_prepared_statement stmt, vellum_type expected) {
	vellum_result res;
	CHECK(vellum_execute_prepared(stmt, &res) == VellumSuccess);
	CHECK(vellum_column_type(&res, 0) == expected);
	vellum_destroy_result(&res);
}

static void test_typed_binds(vellum_connection con) {
	vellum_prepared_statement stmt = NULL;
	CHECK(vellum_prepare(con, "SELECT $1 AS v", &stmt) == VellumSuccess);
	CHECK(vellum_bind_varchar(stmt, 1, "\xff\xfe") == VellumError);
	CHECK(vellum_bind_varchar(stmt, 1, NULL) == VellumSuccess);
	CHECK(vellum_bind_varchar_length(stmt, 1, NULL, 3) == VellumError);
	CHECK(vellum_bind_varchar_length(stmt, 1, "abcdef", 3) == VellumSuccess);
	vellum_result res;
	CHECK(vellum_execute_prepared(stmt, &res) == VellumSuccess);
	CHECK(vellum_column_type(&res, 0) == VELLUM_TYPE_VARCHAR);
	vellum_data_chunk chunk = vellum_result_get_chunk(res, 0);
	if (chunk) {
		vellum_string_t *s = (vellum_string_t *)vellum_vector_get_data(vellum_data_chunk_get_vector(chunk, 0));
		CHECK(s[0].value.inlined.length == 3 && memcmp(s[0].value.inlined.inlined, "abc", 3) == 0);
	}
	vellum_destroy_data_chunk(&chunk);
	vellum_destroy_result(&res);

	vellum_decimal dec;
	dec.width = 4;
	dec.scale = 1;
	dec.value.lower = 100000;
	dec.value.upper = 0;
	CHECK(vellum_bind_decimal(stmt, 1, dec) == VellumError);
	dec.width = 18;
	CHECK(vellum_bind_decimal(stmt, 1, dec) == VellumSuccess);
	check_bound_type(stmt, VELLUM_TYPE_DECIMAL);

	CHECK(vellum_bind_boolean(stmt, 1, true) == VellumSuccess);
	check_bound_type(stmt, VELLUM_TYPE_BOOLEAN);
	CHECK(vellum_bind_int64(stmt, 1, -5) == VellumSuccess);
	check_bound_type(stmt, VELLUM_TYPE_BIGINT);
	CHECK(vellum_bind_uint8(stmt, 1, 200) == VellumSuccess);
	check_bound_type(stmt, VELLUM_TYPE_UTINYINT);
	CHECK(vellum_bind_double(stmt, 1, 2.5) == VellumSuccess);
	check_bound_type(stmt, VELLUM_TYPE_DOUBLE);
	vellum_hugeint huge = {1, 1};
	CHECK(vellum_bind_hugeint(stmt, 1, huge) == VellumSuccess);
	check_bound_type(stmt, VELLUM_TYPE_HUGEINT);
	vellum_date date = {19000};
	CHECK(vellum_bind_date(stmt, 1, date) == VellumSuccess);
	check_bound_type(stmt, VELLUM_TYPE_DATE);
	vellum_interval interval = {1, 2, 3};
	CHECK(vellum_bind_interval(stmt, 1, interval) == VellumSuccess);
	check_bound_type(stmt, VELLUM_TYPE_INTERVAL);
	CHECK(vellum_bind_blob(stmt, 1, "\x01\x02", 2) == VellumSuccess);
	check_bound_type(stmt, VELLUM_TYPE_BLOB);
	CHECK(vellum_bind_blob(stmt, 1, NULL, 2) == VellumError);
	CHECK(vellum_bind_null(stmt, 1) == VellumSuccess);
	CHECK(vellum_execute_prepared(stmt, NULL) == VellumSuccess);
	vellum_destroy_prepare(&stmt);
}

static void test_named_parameters(vellum_connection con) {
	vellum_prepared_statement stmt = NULL;
	CHECK(vellum_prepare(con, "SELECT $answer::INTEGER AS a", &stmt) == VellumSuccess);
	idx_t index = 0;
	CHECK(vellum_bind_parameter_index(stmt, &index, "ANSWER") == VellumSuccess);
	CHECK(index == 1);
	CHECK(vellum_bind_parameter_index(stmt, &index, "other") == VellumError);
	CHECK(vellum_bind_parameter_index(stmt, NULL, "answer") == VellumError);
	vellum_destroy_prepare(&stmt);
}

static void test_extracted_statements(vellum_connection con) {
	vellum_extracted_statements extracted = NULL;
	CHECK(vellum_extract_statements(con, "SELECT 1; SELECT 'two' AS second", &extracted) == 2);
	CHECK(vellum_extract_statements_error(extracted) == NULL);
	vellum_prepared_statement stmt = NULL;
	CHECK(vellum_prepare_extracted_statement(con, extracted, 1, &stmt) == VellumSuccess);
	const char *name = vellum_prepared_statement_column_name(stmt, 0);
	CHECK_STR(name, "second");
	vellum_free((void *)name);
	vellum_destroy_prepare(&stmt);
	CHECK(vellum_prepare_extracted_statement(con, extracted, 1, &stmt) == VellumError);
	CHECK(stmt == NULL);
	CHECK(vellum_prepare_extracted_statement(con, extracted, 2, &stmt) == VellumError);
	vellum_destroy_extracted(&extracted);
	vellum_destroy_extracted(&extracted);
	CHECK(extracted == NULL);

	CHECK(vellum_extract_statements(con, "", &extracted) == 0);
	CHECK(vellum_extract_statements_error(extracted) == NULL);
	vellum_destroy_extracted(&extracted);

	CHECK(vellum_extract_statements(con, "SELECT 1; SELEC 2", &extracted) == 0);
	CHECK(vellum_extract_statements_error(extracted) != NULL);
	vellum_destroy_extracted(&extracted);
	CHECK(vellum_extract_statements(con, NULL, &extracted) == 0);
}

void test_prepared_statements(void) {
	vellum_database db = NULL;
	vellum_connection con = NULL;
	CHECK(vellum_open(NULL, &db) == VellumSuccess);
	CHECK(vellum_connect(db, &con) == VellumSuccess);
	test_prepare_failure(con);
	test_positional_parameters(con);
	test_typed_binds(con);
	test_named_parameters(con);
	test_extracted_statements(con);
	vellum_disconnect(&con);
	vellum_close(&db);
}
