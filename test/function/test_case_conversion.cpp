#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/collate_catalog_entry.hpp"
#include "vellum/function/scalar/string/case_conversion.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

#include "string_function_fixture.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using namespace string_test;

class CaseConversion : public StringFunctionFixture {};

TEST_F(CaseConversion, ConvertsOverTheWholeUnicodeRange) {
	struct Case {
		const char *input;
		const char *lower;
		const char *upper;
	};
	const Case cases[] = {
	    {"", "", ""},
	    {"Hello", "hello", "HELLO"},
	    // E with acute accent
	    {"\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},
	    // the Kelvin sign (3 bytes) lowers to k (1 byte)
	    {"\xE2\x84\xAA", "k", "\xE2\x84\xAA"},
	    // the dotless i (2 bytes) uppers to I (1 byte)
	    {"\xC4\xB1", "\xC4\xB1", "I"},
	    // U+0250 (2 bytes) uppers to U+2C6F (3 bytes)
	    {"\xC9\x90", "\xC9\x90", "\xE2\xB1\xAF"},
	    // sharp s maps to one code point, U+1E9E
	    {"\xC3\x9F", "\xC3\x9F", "\xE1\xBA\x9E"},
	    {"123 !?\t", "123 !?\t", "123 !?\t"},
	    // a four-byte character without a case
	    {"a\xF0\x9F\xA6\x86Z", "a\xF0\x9F\xA6\x86z", "A\xF0\x9F\xA6\x86Z"},
	};
	auto lower = BindColumns("lower", {LogicalType::VARCHAR});
	auto upper = BindColumns("upper", {LogicalType::VARCHAR});
	auto lcase = BindColumns("lcase", {LogicalType::VARCHAR});
	auto ucase = BindColumns("ucase", {LogicalType::VARCHAR});
	for (auto &c : cases) {
		SCOPED_TRACE(c.input);
		EXPECT_EQ(EvaluateBound(*lower, {Value(c.input)}), Value(c.lower));
		EXPECT_EQ(EvaluateBound(*lcase, {Value(c.input)}), Value(c.lower));
		EXPECT_EQ(EvaluateBound(*upper, {Value(c.input)}), Value(c.upper));
		EXPECT_EQ(EvaluateBound(*ucase, {Value(c.input)}), Value(c.upper));
		std::string input(c.input);
		ASSERT_EQ(LowerLength(input.data(), input.size()), strlen(c.lower));
		std::string lowered(strlen(c.lower), '\0');
		LowerCase(input.data(), input.size(), &lowered[0]);
		EXPECT_EQ(lowered, c.lower);
	}
}

TEST_F(CaseConversion, RunsOverEveryLayoutAndKeepsNulls) {
	auto upper = BindColumns("upper", {LogicalType::VARCHAR});
	const vector<Value> values = {Value("abc"), Value(LogicalType::VARCHAR), Value("\xC3\xA9t\xC3\xA9 long text"),
	                              Value("")};
	for (idx_t count : {idx_t(4), idx_t(2049)}) {
		vector<Value> rows;
		for (idx_t i = 0; i < count; i++) {
			rows.push_back(values[i % values.size()]);
		}
		for (auto layout : ALL_LAYOUTS) {
			SCOPED_TRACE(std::string(LayoutName(layout)) + " " + std::to_string(count));
			auto input = MakeVector(LogicalType::VARCHAR, rows, layout);
			auto result = Run(*upper, {&input}, count);
			for (idx_t i = 0; i < count; i++) {
				auto row = RowUnder(rows, layout, i);
				auto value = result.GetValue(i);
				if (row.IsNull()) {
					ASSERT_TRUE(value.IsNull());
					continue;
				}
				auto text = StringValue::Get(row);
				std::string expected = text == "abc" ? "ABC" : text.empty() ? "" : "\xC3\x89T\xC3\x89 LONG TEXT";
				ASSERT_EQ(value, Value(expected)) << "row " << i;
			}
		}
	}
}

TEST_F(CaseConversion, ResultsHaveTheirExactLengthInlineOrNot) {
	auto lower = BindColumns("lower", {LogicalType::VARCHAR});
	// 12 and 13 bytes: the first stays inline, the second goes to the heap with its prefix
	for (auto text :
	     {"ABCDEFGHIJKL", "ABCDEFGHIJKLM", "\xE2\x84\xAA\xE2\x84\xAA\xE2\x84\xAA\xE2\x84\xAA\xE2\x84\xAA"}) {
		auto input = MakeVector(LogicalType::VARCHAR, {Value(text)}, Layout::FLAT);
		auto result = Run(*lower, {&input}, 1);
		auto value = FlatVector::GetData<string_t>(result)[0];
		auto expected = StringValue::Get(Value(text)).size() == 15 ? std::string("kkkkk") : StringUtil::Lower(text);
		EXPECT_EQ(value.GetString(), expected);
		EXPECT_TRUE(value == string_t(expected));
		EXPECT_EQ(value.IsInlined(), expected.size() <= string_t::INLINE_BYTES);
	}
}

TEST_F(CaseConversion, InvalidBytesPassUnchangedWithinTheString) {
	auto upper = BindColumns("upper", {LogicalType::VARCHAR});
	// a lone continuation byte and a lead byte cut off by the end of the string
	std::string bytes = std::string("a\x80") + "b\xE2\x84";
	Vector input(LogicalType::VARCHAR);
	FlatVector::GetData<string_t>(input)[0] = StringVector::AddString(input, bytes);
	auto result = Run(*upper, {&input}, 1);
	EXPECT_EQ(FlatVector::GetData<string_t>(result)[0].GetString(), std::string("A\x80") + "B\xE2\x84");
	EXPECT_EQ(LowerLength(bytes.data(), bytes.size()), bytes.size());
}

TEST_F(CaseConversion, AsciiStatisticsInstallTheByteTableKernel) {
	for (auto name : {"lower", "upper"}) {
		SCOPED_TRACE(name);
		auto bound = BindColumns(name, {LogicalType::VARCHAR});
		auto input = MakeVector(LogicalType::VARCHAR, {Value("Ab\xC3\x89")}, Layout::FLAT);
		vector<BaseStatistics> unknown;
		unknown.push_back(StringStats::CreateUnknown(LogicalType::VARCHAR));
		PropagateStatistics(*bound, unknown);
		auto unicode = Run(*bound, {&input}, 1).GetValue(0);
		vector<BaseStatistics> ascii;
		ascii.push_back(StringStats::CreateEmpty(LogicalType::VARCHAR));
		StringStats::Update(ascii[0], "Ab");
		PropagateStatistics(*bound, ascii);
		// the byte kernel copies bytes of 0x80 and above unchanged
		auto bytes = Run(*bound, {&input}, 1).GetValue(0);
		if (std::string(name) == "lower") {
			EXPECT_EQ(unicode, Value("ab\xC3\xA9"));
			EXPECT_EQ(bytes, Value("ab\xC3\x89"));
		} else {
			EXPECT_EQ(unicode, Value("AB\xC3\x89"));
			EXPECT_EQ(bytes, Value("AB\xC3\x89"));
		}
	}
}

TEST_F(CaseConversion, TheByteKernelEqualsTheTablesOnEveryByte) {
	// every byte value at every position of an eight-byte word, and a tail
	std::string all_bytes;
	for (idx_t shift = 0; shift < 8; shift++) {
		for (int byte = 0; byte < 256; byte++) {
			all_bytes += static_cast<char>((byte + shift) % 256);
		}
	}
	all_bytes += "aZ~";
	for (auto name : {"lower", "upper"}) {
		SCOPED_TRACE(name);
		const bool upper = std::string(name) == "upper";
		auto bound = BindColumns(name, {LogicalType::VARCHAR});
		vector<BaseStatistics> ascii;
		ascii.push_back(StringStats::CreateEmpty(LogicalType::VARCHAR));
		PropagateStatistics(*bound, ascii);
		Vector input(LogicalType::VARCHAR);
		FlatVector::GetData<string_t>(input)[0] = StringVector::AddString(input, all_bytes);
		auto result = Run(*bound, {&input}, 1);
		auto converted = FlatVector::GetData<string_t>(result)[0].GetString();
		ASSERT_EQ(converted.size(), all_bytes.size());
		auto table = upper ? StringUtil::ASCII_TO_UPPER_MAP : StringUtil::ASCII_TO_LOWER_MAP;
		for (idx_t i = 0; i < all_bytes.size(); i++) {
			ASSERT_EQ(static_cast<uint8_t>(converted[i]), table[static_cast<uint8_t>(all_bytes[i])]) << "byte " << i;
		}
	}
}

TEST_F(CaseConversion, LowerIsTheNocaseCollation) {
	auto &catalog = Catalog::GetSystemCatalog(context);
	auto &entry = catalog.GetEntry(context, CatalogType::COLLATION_ENTRY, "main", "nocase").Cast<CollateCatalogEntry>();
	EXPECT_EQ(entry.function.name, "lower");
	EXPECT_TRUE(entry.combinable);
	EXPECT_FALSE(entry.not_required_for_equality);
	EXPECT_TRUE(entry.internal);
	EXPECT_EQ(entry.function.return_type, LogicalType::VARCHAR);
}

} // namespace
} // namespace vellum
