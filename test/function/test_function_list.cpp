#include "vellum/common/exception.hpp"
#include "vellum/function/function_list.hpp"
#include "vellum/function/scalar/operators.hpp"
#include "vellum/parser/parsed_data/create_scalar_function_info.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace vellum {
namespace {

StaticFunctionDefinition Row(const char *name, const char *alias_of, const char *parameters, const char *description,
                             const char *example, const char *categories) {
	return {name,    alias_of, parameters, description, example, categories, nullptr, OperatorAddFun::GetFunctions,
	        nullptr, nullptr};
}

vector<FunctionDescription> Describe(const StaticFunctionDefinition &row) {
	CreateScalarFunctionInfo info(ScalarFunctionSet(row.name));
	info.alias_of = row.alias_of;
	FillFunctionDescriptions(row, info);
	return info.descriptions;
}

TEST(FunctionList, TheTableIsSortedAndEnds) {
	std::vector<std::string> names;
	for (auto row = FunctionList::GetInternalFunctionList(); row->name; row++) {
		names.push_back(row->name);
		const int getters = (row->get_function != nullptr) + (row->get_function_set != nullptr) +
		                    (row->get_aggregate_function != nullptr) + (row->get_aggregate_function_set != nullptr);
		EXPECT_EQ(getters, 1) << row->name;
	}
	// byte order, no duplicates
	for (idx_t i = 1; i < names.size(); i++) {
		EXPECT_LT(names[i - 1], names[i]);
	}
	// every alias names a canonical row of the table
	for (auto row = FunctionList::GetInternalFunctionList(); row->name; row++) {
		EXPECT_NE(std::find(names.begin(), names.end(), std::string(row->alias_of)), names.end()) << row->name;
	}
	for (auto name : {"%", "+", "//", "add", "subtract", "~~", "!~~*", "||", "concat", "lower", "substring", "count", "min", "first", "create_sort_key"}) {
		EXPECT_NE(std::find(names.begin(), names.end(), std::string(name)), names.end()) << name;
	}
}

TEST(FunctionList, DescriptionsFollowTheVariants) {
	auto empty = Describe(Row("+", "+", "", "", "", ""));
	ASSERT_EQ(empty.size(), 1u);
	EXPECT_TRUE(empty[0].parameter_names.empty());
	EXPECT_TRUE(empty[0].description.empty());
	EXPECT_TRUE(empty[0].examples.empty());
	EXPECT_TRUE(empty[0].categories.empty());

	// one description and one category shared by two variants; commas in parentheses stay
	auto shared = Describe(Row("list_resize", "list_resize", "list,size[,value]\x01pair(a,b)", "Resizes.",
	                           "list_resize([1], 3)\x01", "list\x01"));
	ASSERT_EQ(shared.size(), 2u);
	EXPECT_EQ(shared[0].parameter_names, (vector<std::string>{"list", "size[", "value]"}));
	EXPECT_EQ(shared[0].parameter_types, (vector<LogicalType>{LogicalType::ANY, LogicalType::ANY, LogicalType::ANY}));
	EXPECT_EQ(shared[1].parameter_names, (vector<std::string>{"pair(a,b)"}));
	EXPECT_EQ(shared[1].description, "Resizes.");
	EXPECT_EQ(shared[1].examples, (vector<std::string>{"list_resize([1], 3)"}));
	EXPECT_EQ(shared[1].categories, (vector<std::string>{"list"}));

	// an alias shows the canonical examples under its own name; operators keep theirs
	auto alias = Describe(Row("array_cat", "list_concat", "list,...", "", "list_concat([2], [7])\x02other(1)", ""));
	EXPECT_EQ(alias[0].examples, (vector<std::string>{"array_cat([2], [7])"}));
	auto concat = Describe(Row("||", "||", "arg1,arg2", "", "'a' || 'b'\x02[1] || [2]", "string,list,blob"));
	EXPECT_EQ(concat[0].examples, (vector<std::string>{"'a' || 'b'", "[1] || [2]"}));
	EXPECT_EQ(concat[0].categories, (vector<std::string>{"string", "list", "blob"}));
}

TEST(FunctionList, MalformedTextsAreInternalErrors) {
	EXPECT_EQ(ErrorMessage<InternalException>([] { Describe(Row("f", "f", "a::b::c", "", "", "")); }),
	          "Ill formed function variant for function 'f'");
	EXPECT_EQ(ErrorMessage<InternalException>([] {
		          Describe(Row("f", "f",
		                       "a\x01"
		                       "b\x01"
		                       "c",
		                       "x\x01y", "", ""));
	          }),
	          "Incorrect number of function descriptions for function 'f'");
	EXPECT_EQ(ErrorMessage<InternalException>([] {
		          Describe(Row("f", "f",
		                       "a\x01"
		                       "b\x01"
		                       "c",
		                       "", "x\x01y", ""));
	          }),
	          "Incorrect number of function examples for function 'f'");
	// parameter type texts wait for the configuration's type parser
	EXPECT_EQ(ErrorMessage<NotImplementedException>([] { Describe(Row("f", "f", "a::INTEGER", "", "", "")); }),
	          "parsing the parameter type \"INTEGER\" of function 'f' is not implemented yet");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([] { Describe(Row("f", "f", "a(b", "", "", "")); }),
	          "Incongruent parentheses in string: 'a(b'");
}

} // namespace
} // namespace vellum
