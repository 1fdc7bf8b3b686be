#include "capi_check.h"
#include "vellum.h"

static void test_chunk_lifecycle(void) {
	vellum_logical_type types[2];
	types[0] = vellum_create_logical_type(VELLUM_TYPE_BIGINT);
	types[1] = vellum_create_logical_type(VELLUM_TYPE_VARCHAR);
	CHECK(vellum_create_data_chunk(NULL, 2) == NULL);
	vellum_data_chunk none = vellum_create_data_chunk(types, 0);
	CHECK(none != NULL && vellum_data_chunk_get_column_count(none) == 0);
	vellum_destroy_data_chunk(&none);

	vellum_data_chunk chunk = vellum_create_data_chunk(types, 2);
	CHECK(chunk != NULL);
	CHECK(vellum_data_chunk_get_column_count(chunk) == 2);
	CHECK(vellum_data_chunk_get_size(chunk) == 0);
	CHECK(vellum_data_chunk_get_vector(chunk, 2) == NULL);
	CHECK(vellum_vector_size() == 2048);

	vellum_vector numbers = vellum_data_chunk_get_vector(chunk, 0);
	vellum_vector strings = vellum_data_chunk_get_vector(chunk, 1);
	vellum_logical_type column_type = vellum_vector_get_column_type(strings);
	CHECK(vellum_get_type_id(column_type) == VELLUM_TYPE_VARCHAR);
	vellum_destroy_logical_type(&column_type);

	int64_t *data = (int64_t *)vellum_vector_get_data(numbers);
	for (int i = 0; i < 100; i++) {
		data[i] = i * 3;
	}
	/* Writing NULLs: make the bitmap writable, then fetch it again. */
	vellum_vector_ensure_validity_writable(numbers);
	uint64_t *validity = vellum_vector_get_validity(numbers);
	CHECK(validity != NULL);
	vellum_validity_set_row_invalid(validity, 65);
	CHECK(!vellum_validity_row_is_valid(validity, 65));
	CHECK(vellum_validity_row_is_valid(validity, 64));
	CHECK((validity[1] & 2) == 0);
	vellum_validity_set_row_validity(validity, 65, true);
	CHECK(vellum_validity_row_is_valid(validity, 65));
	vellum_validity_set_row_validity(validity, 3, false);
	CHECK(!vellum_validity_row_is_valid(validity, 3));
	CHECK(vellum_validity_row_is_valid(NULL, 3));
	vellum_validity_set_row_invalid(NULL, 3);

	vellum_vector_assign_string_element(strings, 0, "short");
	vellum_vector_assign_string_element(strings, 1, "a string kept in the vector's heap");
	vellum_vector_assign_string_element_len(strings, 2, "abc\0def", 7);
	vellum_string_t *entries = (vellum_string_t *)vellum_vector_get_data(strings);
	CHECK(entries[0].value.inlined.length == 5 && memcmp(entries[0].value.inlined.inlined, "short", 5) == 0);
	CHECK(entries[1].value.pointer.length == 34 &&
	      memcmp(entries[1].value.pointer.ptr, "a string kept in the vector's heap", 34) == 0);
	CHECK(entries[2].value.inlined.length == 7);
	/* A string into a non-string column is refused without raising. */
	vellum_vector_assign_string_element(numbers, 0, "x");
	CHECK(data[0] == 0);

	vellum_data_chunk_set_size(chunk, 100);
	CHECK(vellum_data_chunk_get_size(chunk) == 100);
	vellum_data_chunk_set_size(chunk, 5000);
	CHECK(vellum_data_chunk_get_size(chunk) == 100);
	vellum_data_chunk_reset(chunk);
	CHECK(vellum_data_chunk_get_size(chunk) == 0);

	vellum_destroy_data_chunk(&chunk);
	vellum_destroy_data_chunk(&chunk);
	CHECK(chunk == NULL);
	CHECK(vellum_data_chunk_get_size(NULL) == 0 && vellum_data_chunk_get_vector(NULL, 0) == NULL);
	vellum_destroy_logical_type(&types[0]);
	vellum_destroy_logical_type(&types[1]);
}

static void test_unusable_column_types(void) {
	vellum_logical_type any = vellum_create_logical_type(VELLUM_TYPE_ANY);
	vellum_logical_type list_of_any = vellum_create_list_type(any);
	vellum_logical_type invalid = vellum_create_logical_type(VELLUM_TYPE_INVALID);
	const char *names[] = {"bad"};
	vellum_logical_type struct_of_invalid = vellum_create_struct_type(&invalid, names, 1);
	CHECK(vellum_create_data_chunk(&any, 1) == NULL);
	CHECK(vellum_create_data_chunk(&list_of_any, 1) == NULL);
	CHECK(vellum_create_data_chunk(&struct_of_invalid, 1) == NULL);
	vellum_destroy_logical_type(&any);
	vellum_destroy_logical_type(&list_of_any);
	vellum_destroy_logical_type(&invalid);
	vellum_destroy_logical_type(&struct_of_invalid);
}

static void test_nested_vectors(void) {
	vellum_logical_type integer = vellum_create_logical_type(VELLUM_TYPE_INTEGER);
	vellum_logical_type list = vellum_create_list_type(integer);
	const char *names[] = {"a", "b"};
	vellum_logical_type members[] = {integer, list};
	vellum_logical_type st = vellum_create_struct_type(members, names, 2);
	vellum_logical_type array = vellum_create_array_type(integer, 3);
	vellum_logical_type types[] = {list, st, array};
	vellum_data_chunk chunk = vellum_create_data_chunk(types, 3);
	CHECK(chunk != NULL);

	/* A list column: reserve the child rows, write them, then set the child size. */
	vellum_vector lists = vellum_data_chunk_get_vector(chunk, 0);
	CHECK(vellum_list_vector_reserve(lists, 5000) == VellumSuccess);
	vellum_vector child = vellum_list_vector_get_child(lists);
	int32_t *child_data = (int32_t *)vellum_vector_get_data(child);
	for (int i = 0; i < 5000; i++) {
		child_data[i] = i;
	}
	CHECK(vellum_list_vector_set_size(lists, 5000) == VellumSuccess);
	CHECK(vellum_list_vector_get_size(lists) == 5000);
	vellum_list_entry *entries = (vellum_list_entry *)vellum_vector_get_data(lists);
	entries[0].offset = 0;
	entries[0].length = 5000;
	CHECK(vellum_list_vector_reserve(lists, (idx_t)1 << 40) == VellumError);
	CHECK(vellum_list_vector_reserve(NULL, 1) == VellumError);
	CHECK(vellum_list_vector_set_size(NULL, 1) == VellumError);
	CHECK(vellum_list_vector_get_child(NULL) == NULL && vellum_list_vector_get_size(NULL) == 0);

	vellum_vector structs = vellum_data_chunk_get_vector(chunk, 1);
	vellum_vector field_a = vellum_struct_vector_get_child(structs, 0);
	vellum_vector field_b = vellum_struct_vector_get_child(structs, 1);
	CHECK(field_a && field_b && field_a != field_b);
	CHECK(vellum_list_vector_get_child(field_b) != NULL);
	CHECK(vellum_struct_vector_get_child(structs, 2) == NULL);
	CHECK(vellum_struct_vector_get_child(lists, 0) == NULL);

	vellum_vector arrays = vellum_data_chunk_get_vector(chunk, 2);
	vellum_vector array_child = vellum_array_vector_get_child(arrays);
	CHECK(array_child != NULL);
	CHECK(vellum_array_vector_get_child(lists) == NULL);

	vellum_destroy_data_chunk(&chunk);
	vellum_destroy_logical_type(&array);
	vellum_destroy_logical_type(&st);
	vellum_destroy_logical_type(&list);
	vellum_destroy_logical_type(&integer);
}

static void test_standalone_vector_and_slice(void) {
	vellum_logical_type integer = vellum_create_logical_type(VELLUM_TYPE_INTEGER);
	vellum_vector vector = vellum_create_vector(integer, 16);
	CHECK(vector != NULL);
	CHECK(vellum_create_vector(NULL, 16) == NULL);
	int32_t *data = (int32_t *)vellum_vector_get_data(vector);
	for (int i = 0; i < 16; i++) {
		data[i] = i * 10;
	}
	CHECK(vellum_vector_get_validity(vector) == NULL);

	vellum_selection_vector sel = vellum_create_selection_vector(3);
	uint32_t *rows = vellum_selection_vector_get_data_ptr(sel);
	rows[0] = 15;
	rows[1] = 0;
	rows[2] = 7;
	vellum_slice_vector(vector, sel, 3);
	/* The selection's buffer lives on in the sliced vector. */
	vellum_destroy_selection_vector(sel);
	/* A sliced vector has no flat bitmap to hand out. */
	CHECK(vellum_vector_get_validity(vector) == NULL);
	vellum_vector_ensure_validity_writable(vector);
	vellum_destroy_vector(&vector);
	vellum_destroy_vector(&vector);
	CHECK(vector == NULL);
	vellum_destroy_selection_vector(NULL);
	vellum_destroy_logical_type(&integer);
}

void test_data_chunks(void) {
	test_chunk_lifecycle();
	test_unusable_column_types();
	test_nested_vectors();
	test_standalone_vector_and_slice();
}
