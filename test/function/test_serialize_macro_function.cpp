#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/function/scalar_macro_function.hpp"
#include "vellum/function/table_macro_function.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/query_node/select_node.hpp"

#include "../helpers/error_capture.hpp"
#include "../common/serialization_test_helpers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

using namespace serialization_test;

//! A column-reference object naming one parameter.
Bytes ParameterObject(const std::string &name) {
	return Concat({ByteProperty(100, static_cast<uint8_t>(ExpressionClass::COLUMN_REF)), Field(101), Unsigned(203),
	               Field(200), Unsigned(1), Text(name), END});
}

//! The macro a + b where b defaults to 1, and a declared INTEGER.
unique_ptr<ScalarMacroFunction> AddMacro() {
	auto macro = make_uniq<ScalarMacroFunction>(make_uniq<ComparisonExpression>(
	    ExpressionType::COMPARE_EQUAL, make_uniq<ColumnRefExpression>("a"), make_uniq<ColumnRefExpression>("b")));
	macro->parameters.push_back(make_uniq<ColumnRefExpression>("a"));
	macro->parameters.push_back(make_uniq<ColumnRefExpression>("b"));
	macro->default_parameters["b"] = make_uniq<ConstantExpression>(Value::INTEGER(1));
	macro->types = {LogicalType::INTEGER, LogicalType(LogicalTypeId::UNKNOWN)};
	return macro;
}

vector<std::string> ParameterNames(const MacroFunction &macro) {
	vector<std::string> result;
	for (auto &parameter : macro.parameters) {
		result.push_back(parameter->Cast<ColumnRefExpression>().GetColumnName());
	}
	return result;
}

TEST(SerializeMacroFunction, LatestTargetWritesEveryParameterAndTheTypes) {
	auto macro = AddMacro();
	auto bytes = ToBytes(*macro, ForVersion(6));
	auto head = Concat({ByteProperty(100, 2), Field(101), Unsigned(2), PRESENT, ParameterObject("a"), PRESENT,
	                    ParameterObject("b"), Field(102), Unsigned(1), Field(0), Text("b")});
	ASSERT_GE(bytes.size(), head.size());
	EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);
	auto types =
	    Concat({Field(103), Unsigned(2), TypeObject(LogicalTypeId::INTEGER), TypeObject(LogicalTypeId::UNKNOWN)});
	EXPECT_NE(std::search(bytes.begin(), bytes.end(), types.begin(), types.end()), bytes.end());

	auto read = FromBytes<MacroFunction>(bytes);
	EXPECT_EQ(read->type, MacroType::SCALAR_MACRO);
	EXPECT_EQ(ParameterNames(*read), (vector<std::string>{"a", "b"}));
	EXPECT_EQ(read->types, macro->types);
	ASSERT_TRUE(read->default_parameters.contains("b"));
	EXPECT_TRUE(read->Cast<ScalarMacroFunction>().expression->Equals(*macro->expression));
}

TEST(SerializeMacroFunction, OlderTargetsRebuildParametersFromTheDefaults) {
	auto macro = AddMacro();
	auto bytes = ToBytes(*macro, ForVersion(2));
	auto head = Concat({ByteProperty(100, 2), Field(101), Unsigned(1), PRESENT, ParameterObject("a"), Field(102)});
	EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);
	// No "types" at all.
	auto types_field = Field(103);
	EXPECT_EQ(std::search(bytes.begin(), bytes.end(), types_field.begin(), types_field.end()), bytes.end());

	auto read = FromBytes<MacroFunction>(bytes);
	EXPECT_EQ(ParameterNames(*read), (vector<std::string>{"a", "b"}));
	EXPECT_EQ(read->types,
	          (vector<LogicalType>{LogicalType(LogicalTypeId::UNKNOWN), LogicalType(LogicalTypeId::UNKNOWN)}));
}

TEST(SerializeMacroFunction, DefaultsMatchParametersWithoutCase) {
	// Parameters B and a default stored under b: b is not added a second time.
	auto bytes = Concat({ByteProperty(100, 2), Field(101), Unsigned(1), PRESENT, ParameterObject("B"), Field(102),
	                     Unsigned(1), Field(0), Text("b"), Field(1), PRESENT,
	                     ByteProperty(100, static_cast<uint8_t>(ExpressionClass::CONSTANT)), Field(101), Unsigned(75),
	                     Field(200), ToBytes(Value::INTEGER(1)), END, END, END});
	auto read = FromBytes<MacroFunction>(bytes);
	EXPECT_EQ(ParameterNames(*read), (vector<std::string>{"B"}));
	EXPECT_EQ(read->types.size(), 1u);

	// Defaults x, y and X: two entries in the order x, y, the value of X under x.
	auto default_entry = [](const std::string &name, int32_t value) {
		return Concat({Field(0), Text(name), Field(1), PRESENT,
		               ByteProperty(100, static_cast<uint8_t>(ExpressionClass::CONSTANT)), Field(101), Unsigned(75),
		               Field(200), ToBytes(Value::INTEGER(value)), END, END});
	};
	auto repeated = Concat({ByteProperty(100, 2), Field(102), Unsigned(3), default_entry("x", 1), default_entry("y", 2),
	                        default_entry("X", 3), END});
	auto read_repeated = FromBytes<MacroFunction>(repeated);
	EXPECT_EQ(ParameterNames(*read_repeated), (vector<std::string>{"x", "y"}));
	EXPECT_EQ(read_repeated->default_parameters.find("x")->second->ToString(), "3");
}

TEST(SerializeMacroFunction, SurplusTypesAreCut) {
	auto bytes = Concat({ByteProperty(100, 2), Field(101), Unsigned(1), PRESENT, ParameterObject("a"), Field(103),
	                     Unsigned(3), TypeObject(LogicalTypeId::INTEGER), TypeObject(LogicalTypeId::VARCHAR),
	                     TypeObject(LogicalTypeId::DOUBLE), END});
	auto read = FromBytes<MacroFunction>(bytes);
	EXPECT_EQ(read->types, vector<LogicalType>{LogicalType::INTEGER});
}

TEST(SerializeMacroFunction, TableMacroCarriesItsQuery) {
	TableMacroFunction macro;
	auto node = make_uniq<SelectNode>();
	node->select_list.push_back(make_uniq<ColumnRefExpression>("x"));
	macro.query_node = std::move(node);
	macro.parameters.push_back(make_uniq<ColumnRefExpression>("x"));
	auto read = FromBytes<MacroFunction>(ToBytes(macro, ForVersion(6)));
	EXPECT_EQ(read->type, MacroType::TABLE_MACRO);
	ASSERT_TRUE(read->Cast<TableMacroFunction>().query_node);
	EXPECT_EQ(read->Cast<TableMacroFunction>().query_node->ToString(), "SELECT x");
	EXPECT_EQ(ParameterNames(*read), vector<std::string>{"x"});
}

TEST(SerializeMacroFunction, Failures) {
	for (uint8_t type : {0, 3}) {
		EXPECT_EQ(ErrorMessage<SerializationException>([&]() {
			          FromBytes<MacroFunction>(Concat({ByteProperty(100, type), END}));
		          }),
		          "Unsupported type for deserialization of MacroFunction!");
	}
	// Older targets need every parameter to be a plain name.
	auto macro = AddMacro();
	macro->parameters.push_back(make_uniq<ConstantExpression>(Value::INTEGER(3)));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { ToBytes(*macro, ForVersion(1)); }),
	          "Failed to cast expression to type - expression type mismatch");
}

TEST(SerializeMacroFunction, PropertyNamesFollowTheFormat) {
	using Names = std::vector<std::string>;
	EXPECT_EQ(PropertyNames(*AddMacro()),
	          (Names{"100 type", "101 parameters", "102 default_parameters", "103 types", "200 expression"}));
	EXPECT_EQ(PropertyNames(TableMacroFunction()),
	          (Names{"100 type", "101 parameters", "102 default_parameters", "103 types", "200 query_node"}));
	// Before version 6 there are no "types", whatever the options say.
	auto options = WithDefaultValues();
	options.compatibility = SerializationCompatibility::FromIndex(5);
	EXPECT_EQ(PropertyNames(*AddMacro(), options),
	          (Names{"100 type", "101 parameters", "102 default_parameters", "200 expression"}));
}

} // namespace
} // namespace vellum
