#include "vellum/common/complex_json.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

TEST(ComplexJSON, EmptyTextIsAnEmptyValue) {
	for (bool ignore_errors : {false, true}) {
		auto node = StringUtil::ParseJSONMap("", ignore_errors);
		EXPECT_EQ(node->GetType(), ComplexJSONType::VALUE);
		EXPECT_EQ(ComplexJSON::GetValueRecursive(*node), "");
	}
}

TEST(ComplexJSON, NonObjectsFailUnlessIgnored) {
	EXPECT_EQ(ErrorTextOf([]() { StringUtil::ParseJSONMap("[1,2]"); }),
	          "{\"exception_type\":\"Serialization\",\"exception_message\":\"Failed to parse JSON string: [1,2]\"}");
	EXPECT_EQ(StringUtil::ToComplexJSONMap(*StringUtil::ParseJSONMap("[1,2]", true)), "[1,2]");
	EXPECT_THROW(StringUtil::ParseJSONMap("{\"a\":"), SerializationException);
	EXPECT_EQ(StringUtil::ParseJSONMap("{\"a\":", true)->GetType(), ComplexJSONType::VALUE);
}

TEST(ComplexJSON, ScalarsFlattenToText) {
	auto node = StringUtil::ParseJSONMap(
	    "{\"i\":1,\"n\":-2,\"r\":2.5,\"t\":true,\"f\":false,\"z\":null,\"s\":\"x\",\"d\":1,\"d\":2,\"e\":[],"
	    "\"o\":{}}");
	auto flat = node->Flatten();
	EXPECT_EQ(flat.at("i"), "1");
	EXPECT_EQ(flat.at("n"), "-2");
	EXPECT_EQ(flat.at("r"), "2.500000");
	EXPECT_EQ(flat.at("t"), "true");
	EXPECT_EQ(flat.at("f"), "false");
	EXPECT_EQ(flat.at("z"), "null");
	EXPECT_EQ(flat.at("s"), "x");
	EXPECT_EQ(flat.at("d"), "2");
	EXPECT_EQ(flat.at("e"), "");
	EXPECT_EQ(flat.at("o"), "");
	EXPECT_EQ(flat.size(), 10u);
}

TEST(ComplexJSON, NestedContainersBecomeJSONText) {
	auto node = StringUtil::ParseJSONMap("{\"a\":[\"x\",\"y\"],\"b\":{\"k\":\"v\"}}");
	auto flat = node->Flatten();
	EXPECT_EQ(flat.at("a"), "[\"x\",\"y\"]");
	EXPECT_EQ(flat.at("b"), "{\"k\":\"v\"}");
	auto single = StringUtil::ParseJSONMap("{\"b\":{\"k\":\"v\"}}");
	EXPECT_EQ(ComplexJSON::GetValueRecursive(*single), "{\"b\":\"{\\\"k\\\":\\\"v\\\"}\"}");
	EXPECT_EQ(node->GetObject("b").GetValue("k"), "v");
	EXPECT_EQ(node->GetValue("a"), "[\"x\",\"y\"]");
	EXPECT_EQ(node->GetValue("missing"), "");
}

TEST(ComplexJSON, AccessErrors) {
	auto node = StringUtil::ParseJSONMap("{\"a\":[\"x\",\"y\"]}");
	auto &array = node->GetObject("a");
	EXPECT_EQ(ComplexJSON::GetValueRecursive(array.GetArrayElement(1)), "y");
	EXPECT_EQ(array.GetValue(idx_t(0)), "x");
	EXPECT_EQ(array.GetValue(idx_t(2)), "");
	EXPECT_NE(ErrorTextOf([&]() { array.GetArrayElement(2); }).find("Complex JSON array element out of bounds"),
	          std::string::npos);
	EXPECT_NE(ErrorTextOf([&]() { array.GetObject("k"); }).find("ComplexJson is not an object"), std::string::npos);
	EXPECT_NE(ErrorTextOf([&]() { node->GetArrayElement(0); }).find("ComplexJson is not an array"), std::string::npos);
	EXPECT_NE(ErrorTextOf([&]() { node->GetObject("zz"); }).find("Complex JSON Key not found"), std::string::npos);
	EXPECT_EQ(node->GetValue(idx_t(0)), "");
	EXPECT_TRUE(array.Flatten().empty());

	ComplexJSON built;
	built.AddObjectEntry("k", unique_ptr<ComplexJSON>());
	EXPECT_NE(ErrorTextOf([&]() { built.GetObject("k"); }).find("Attempted to dereference unique_ptr that is NULL!"),
	          std::string::npos);
}

TEST(JSONMaps, FlatWriterMatchesTheDocumentWriter) {
	const std::string awkward = std::string("q\"b\\s/\x01\x1f\x7f\b\f\n\r\t\0é\xff", 18);
	ComplexJSON object;
	object.AddObjectEntry("k", make_uniq<ComplexJSON>(awkward));
	EXPECT_EQ(StringUtil::ToJSONMap({{"k", awkward}}), ComplexJSON::GetValueRecursive(object));
}

TEST(JSONMaps, WriteAndValidate) {
	EXPECT_EQ(StringUtil::ToJSONMap({}), "{}");
	EXPECT_EQ(StringUtil::ToJSONMap({{"k", "v\"w"}}), "{\"k\":\"v\\\"w\"}");
	EXPECT_EQ(StringUtil::ValidateJSON("[1,2,]", 6), "");
	EXPECT_EQ(StringUtil::ValidateJSON("{\"n\":NaN}", 9), "");
	EXPECT_EQ(StringUtil::ValidateJSON("123456789012345678901234567890", 30), "");
	auto message = StringUtil::ValidateJSON("{\"a\":1", 6);
	EXPECT_EQ(message.rfind("Malformed JSON at byte ", 0), 0u);
	EXPECT_NE(message.find("Input: \"{\"a\":1\""), std::string::npos);
}

} // namespace vellum
