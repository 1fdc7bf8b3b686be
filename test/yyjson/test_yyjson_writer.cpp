// The writer: number and string forms, flags, pretty layout, errors and the
// caller's allocator.
#include "yyjson.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>

namespace {

// Writes one mutable value and returns the text, or "<error: msg>".
std::string WriteMut(yyjson_mut_val *val, yyjson_write_flag flags = 0) {
	yyjson_write_err err;
	size_t len = 0;
	char *text = yyjson_mut_val_write_opts(val, flags, nullptr, &len, &err);
	if (!text) {
		return std::string("<error: ") + err.msg + ">";
	}
	EXPECT_EQ(strlen(text), len); // terminated, and no zero byte inside for these inputs
	std::string result(text, len);
	free(text);
	return result;
}

std::string WriteParsed(const std::string &json, yyjson_write_flag flags = 0, yyjson_read_flag read_flags = 0) {
	yyjson_read_err read_err;
	yyjson_doc *doc = yyjson_read_opts(const_cast<char *>(json.data()), json.size(), read_flags, nullptr, &read_err);
	if (!doc) {
		return std::string("<read error: ") + read_err.msg + ">";
	}
	yyjson_write_err err;
	size_t len = 0;
	char *text = yyjson_write_opts(doc, flags, nullptr, &len, &err);
	yyjson_doc_free(doc);
	if (!text) {
		return std::string("<error: ") + err.msg + ">";
	}
	std::string result(text, len);
	free(text);
	return result;
}

TEST(YyjsonWriter, RealsInShortestRoundTripForm) {
	struct Row {
		double value;
		const char *text;
	};
	const Row rows[] = {
	    {1.0, "1.0"},
	    {-1.0, "-1.0"},
	    {0.0, "0.0"},
	    {-0.0, "-0.0"},
	    {0.1, "0.1"},
	    {static_cast<double>(0.1f), "0.10000000149011612"},
	    {1.5, "1.5"},
	    {123.456, "123.456"},
	    {-2.5e-3, "-0.0025"},
	    {1e-6, "0.000001"},
	    {1.5e-7, "1.5e-7"},
	    {1e-7, "1e-7"},
	    {1e20, "100000000000000000000.0"},
	    {1e21, "1e21"},
	    {1.25e21, "1.25e21"},
	    {123456789012345678.0, "123456789012345680.0"},
	    {9007199254740993.0, "9007199254740992.0"},
	    {1.7976931348623157e308, "1.7976931348623157e308"},
	    {5e-324, "5e-324"},
	    {2.2250738585072014e-308, "2.2250738585072014e-308"},
	    {0.30000000000000004, "0.30000000000000004"},
	    {100.0, "100.0"},
	    {12345.678, "12345.678"},
	};
	yyjson_mut_doc *doc = yyjson_mut_doc_new(nullptr);
	for (const Row &row : rows) {
		SCOPED_TRACE(row.text);
		EXPECT_EQ(WriteMut(yyjson_mut_real(doc, row.value)), row.text);
		// and the text reads back to the same bits
		yyjson_doc *back = yyjson_read(row.text, strlen(row.text), 0);
		ASSERT_NE(back, nullptr);
		double read = yyjson_get_num(yyjson_doc_get_root(back));
		EXPECT_EQ(memcmp(&read, &row.value, sizeof(double)), 0);
		yyjson_doc_free(back);
	}
	yyjson_mut_doc_free(doc);
}

// The significant digits of a number's text, without leading and trailing
// zeros.
std::string SignificantDigits(const std::string &text) {
	std::string digits;
	for (char c : text.substr(0, text.find_first_of("eE"))) {
		if (c >= '0' && c <= '9') {
			digits.push_back(c);
		}
	}
	digits.erase(0, digits.find_first_not_of('0'));
	digits.erase(digits.find_last_not_of('0') + 1);
	return digits;
}

// The digits are those of the standard library's shortest form, for values
// with few decimals (the common case in data) and for arbitrary bit patterns.
TEST(YyjsonWriter, RealDigitsMatchTheShortestForm) {
	std::mt19937_64 rng(99);
	yyjson_mut_doc *doc = yyjson_mut_doc_new(nullptr);
	const double scales[] = {1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
	for (int i = 0; i < 300000; i++) {
		double value;
		if (i % 3 == 0) {
			uint64_t bits = rng();
			memcpy(&value, &bits, sizeof(value));
			if (!std::isfinite(value)) {
				continue;
			}
		} else {
			value = static_cast<double>(rng() % 100000000000ULL) / scales[rng() % 9];
			if (i % 2) {
				value = -value;
			}
		}
		char reference[64];
		auto result = std::to_chars(reference, reference + sizeof(reference), value, std::chars_format::scientific);
		std::string expected = SignificantDigits(std::string(reference, result.ptr));
		std::string text = WriteMut(yyjson_mut_real(doc, value));
		ASSERT_EQ(SignificantDigits(text), expected) << text << " for " << reference;
		ASSERT_EQ(strtod(text.c_str(), nullptr), value) << text;
	}
	yyjson_mut_doc_free(doc);
}

TEST(YyjsonWriter, IntegersAsPlainDecimals) {
	yyjson_mut_doc *doc = yyjson_mut_doc_new(nullptr);
	EXPECT_EQ(WriteMut(yyjson_mut_uint(doc, 0)), "0");
	EXPECT_EQ(WriteMut(yyjson_mut_uint(doc, UINT64_MAX)), "18446744073709551615");
	EXPECT_EQ(WriteMut(yyjson_mut_sint(doc, INT64_MIN)), "-9223372036854775808");
	EXPECT_EQ(WriteMut(yyjson_mut_sint(doc, 42)), "42");
	EXPECT_EQ(WriteMut(yyjson_mut_int(doc, -7)), "-7");
	EXPECT_EQ(WriteMut(yyjson_mut_uint(doc, 1000000)), "1000000");
	EXPECT_EQ(WriteMut(yyjson_mut_rawcpy(doc, "123456789012345678901234567890")), "123456789012345678901234567890");
	EXPECT_EQ(WriteMut(yyjson_mut_null(doc)), "null");
	EXPECT_EQ(WriteMut(yyjson_mut_true(doc)), "true");
	EXPECT_EQ(WriteMut(yyjson_mut_bool(doc, false)), "false");
	yyjson_mut_doc_free(doc);
	// raw numbers come back exactly as read
	EXPECT_EQ(WriteParsed("[1e400,-123456789012345678901234567890]", 0, YYJSON_READ_BIGNUM_AS_RAW),
	          "[1e400,-123456789012345678901234567890]");
}

TEST(YyjsonWriter, NanAndInfinityNeedAFlag) {
	yyjson_mut_doc *doc = yyjson_mut_doc_new(nullptr);
	yyjson_mut_val *arr = yyjson_mut_arr(doc);
	yyjson_mut_arr_add_real(doc, arr, std::numeric_limits<double>::quiet_NaN());
	yyjson_mut_arr_add_real(doc, arr, INFINITY);
	yyjson_mut_arr_add_real(doc, arr, -INFINITY);
	yyjson_write_err err;
	EXPECT_EQ(yyjson_mut_val_write_opts(arr, 0, nullptr, nullptr, &err), nullptr);
	EXPECT_EQ(err.code, YYJSON_WRITE_ERROR_NAN_OR_INF);
	EXPECT_STREQ(err.msg, "nan or inf number is not allowed");
	EXPECT_EQ(WriteMut(arr, YYJSON_WRITE_ALLOW_INF_AND_NAN), "[NaN,Infinity,-Infinity]");
	EXPECT_EQ(WriteMut(arr, YYJSON_WRITE_INF_AND_NAN_AS_NULL), "[null,null,null]");
	EXPECT_EQ(WriteMut(arr, YYJSON_WRITE_INF_AND_NAN_AS_NULL | YYJSON_WRITE_ALLOW_INF_AND_NAN), "[null,null,null]");
	yyjson_mut_doc_free(doc);
	// what the reader accepts under its flag, the writer writes back under its own
	EXPECT_EQ(WriteParsed("[nan,-inf,Infinity]", YYJSON_WRITE_ALLOW_INF_AND_NAN, YYJSON_READ_ALLOW_INF_AND_NAN),
	          "[NaN,-Infinity,Infinity]");
}

TEST(YyjsonWriter, StringEscapes) {
	struct Row {
		std::string value;
		yyjson_write_flag flags;
		std::string text;
	};
	const Row rows[] = {
	    {"plain", 0, "\"plain\""},
	    {"quote\" backslash\\ slash/", 0, "\"quote\\\" backslash\\\\ slash/\""},
	    {"slash/", YYJSON_WRITE_ESCAPE_SLASHES, "\"slash\\/\""},
	    {"\b\f\n\r\t", 0, "\"\\b\\f\\n\\r\\t\""},
	    {std::string("\x00\x01\x1F\x7F", 4), 0, "\"\\u0000\\u0001\\u001F\x7F\""},
	    {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 0, "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
	    {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", YYJSON_WRITE_ESCAPE_UNICODE, "\"\\u00E9\\u20AC\\uD83D\\uDE00\""},
	    {std::string(40, 'a') + "\"" + std::string(40, 'b'), 0,
	     "\"" + std::string(40, 'a') + "\\\"" + std::string(40, 'b') + "\""},
	    {"", 0, "\"\""},
	};
	yyjson_mut_doc *doc = yyjson_mut_doc_new(nullptr);
	for (const Row &row : rows) {
		SCOPED_TRACE(row.text);
		yyjson_mut_val *val = yyjson_mut_strncpy(doc, row.value.data(), row.value.size());
		yyjson_write_err err;
		size_t len = 0;
		char *text = yyjson_mut_val_write_opts(val, row.flags, nullptr, &len, &err);
		ASSERT_NE(text, nullptr) << err.msg;
		EXPECT_EQ(std::string(text, len), row.text);
		free(text);
	}
	yyjson_mut_doc_free(doc);
	// strings the reader marked as needing no escape still honour the flags
	EXPECT_EQ(WriteParsed("[\"a/b\",\"\xC3\xA9\"]", YYJSON_WRITE_ESCAPE_SLASHES | YYJSON_WRITE_ESCAPE_UNICODE),
	          "[\"a\\/b\",\"\\u00E9\"]");
	EXPECT_EQ(WriteParsed("{\"k\\u0001\":\"\\u0000\"}"), "{\"k\\u0001\":\"\\u0000\"}");
}

TEST(YyjsonWriter, InvalidUnicodeFailsUnlessAllowed) {
	yyjson_mut_doc *doc = yyjson_mut_doc_new(nullptr);
	yyjson_mut_val *val = yyjson_mut_strncpy(doc,
	                                         "a\xFF"
	                                         "b\xC3",
	                                         4);
	yyjson_write_err err;
	EXPECT_EQ(yyjson_mut_val_write_opts(val, 0, nullptr, nullptr, &err), nullptr);
	EXPECT_EQ(err.code, YYJSON_WRITE_ERROR_INVALID_STRING);
	EXPECT_STREQ(err.msg, "invalid utf-8 encoding in string");
	EXPECT_EQ(WriteMut(val, YYJSON_WRITE_ALLOW_INVALID_UNICODE), "\"a\xFF"
	                                                             "b\xC3\"");
	EXPECT_EQ(WriteMut(val, YYJSON_WRITE_ALLOW_INVALID_UNICODE | YYJSON_WRITE_ESCAPE_UNICODE), "\"a\\uFFFDb\\uFFFD\"");
	// keys are checked too
	yyjson_mut_val *obj = yyjson_mut_obj(doc);
	yyjson_mut_obj_add(obj, yyjson_mut_strncpy(doc, "\xED\xA0\x80", 3), yyjson_mut_null(doc));
	EXPECT_EQ(WriteMut(obj), "<error: invalid utf-8 encoding in string>");
	yyjson_mut_doc_free(doc);
	// a string read under the reader's flag is written back under the writer's
	EXPECT_EQ(WriteParsed("[\"\xFF\"]", YYJSON_WRITE_ALLOW_INVALID_UNICODE, YYJSON_READ_ALLOW_INVALID_UNICODE),
	          "[\"\xFF\"]");
	EXPECT_EQ(WriteParsed("[\"\xFF\"]", 0, YYJSON_READ_ALLOW_INVALID_UNICODE),
	          "<error: invalid utf-8 encoding in string>");
}

TEST(YyjsonWriter, PrettyLayout) {
	const std::string json = "{\"a\":[1,{\"b\":null},[],{}],\"c\":\"d\",\"e\":{\"f\":[true]}}";
	EXPECT_EQ(WriteParsed(json, YYJSON_WRITE_PRETTY), "{\n"
	                                                  "    \"a\": [\n"
	                                                  "        1,\n"
	                                                  "        {\n"
	                                                  "            \"b\": null\n"
	                                                  "        },\n"
	                                                  "        [],\n"
	                                                  "        {}\n"
	                                                  "    ],\n"
	                                                  "    \"c\": \"d\",\n"
	                                                  "    \"e\": {\n"
	                                                  "        \"f\": [\n"
	                                                  "            true\n"
	                                                  "        ]\n"
	                                                  "    }\n"
	                                                  "}");
	EXPECT_EQ(WriteParsed("[1,[2]]", YYJSON_WRITE_PRETTY_TWO_SPACES), "[\n  1,\n  [\n    2\n  ]\n]");
	EXPECT_EQ(WriteParsed("[1,[2]]", YYJSON_WRITE_PRETTY | YYJSON_WRITE_PRETTY_TWO_SPACES),
	          "[\n  1,\n  [\n    2\n  ]\n]");
	EXPECT_EQ(WriteParsed("\"scalar\"", YYJSON_WRITE_PRETTY), "\"scalar\"");
	EXPECT_EQ(WriteParsed("[]", YYJSON_WRITE_PRETTY), "[]");
	EXPECT_EQ(WriteParsed(" { \"a\" : [ 1 , 2 ] } "), "{\"a\":[1,2]}");
}

TEST(YyjsonWriter, ParameterErrors) {
	yyjson_write_err err;
	size_t len = 99;
	EXPECT_EQ(yyjson_write_opts(nullptr, 0, nullptr, &len, &err), nullptr);
	EXPECT_EQ(err.code, YYJSON_WRITE_ERROR_INVALID_PARAMETER);
	EXPECT_EQ(len, 0u);
	yyjson_mut_doc *doc = yyjson_mut_doc_new(nullptr);
	EXPECT_EQ(yyjson_mut_write_opts(doc, 0, nullptr, &len, &err), nullptr); // no root
	EXPECT_EQ(err.code, YYJSON_WRITE_ERROR_INVALID_PARAMETER);
	yyjson_mut_doc_free(doc);
}

// An allocator that records its live blocks, to check that the writer and the
// documents use nothing else and release what they take.
struct CountingAllocator {
	std::map<void *, size_t> live;
	size_t allocations = 0;
	size_t fail_after = SIZE_MAX;

	static void *Malloc(void *ctx, size_t size) {
		auto *self = static_cast<CountingAllocator *>(ctx);
		if (self->allocations >= self->fail_after) {
			return nullptr;
		}
		self->allocations++;
		void *ptr = malloc(size);
		self->live[ptr] = size;
		return ptr;
	}
	static void *Realloc(void *ctx, void *ptr, size_t old_size, size_t size) {
		auto *self = static_cast<CountingAllocator *>(ctx);
		EXPECT_EQ(self->live.count(ptr), 1u);
		EXPECT_EQ(self->live[ptr], old_size);
		if (self->allocations >= self->fail_after) {
			return nullptr;
		}
		self->allocations++;
		void *grown = realloc(ptr, size);
		self->live.erase(ptr);
		self->live[grown] = size;
		return grown;
	}
	static void Free(void *ctx, void *ptr) {
		auto *self = static_cast<CountingAllocator *>(ctx);
		EXPECT_EQ(self->live.count(ptr), 1u);
		self->live.erase(ptr);
		free(ptr);
	}
	yyjson_alc Alc() { return {Malloc, Realloc, Free, this}; }
};

TEST(YyjsonWriter, UsesTheCallersAllocatorForEverything) {
	CountingAllocator counter;
	yyjson_alc alc = counter.Alc();
	std::string json = "{\"k\":[";
	for (int i = 0; i < 2000; i++) {
		json += "{\"s\":\"" + std::string(i % 50, 'x') + "\",\"n\":" + std::to_string(i * 7) + "},";
	}
	json += std::string(40, '[') + std::string(40, ']'); // deeper than the writer's inline stack
	json += "]}";
	yyjson_read_err read_err;
	yyjson_doc *doc = yyjson_read_opts(&json[0], json.size(), 0, &alc, &read_err);
	ASSERT_NE(doc, nullptr) << read_err.msg;
	size_t len = 0;
	char *text = yyjson_write_opts(doc, YYJSON_WRITE_PRETTY, &alc, &len, nullptr);
	ASSERT_NE(text, nullptr);
	EXPECT_EQ(counter.live.count(text), 1u); // the text is one of the allocator's blocks
	alc.free(alc.ctx, text);

	yyjson_mut_doc *mut = yyjson_doc_mut_copy(doc, &alc);
	ASSERT_NE(mut, nullptr);
	yyjson_doc_free(doc);
	char *again = yyjson_mut_write_opts(mut, 0, &alc, &len, nullptr);
	ASSERT_NE(again, nullptr);
	alc.free(alc.ctx, again);
	yyjson_mut_doc_free(mut);
	EXPECT_TRUE(counter.live.empty()) << counter.live.size() << " blocks were not released";
	EXPECT_GT(counter.allocations, 0u);
}

TEST(YyjsonWriter, AllocationFailuresAreReportedNotFatal) {
	const std::string json = "{\"a\":[\"" + std::string(10000, 'y') + "\",1,2,3],\"b\":{\"c\":[[[]]]}}";
	for (size_t fail_after = 0; fail_after < 12; fail_after++) {
		SCOPED_TRACE(fail_after);
		CountingAllocator counter;
		counter.fail_after = fail_after;
		yyjson_alc alc = counter.Alc();
		yyjson_read_err read_err;
		yyjson_doc *doc = yyjson_read_opts(const_cast<char *>(json.data()), json.size(), 0, &alc, &read_err);
		if (!doc) {
			EXPECT_EQ(read_err.code, YYJSON_READ_ERROR_MEMORY_ALLOCATION);
			EXPECT_TRUE(counter.live.empty());
			continue;
		}
		yyjson_write_err err;
		char *text = yyjson_write_opts(doc, YYJSON_WRITE_PRETTY, &alc, nullptr, &err);
		if (!text) {
			EXPECT_EQ(err.code, YYJSON_WRITE_ERROR_MEMORY_ALLOCATION);
			EXPECT_STREQ(err.msg, "memory allocation failed");
		} else {
			alc.free(alc.ctx, text);
		}
		yyjson_mut_doc *mut = yyjson_doc_mut_copy(doc, &alc);
		yyjson_mut_doc_free(mut);
		yyjson_doc_free(doc);
		EXPECT_TRUE(counter.live.empty());
	}
}

TEST(YyjsonWriter, DeepNestingNeedsNoStack) {
	const size_t depth = 200000;
	std::string json = std::string(depth, '[') + std::string(depth, ']');
	yyjson_doc *doc = yyjson_read(json.data(), json.size(), 0);
	ASSERT_NE(doc, nullptr);
	size_t len = 0;
	char *text = yyjson_write(doc, 0, &len);
	ASSERT_NE(text, nullptr);
	EXPECT_EQ(std::string(text, len), json);
	free(text);
	yyjson_mut_doc *mut = yyjson_doc_mut_copy(doc, nullptr);
	yyjson_mut_doc *copy = yyjson_mut_doc_mut_copy(mut, nullptr);
	text = yyjson_mut_write(copy, 0, &len);
	ASSERT_NE(text, nullptr);
	EXPECT_EQ(len, json.size());
	free(text);
	EXPECT_TRUE(yyjson_mut_equals(yyjson_mut_doc_get_root(mut), yyjson_mut_doc_get_root(copy)));
	EXPECT_TRUE(yyjson_equals(yyjson_doc_get_root(doc), yyjson_doc_get_root(doc)));
	yyjson_mut_doc_free(copy);
	yyjson_mut_doc_free(mut);
	yyjson_doc_free(doc);
}

} // namespace
