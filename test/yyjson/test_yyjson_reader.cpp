// The reader's flags, number classification, value layout and lookups.
#include "yyjson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Owns a parsed document for the length of a test.
class Doc {
public:
	Doc(const std::string &text, yyjson_read_flag flags = 0) {
		doc =
		    yyjson_read_opts(const_cast<char *>(text.data()), text.size(), flags & ~YYJSON_READ_INSITU, nullptr, &err);
	}
	~Doc() { yyjson_doc_free(doc); }
	yyjson_val *Root() const { return yyjson_doc_get_root(doc); }
	yyjson_doc *doc;
	yyjson_read_err err;
};

bool IsDigitChar(char c) {
	return c >= '0' && c <= '9';
}

const yyjson_read_flag EXTENSION_FLAGS =
    YYJSON_READ_ALLOW_TRAILING_COMMAS | YYJSON_READ_ALLOW_INF_AND_NAN | YYJSON_READ_BIGNUM_AS_RAW;

TEST(YyjsonReader, FlagValuesMatchTheDocumentedNumbering) {
	EXPECT_EQ(EXTENSION_FLAGS, 148u);
	EXPECT_EQ(EXTENSION_FLAGS | YYJSON_READ_STOP_WHEN_DONE, 150u);
	EXPECT_EQ(EXTENSION_FLAGS | YYJSON_READ_STOP_WHEN_DONE | YYJSON_READ_INSITU, 151u);
	EXPECT_EQ(YYJSON_WRITE_ALLOW_INF_AND_NAN | YYJSON_WRITE_PRETTY, 9u);
}

TEST(YyjsonReader, TagsOfEveryKind) {
	struct Row {
		const char *text;
		uint8_t tag;
		const char *desc;
	};
	const Row rows[] = {
	    {"null", 2, "null"}, {"false", 3, "false"}, {"true", 11, "true"},    {"0", 4, "uint"},
	    {"-1", 12, "sint"},  {"1.5", 20, "real"},   {"\"a\"", 13, "string"}, {"\"\\n\"", 5, "string"},
	    {"[]", 6, "array"},  {"{}", 7, "object"},   {"-0", 12, "sint"},      {"1e2", 20, "real"},
	    {"1E2", 20, "real"}, {"1.0", 20, "real"},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.text);
		Doc doc(row.text);
		ASSERT_NE(doc.doc, nullptr) << doc.err.msg;
		EXPECT_EQ(yyjson_get_tag(doc.Root()), row.tag);
		EXPECT_STREQ(yyjson_get_type_desc(doc.Root()), row.desc);
	}
	Doc raw("123456789012345678901234567890", YYJSON_READ_BIGNUM_AS_RAW);
	EXPECT_EQ(yyjson_get_tag(raw.Root()), 1);
	EXPECT_STREQ(yyjson_get_type_desc(raw.Root()), "raw");
	EXPECT_STREQ(yyjson_get_type_desc(nullptr), "unknown");
}

TEST(YyjsonReader, IntegersKeepAllSixtyFourBits) {
	struct Row {
		const char *text;
		uint8_t tag;
		uint64_t bits;
	};
	const Row rows[] = {
	    {"0", YYJSON_TYPE_NUM | YYJSON_SUBTYPE_UINT, 0},
	    {"18446744073709551615", YYJSON_TYPE_NUM | YYJSON_SUBTYPE_UINT, UINT64_MAX},
	    {"9223372036854775807", YYJSON_TYPE_NUM | YYJSON_SUBTYPE_UINT, 9223372036854775807ULL},
	    {"-9223372036854775808", YYJSON_TYPE_NUM | YYJSON_SUBTYPE_SINT, 0x8000000000000000ULL},
	    {"-1", YYJSON_TYPE_NUM | YYJSON_SUBTYPE_SINT, UINT64_MAX},
	    {"12345678901234567890", YYJSON_TYPE_NUM | YYJSON_SUBTYPE_UINT, 12345678901234567890ULL},
	    {"10000000000000000000", YYJSON_TYPE_NUM | YYJSON_SUBTYPE_UINT, 10000000000000000000ULL},
	    {"-0", YYJSON_TYPE_NUM | YYJSON_SUBTYPE_SINT, 0},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.text);
		Doc doc(row.text);
		ASSERT_NE(doc.doc, nullptr) << doc.err.msg;
		EXPECT_EQ(yyjson_get_tag(doc.Root()), row.tag);
		EXPECT_EQ(doc.Root()->uni.u64, row.bits);
	}
	Doc values("[18446744073709551615,-9223372036854775808,7]");
	EXPECT_EQ(yyjson_get_uint(yyjson_arr_get(values.Root(), 0)), UINT64_MAX);
	EXPECT_EQ(yyjson_get_sint(yyjson_arr_get(values.Root(), 1)), INT64_MIN);
	EXPECT_EQ(yyjson_get_int(yyjson_arr_get(values.Root(), 2)), 7);
	EXPECT_DOUBLE_EQ(yyjson_get_num(yyjson_arr_get(values.Root(), 1)), -9223372036854775808.0);
}

TEST(YyjsonReader, BigNumbersBecomeRealsOrRawText) {
	struct Row {
		const char *text;
		yyjson_read_flag flags;
		uint8_t tag;
	};
	const Row rows[] = {
	    {"18446744073709551616", 0, YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL},
	    {"18446744073709551616", YYJSON_READ_BIGNUM_AS_RAW, YYJSON_TYPE_RAW},
	    {"-9223372036854775809", YYJSON_READ_BIGNUM_AS_RAW, YYJSON_TYPE_RAW},
	    {"-9223372036854775808", YYJSON_READ_BIGNUM_AS_RAW, YYJSON_TYPE_NUM | YYJSON_SUBTYPE_SINT},
	    {"1e400", YYJSON_READ_BIGNUM_AS_RAW, YYJSON_TYPE_RAW},
	    {"-1.5e400", YYJSON_READ_BIGNUM_AS_RAW, YYJSON_TYPE_RAW},
	    {"1e400", YYJSON_READ_BIGNUM_AS_RAW | YYJSON_READ_ALLOW_INF_AND_NAN, YYJSON_TYPE_RAW},
	    {"1e400", YYJSON_READ_ALLOW_INF_AND_NAN, YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL},
	    {"1e-400", YYJSON_READ_BIGNUM_AS_RAW, YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL},
	    {"1.5", YYJSON_READ_BIGNUM_AS_RAW, YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(std::string(row.text) + " flags " + std::to_string(row.flags));
		Doc doc(row.text, row.flags);
		ASSERT_NE(doc.doc, nullptr) << doc.err.msg;
		EXPECT_EQ(yyjson_get_tag(doc.Root()), row.tag);
		if (row.tag == YYJSON_TYPE_RAW) {
			EXPECT_EQ(std::string(yyjson_get_raw(doc.Root()), yyjson_get_len(doc.Root())), row.text);
		}
	}
	Doc inf("[1e400,-1e400]", YYJSON_READ_ALLOW_INF_AND_NAN);
	EXPECT_EQ(yyjson_get_real(yyjson_arr_get(inf.Root(), 0)), INFINITY);
	EXPECT_EQ(yyjson_get_real(yyjson_arr_get(inf.Root(), 1)), -INFINITY);
}

TEST(YyjsonReader, NumberAsRawKeepsEveryNumbersText) {
	Doc doc("[1, -2.50, 3e5, 18446744073709551616, -0]", YYJSON_READ_NUMBER_AS_RAW);
	ASSERT_NE(doc.doc, nullptr) << doc.err.msg;
	const char *expected[] = {"1", "-2.50", "3e5", "18446744073709551616", "-0"};
	for (size_t i = 0; i < 5; i++) {
		yyjson_val *val = yyjson_arr_get(doc.Root(), i);
		ASSERT_TRUE(yyjson_is_raw(val));
		EXPECT_EQ(std::string(yyjson_get_raw(val), yyjson_get_len(val)), expected[i]);
	}
	Doc bad("[01]", YYJSON_READ_NUMBER_AS_RAW);
	EXPECT_EQ(bad.doc, nullptr);
	EXPECT_EQ(bad.err.code, YYJSON_READ_ERROR_INVALID_NUMBER);
}

TEST(YyjsonReader, InfAndNanLiteralsOnlyWhenAllowed) {
	const char *text = "[NaN, nan, -nan, Inf, -inf, Infinity, -INFINITY, infinity]";
	Doc rejected(text);
	EXPECT_EQ(rejected.doc, nullptr);
	Doc doc(text, YYJSON_READ_ALLOW_INF_AND_NAN);
	ASSERT_NE(doc.doc, nullptr) << doc.err.msg;
	ASSERT_EQ(yyjson_arr_size(doc.Root()), 8u);
	for (size_t i = 0; i < 3; i++) {
		EXPECT_TRUE(std::isnan(yyjson_get_real(yyjson_arr_get(doc.Root(), i))));
	}
	const double infinities[] = {INFINITY, -INFINITY, INFINITY, -INFINITY, INFINITY};
	for (size_t i = 0; i < 5; i++) {
		EXPECT_EQ(yyjson_get_real(yyjson_arr_get(doc.Root(), i + 3)), infinities[i]);
	}
	Doc raw("[-Infinity]", YYJSON_READ_ALLOW_INF_AND_NAN | YYJSON_READ_NUMBER_AS_RAW);
	ASSERT_NE(raw.doc, nullptr);
	yyjson_val *raw_val = yyjson_arr_get(raw.Root(), 0);
	EXPECT_EQ(std::string(yyjson_get_raw(raw_val), yyjson_get_len(raw_val)), "-Infinity");
	Doc partial("[nanx]", YYJSON_READ_ALLOW_INF_AND_NAN);
	EXPECT_EQ(partial.doc, nullptr);
	EXPECT_EQ(partial.err.code, YYJSON_READ_ERROR_UNEXPECTED_CHARACTER);
	EXPECT_EQ(partial.err.pos, 4u);
}

TEST(YyjsonReader, TrailingCommasOnlyWhenAllowed) {
	const char *accepted[] = {"[1,]", "{\"a\":1,}", "[[],{},]", "{\"a\":[1,2,],}", "[1 , ]"};
	for (const char *text : accepted) {
		SCOPED_TRACE(text);
		Doc strict(text);
		EXPECT_EQ(strict.doc, nullptr);
		Doc doc(text, YYJSON_READ_ALLOW_TRAILING_COMMAS);
		EXPECT_NE(doc.doc, nullptr) << doc.err.msg;
	}
	Doc one("[1,]", YYJSON_READ_ALLOW_TRAILING_COMMAS);
	EXPECT_EQ(yyjson_arr_size(one.Root()), 1u);
	const char *rejected[] = {"[,]", "[1,,]", "{,}", "{\"a\":1,,}", "[1,"};
	for (const char *text : rejected) {
		SCOPED_TRACE(text);
		Doc doc(text, YYJSON_READ_ALLOW_TRAILING_COMMAS);
		EXPECT_EQ(doc.doc, nullptr);
	}
}

TEST(YyjsonReader, CommentsOnlyWhenAllowed) {
	const char *text = "// head\n/* a */[1, /* b */ 2 // c\n, {\"k\" /**/ : /***/ 3}]/* tail */ // end";
	Doc strict(text);
	EXPECT_EQ(strict.doc, nullptr);
	Doc doc(text, YYJSON_READ_ALLOW_COMMENTS);
	ASSERT_NE(doc.doc, nullptr) << doc.err.msg << " at " << doc.err.pos;
	EXPECT_EQ(yyjson_arr_size(doc.Root()), 3u);
	EXPECT_EQ(yyjson_get_uint(yyjson_obj_get(yyjson_arr_get(doc.Root(), 2), "k")), 3u);

	Doc unclosed("[1] /* never closed", YYJSON_READ_ALLOW_COMMENTS);
	EXPECT_EQ(unclosed.doc, nullptr);
	EXPECT_EQ(unclosed.err.code, YYJSON_READ_ERROR_INVALID_COMMENT);
	EXPECT_EQ(unclosed.err.pos, 4u);
	EXPECT_STREQ(unclosed.err.msg, "unclosed multiline comment");
	Doc lone_slash("[1 / 2]", YYJSON_READ_ALLOW_COMMENTS);
	EXPECT_EQ(lone_slash.doc, nullptr);
	EXPECT_EQ(lone_slash.err.code, YYJSON_READ_ERROR_UNEXPECTED_CHARACTER);
}

TEST(YyjsonReader, InvalidUnicodeOnlyWhenAllowed) {
	const std::string text = "[\"a\xFF"
	                         "b\", \"\\n\xC0\"]";
	Doc strict(text);
	EXPECT_EQ(strict.doc, nullptr);
	EXPECT_EQ(strict.err.code, YYJSON_READ_ERROR_INVALID_STRING);
	EXPECT_STREQ(strict.err.msg, "invalid UTF-8 encoding in string");
	EXPECT_EQ(strict.err.pos, 3u);
	Doc doc(text, YYJSON_READ_ALLOW_INVALID_UNICODE);
	ASSERT_NE(doc.doc, nullptr) << doc.err.msg;
	yyjson_val *first = yyjson_arr_get(doc.Root(), 0);
	EXPECT_EQ(std::string(yyjson_get_str(first), yyjson_get_len(first)), "a\xFF"
	                                                                     "b");
	// a string holding invalid bytes is never marked as safe to copy
	EXPECT_EQ(yyjson_get_subtype(first), YYJSON_SUBTYPE_NONE);
	yyjson_val *second = yyjson_arr_get(doc.Root(), 1);
	EXPECT_EQ(std::string(yyjson_get_str(second), yyjson_get_len(second)), "\n\xC0");
	// escapes stay checked
	Doc escape("[\"\\uD800\"]", YYJSON_READ_ALLOW_INVALID_UNICODE);
	EXPECT_EQ(escape.doc, nullptr);
}

TEST(YyjsonReader, StopWhenDoneReportsTheBytesRead) {
	struct Row {
		const char *text;
		size_t read;
	};
	const Row rows[] = {{"{\"a\":1} {\"b\":2}", 7}, {"[1,2]\n[3]", 5}, {"123 456", 3},
	                    {"  \"x\"garbage", 5},      {"true,", 4},      {"[]", 2}};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.text);
		Doc doc(row.text, YYJSON_READ_STOP_WHEN_DONE);
		ASSERT_NE(doc.doc, nullptr) << doc.err.msg;
		EXPECT_EQ(yyjson_doc_get_read_size(doc.doc), row.read);
		Doc strict(row.text);
		if (strlen(row.text) != row.read) {
			EXPECT_EQ(strict.doc, nullptr);
			EXPECT_EQ(strict.err.code, YYJSON_READ_ERROR_UNEXPECTED_CONTENT);
			EXPECT_STREQ(strict.err.msg, "unexpected content after document");
		}
	}
	Doc whole("[1]  ");
	EXPECT_EQ(yyjson_doc_get_read_size(whole.doc), 5u);
	// an unfinished value still fails
	Doc unfinished("{\n", YYJSON_READ_STOP_WHEN_DONE);
	EXPECT_EQ(unfinished.doc, nullptr);
	EXPECT_STREQ(unfinished.err.msg, "unexpected end of data");
}

TEST(YyjsonReader, InsituParsesInTheCallersBufferAndLeavesOtherwiseUntouched) {
	std::string text = "{\"key\":\"va\\nlue\",\"n\":[1,2]}";
	std::vector<char> buffer(text.begin(), text.end());
	buffer.resize(text.size() + YYJSON_PADDING_SIZE, 'x');
	yyjson_read_err err;
	yyjson_doc *doc = yyjson_read_opts(buffer.data(), text.size(), YYJSON_READ_INSITU, nullptr, &err);
	ASSERT_NE(doc, nullptr) << err.msg;
	yyjson_val *value = yyjson_obj_get(yyjson_doc_get_root(doc), "value");
	EXPECT_EQ(value, nullptr);
	yyjson_val *key_value = yyjson_obj_get(yyjson_doc_get_root(doc), "key");
	ASSERT_NE(key_value, nullptr);
	EXPECT_STREQ(yyjson_get_str(key_value), "va\nlue");
	// the string lives in the caller's buffer
	EXPECT_GE(yyjson_get_str(key_value), buffer.data());
	EXPECT_LT(yyjson_get_str(key_value), buffer.data() + buffer.size());
	EXPECT_EQ(doc->str_pool, nullptr);
	yyjson_doc_free(doc);

	// without the flag the input is only read
	const std::string original = "[\"a\\tb\",\"c\"]";
	std::string copy = original;
	yyjson_doc *read_only = yyjson_read_opts(&copy[0], copy.size(), 0, nullptr, &err);
	ASSERT_NE(read_only, nullptr);
	EXPECT_EQ(copy, original);
	EXPECT_STREQ(yyjson_get_str(yyjson_arr_get(yyjson_doc_get_root(read_only), 0)), "a\tb");
	yyjson_doc_free(read_only);

	// yyjson_read never parses in place, whatever the flags say
	yyjson_doc *plain = yyjson_read(original.data(), original.size(), YYJSON_READ_INSITU);
	ASSERT_NE(plain, nullptr);
	EXPECT_NE(plain->str_pool, nullptr);
	yyjson_doc_free(plain);
}

TEST(YyjsonReader, InsituReadOfManyValuesInOneBuffer) {
	// values that follow each other, each read from its start with the bytes
	// remaining up to the buffer's end
	std::string text = "{\"a\":\"x\\u0041\"}\n{\"a\":2}\n[\"\\\\\"]";
	std::vector<char> buffer(text.begin(), text.end());
	buffer.resize(text.size() + YYJSON_PADDING_SIZE, 0);
	size_t offset = 0;
	std::vector<std::string> written;
	while (offset < text.size()) {
		yyjson_read_err err;
		yyjson_doc *doc = yyjson_read_opts(buffer.data() + offset, text.size() - offset, 151, nullptr, &err);
		ASSERT_NE(doc, nullptr) << err.msg;
		size_t len = 0;
		char *out = yyjson_write(doc, 0, &len);
		written.emplace_back(out, len);
		free(out);
		offset += yyjson_doc_get_read_size(doc);
		yyjson_doc_free(doc);
		while (offset < text.size() && text[offset] == '\n') {
			offset++;
		}
	}
	ASSERT_EQ(written.size(), 3u);
	EXPECT_EQ(written[0], "{\"a\":\"xA\"}");
	EXPECT_EQ(written[1], "{\"a\":2}");
	EXPECT_EQ(written[2], "[\"\\\\\"]");
}

TEST(YyjsonReader, ParameterErrors) {
	yyjson_read_err err;
	EXPECT_EQ(yyjson_read_opts(nullptr, 3, 0, nullptr, &err), nullptr);
	EXPECT_EQ(err.code, YYJSON_READ_ERROR_INVALID_PARAMETER);
	EXPECT_STREQ(err.msg, "input data is NULL");
	char empty[4] = {0};
	EXPECT_EQ(yyjson_read_opts(empty, 0, 0, nullptr, &err), nullptr);
	EXPECT_EQ(err.code, YYJSON_READ_ERROR_INVALID_PARAMETER);
	EXPECT_STREQ(err.msg, "input length is 0");
	yyjson_alc broken = {nullptr, nullptr, nullptr, nullptr};
	char text[] = "[]";
	EXPECT_EQ(yyjson_read_opts(text, 2, 0, &broken, &err), nullptr);
	EXPECT_EQ(err.code, YYJSON_READ_ERROR_INVALID_PARAMETER);
	// no error record is needed
	EXPECT_EQ(yyjson_read_opts(text, 1, 0, nullptr, nullptr), nullptr);
}

TEST(YyjsonReader, StringsAreDecodedAndTerminated) {
	struct Row {
		const char *text;
		std::string expected;
		bool no_escape;
	};
	const Row rows[] = {
	    {"\"plain\"", "plain", true},
	    {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\/\b\f\n\r\t", false},
	    {"\"\\u0041\\u00e9\\u20AC\\uD83D\\uDE00\"", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", false},
	    {"\"a\\u0000b\"", std::string("a\0b", 3), false},
	    {"\"\xC3\xA9t\xC3\xA9\"", "\xC3\xA9t\xC3\xA9", true},
	    {"\"0123456789abcdef0123456789abcdef\\n0123456789abcdef0123456789abcdef\"",
	     "0123456789abcdef0123456789abcdef\n0123456789abcdef0123456789abcdef", false},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.text);
		Doc doc(row.text);
		ASSERT_NE(doc.doc, nullptr) << doc.err.msg;
		yyjson_val *root = doc.Root();
		EXPECT_EQ(std::string(yyjson_get_str(root), yyjson_get_len(root)), row.expected);
		EXPECT_EQ(yyjson_get_str(root)[yyjson_get_len(root)], '\0');
		EXPECT_EQ(yyjson_get_subtype(root) == YYJSON_SUBTYPE_NOESC, row.no_escape);
		EXPECT_TRUE(yyjson_equals_strn(root, row.expected.data(), row.expected.size()));
	}
}

// Reals are read correctly rounded: compare with the C library on random
// texts of many shapes.
TEST(YyjsonReader, RealsAreCorrectlyRounded) {
	std::mt19937_64 rng(20240601);
	std::vector<std::string> texts = {"0.1",
	                                  "0.3",
	                                  "2.2250738585072011e-308",
	                                  "2.2250738585072014e-308",
	                                  "4.9406564584124654e-324",
	                                  "1.7976931348623157e308",
	                                  "9007199254740993",
	                                  "9007199254740993.0",
	                                  "1.00000000000000011102230246251565404236316680908203125",
	                                  "7.0420557077594588669468784357561207962098443483187940792729600000e-76",
	                                  "123456789012345678901234567890e-10",
	                                  "0.000000000000000000000000000000000000000001e42",
	                                  "3.14159265358979323846264338327950288419716939937510"};
	for (int i = 0; i < 20000; i++) {
		char buf[64];
		uint64_t limit = 1;
		for (int digits = 1 + static_cast<int>(rng() % 19); digits > 0; digits--) {
			limit *= 10;
		}
		int exponent = static_cast<int>(rng() % 700) - 350;
		uint64_t mantissa = rng() % limit;
		snprintf(buf, sizeof(buf), "%llue%d", static_cast<unsigned long long>(mantissa), exponent);
		std::string text(buf);
		if (rng() % 2 && IsDigitChar(text[1])) {
			text.insert(1, ".");
		}
		texts.push_back(text);
		double random_double;
		uint64_t bits = rng();
		memcpy(&random_double, &bits, sizeof(bits));
		if (std::isfinite(random_double)) {
			snprintf(buf, sizeof(buf), "%.17g", random_double);
			texts.push_back(buf);
		}
	}
	for (const std::string &text : texts) {
		double expected = strtod(text.c_str(), nullptr);
		Doc doc(text);
		if (std::isinf(expected)) {
			EXPECT_EQ(doc.doc, nullptr) << text;
			continue;
		}
		ASSERT_NE(doc.doc, nullptr) << text << ": " << doc.err.msg;
		yyjson_val *root = doc.Root();
		double actual = yyjson_is_real(root) ? yyjson_get_real(root) : yyjson_get_num(root);
		ASSERT_EQ(memcmp(&actual, &expected, sizeof(double)), 0) << text;
	}
}

TEST(YyjsonReader, LayoutKeepsValuesInDocumentOrder) {
	// keys take entries: the members a and b of the root have ids 2 and 4
	Doc doc("{\"a\":1,\"b\":[true,{\"c\":null}],\"d\":\"e\"}");
	ASSERT_NE(doc.doc, nullptr);
	yyjson_val *root = doc.Root();
	EXPECT_EQ(yyjson_obj_get(root, "a") - root, 2);
	EXPECT_EQ(yyjson_obj_get(root, "b") - root, 4);
	EXPECT_EQ(yyjson_obj_get(root, "d") - root, 10);
	EXPECT_EQ(yyjson_doc_get_val_count(doc.doc), 11u);
	EXPECT_EQ(root->uni.ofs, 11 * sizeof(yyjson_val));

	Doc flat("[1,\"x\",null,2.5]");
	EXPECT_TRUE(unsafe_yyjson_arr_is_flat(flat.Root()));
	Doc nested("[1,[2],3]");
	EXPECT_FALSE(unsafe_yyjson_arr_is_flat(nested.Root()));
	EXPECT_EQ(yyjson_get_uint(yyjson_arr_get(nested.Root(), 2)), 3u);
	EXPECT_EQ(yyjson_arr_get(nested.Root(), 3), nullptr);
	EXPECT_EQ(yyjson_get_uint(yyjson_arr_get_last(nested.Root())), 3u);
	EXPECT_EQ(yyjson_get_uint(yyjson_arr_get_first(yyjson_arr_get(nested.Root(), 1))), 2u);
}

TEST(YyjsonReader, IterationAndLookups) {
	Doc doc("{\"a\":1,\"b\":[10,20,30],\"a\":2,\"\":\"empty\"}");
	yyjson_val *root = doc.Root();
	EXPECT_EQ(yyjson_obj_size(root), 4u);
	EXPECT_EQ(yyjson_get_uint(yyjson_obj_get(root, "a")), 1u); // the first of duplicates
	EXPECT_STREQ(yyjson_get_str(yyjson_obj_getn(root, "", 0)), "empty");
	EXPECT_EQ(yyjson_obj_getn(root, "ab", 1), yyjson_obj_get(root, "a"));
	EXPECT_EQ(yyjson_obj_get(root, "missing"), nullptr);
	EXPECT_EQ(yyjson_obj_get(yyjson_obj_get(root, "b"), "a"), nullptr);

	std::vector<std::string> keys;
	size_t idx, max;
	yyjson_val *key, *val;
	yyjson_obj_foreach(root, idx, max, key, val) {
		keys.emplace_back(yyjson_get_str(key));
		EXPECT_EQ(val, key + 1);
	}
	EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "a", ""}));

	yyjson_obj_iter iter = yyjson_obj_iter_with(root);
	size_t seen = 0;
	while ((key = yyjson_obj_iter_next(&iter)) != nullptr) {
		EXPECT_NE(yyjson_obj_iter_get_val(key), nullptr);
		seen++;
	}
	EXPECT_EQ(seen, 4u);
	// lookups through an iterator continue from its position and wrap
	yyjson_obj_iter_init(root, &iter);
	EXPECT_EQ(yyjson_get_uint(yyjson_obj_iter_get(&iter, "a")), 1u);
	EXPECT_EQ(yyjson_get_uint(yyjson_obj_iter_get(&iter, "a")), 2u);
	EXPECT_EQ(yyjson_get_uint(yyjson_obj_iter_get(&iter, "a")), 1u);
	EXPECT_EQ(yyjson_obj_iter_get(&iter, "zz"), nullptr);

	uint64_t sum = 0;
	yyjson_arr_foreach(yyjson_obj_get(root, "b"), idx, max, val) {
		sum += yyjson_get_uint(val);
	}
	EXPECT_EQ(sum, 60u);
	yyjson_arr_iter arr_iter;
	ASSERT_TRUE(yyjson_arr_iter_init(yyjson_obj_get(root, "b"), &arr_iter));
	size_t count = 0;
	while (yyjson_arr_iter_has_next(&arr_iter)) {
		EXPECT_NE(yyjson_arr_iter_next(&arr_iter), nullptr);
		count++;
	}
	EXPECT_EQ(count, 3u);
	EXPECT_FALSE(yyjson_arr_iter_init(root, &arr_iter));
	EXPECT_FALSE(yyjson_arr_iter_has_next(&arr_iter));

	// accessors refuse the wrong kind and null
	EXPECT_EQ(yyjson_arr_size(root), 0u);
	EXPECT_EQ(yyjson_obj_size(nullptr), 0u);
	EXPECT_EQ(yyjson_get_str(yyjson_obj_get(root, "a")), nullptr);
	EXPECT_EQ(yyjson_get_type(nullptr), YYJSON_TYPE_NONE);
	EXPECT_FALSE(yyjson_is_str(nullptr));
}

TEST(YyjsonReader, JsonPointerLookups) {
	// the example document of RFC 6901
	Doc doc("{\"foo\":[\"bar\",\"baz\"],\"\":0,\"a/b\":1,\"c%d\":2,\"e^f\":3,\"g|h\":4,\"i\\\\j\":5,"
	        "\"k\\\"l\":6,\" \":7,\"m~n\":8,\"nested\":{\"list\":[{\"x\":[0,1,2,3,4,5,6,7,8,9,10,11]}]}}");
	ASSERT_NE(doc.doc, nullptr);
	struct Row {
		const char *pointer;
		const char *expected; // written form, or null when it does not resolve
	};
	const Row rows[] = {
	    {"", nullptr},
	    {"/foo", "[\"bar\",\"baz\"]"},
	    {"/foo/0", "\"bar\""},
	    {"/", "0"},
	    {"/a~1b", "1"},
	    {"/c%d", "2"},
	    {"/e^f", "3"},
	    {"/g|h", "4"},
	    {"/i\\j", "5"},
	    {"/k\"l", "6"},
	    {"/ ", "7"},
	    {"/m~0n", "8"},
	    {"/foo/2", nullptr},
	    {"/foo/-", nullptr},
	    {"/foo/01", nullptr},
	    {"/foo/x", nullptr},
	    {"/missing", nullptr},
	    {"/foo/0/x", nullptr},
	    {"/nested/list/0/x/11", "11"},
	    {"/nested/list/0/x/10", "10"},
	    {"/a~2b", nullptr},
	    {"/m~", nullptr},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.pointer);
		yyjson_ptr_err err;
		yyjson_val *val = yyjson_ptr_getx(doc.Root(), row.pointer, strlen(row.pointer), &err);
		if (strlen(row.pointer) == 0) {
			EXPECT_EQ(val, doc.Root());
			continue;
		}
		if (!row.expected) {
			EXPECT_EQ(val, nullptr);
			EXPECT_NE(err.code, YYJSON_PTR_ERR_NONE);
			continue;
		}
		ASSERT_NE(val, nullptr) << err.msg;
		char *text = yyjson_val_write(val, 0, nullptr);
		EXPECT_STREQ(text, row.expected);
		free(text);
		EXPECT_EQ(val, unsafe_yyjson_ptr_getx(doc.Root(), row.pointer, strlen(row.pointer), nullptr));
	}
	yyjson_ptr_err err;
	EXPECT_EQ(yyjson_ptr_getx(doc.Root(), "/a~2b", 5, &err), nullptr);
	EXPECT_EQ(err.code, YYJSON_PTR_ERR_SYNTAX);
	EXPECT_EQ(err.pos, 2u);
	EXPECT_EQ(yyjson_ptr_getx(doc.Root(), "foo", 3, &err), nullptr);
	EXPECT_EQ(err.code, YYJSON_PTR_ERR_SYNTAX);
	EXPECT_EQ(yyjson_ptr_getx(doc.Root(), "/missing", 8, &err), nullptr);
	EXPECT_EQ(err.code, YYJSON_PTR_ERR_RESOLVE);
	EXPECT_EQ(yyjson_get_uint(yyjson_doc_ptr_get(doc.doc, "/m~0n")), 8u);
	EXPECT_EQ(yyjson_ptr_get(nullptr, "/foo"), nullptr);
}

TEST(YyjsonReader, ScalarSettersChangeValuesInPlace) {
	Doc doc("[1,\"a\",[2]]");
	yyjson_val *first = yyjson_arr_get(doc.Root(), 0);
	EXPECT_TRUE(yyjson_set_real(first, 2.5));
	EXPECT_EQ(yyjson_get_real(first), 2.5);
	EXPECT_TRUE(yyjson_set_str(first, "text"));
	EXPECT_STREQ(yyjson_get_str(first), "text");
	EXPECT_TRUE(yyjson_set_bool(first, true));
	EXPECT_TRUE(yyjson_is_true(first));
	// containers are never changed, their layout depends on them
	EXPECT_FALSE(yyjson_set_null(yyjson_arr_get(doc.Root(), 2)));
	EXPECT_TRUE(yyjson_is_arr(yyjson_arr_get(doc.Root(), 2)));
}

TEST(YyjsonReader, ErrorMessagesNameTheProblem) {
	struct Row {
		const char *text;
		const char *message;
	};
	const Row rows[] = {
	    {"[1,", "unexpected end of data"},
	    {"[1}", "unexpected character"},
	    {"[1] 2", "unexpected content after document"},
	    {"[truth]", "invalid literal"},
	    {"[-]", "no digit after minus sign"},
	    {"[1.]", "no digit after decimal point"},
	    {"[1e+]", "no digit after exponent sign"},
	    {"[01]", "number with leading zero is not allowed"},
	    {"[1e999]", "number is infinity when parsed as double"},
	    {"[\"\x01\"]", "unexpected control character in string"},
	    {"[\"\\q\"]", "invalid escaped character in string"},
	    {"[\"\\u12\"]", "invalid escaped sequence in string"},
	    {"[\"\\uD800\"]", "no low surrogate in string"},
	    {"[\"\\uD800\\u0041\"]", "invalid low surrogate in string"},
	    {"[\"\\uDC00\"]", "invalid high surrogate in string"},
	    {"[\"\xFF\"]", "invalid UTF-8 encoding in string"},
	    {" ", "input data is empty"},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.text);
		Doc doc(row.text);
		EXPECT_EQ(doc.doc, nullptr);
		EXPECT_STREQ(doc.err.msg, row.message);
	}
}

} // namespace
