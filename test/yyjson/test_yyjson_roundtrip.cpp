// Read, write, read again: the documents must be equal and the second text
// the same as the first, for generated documents under every writer flag and
// for every double.
#include "yyjson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// Builds a random document: nested containers, keys with escapes and
// non-ASCII text, integers at the edges, doubles of every magnitude.
class DocumentGenerator {
public:
	DocumentGenerator(yyjson_mut_doc *doc, uint64_t seed) : doc(doc), rng(seed) {}

	yyjson_mut_val *Value(int depth) {
		unsigned kind = depth <= 0 ? rng() % 6 : rng() % 8;
		switch (kind) {
		case 0:
			return yyjson_mut_null(doc);
		case 1:
			return yyjson_mut_bool(doc, rng() % 2);
		case 2: {
			const uint64_t edges[] = {0, 1, 9, 10, 99, UINT64_MAX, UINT64_MAX - 1, 1ULL << 63, 1000000007};
			return yyjson_mut_uint(doc, rng() % 3 ? rng() >> (rng() % 64) : edges[rng() % 9]);
		}
		case 3: {
			int64_t value = static_cast<int64_t>(rng() >> (rng() % 64));
			return yyjson_mut_sint(doc, rng() % 5 == 0 ? INT64_MIN : -value);
		}
		case 4:
			return yyjson_mut_real(doc, Double());
		case 5: {
			std::string text = Text();
			return yyjson_mut_strncpy(doc, text.data(), text.size());
		}
		case 6: {
			yyjson_mut_val *arr = yyjson_mut_arr(doc);
			unsigned count = rng() % 6;
			for (unsigned i = 0; i < count; i++) {
				yyjson_mut_arr_append(arr, Value(depth - 1));
			}
			return arr;
		}
		default: {
			yyjson_mut_val *obj = yyjson_mut_obj(doc);
			unsigned count = rng() % 6;
			for (unsigned i = 0; i < count; i++) {
				// unique keys: equality looks each key up in the other object
				std::string key = Text() + std::to_string(i);
				yyjson_mut_obj_add(obj, yyjson_mut_strncpy(doc, key.data(), key.size()), Value(depth - 1));
			}
			return obj;
		}
		}
	}

	double Double() {
		switch (rng() % 4) {
		case 0: {
			double value;
			uint64_t bits = rng();
			memcpy(&value, &bits, sizeof(value));
			return std::isfinite(value) ? value : 0.5;
		}
		case 1:
			return static_cast<double>(static_cast<int64_t>(rng() % 2000000) - 1000000) / 1000.0;
		case 2:
			return std::ldexp(static_cast<double>(rng() % 1000000), static_cast<int>(rng() % 200) - 100);
		default:
			return static_cast<double>(static_cast<float>(rng() % 100000) / 7.0f);
		}
	}

	std::string Text() {
		static const char *const pieces[] = {"a",
		                                     "key",
		                                     " ",
		                                     "\"",
		                                     "\\",
		                                     "/",
		                                     "\n",
		                                     "\t",
		                                     "\x01",
		                                     "\x1F",
		                                     "\x7F",
		                                     "\xC3\xA9",
		                                     "\xE2\x82\xAC",
		                                     "\xF0\x9F\x98\x80",
		                                     "0123456789abcdef",
		                                     std::string(1, '\0').c_str()};
		std::string text;
		unsigned count = rng() % 8;
		for (unsigned i = 0; i < count; i++) {
			unsigned piece = rng() % 16;
			if (piece == 15) {
				text.push_back('\0');
			} else {
				text += pieces[piece];
			}
		}
		return text;
	}

private:
	yyjson_mut_doc *doc;
	std::mt19937_64 rng;
};

std::string ToText(char *text, size_t len) {
	std::string result(text, len);
	free(text);
	return result;
}

std::string WriteDoc(yyjson_doc *doc, yyjson_write_flag flags) {
	size_t len = 0;
	char *text = yyjson_write(doc, flags, &len);
	EXPECT_NE(text, nullptr);
	return text ? ToText(text, len) : std::string();
}

TEST(YyjsonRoundTrip, GeneratedDocumentsUnderEveryWriterFlag) {
	const yyjson_write_flag flag_sets[] = {
	    YYJSON_WRITE_NOFLAG,
	    YYJSON_WRITE_PRETTY,
	    YYJSON_WRITE_PRETTY_TWO_SPACES,
	    YYJSON_WRITE_ESCAPE_UNICODE,
	    YYJSON_WRITE_ESCAPE_SLASHES,
	    YYJSON_WRITE_ESCAPE_UNICODE | YYJSON_WRITE_ESCAPE_SLASHES | YYJSON_WRITE_PRETTY,
	};
	for (uint64_t seed = 1; seed <= 300; seed++) {
		SCOPED_TRACE("seed " + std::to_string(seed));
		yyjson_mut_doc *doc = yyjson_mut_doc_new(nullptr);
		DocumentGenerator generator(doc, seed);
		yyjson_mut_val *root = generator.Value(5);
		yyjson_mut_doc_set_root(doc, root);
		std::string reference;
		for (yyjson_write_flag flags : flag_sets) {
			SCOPED_TRACE("flags " + std::to_string(flags));
			size_t len = 0;
			yyjson_write_err err;
			char *raw_text = yyjson_mut_write_opts(doc, flags, nullptr, &len, &err);
			ASSERT_NE(raw_text, nullptr) << err.msg;
			std::string text = ToText(raw_text, len);

			yyjson_read_err read_err;
			yyjson_doc *parsed = yyjson_read_opts(&text[0], text.size(), 0, nullptr, &read_err);
			ASSERT_NE(parsed, nullptr) << read_err.msg << " at " << read_err.pos << " in " << text;
			// equal as values
			yyjson_mut_doc *copy = yyjson_doc_mut_copy(parsed, nullptr);
			EXPECT_TRUE(yyjson_mut_equals(root, yyjson_mut_doc_get_root(copy)));
			// and the same text once written again with the same flags
			EXPECT_EQ(WriteDoc(parsed, flags), text);
			// every flag set reads back to the same compact text
			std::string compact = WriteDoc(parsed, 0);
			if (reference.empty()) {
				reference = compact;
			}
			EXPECT_EQ(compact, reference);
			yyjson_mut_doc_free(copy);
			yyjson_doc_free(parsed);
		}
		yyjson_mut_doc_free(doc);
	}
}

TEST(YyjsonRoundTrip, EveryDoubleReadsBackToItsBits) {
	std::mt19937_64 rng(7);
	yyjson_mut_doc *doc = yyjson_mut_doc_new(nullptr);
	for (int i = 0; i < 200000; i++) {
		double value;
		uint64_t bits = rng();
		if (i % 4 == 1) {
			bits &= 0x800FFFFFFFFFFFFFULL; // subnormals
		} else if (i % 4 == 2) {
			bits = (bits & 0x800FFFFFFFFFFFFFULL) | (static_cast<uint64_t>(1023 + rng() % 64) << 52);
		}
		memcpy(&value, &bits, sizeof(value));
		if (!std::isfinite(value)) {
			continue;
		}
		size_t len = 0;
		char *text = yyjson_mut_val_write_opts(yyjson_mut_real(doc, value), 0, nullptr, &len, nullptr);
		ASSERT_NE(text, nullptr);
		yyjson_doc *parsed = yyjson_read(text, len, 0);
		ASSERT_NE(parsed, nullptr) << text;
		yyjson_val *root = yyjson_doc_get_root(parsed);
		ASSERT_TRUE(yyjson_is_real(root)) << text;
		double back = yyjson_get_real(root);
		ASSERT_EQ(memcmp(&back, &value, sizeof(double)), 0) << text;
		// shortest: no decimal with one significant digit less reads back to
		// the same double (the correctly rounded one is the best candidate)
		std::string mantissa(text, len);
		mantissa = mantissa.substr(0, mantissa.find('e'));
		std::string digits;
		for (char c : mantissa) {
			if (c >= '0' && c <= '9') {
				digits.push_back(c);
			}
		}
		digits.erase(0, digits.find_first_not_of('0'));
		digits.erase(digits.find_last_not_of('0') + 1);
		if (digits.size() >= 2) {
			char shorter[40];
			snprintf(shorter, sizeof(shorter), "%.*e", static_cast<int>(digits.size()) - 2, value);
			ASSERT_NE(strtod(shorter, nullptr), value) << text << " could be " << shorter;
		}
		free(text);
		yyjson_doc_free(parsed);
	}
	yyjson_mut_doc_free(doc);
}

TEST(YyjsonRoundTrip, ParsedTextsKeepTheirMeaning) {
	const char *texts[] = {
	    "{\"a\":[1,-1,0.5,1e300,-1e-300,\"\\u0000\\ud83d\\ude00\\\"\\\\\",true,false,null],\"b\":{}}",
	    "[[[[[[[[[]]]]]]]]]",
	    "\"only a string with \\/ and \\b\"",
	    "[18446744073709551615,-9223372036854775808,123456789012345678901234567890]",
	    "{\"\":{\"\":{\"\":[]}}}",
	};
	for (const char *text : texts) {
		SCOPED_TRACE(text);
		yyjson_doc *first = yyjson_read(text, strlen(text), 0);
		ASSERT_NE(first, nullptr);
		std::string written = WriteDoc(first, YYJSON_WRITE_PRETTY);
		yyjson_doc *second = yyjson_read(written.data(), written.size(), 0);
		ASSERT_NE(second, nullptr) << written;
		EXPECT_TRUE(yyjson_equals(yyjson_doc_get_root(first), yyjson_doc_get_root(second)));
		yyjson_doc_free(first);
		yyjson_doc_free(second);
	}
}

} // namespace
