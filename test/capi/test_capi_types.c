#include "capi_check.h"
#include "vellum.h"

#include <stdio.h>

static void test_simple_types(void) {
	/* Ids that need extra information, and unknown ids, give an INVALID type. */
	vellum_type needs_info[] = {VELLUM_TYPE_DECIMAL, VELLUM_TYPE_ENUM, VELLUM_TYPE_LIST, VELLUM_TYPE_STRUCT,
	                            VELLUM_TYPE_MAP,     VELLUM_TYPE_UNION, VELLUM_TYPE_ARRAY, (vellum_type)39,
	                            (vellum_type)1000};
	for (size_t i = 0; i < sizeof(needs_info) / sizeof(needs_info[0]); i++) {
		vellum_logical_type type = vellum_create_logical_type(needs_info[i]);
		CHECK(type != NULL);
		CHECK(vellum_get_type_id(type) == VELLUM_TYPE_INVALID);
		vellum_destroy_logical_type(&type);
	}
	/* Every plain id round-trips, including the binding-time ones. */
	vellum_type plain[] = {VELLUM_TYPE_BOOLEAN, VELLUM_TYPE_TIMESTAMP,   VELLUM_TYPE_DATE,
	                       VELLUM_TYPE_HUGEINT, VELLUM_TYPE_UHUGEINT,    VELLUM_TYPE_TIMESTAMP_S,
	                       VELLUM_TYPE_UUID,    VELLUM_TYPE_TIMESTAMP_TZ, VELLUM_TYPE_ANY,
	                       VELLUM_TYPE_SQLNULL, VELLUM_TYPE_INTEGER_LITERAL, VELLUM_TYPE_VARCHAR};
	for (size_t i = 0; i < sizeof(plain) / sizeof(plain[0]); i++) {
		vellum_logical_type type = vellum_create_logical_type(plain[i]);
		CHECK(vellum_get_type_id(type) == plain[i]);
		vellum_destroy_logical_type(&type);
		CHECK(type == NULL);
	}
	CHECK(vellum_get_type_id(NULL) == VELLUM_TYPE_INVALID);
	vellum_destroy_logical_type(NULL);
}

static void test_decimal_types(void) {
	struct {
		uint8_t width, scale;
		vellum_type internal;
	} cases[] = {{4, 1, VELLUM_TYPE_SMALLINT},
	             {9, 2, VELLUM_TYPE_INTEGER},
	             {18, 3, VELLUM_TYPE_BIGINT},
	             {38, 10, VELLUM_TYPE_HUGEINT}};
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
		vellum_logical_type type = vellum_create_decimal_type(cases[i].width, cases[i].scale);
		CHECK(vellum_get_type_id(type) == VELLUM_TYPE_DECIMAL);
		CHECK(vellum_decimal_width(type) == cases[i].width);
		CHECK(vellum_decimal_scale(type) == cases[i].scale);
		CHECK(vellum_decimal_internal_type(type) == cases[i].internal);
		vellum_destroy_logical_type(&type);
	}
	/* Too wide: a null handle, not an error escaping the call. */
	CHECK(vellum_create_decimal_type(39, 0) == NULL);
	vellum_logical_type integer = vellum_create_logical_type(VELLUM_TYPE_INTEGER);
	CHECK(vellum_decimal_width(integer) == 0 && vellum_decimal_internal_type(integer) == VELLUM_TYPE_INVALID);
	vellum_destroy_logical_type(&integer);
}

static void test_nested_types(void) {
	vellum_logical_type integer = vellum_create_logical_type(VELLUM_TYPE_INTEGER);
	vellum_logical_type varchar = vellum_create_logical_type(VELLUM_TYPE_VARCHAR);

	vellum_logical_type list = vellum_create_list_type(integer);
	CHECK(vellum_get_type_id(list) == VELLUM_TYPE_LIST);
	vellum_logical_type child = vellum_list_type_child_type(list);
	CHECK(vellum_get_type_id(child) == VELLUM_TYPE_INTEGER);
	vellum_destroy_logical_type(&child);
	CHECK(vellum_map_type_key_type(list) == NULL);
	CHECK(vellum_create_list_type(NULL) == NULL);

	vellum_logical_type array = vellum_create_array_type(integer, 99999);
	CHECK(vellum_get_type_id(array) == VELLUM_TYPE_ARRAY);
	CHECK(vellum_array_type_array_size(array) == 99999);
	child = vellum_array_type_child_type(array);
	CHECK(vellum_get_type_id(child) == VELLUM_TYPE_INTEGER);
	vellum_destroy_logical_type(&child);
	CHECK(vellum_create_array_type(integer, 100000) == NULL);
	CHECK(vellum_create_array_type(NULL, 3) == NULL);

	vellum_logical_type map = vellum_create_map_type(varchar, integer);
	CHECK(vellum_get_type_id(map) == VELLUM_TYPE_MAP);
	vellum_logical_type key = vellum_map_type_key_type(map);
	vellum_logical_type value = vellum_map_type_value_type(map);
	CHECK(vellum_get_type_id(key) == VELLUM_TYPE_VARCHAR && vellum_get_type_id(value) == VELLUM_TYPE_INTEGER);
	child = vellum_list_type_child_type(map);
	CHECK(vellum_get_type_id(child) == VELLUM_TYPE_STRUCT);
	vellum_destroy_logical_type(&child);
	vellum_destroy_logical_type(&key);
	vellum_destroy_logical_type(&value);
	CHECK(vellum_create_map_type(varchar, NULL) == NULL);

	vellum_logical_type members[] = {integer, varchar};
	const char *names[] = {"id", "name"};
	vellum_logical_type st = vellum_create_struct_type(members, names, 2);
	CHECK(vellum_get_type_id(st) == VELLUM_TYPE_STRUCT);
	CHECK(vellum_struct_type_child_count(st) == 2);
	char *name = vellum_struct_type_child_name(st, 1);
	CHECK_STR(name, "name");
	vellum_free(name);
	child = vellum_struct_type_child_type(st, 0);
	CHECK(vellum_get_type_id(child) == VELLUM_TYPE_INTEGER);
	vellum_destroy_logical_type(&child);
	CHECK(vellum_struct_type_child_name(st, 2) == NULL);
	CHECK(vellum_struct_type_child_type(st, 2) == NULL);
	const char *null_last[] = {"id", NULL};
	CHECK(vellum_create_struct_type(members, null_last, 2) == NULL);
	vellum_logical_type null_type[] = {integer, NULL};
	CHECK(vellum_create_struct_type(null_type, names, 2) == NULL);
	vellum_logical_type empty = vellum_create_struct_type(members, names, 0);
	CHECK(vellum_struct_type_child_count(empty) == 0);
	vellum_destroy_logical_type(&empty);

	vellum_logical_type un = vellum_create_union_type(members, names, 2);
	CHECK(vellum_get_type_id(un) == VELLUM_TYPE_UNION);
	CHECK(vellum_union_type_member_count(un) == 2);
	CHECK(vellum_struct_type_child_count(un) == 3);
	name = vellum_union_type_member_name(un, 0);
	CHECK_STR(name, "id");
	vellum_free(name);
	child = vellum_union_type_member_type(un, 1);
	CHECK(vellum_get_type_id(child) == VELLUM_TYPE_VARCHAR);
	vellum_destroy_logical_type(&child);
	CHECK(vellum_union_type_member_name(un, 2) == NULL);
	CHECK(vellum_union_type_member_count(st) == 0);

	vellum_destroy_logical_type(&un);
	vellum_destroy_logical_type(&st);
	vellum_destroy_logical_type(&map);
	vellum_destroy_logical_type(&array);
	vellum_destroy_logical_type(&list);
	vellum_destroy_logical_type(&integer);
	vellum_destroy_logical_type(&varchar);
}

static void check_enum_size(idx_t count, vellum_type expected) {
	static char storage[70000][8];
	static const char *names[70000];
	for (idx_t i = 0; i < count; i++) {
		snprintf(storage[i], sizeof(storage[i]), "e%llu", (unsigned long long)i);
		names[i] = storage[i];
	}
	vellum_logical_type type = vellum_create_enum_type(names, count);
	CHECK(vellum_enum_internal_type(type) == expected);
	CHECK(vellum_enum_dictionary_size(type) == count);
	vellum_destroy_logical_type(&type);
}

static void test_enum_types(void) {
	const char *names[] = {"small", "medium", "large"};
	vellum_logical_type type = vellum_create_enum_type(names, 3);
	CHECK(vellum_get_type_id(type) == VELLUM_TYPE_ENUM);
	CHECK(vellum_enum_dictionary_size(type) == 3);
	char *entry = vellum_enum_dictionary_value(type, 2);
	CHECK_STR(entry, "large");
	vellum_free(entry);
	CHECK(vellum_enum_dictionary_value(type, 3) == NULL);
	vellum_destroy_logical_type(&type);

	const char *repeated[] = {"a", "b", "a"};
	CHECK(vellum_create_enum_type(repeated, 3) == NULL);
	const char *with_null[] = {"a", NULL};
	CHECK(vellum_create_enum_type(with_null, 2) == NULL);
	CHECK(vellum_create_enum_type(NULL, 0) == NULL);

	check_enum_size(255, VELLUM_TYPE_UTINYINT);
	check_enum_size(256, VELLUM_TYPE_USMALLINT);
	check_enum_size(65536, VELLUM_TYPE_UINTEGER);
}

static void test_alias(void) {
	vellum_logical_type type = vellum_create_logical_type(VELLUM_TYPE_INTEGER);
	CHECK(vellum_logical_type_get_alias(type) == NULL);
	vellum_logical_type_set_alias(type, "my_int");
	char *alias = vellum_logical_type_get_alias(type);
	CHECK_STR(alias, "my_int");
	vellum_free(alias);
	CHECK(vellum_logical_type_get_alias(NULL) == NULL);
	vellum_logical_type_set_alias(NULL, "x");
	vellum_destroy_logical_type(&type);
}

void test_logical_types(void) {
	test_simple_types();
	test_decimal_types();
	test_nested_types();
	test_enum_types();
	test_alias();
}
