#include "vellum/common/exception.hpp"
#include "vellum/function/scalar/string/substring.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

#include "../helpers/error_capture.hpp"
#include "string_function_fixture.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using namespace string_test;

constexpr int64_t TO_THE_END = 4294967295LL;

// Four grapheme clusters: a duck, a man and a woman face-palming with skin tones, a duck.
const std::string DUCK = "\xF0\x9F\xA6\x86";
const std::string MAN_FACEPALM = "\xF0\x9F\xA4\xA6\xF0\x9F\x8F\xBC\xE2\x80\x8D\xE2\x99\x82\xEF\xB8\x8F";
const std::string WOMAN_FACEPALM = "\xF0\x9F\xA4\xA6\xF0\x9F\x8F\xBD\xE2\x80\x8D\xE2\x99\x80\xEF\xB8\x8F";
const std::string E_ACUTE_COMBINING = "e\xCC\x81";
const std::string N_TILDE = "\xC3\xB1";

using substring_t = string_t (*)(Vector &, string_t, int64_t, int64_t);

std::string Cut(substring_t kernel, const std::string &input, int64_t offset, int64_t length) {
	Vector result(LogicalType::VARCHAR);
	auto cut = kernel(result, string_t(input), offset, length);
	return cut.GetString();
}

TEST(Substring, WindowsOfBytesCodePointsAndClusters) {
	struct Case {
		std::string input;
		int64_t offset;
		int64_t length;
		std::string bytes;
		std::string code_points;
		std::string clusters;
	};
	const Case cases[] = {
	    {"Hello", 2, TO_THE_END, "ello", "ello", "ello"},
	    {"Hello", 2, 2, "el", "el", "el"},
	    {"Hello", 0, 3, "He", "He", "He"},
	    {"Hello", 0, 2, "H", "H", "H"},
	    {"Hello", 0, 1, "", "", ""},
	    {"Hello", 0, -2, "", "", ""},
	    {"Hello", -3, 2, "ll", "ll", "ll"},
	    {"Hello", -3, TO_THE_END, "llo", "llo", "llo"},
	    {"Hello", -7, TO_THE_END, "Hello", "Hello", "Hello"},
	    {"Hello", 1, 0, "", "", ""},
	    {"Hello", 10, TO_THE_END, "", "", ""},
	    {"Hello", 3, -2, "He", "He", "He"},
	    {"Hello", -1, -2, "ll", "ll", "ll"},
	    {"abc", -1, -2, "ab", "ab", "ab"},
	    {"abcde", 4, -2, "bc", "bc", "bc"},
	    {"abc", 2, 100, "bc", "bc", "bc"},
	    // a start outside the string: bytes pull the start in first, code points drop what lies outside
	    {"abc", -4, 3, "abc", "ab", "abc"},
	    {"abc", -5, 3, "abc", "a", "abc"},
	    {"abc", 5, -3, "abc", "bc", "abc"},
	    {"abc", 6, -3, "abc", "c", "abc"},
	    {"", 1, 2, "", "", ""},
	    {"", -1, 2, "", "", ""},
	    // multi-byte text
	    {"a" + N_TILDE + "b", 2, 1, "\xC3", N_TILDE, N_TILDE},
	    {"a" + N_TILDE + "b", -2, 1, "\xB1", N_TILDE, N_TILDE},
	    {"a" + N_TILDE + "b", -1, -1, "\xB1", N_TILDE, N_TILDE},
	    {"x" + E_ACUTE_COMBINING + "y", 2, 1, "e", "e", E_ACUTE_COMBINING},
	    {"x" + E_ACUTE_COMBINING + "y", -2, 1, "\x81", "\xCC\x81", E_ACUTE_COMBINING},
	    {"abcd" + E_ACUTE_COMBINING, -4, 1, "d", "c", "b"},
	    {"a\r\nb", 2, 1, "\r", "\r", "\r"},
	    {"\xC3\xA9\r\nb", 2, 1, "\xA9", "\r", "\r\n"},
	    {DUCK + MAN_FACEPALM + WOMAN_FACEPALM + DUCK, 3, TO_THE_END, "", "", WOMAN_FACEPALM + DUCK},
	    {DUCK + MAN_FACEPALM + WOMAN_FACEPALM + DUCK, 3, 2, "", "", WOMAN_FACEPALM + DUCK},
	    {DUCK + MAN_FACEPALM, -10, -2, "", "", ""},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.input + " from " + std::to_string(c.offset) + " for " + std::to_string(c.length));
		if (!c.bytes.empty() || c.input.size() < 20) {
			EXPECT_EQ(Cut(SubstringASCII, c.input, c.offset, c.length), c.bytes);
		}
		if (!c.code_points.empty() || c.input.size() < 20) {
			EXPECT_EQ(Cut(SubstringUnicode, c.input, c.offset, c.length), c.code_points);
		}
		EXPECT_EQ(Cut(SubstringGrapheme, c.input, c.offset, c.length), c.clusters);
	}
}

TEST(Substring, RangeChecksComeFirst) {
	struct Case {
		int64_t offset;
		int64_t length;
		const char *message;
	};
	const Case cases[] = {
	    {4294967296LL, 0, "Substring offset outside of supported range (> 4294967295)"},
	    {5000000000LL, 0, "Substring offset outside of supported range (> 4294967295)"},
	    {-4294967297LL, 1, "Substring offset outside of supported range (< -4294967296)"},
	    {1, -4294967297LL, "Substring length outside of supported range (< -4294967296)"},
	    {1, 4294967296LL, "Substring length outside of supported range (> 4294967295)"},
	    {4294967296LL, 4294967296LL, "Substring offset outside of supported range (> 4294967295)"},
	};
	for (auto &c : cases) {
		for (auto kernel : {SubstringASCII, SubstringUnicode, SubstringGrapheme}) {
			EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { Cut(kernel, "abc", c.offset, c.length); }), c.message);
		}
	}
	EXPECT_EQ(Cut(SubstringUnicode, "abc", -4294967296LL, 4294967295LL), "ab");
	EXPECT_EQ(Cut(SubstringASCII, "abc", -4294967296LL, 4294967295LL), "abc");
}

TEST(Substring, ResultsAreCopiesOfTheirExactSize) {
	Vector result(LogicalType::VARCHAR);
	std::string long_text = "a long text beyond twelve bytes";
	auto whole = SubstringUnicode(result, string_t(long_text), 1, TO_THE_END);
	EXPECT_NE(whole.GetData(), long_text.data());
	EXPECT_EQ(whole.GetString(), long_text);
	auto inline_cut = SubstringASCII(result, string_t(long_text), 1, 12);
	EXPECT_TRUE(inline_cut.IsInlined());
	EXPECT_TRUE(inline_cut == string_t("a long text "));
	auto heap_cut = SubstringASCII(result, string_t(long_text), 1, 13);
	EXPECT_FALSE(heap_cut.IsInlined());
	EXPECT_TRUE(heap_cut == string_t("a long text b"));
}

class SubstringFunctions : public StringFunctionFixture {};

TEST_F(SubstringFunctions, BothFormsRunOverEveryLayout) {
	auto three = BindColumns("substring", {LogicalType::VARCHAR, LogicalType::BIGINT, LogicalType::BIGINT});
	auto two = BindColumns("substr", {LogicalType::VARCHAR, LogicalType::BIGINT});
	ASSERT_TRUE(three && two);
	EXPECT_EQ(three->return_type, LogicalType::VARCHAR);
	const vector<Value> strings = {Value("Hello"), Value("a" + N_TILDE + "b"), Value(LogicalType::VARCHAR),
	                               Value("long enough to live on the heap")};
	const vector<Value> offsets = {Value::BIGINT(2), Value::BIGINT(-2), Value(LogicalType::BIGINT), Value::BIGINT(0)};
	const vector<Value> lengths = {Value::BIGINT(2), Value(LogicalType::BIGINT), Value::BIGINT(-1), Value::BIGINT(30)};
	for (idx_t count : {idx_t(7), idx_t(2049)}) {
		vector<Value> string_rows, offset_rows, length_rows;
		for (idx_t i = 0; i < count; i++) {
			string_rows.push_back(strings[i % strings.size()]);
			offset_rows.push_back(offsets[(i / 2) % offsets.size()]);
			length_rows.push_back(lengths[(i / 3) % lengths.size()]);
		}
		for (auto layout : ALL_LAYOUTS) {
			SCOPED_TRACE(std::string(LayoutName(layout)) + " " + std::to_string(count));
			auto string_vector = MakeVector(LogicalType::VARCHAR, string_rows, layout);
			auto offset_vector = MakeVector(LogicalType::BIGINT, offset_rows, Layout::DICTIONARY);
			auto length_vector = MakeVector(LogicalType::BIGINT, length_rows, Layout::FLAT);
			auto three_result = Run(*three, {&string_vector, &offset_vector, &length_vector}, count);
			auto two_result = Run(*two, {&string_vector, &offset_vector}, count);
			for (idx_t i = 0; i < count; i++) {
				auto str = RowUnder(string_rows, layout, i);
				auto offset = offset_rows[i];
				auto length = length_rows[i];
				auto three_value = three_result.GetValue(i);
				auto two_value = two_result.GetValue(i);
				if (str.IsNull() || offset.IsNull() || length.IsNull()) {
					ASSERT_TRUE(three_value.IsNull()) << "row " << i;
				} else {
					ASSERT_EQ(StringValue::Get(three_value),
					          Cut(SubstringUnicode, StringValue::Get(str), offset.GetValue<int64_t>(),
					              length.GetValue<int64_t>()))
					    << "row " << i;
				}
				if (str.IsNull() || offset.IsNull()) {
					ASSERT_TRUE(two_value.IsNull()) << "row " << i;
				} else {
					ASSERT_EQ(StringValue::Get(two_value),
					          Cut(SubstringUnicode, StringValue::Get(str), offset.GetValue<int64_t>(), TO_THE_END))
					    << "row " << i;
				}
			}
		}
	}
	// all arguments constant: a constant result
	Vector constant_string{Value("Hello")};
	Vector constant_offset{Value::BIGINT(2)};
	Vector constant_length{Value::BIGINT(2)};
	auto constant = Run(*three, {&constant_string, &constant_offset, &constant_length}, 3);
	EXPECT_EQ(constant.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(constant.GetValue(0), Value("el"));
	auto constant_two = Run(*two, {&constant_string, &constant_offset}, 3);
	EXPECT_EQ(constant_two.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(constant_two.GetValue(0), Value("ello"));
}

TEST_F(SubstringFunctions, RangeErrorsReachTheQuery) {
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] {
		          Evaluate("substring", {Value("abc"), Value::BIGINT(5000000000LL), Value::BIGINT(0)});
	          }),
	          "Substring offset outside of supported range (> 4294967295)");
	EXPECT_EQ(Evaluate("substring_grapheme", {Value(DUCK + MAN_FACEPALM + WOMAN_FACEPALM + DUCK), Value::BIGINT(3)}),
	          Value(WOMAN_FACEPALM + DUCK));
	// integers of other widths reach the BIGINT overloads through implicit casts
	EXPECT_EQ(Evaluate("substring", {Value("Hello"), Value::INTEGER(2), Value::INTEGER(2)}), Value("el"));
}

TEST_F(SubstringFunctions, AsciiStatisticsInstallTheByteKernel) {
	for (auto name : {"substring", "substring_grapheme"}) {
		SCOPED_TRACE(name);
		auto bound = BindColumns(name, {LogicalType::VARCHAR, LogicalType::BIGINT, LogicalType::BIGINT});
		Vector input{Value("abc")};
		Vector offset{Value::BIGINT(-4)};
		Vector length{Value::BIGINT(3)};
		vector<BaseStatistics> unknown;
		unknown.push_back(StringStats::CreateUnknown(LogicalType::VARCHAR));
		unknown.push_back(BaseStatistics::CreateUnknown(LogicalType::BIGINT));
		unknown.push_back(BaseStatistics::CreateUnknown(LogicalType::BIGINT));
		PropagateStatistics(*bound, unknown);
		auto before = Run(*bound, {&input, &offset, &length}, 1).GetValue(0);
		vector<BaseStatistics> ascii;
		ascii.push_back(StringStats::CreateEmpty(LogicalType::VARCHAR));
		StringStats::Update(ascii[0], "abc");
		ascii.push_back(BaseStatistics::CreateUnknown(LogicalType::BIGINT));
		ascii.push_back(BaseStatistics::CreateUnknown(LogicalType::BIGINT));
		PropagateStatistics(*bound, ascii);
		auto after = Run(*bound, {&input, &offset, &length}, 1).GetValue(0);
		EXPECT_EQ(before, Value(std::string(name) == "substring" ? "ab" : "abc"));
		EXPECT_EQ(after, Value("abc"));
	}
}

} // namespace
} // namespace vellum
