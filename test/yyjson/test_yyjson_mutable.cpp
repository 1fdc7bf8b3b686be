// Mutable documents: builders, container edits, iteration, deep copies,
// equality and merge patch.
#include "yyjson.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Write(yyjson_mut_val *val, yyjson_write_flag flags = 0) {
	size_t len = 0;
	yyjson_write_err err;
	char *text = yyjson_mut_val_write_opts(val, flags, nullptr, &len, &err);
	if (!text) {
		return std::string("<error: ") + err.msg + ">";
	}
	std::string result(text, len);
	free(text);
	return result;
}

// A mutable copy of a parsed text, living in `doc`.
yyjson_mut_val *Parse(yyjson_mut_doc *doc, const std::string &json) {
	yyjson_doc *parsed = yyjson_read(json.data(), json.size(), 0);
	EXPECT_NE(parsed, nullptr) << json;
	yyjson_mut_val *copy = yyjson_val_mut_copy(doc, yyjson_doc_get_root(parsed));
	// the copy must not depend on the parsed document
	yyjson_doc_free(parsed);
	return copy;
}

class YyjsonMutable : public ::testing::Test {
protected:
	void SetUp() override {
		doc = yyjson_mut_doc_new(nullptr);
		ASSERT_NE(doc, nullptr);
	}
	void TearDown() override { yyjson_mut_doc_free(doc); }
	yyjson_mut_doc *doc = nullptr;
};

TEST_F(YyjsonMutable, ErrorTextBuiltAndReadBack) {
	// the way an exception's text is made: copied strings, insertion order,
	// invalid UTF-8 passed through
	yyjson_mut_val *root = yyjson_mut_obj(doc);
	yyjson_mut_doc_set_root(doc, root);
	const std::string message("bad \"value\"\n\xFF with a zero \0 byte", 32);
	const char *pairs[][2] = {{"exception_type", "Invalid Input"}, {"exception_message", nullptr}, {"position", "7"}};
	for (auto &pair : pairs) {
		std::string value = pair[1] ? pair[1] : message;
		yyjson_mut_val *key = yyjson_mut_strncpy(doc, pair[0], strlen(pair[0]));
		yyjson_mut_val *val = yyjson_mut_strncpy(doc, value.data(), value.size());
		ASSERT_TRUE(yyjson_mut_obj_add(root, key, val));
	}
	size_t len = 0;
	yyjson_write_err err;
	char *text = yyjson_mut_write_opts(doc, YYJSON_WRITE_ALLOW_INVALID_UNICODE, nullptr, &len, &err);
	ASSERT_NE(text, nullptr) << err.msg;
	const std::string expected =
	    "{\"exception_type\":\"Invalid Input\",\"exception_message\":\"bad \\\"value\\\"\\n\xFF"
	    " with a zero \\u0000 byte\",\"position\":\"7\"}";
	EXPECT_EQ(std::string(text, len), expected);

	yyjson_read_err read_err;
	yyjson_doc *back = yyjson_read_opts(text, len, YYJSON_READ_ALLOW_INVALID_UNICODE, nullptr, &read_err);
	ASSERT_NE(back, nullptr) << read_err.msg;
	free(text);
	std::vector<std::pair<std::string, std::string>> members;
	yyjson_obj_iter iter = yyjson_obj_iter_with(yyjson_doc_get_root(back));
	yyjson_val *key;
	while ((key = yyjson_obj_iter_next(&iter))) {
		yyjson_val *val = yyjson_obj_iter_get_val(key);
		members.emplace_back(std::string(yyjson_get_str(key), yyjson_get_len(key)),
		                     std::string(yyjson_get_str(val), yyjson_get_len(val)));
	}
	yyjson_doc_free(back);
	ASSERT_EQ(members.size(), 3u);
	EXPECT_EQ(members[0].first, "exception_type");
	EXPECT_EQ(members[1].second, message);
	EXPECT_EQ(members[2].second, "7");
}

TEST_F(YyjsonMutable, BuildersAndAccessors) {
	yyjson_mut_val *obj = yyjson_mut_obj(doc);
	EXPECT_TRUE(yyjson_mut_obj_add_null(doc, obj, "null"));
	EXPECT_TRUE(yyjson_mut_obj_add_true(doc, obj, "t"));
	EXPECT_TRUE(yyjson_mut_obj_add_false(doc, obj, "f"));
	EXPECT_TRUE(yyjson_mut_obj_add_bool(doc, obj, "b", true));
	EXPECT_TRUE(yyjson_mut_obj_add_uint(doc, obj, "u", 18446744073709551615ULL));
	EXPECT_TRUE(yyjson_mut_obj_add_sint(doc, obj, "s", -5));
	EXPECT_TRUE(yyjson_mut_obj_add_int(doc, obj, "i", 6));
	EXPECT_TRUE(yyjson_mut_obj_add_real(doc, obj, "r", 0.5));
	EXPECT_TRUE(yyjson_mut_obj_add_str(doc, obj, "str", "text"));
	EXPECT_TRUE(yyjson_mut_obj_add_strn(doc, obj, "strn", "texts", 3));
	char buffer[] = "copied";
	EXPECT_TRUE(yyjson_mut_obj_add_strcpy(doc, obj, "strcpy", buffer));
	EXPECT_TRUE(yyjson_mut_obj_add_strncpy(doc, obj, "strncpy", buffer, 4));
	buffer[0] = 'X'; // the copies do not see this
	yyjson_mut_val *arr = yyjson_mut_obj_add_arr(doc, obj, "arr");
	ASSERT_NE(arr, nullptr);
	EXPECT_TRUE(yyjson_mut_arr_add_uint(doc, arr, 1));
	EXPECT_TRUE(yyjson_mut_arr_add_sint(doc, arr, -1));
	EXPECT_TRUE(yyjson_mut_arr_add_int(doc, arr, 2));
	EXPECT_TRUE(yyjson_mut_arr_add_real(doc, arr, 2.5));
	EXPECT_TRUE(yyjson_mut_arr_add_null(doc, arr));
	EXPECT_TRUE(yyjson_mut_arr_add_true(doc, arr));
	EXPECT_TRUE(yyjson_mut_arr_add_false(doc, arr));
	EXPECT_TRUE(yyjson_mut_arr_add_bool(doc, arr, true));
	EXPECT_TRUE(yyjson_mut_arr_add_str(doc, arr, "a"));
	EXPECT_TRUE(yyjson_mut_arr_add_strn(doc, arr, "bc", 1));
	EXPECT_TRUE(yyjson_mut_arr_add_strcpy(doc, arr, "c"));
	EXPECT_TRUE(yyjson_mut_arr_add_strncpy(doc, arr, "de", 1));
	EXPECT_NE(yyjson_mut_arr_add_arr(doc, arr), nullptr);
	EXPECT_NE(yyjson_mut_arr_add_obj(doc, arr), nullptr);
	EXPECT_TRUE(yyjson_mut_arr_add_val(arr, yyjson_mut_raw(doc, "1e999")));
	yyjson_mut_val *inner = yyjson_mut_obj_add_obj(doc, obj, "obj");
	EXPECT_TRUE(yyjson_mut_obj_add_val(doc, inner, "raw", yyjson_mut_rawncpy(doc, "12345", 3)));
	EXPECT_EQ(Write(obj),
	          "{\"null\":null,\"t\":true,\"f\":false,\"b\":true,\"u\":18446744073709551615,\"s\":-5,\"i\":6,\"r\":0.5,"
	          "\"str\":\"text\",\"strn\":\"tex\",\"strcpy\":\"copied\",\"strncpy\":\"copi\",\"arr\":[1,-1,2,2.5,null,"
	          "true,false,true,\"a\",\"b\",\"c\",\"d\",[],{},1e999],\"obj\":{\"raw\":123}}");
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_obj_get(obj, "u")), 18446744073709551615ULL);
	EXPECT_EQ(yyjson_mut_get_sint(yyjson_mut_obj_get(obj, "s")), -5);
	EXPECT_EQ(yyjson_mut_get_real(yyjson_mut_obj_get(obj, "r")), 0.5);
	EXPECT_TRUE(yyjson_mut_get_bool(yyjson_mut_obj_get(obj, "t")));
	EXPECT_STREQ(yyjson_mut_get_str(yyjson_mut_obj_get(obj, "strcpy")), "copied");
	EXPECT_EQ(yyjson_mut_get_tag(yyjson_mut_obj_get(obj, "s")), YYJSON_TYPE_NUM | YYJSON_SUBTYPE_SINT);
	EXPECT_STREQ(yyjson_mut_get_type_desc(arr), "array");
	EXPECT_EQ(yyjson_mut_arr_size(arr), 15u);
	EXPECT_EQ(yyjson_mut_obj_size(obj), 14u);
	// builders refuse null arguments
	EXPECT_EQ(yyjson_mut_str(doc, nullptr), nullptr);
	EXPECT_EQ(yyjson_mut_null(nullptr), nullptr);
	EXPECT_FALSE(yyjson_mut_arr_append(obj, yyjson_mut_null(doc)));
	EXPECT_FALSE(yyjson_mut_obj_add(obj, yyjson_mut_uint(doc, 1), yyjson_mut_null(doc)));
}

TEST_F(YyjsonMutable, ArrayEdits) {
	yyjson_mut_val *arr = Parse(doc, "[0,1,2,3,4]");
	EXPECT_TRUE(yyjson_mut_arr_insert(arr, yyjson_mut_uint(doc, 9), 2));
	EXPECT_EQ(Write(arr), "[0,1,9,2,3,4]");
	EXPECT_TRUE(yyjson_mut_arr_insert(arr, yyjson_mut_uint(doc, 8), 0));
	EXPECT_TRUE(yyjson_mut_arr_insert(arr, yyjson_mut_uint(doc, 7), 7));
	EXPECT_FALSE(yyjson_mut_arr_insert(arr, yyjson_mut_uint(doc, 6), 9));
	EXPECT_EQ(Write(arr), "[8,0,1,9,2,3,4,7]");
	EXPECT_TRUE(yyjson_mut_arr_prepend(arr, yyjson_mut_str(doc, "p")));
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_arr_replace(arr, 1, yyjson_mut_uint(doc, 80))), 8u);
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_arr_replace(arr, 8, yyjson_mut_uint(doc, 70))), 7u);
	EXPECT_EQ(Write(arr), "[\"p\",80,0,1,9,2,3,4,70]");
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_arr_remove(arr, 4)), 9u);
	EXPECT_STREQ(yyjson_mut_get_str(yyjson_mut_arr_remove_first(arr)), "p");
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_arr_remove_last(arr)), 70u);
	EXPECT_EQ(Write(arr), "[80,0,1,2,3,4]");
	EXPECT_TRUE(yyjson_mut_arr_remove_range(arr, 1, 2));
	EXPECT_FALSE(yyjson_mut_arr_remove_range(arr, 3, 2));
	EXPECT_EQ(Write(arr), "[80,2,3,4]");
	EXPECT_TRUE(yyjson_mut_arr_rotate(arr, 1));
	EXPECT_EQ(Write(arr), "[2,3,4,80]");
	EXPECT_FALSE(yyjson_mut_arr_rotate(arr, 4));
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_arr_get(arr, 3)), 80u);
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_arr_get_first(arr)), 2u);
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_arr_get_last(arr)), 80u);
	EXPECT_EQ(yyjson_mut_arr_get(arr, 4), nullptr);

	// remove the odd elements while iterating
	yyjson_mut_arr_iter iter = yyjson_mut_arr_iter_with(arr);
	yyjson_mut_val *val;
	while ((val = yyjson_mut_arr_iter_next(&iter))) {
		if (yyjson_mut_get_uint(val) % 2) {
			EXPECT_EQ(yyjson_mut_arr_iter_remove(&iter), val);
		}
	}
	EXPECT_EQ(Write(arr), "[2,4,80]");
	size_t idx, max;
	uint64_t sum = 0;
	yyjson_mut_arr_foreach(arr, idx, max, val) {
		sum += yyjson_mut_get_uint(val);
	}
	EXPECT_EQ(sum, 86u);
	// removing every element through the iterator, the last one included
	yyjson_mut_arr_iter_init(arr, &iter);
	while (yyjson_mut_arr_iter_next(&iter)) {
		yyjson_mut_arr_iter_remove(&iter);
	}
	EXPECT_EQ(Write(arr), "[]");
	EXPECT_TRUE(yyjson_mut_arr_append(arr, yyjson_mut_uint(doc, 5)));
	EXPECT_EQ(Write(arr), "[5]");
	EXPECT_TRUE(yyjson_mut_arr_clear(arr));
	EXPECT_EQ(Write(arr), "[]");
	EXPECT_EQ(yyjson_mut_arr_remove_first(arr), nullptr);
}

TEST_F(YyjsonMutable, ObjectEdits) {
	yyjson_mut_val *obj = Parse(doc, "{\"a\":1,\"b\":2,\"a\":3,\"c\":4}");
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_obj_get(obj, "a")), 1u);
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_obj_getn(obj, "cd", 1)), 4u);
	EXPECT_EQ(yyjson_mut_obj_get(obj, "z"), nullptr);
	// add keeps duplicates
	EXPECT_TRUE(yyjson_mut_obj_add(obj, yyjson_mut_str(doc, "b"), yyjson_mut_uint(doc, 5)));
	EXPECT_EQ(Write(obj), "{\"a\":1,\"b\":2,\"a\":3,\"c\":4,\"b\":5}");
	// put replaces the first and drops the rest
	EXPECT_TRUE(yyjson_mut_obj_put(obj, yyjson_mut_str(doc, "a"), yyjson_mut_uint(doc, 10)));
	EXPECT_EQ(Write(obj), "{\"a\":10,\"b\":2,\"c\":4,\"b\":5}");
	EXPECT_TRUE(yyjson_mut_obj_put(obj, yyjson_mut_str(doc, "d"), yyjson_mut_uint(doc, 6)));
	EXPECT_TRUE(yyjson_mut_obj_put(obj, yyjson_mut_str(doc, "b"), nullptr));
	EXPECT_EQ(Write(obj), "{\"a\":10,\"c\":4,\"d\":6}");
	EXPECT_TRUE(yyjson_mut_obj_insert(obj, yyjson_mut_str(doc, "x"), yyjson_mut_uint(doc, 0), 0));
	EXPECT_TRUE(yyjson_mut_obj_insert(obj, yyjson_mut_str(doc, "y"), yyjson_mut_uint(doc, 9), 2));
	EXPECT_FALSE(yyjson_mut_obj_insert(obj, yyjson_mut_str(doc, "z"), yyjson_mut_uint(doc, 9), 7));
	EXPECT_EQ(Write(obj), "{\"x\":0,\"a\":10,\"y\":9,\"c\":4,\"d\":6}");
	EXPECT_TRUE(yyjson_mut_obj_replace(obj, yyjson_mut_str(doc, "d"), yyjson_mut_str(doc, "six")));
	EXPECT_FALSE(yyjson_mut_obj_replace(obj, yyjson_mut_str(doc, "q"), yyjson_mut_null(doc)));
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_obj_remove_key(obj, "y")), 9u);
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_obj_remove_strn(obj, "ab", 1)), 10u);
	EXPECT_EQ(yyjson_mut_obj_remove_str(obj, "missing"), nullptr);
	EXPECT_EQ(Write(obj), "{\"x\":0,\"c\":4,\"d\":\"six\"}");
	EXPECT_TRUE(yyjson_mut_obj_rotate(obj, 2));
	EXPECT_EQ(Write(obj), "{\"d\":\"six\",\"x\":0,\"c\":4}");

	std::string keys;
	size_t idx, max;
	yyjson_mut_val *key, *val;
	yyjson_mut_obj_foreach(obj, idx, max, key, val) {
		keys += yyjson_mut_get_str(key);
		EXPECT_EQ(val, key->next);
	}
	EXPECT_EQ(keys, "dxc");
	yyjson_mut_obj_iter iter = yyjson_mut_obj_iter_with(obj);
	while ((key = yyjson_mut_obj_iter_next(&iter))) {
		if (yyjson_mut_equals_str(key, "x")) {
			EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_obj_iter_remove(&iter)), 0u);
		}
	}
	EXPECT_EQ(Write(obj), "{\"d\":\"six\",\"c\":4}");
	yyjson_mut_obj_iter_init(obj, &iter);
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_obj_iter_get(&iter, "c")), 4u);
	EXPECT_STREQ(yyjson_mut_get_str(yyjson_mut_obj_iter_get(&iter, "d")), "six");
	EXPECT_EQ(yyjson_mut_obj_iter_get(&iter, "x"), nullptr);
	EXPECT_TRUE(yyjson_mut_obj_clear(obj));
	EXPECT_EQ(Write(obj), "{}");
	EXPECT_TRUE(yyjson_mut_obj_add_uint(doc, obj, "again", 1));
	EXPECT_EQ(Write(obj), "{\"again\":1}");
}

TEST_F(YyjsonMutable, DeepCopiesOwnTheirStrings) {
	const std::string json = "{\"s\":\"text\",\"e\":\"esc\\naped\",\"n\":[1,-2,3.5,null,true,{\"k\":[]}],\"r\":1e400}";
	yyjson_doc *parsed = yyjson_read(json.data(), json.size(), YYJSON_READ_BIGNUM_AS_RAW);
	ASSERT_NE(parsed, nullptr);
	yyjson_mut_doc *copy = yyjson_doc_mut_copy(parsed, nullptr);
	yyjson_mut_val *part = yyjson_val_mut_copy(doc, yyjson_obj_get(yyjson_doc_get_root(parsed), "n"));
	yyjson_doc_free(parsed);
	EXPECT_EQ(Write(yyjson_mut_doc_get_root(copy)), json);
	EXPECT_EQ(Write(part), "[1,-2,3.5,null,true,{\"k\":[]}]");

	yyjson_mut_doc *second = yyjson_mut_doc_mut_copy(copy, nullptr);
	yyjson_mut_val *third = yyjson_mut_val_mut_copy(doc, yyjson_mut_doc_get_root(copy));
	yyjson_mut_doc_free(copy);
	EXPECT_EQ(Write(yyjson_mut_doc_get_root(second)), json);
	EXPECT_EQ(Write(third), json);
	// the copies are independent
	EXPECT_TRUE(yyjson_mut_obj_add_null(doc, third, "extra"));
	EXPECT_EQ(Write(yyjson_mut_doc_get_root(second)), json);
	EXPECT_TRUE(yyjson_mut_equals(yyjson_mut_obj_get(third, "n"), part));
	yyjson_mut_doc_free(second);

	EXPECT_EQ(yyjson_val_mut_copy(doc, nullptr), nullptr);
	EXPECT_EQ(yyjson_doc_mut_copy(nullptr, nullptr), nullptr);
}

TEST_F(YyjsonMutable, StrictEquality) {
	struct Row {
		const char *lhs;
		const char *rhs;
		bool equal;
	};
	const Row rows[] = {
	    {"1", "1", true},
	    {"1", "1.0", false},
	    {"-1", "18446744073709551615", false},
	    {"0.5", "5e-1", true},
	    {"\"a\"", "\"\\u0061\"", true},
	    {"\"a\"", "\"b\"", false},
	    {"[1,2]", "[1,2]", true},
	    {"[1,2]", "[2,1]", false},
	    {"[1,2]", "[1,2,3]", false},
	    {"{\"a\":1,\"b\":[2]}", "{\"b\":[2],\"a\":1}", true},
	    {"{\"a\":1}", "{\"a\":1,\"b\":2}", false},
	    {"{\"a\":1}", "{\"b\":1}", false},
	    {"{\"a\":{\"b\":[null,true]}}", "{\"a\":{\"b\":[null,true]}}", true},
	    {"{\"a\":{\"b\":[null,true]}}", "{\"a\":{\"b\":[null,false]}}", false},
	    {"null", "false", false},
	    {"true", "true", true},
	    {"[]", "{}", false},
	    {"0.0", "-0.0", false},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(std::string(row.lhs) + " vs " + row.rhs);
		yyjson_doc *lhs = yyjson_read(row.lhs, strlen(row.lhs), 0);
		yyjson_doc *rhs = yyjson_read(row.rhs, strlen(row.rhs), 0);
		ASSERT_NE(lhs, nullptr);
		ASSERT_NE(rhs, nullptr);
		EXPECT_EQ(yyjson_equals(yyjson_doc_get_root(lhs), yyjson_doc_get_root(rhs)), row.equal);
		EXPECT_EQ(yyjson_mut_equals(Parse(doc, row.lhs), Parse(doc, row.rhs)), row.equal);
		yyjson_doc_free(lhs);
		yyjson_doc_free(rhs);
	}
	// a signed and an unsigned integer are equal when the value is the same
	EXPECT_TRUE(yyjson_mut_equals(yyjson_mut_sint(doc, 5), yyjson_mut_uint(doc, 5)));
	EXPECT_FALSE(yyjson_mut_equals(yyjson_mut_sint(doc, -5), yyjson_mut_uint(doc, static_cast<uint64_t>(-5))));
	EXPECT_TRUE(yyjson_mut_equals(yyjson_mut_raw(doc, "12"), yyjson_mut_raw(doc, "12")));
	EXPECT_FALSE(yyjson_mut_equals(yyjson_mut_raw(doc, "12"), yyjson_mut_str(doc, "12")));
	EXPECT_FALSE(yyjson_equals(nullptr, nullptr));
}

TEST_F(YyjsonMutable, MergePatchFollowsRfc7386) {
	struct Row {
		const char *target;
		const char *patch;
		const char *result;
	};
	// the examples of RFC 7386, then the member order this library keeps:
	// untouched members of the target first, then the patch's members
	const Row rows[] = {
	    {"{\"a\":\"b\"}", "{\"a\":\"c\"}", "{\"a\":\"c\"}"},
	    {"{\"a\":\"b\"}", "{\"b\":\"c\"}", "{\"a\":\"b\",\"b\":\"c\"}"},
	    {"{\"a\":\"b\"}", "{\"a\":null}", "{}"},
	    {"{\"a\":\"b\",\"b\":\"c\"}", "{\"a\":null}", "{\"b\":\"c\"}"},
	    {"{\"a\":[\"b\"]}", "{\"a\":\"c\"}", "{\"a\":\"c\"}"},
	    {"{\"a\":\"c\"}", "{\"a\":[\"b\"]}", "{\"a\":[\"b\"]}"},
	    {"{\"a\":{\"b\":\"c\"}}", "{\"a\":{\"b\":\"d\",\"c\":null}}", "{\"a\":{\"b\":\"d\"}}"},
	    {"{\"a\":[{\"b\":\"c\"}]}", "{\"a\":[1]}", "{\"a\":[1]}"},
	    {"[\"a\",\"b\"]", "[\"c\",\"d\"]", "[\"c\",\"d\"]"},
	    {"{\"a\":\"b\"}", "[\"c\"]", "[\"c\"]"},
	    {"{\"a\":\"foo\"}", "null", "null"},
	    {"{\"a\":\"foo\"}", "\"bar\"", "\"bar\""},
	    {"{\"e\":null}", "{\"a\":1}", "{\"e\":null,\"a\":1}"},
	    {"[1,2]", "{\"a\":\"b\",\"c\":null}", "{\"a\":\"b\"}"},
	    {"{}", "{\"a\":{\"bb\":{\"ccc\":null}}}", "{\"a\":{\"bb\":{}}}"},
	    {"{\"a\":1,\"b\":2,\"c\":3}", "{\"a\":9}", "{\"b\":2,\"c\":3,\"a\":9}"},
	    {"{\"a\":{\"x\":1,\"y\":2},\"b\":0}", "{\"a\":{\"x\":null,\"z\":3}}", "{\"b\":0,\"a\":{\"y\":2,\"z\":3}}"},
	    {"{\"a\":1}", "{}", "{\"a\":1}"},
	    {"{\"a\":1}", "{\"n\":{\"m\":null}}", "{\"a\":1,\"n\":{}}"},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(std::string(row.target) + " + " + row.patch);
		yyjson_mut_val *target = Parse(doc, row.target);
		yyjson_mut_val *patch = Parse(doc, row.patch);
		yyjson_mut_val *merged = yyjson_mut_merge_patch(doc, target, patch);
		ASSERT_NE(merged, nullptr);
		EXPECT_EQ(Write(merged), row.result);
		// the inputs are left as they were
		EXPECT_EQ(Write(target), Write(Parse(doc, row.target)));
		EXPECT_EQ(Write(patch), Write(Parse(doc, row.patch)));

		yyjson_doc *target_doc = yyjson_read(row.target, strlen(row.target), 0);
		yyjson_doc *patch_doc = yyjson_read(row.patch, strlen(row.patch), 0);
		yyjson_mut_val *from_immutable =
		    yyjson_merge_patch(doc, yyjson_doc_get_root(target_doc), yyjson_doc_get_root(patch_doc));
		yyjson_doc_free(target_doc);
		yyjson_doc_free(patch_doc);
		EXPECT_EQ(Write(from_immutable), row.result);
	}
	EXPECT_EQ(yyjson_mut_merge_patch(doc, nullptr, nullptr), nullptr);
	yyjson_mut_val *from_nothing = yyjson_mut_merge_patch(doc, nullptr, Parse(doc, "{\"a\":null,\"b\":1}"));
	EXPECT_EQ(Write(from_nothing), "{\"b\":1}");
}

TEST_F(YyjsonMutable, MergePatchOfDeepObjectsNeedsNoStack) {
	const int depth = 100000;
	std::string target, patch;
	for (int i = 0; i < depth; i++) {
		target += "{\"a\":";
		patch += "{\"a\":";
	}
	target += "1" + std::string(depth, '}');
	patch += "{\"b\":2}" + std::string(depth, '}');
	yyjson_mut_val *merged = yyjson_mut_merge_patch(doc, Parse(doc, target), Parse(doc, patch));
	ASSERT_NE(merged, nullptr);
	std::string expected;
	for (int i = 0; i < depth; i++) {
		expected += "{\"a\":";
	}
	expected += "{\"b\":2}" + std::string(depth, '}');
	EXPECT_EQ(Write(merged), expected);
}

TEST_F(YyjsonMutable, PointerLookupsOnMutableValues) {
	yyjson_mut_val *root = Parse(doc, "{\"a\":[{\"b/c\":7}],\"~\":8}");
	yyjson_mut_doc_set_root(doc, root);
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_ptr_get(root, "/a/0/b~1c")), 7u);
	EXPECT_EQ(yyjson_mut_get_uint(yyjson_mut_doc_ptr_get(doc, "/~0")), 8u);
	EXPECT_EQ(yyjson_mut_ptr_get(root, "/a/1"), nullptr);
	EXPECT_EQ(yyjson_mut_ptr_get(root, ""), root);
}

TEST_F(YyjsonMutable, PoolSizesCanBeSet) {
	EXPECT_TRUE(yyjson_mut_doc_set_str_pool_size(doc, 1 << 16));
	EXPECT_TRUE(yyjson_mut_doc_set_val_pool_size(doc, 1 << 12));
	EXPECT_FALSE(yyjson_mut_doc_set_val_pool_size(doc, 0));
	EXPECT_FALSE(yyjson_mut_doc_set_str_pool_size(nullptr, 10));
	yyjson_mut_val *arr = yyjson_mut_arr(doc);
	for (int i = 0; i < 100000; i++) {
		ASSERT_TRUE(yyjson_mut_arr_add_strcpy(doc, arr, "some text to copy"));
	}
	EXPECT_EQ(yyjson_mut_arr_size(arr), 100000u);
	EXPECT_STREQ(yyjson_mut_get_str(yyjson_mut_arr_get(arr, 99999)), "some text to copy");
}

} // namespace
