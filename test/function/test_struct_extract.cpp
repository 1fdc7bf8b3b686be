#include "vellum/common/exception.hpp"
#include "vellum/function/scalar/struct_functions.hpp"
#include "vellum/function/scalar/variable_return_bind_data.hpp"
#include "vellum/storage/statistics/nested_stats.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"

#include "../helpers/error_capture.hpp"
#include "function_serialization_helpers.hpp"
#include "string_function_fixture.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using namespace string_test;

class StructExtract : public StringFunctionFixture {
protected:
	LogicalType named = LogicalType::STRUCT({{"Alpha", LogicalType::INTEGER}, {"beta", LogicalType::VARCHAR}});
	LogicalType unnamed = LogicalType::STRUCT({{"", LogicalType::INTEGER}, {"", LogicalType::BIGINT}});

	unique_ptr<BoundFunctionExpression> BindKey(const std::string &function, const LogicalType &type,
	                                            const Value &key) {
		vector<unique_ptr<Expression>> arguments;
		arguments.push_back(ColumnOf(type));
		arguments.push_back(ConstantOf(key));
		return Bind(function, std::move(arguments));
	}

	std::string BindError(const std::string &function, const LogicalType &type, unique_ptr<Expression> key) {
		return ErrorMessage<Exception>([&] {
			ErrorData error;
			FunctionBinder binder(context);
			vector<unique_ptr<Expression>> arguments;
			arguments.push_back(ColumnOf(type));
			arguments.push_back(std::move(key));
			binder.BindScalarFunction("main", function, std::move(arguments), error, false);
			if (error.HasError()) {
				error.Throw();
			}
		});
	}

	Value Row(int32_t alpha, const std::string &beta) {
		return Value::STRUCT({{"Alpha", Value::INTEGER(alpha)}, {"beta", Value(beta)}});
	}
};

TEST_F(StructExtract, BindsMembersByNameOrPosition) {
	auto by_name = BindKey("struct_extract", named, Value("ALPHA"));
	ASSERT_TRUE(by_name);
	EXPECT_EQ(by_name->return_type, LogicalType::INTEGER);
	EXPECT_EQ(by_name->bind_data->Cast<StructExtractBindData>().index, 0u);
	EXPECT_EQ(by_name->children[0]->return_type, named);
	auto second = BindKey("struct_extract", named, Value("beta"));
	EXPECT_EQ(second->return_type, LogicalType::VARCHAR);
	auto by_index = BindKey("struct_extract", unnamed, Value::BIGINT(2));
	EXPECT_EQ(by_index->return_type, LogicalType::BIGINT);
	EXPECT_EQ(by_index->bind_data->Cast<StructExtractBindData>().index, 1u);
	auto at = BindKey("struct_extract_at", named, Value::BIGINT(2));
	EXPECT_EQ(at->return_type, LogicalType::VARCHAR);
	auto at_unnamed = BindKey("struct_extract_at", unnamed, Value::INTEGER(1));
	EXPECT_EQ(at_unnamed->return_type, LogicalType::INTEGER);
}

TEST_F(StructExtract, BindErrorsTellWhatIsWrong) {
	EXPECT_EQ(BindError("struct_extract", named, ConstantOf(Value("ALPHX"))),
	          "Could not find key \"alphx\" in struct\n\nCandidate Entries: \"Alpha\"");
	EXPECT_EQ(BindError("struct_extract", unnamed, ConstantOf(Value("a"))),
	          "struct_extract with a string key cannot be used on an unnamed struct, use a numeric index instead");
	EXPECT_EQ(BindError("struct_extract", named, ConstantOf(Value::BIGINT(1))),
	          "struct_extract with an integer key can only be used on unnamed structs, use a string key instead");
	EXPECT_EQ(BindError("struct_extract", named, ColumnOf(LogicalType::VARCHAR)),
	          "Key name for struct_extract needs to be a constant string");
	EXPECT_EQ(BindError("struct_extract", named, ConstantOf(Value(""))),
	          "Key name for struct_extract needs to be neither NULL nor empty");
	EXPECT_EQ(BindError("struct_extract_at", named, ColumnOf(LogicalType::BIGINT)),
	          "Key index for struct_extract needs to be a constant value");
	for (int64_t index : {int64_t(0), int64_t(3), int64_t(-1)}) {
		EXPECT_EQ(BindError("struct_extract_at", named, ConstantOf(Value::BIGINT(index))),
		          "Key index " + std::to_string(index) +
		              " for struct_extract out of range - expected an index between 1 and 2");
	}
	EXPECT_EQ(BindError("struct_extract", LogicalType::UNKNOWN, ConstantOf(Value("a"))),
	          "Parameter types could not be resolved");
	// a NULL key makes the whole call a NULL constant
	ErrorData error;
	FunctionBinder binder(context);
	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(ColumnOf(named));
	arguments.push_back(ConstantOf(Value(LogicalType::VARCHAR)));
	auto folded = binder.BindScalarFunction("main", "struct_extract", std::move(arguments), error, false);
	ASSERT_TRUE(folded);
	EXPECT_EQ(folded->expression_class, ExpressionClass::BOUND_CONSTANT);
}

TEST_F(StructExtract, ResultsShareTheMemberOverEveryLayout) {
	auto alpha = BindKey("struct_extract", named, Value("alpha"));
	auto beta = BindKey("struct_extract_at", named, Value::BIGINT(2));
	const vector<Value> values = {Row(1, "one"), Value(named),
	                              Value::STRUCT({{"Alpha", Value(LogicalType::INTEGER)}, {"beta", Value("x")}}),
	                              Row(4, "a string too long to be inline")};
	for (idx_t count : {idx_t(4), idx_t(2049)}) {
		vector<Value> rows;
		for (idx_t i = 0; i < count; i++) {
			rows.push_back(values[i % values.size()]);
		}
		for (auto layout : ALL_LAYOUTS) {
			SCOPED_TRACE(std::string(LayoutName(layout)) + " " + std::to_string(count));
			auto input = MakeVector(named, rows, layout);
			auto alpha_result = Run(*alpha, {&input}, count);
			auto beta_result = Run(*beta, {&input}, count);
			for (idx_t i = 0; i < count; i++) {
				auto row = RowUnder(rows, layout, i);
				if (row.IsNull()) {
					ASSERT_TRUE(alpha_result.GetValue(i).IsNull()) << "row " << i;
					ASSERT_TRUE(beta_result.GetValue(i).IsNull()) << "row " << i;
					continue;
				}
				auto &members = StructValue::GetChildren(row);
				ASSERT_EQ(alpha_result.GetValue(i).ToString(), members[0].ToString()) << "row " << i;
				ASSERT_EQ(beta_result.GetValue(i).ToString(), members[1].ToString()) << "row " << i;
			}
		}
	}
	// a dictionary over a dictionary reads the rows of both selections
	vector<Value> rows = {Row(1, "a"), Row(2, "b"), Row(3, "c")};
	auto inner = MakeVector(named, rows, Layout::DICTIONARY);
	SelectionVector outer_sel(3);
	outer_sel.SetIndex(0, 2);
	outer_sel.SetIndex(1, 2);
	outer_sel.SetIndex(2, 0);
	Vector outer(inner, outer_sel, 3);
	auto nested = Run(*alpha, {&outer}, 3);
	EXPECT_EQ(RowsText(nested, 3), "3, 3, 1");
}

TEST_F(StructExtract, TheKeyFormPassesTheMemberStatisticsOn) {
	auto alpha = BindKey("struct_extract", named, Value("alpha"));
	vector<BaseStatistics> child_stats;
	child_stats.push_back(StructStats::CreateEmpty(named));
	auto &member = StructStats::GetChildStats(child_stats[0], 0);
	NumericStats::SetMax(member, Value::INTEGER(42));
	FunctionStatisticsInput input(*alpha, alpha->bind_data.get(), child_stats, nullptr);
	auto stats = alpha->function.statistics(context, input);
	ASSERT_TRUE(stats);
	EXPECT_EQ(NumericStats::Max(*stats), Value::INTEGER(42));
	EXPECT_FALSE(BindKey("struct_extract_at", named, Value::BIGINT(1))->function.statistics);
	EXPECT_FALSE(BindKey("struct_extract", unnamed, Value::BIGINT(1))->function.statistics);
}

TEST_F(StructExtract, BindDataAndVariableReturnTypesRoundTrip) {
	auto bind_data = StructExtractAtFun::GetBindData(3);
	EXPECT_TRUE(bind_data->Equals(*bind_data->Copy()));
	EXPECT_FALSE(bind_data->Equals(*StructExtractAtFun::GetBindData(2)));

	ScalarFunction record("pack", {}, LogicalType::ANY, function_test::EmptyBody);
	record.serialize = VariableReturnBindData::Serialize;
	record.deserialize = VariableReturnBindData::Deserialize;
	VariableReturnBindData original(named);
	auto bytes = function_test::SerializeBindData(record, &original);
	auto read = function_test::DeserializeBindData(context, record, bytes);
	ASSERT_TRUE(read);
	EXPECT_EQ(read->Cast<VariableReturnBindData>().stype, named);
	EXPECT_TRUE(read->Equals(original));
	EXPECT_FALSE(read->Equals(VariableReturnBindData(unnamed)));
	EXPECT_EQ(ErrorMessage<InternalException>([&] { function_test::SerializeBindData(record, nullptr); }),
	          "Attempting to dereference an optional pointer that is not set");
}

} // namespace
} // namespace vellum
