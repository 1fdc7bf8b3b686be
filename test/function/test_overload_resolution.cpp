#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/cast/bound_cast_info.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"

#include "../helpers/error_capture.hpp"
#include "function_test_helpers.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using function_test::ColumnExpression;
using function_test::EmptyBody;

ScalarFunction Overload(vector<LogicalType> arguments, LogicalType return_type = LogicalType::INTEGER,
                        LogicalType varargs = LogicalType(LogicalTypeId::INVALID)) {
	return ScalarFunction("f", std::move(arguments), std::move(return_type), EmptyBody, nullptr, nullptr, nullptr,
	                      nullptr, std::move(varargs));
}

ScalarFunctionSet MakeSet(vector<ScalarFunction> overloads) {
	ScalarFunctionSet set("f");
	for (auto &overload : overloads) {
		set.AddFunction(overload);
	}
	return set;
}

class OverloadResolution : public ::testing::Test {
protected:
	OverloadResolution() : db(OpenTestInstance()), context(db) {
	}

	shared_ptr<DatabaseInstance> db;
	ClientContext context;

	//! The chosen index, or -1 with the error's raw message in `message`.
	int64_t Choose(ScalarFunctionSet &set, const vector<LogicalType> &arguments, std::string &message) {
		ErrorData error;
		FunctionBinder binder(context);
		auto index = binder.BindFunction(set.name, set, arguments, error);
		if (!index.IsValid()) {
			EXPECT_TRUE(error.HasError());
			message = error.RawMessage();
			return -1;
		}
		EXPECT_FALSE(error.HasError());
		return int64_t(index.GetIndex());
	}
	int64_t Choose(ScalarFunctionSet &set, const vector<LogicalType> &arguments) {
		std::string message;
		return Choose(set, arguments, message);
	}
};

TEST_F(OverloadResolution, CostOfOneOverload) {
	FunctionBinder binder(context);
	struct Case {
		const char *name;
		ScalarFunction overload;
		vector<LogicalType> arguments;
		int64_t cost;
	};
	Case cases[] = {
	    {"exact", Overload({LogicalType::INTEGER}), {LogicalType::INTEGER}, 0},
	    {"no parameters", Overload({}), {}, 0},
	    {"one widening", Overload({LogicalType::BIGINT, LogicalType::DOUBLE}),
	     {LogicalType::INTEGER, LogicalType::INTEGER}, 101 + 104},
	    {"argument count", Overload({LogicalType::INTEGER}), {LogicalType::INTEGER, LogicalType::INTEGER}, -1},
	    {"no implicit cast", Overload({LogicalType::INTEGER}), {LogicalType::BIGINT}, -1},
	    {"unknown argument", Overload({LogicalType::BIGINT, LogicalType::DOUBLE}),
	     {LogicalType::UNKNOWN, LogicalType::INTEGER}, 0},
	    {"unknown argument does not hide a refusal", Overload({LogicalType::BIGINT, LogicalType::INTEGER}),
	     {LogicalType::UNKNOWN, LogicalType::VARCHAR}, -1},
	    {"varargs: too few", Overload({LogicalType::INTEGER, LogicalType::INTEGER}, LogicalType::INTEGER,
	                                  LogicalType::BIGINT),
	     {LogicalType::INTEGER}, -1},
	    {"varargs: five arguments", Overload({LogicalType::INTEGER, LogicalType::INTEGER}, LogicalType::INTEGER,
	                                         LogicalType::BIGINT),
	     {LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::BIGINT, LogicalType::SMALLINT},
	     101 + 101},
	    {"varargs: unknown is costed", Overload({}, LogicalType::INTEGER, LogicalType::BIGINT),
	     {LogicalType::UNKNOWN}, 0},
	    {"varargs: refused", Overload({}, LogicalType::INTEGER, LogicalType::BIGINT), {LogicalType::VARCHAR}, -1},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.name);
		auto cost = binder.BindFunctionCost(row.overload, row.arguments);
		EXPECT_EQ(cost.IsValid() ? int64_t(cost.GetIndex()) : -1, row.cost);
	}
}

TEST_F(OverloadResolution, CheapestOverloadWins) {
	auto set = MakeSet({Overload({LogicalType::DOUBLE}), Overload({LogicalType::BIGINT}),
	                    Overload({LogicalType::VARCHAR})});
	EXPECT_EQ(Choose(set, {LogicalType::INTEGER}), 1);
	EXPECT_EQ(Choose(set, {LogicalType::FLOAT}), 0);
	EXPECT_EQ(Choose(set, {LogicalType::VARCHAR}), 2);
	EXPECT_EQ(Choose(set, {LogicalTypeId::STRING_LITERAL}), 2);
}

TEST_F(OverloadResolution, NoMatchReportsEveryCandidate) {
	auto set = MakeSet({Overload({LogicalType::INTEGER})});
	std::string message;
	EXPECT_EQ(Choose(set, {LogicalType::BIGINT}, message), -1);
	EXPECT_EQ(message, "No function matches the given name and argument types 'f(BIGINT)'. You might need to add "
	                   "explicit type casts.\n\tCandidate functions:\n\tf(INTEGER) -> INTEGER\n");

	ErrorData error;
	FunctionBinder binder(context);
	binder.BindFunction("f", set, {LogicalType::BIGINT}, error);
	EXPECT_EQ(error.Type(), ExceptionType::BINDER);
	auto &extra = error.ExtraInfo();
	EXPECT_EQ(extra.at("error_subtype"), "NO_MATCHING_FUNCTION");
	EXPECT_EQ(extra.at("name"), "f");
	EXPECT_EQ(extra.at("call"), "f(BIGINT)");
	EXPECT_EQ(extra.at("candidates"), "f(INTEGER) -> INTEGER");
	EXPECT_EQ(extra.count("catalog"), 0u);
	EXPECT_EQ(extra.count("schema"), 0u);
	EXPECT_EQ(extra.count("position"), 0u);
}

TEST_F(OverloadResolution, NoMatchNamesTheFirstRecordedCatalogAndSchema) {
	auto first = Overload({LogicalType::INTEGER});
	first.schema_name = "s";
	auto second = Overload({LogicalType::DATE});
	second.catalog_name = "db";
	second.schema_name = "other";
	auto set = MakeSet({first, second});
	std::string message;
	EXPECT_EQ(Choose(set, {LogicalType::BOOLEAN, LogicalType::BOOLEAN}, message), -1);
	EXPECT_EQ(message, "No function matches the given name and argument types 'db.s.f(BOOLEAN, BOOLEAN)'. You might "
	                   "need to add explicit type casts.\n\tCandidate functions:\n\tf(INTEGER) -> INTEGER\n"
	                   "\tdb.other.f(DATE) -> INTEGER\n");

	ScalarFunctionSet empty("g");
	EXPECT_EQ(Choose(empty, {LogicalType::INTEGER}, message), -1);
	EXPECT_EQ(message, "No function matches the given name and argument types 'g(INTEGER)'. You might need to add "
	                   "explicit type casts.\n\tCandidate functions:\n");
}

TEST_F(OverloadResolution, AmbiguityListsLaterTiesFirst) {
	auto set = MakeSet({Overload({LogicalType::BIGINT, LogicalType::INTEGER}),
	                    Overload({LogicalType::VARCHAR, LogicalType::VARCHAR}),
	                    Overload({LogicalType::DATE, LogicalType::DATE}),
	                    Overload({LogicalType::INTEGER, LogicalType::BIGINT})});
	std::string message;
	EXPECT_EQ(Choose(set, {LogicalType::INTEGER, LogicalType::INTEGER}, message), -1);
	EXPECT_EQ(message, "Could not choose a best candidate function for the function call \"f(INTEGER, INTEGER)\". In "
	                   "order to select one, please add explicit type casts.\n\tCandidate functions:\n"
	                   "\tf(INTEGER, BIGINT) -> INTEGER\n\tf(BIGINT, INTEGER) -> INTEGER\n");

	// a later, cheaper overload discards the tie
	set.AddFunction(Overload({LogicalType::INTEGER, LogicalType::INTEGER}));
	EXPECT_EQ(Choose(set, {LogicalType::INTEGER, LogicalType::INTEGER}), 4);
}

TEST_F(OverloadResolution, UnknownArgumentsNeedASingleCandidate) {
	auto single = MakeSet({Overload({LogicalType::INTEGER, LogicalType::DATE}),
	                       Overload({LogicalType::VARCHAR, LogicalType::VARCHAR})});
	EXPECT_EQ(Choose(single, {LogicalType::UNKNOWN, LogicalType::DATE}), 0);

	auto several = MakeSet({Overload({LogicalType::INTEGER}), Overload({LogicalType::VARCHAR})});
	EXPECT_EQ(ErrorMessage<ParameterNotResolvedException>([&] { Choose(several, {LogicalType::UNKNOWN}); }),
	          "Parameter types could not be resolved");
}

TEST_F(OverloadResolution, LiteralsReachWhatTheirColumnsCannot) {
	auto set = MakeSet({Overload({LogicalType::TINYINT})});
	std::string message;
	EXPECT_EQ(Choose(set, {LogicalType::INTEGER}, message), -1);

	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(make_uniq<BoundConstantExpression>(Value::INTEGER(5)));
	ErrorData error;
	FunctionBinder binder(context);
	auto index = binder.BindFunction("f", set, arguments, error);
	ASSERT_TRUE(index.IsValid());
	EXPECT_EQ(index.GetIndex(), 0u);

	// too large for the parameter: the literal falls back to its natural type
	arguments[0] = make_uniq<BoundConstantExpression>(Value::INTEGER(300));
	EXPECT_FALSE(binder.BindFunction("f", set, arguments, error).IsValid());
	EXPECT_EQ(error.RawMessage(), "No function matches the given name and argument types 'f(INTEGER_LITERAL)'. You "
	                              "might need to add explicit type casts.\n\tCandidate functions:\n"
	                              "\tf(TINYINT) -> INTEGER\n");
}

TEST_F(OverloadResolution, ArgumentTypesOfExpressions) {
	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(make_uniq<BoundConstantExpression>(Value("text")));
	arguments.push_back(make_uniq<BoundConstantExpression>(Value::BIGINT(7)));
	arguments.push_back(make_uniq<BoundConstantExpression>(Value(LogicalType::INTEGER)));
	arguments.push_back(make_uniq<BoundConstantExpression>(Value(LogicalType::VARCHAR)));
	arguments.push_back(make_uniq<ColumnExpression>(LogicalType::VARCHAR_COLLATION("nocase")));
	arguments.push_back(make_uniq<BoundConstantExpression>(Value::DOUBLE(1.5)));
	FunctionBinder binder(context);
	auto types = binder.GetLogicalTypesFromExpressions(arguments);
	ASSERT_EQ(types.size(), 6u);
	EXPECT_EQ(types[0].id(), LogicalTypeId::STRING_LITERAL);
	EXPECT_EQ(types[1].id(), LogicalTypeId::INTEGER_LITERAL);
	EXPECT_EQ(IntegerLiteral::GetType(types[1]).id(), LogicalTypeId::BIGINT);
	EXPECT_EQ(types[2].id(), LogicalTypeId::INTEGER);
	EXPECT_EQ(types[3].id(), LogicalTypeId::STRING_LITERAL);
	EXPECT_EQ(types[4].id(), LogicalTypeId::VARCHAR);
	EXPECT_EQ(types[5].id(), LogicalTypeId::DOUBLE);
}

TEST_F(OverloadResolution, ArgumentCasts) {
	FunctionBinder binder(context);
	auto function = Overload({LogicalType::BIGINT, LogicalType::VARCHAR, LogicalType::ANY,
	                          LogicalType::LIST(LogicalType::ANY_PARAMS(LogicalType::BIGINT, 5)), LogicalType::ANY,
	                          LogicalType::LIST(LogicalType::ANY_PARAMS(LogicalType::BIGINT, 5))});
	vector<unique_ptr<Expression>> children;
	children.push_back(make_uniq<ColumnExpression>(LogicalType::INTEGER));
	children.back()->query_location = 17;
	children.push_back(make_uniq<ColumnExpression>(LogicalType::VARCHAR_COLLATION("nocase")));
	children.push_back(make_uniq<ColumnExpression>(LogicalType::DATE));
	children.push_back(make_uniq<ColumnExpression>(LogicalType::LIST(LogicalType::INTEGER)));
	children.push_back(make_uniq<ColumnExpression>(LogicalType(LogicalTypeId::LAMBDA)));
	children.push_back(make_uniq<ColumnExpression>(LogicalType::LIST(LogicalType::BIGINT)));
	binder.CastToFunctionArguments(function, children);

	EXPECT_EQ(function.arguments[2].id(), LogicalTypeId::ANY);
	EXPECT_EQ(function.arguments[3], LogicalType::LIST(LogicalType::BIGINT));

	ASSERT_EQ(children[0]->expression_class, ExpressionClass::BOUND_CAST);
	EXPECT_EQ(children[0]->return_type, LogicalType::BIGINT);
	EXPECT_EQ(children[0]->query_location, optional_idx(17));
	EXPECT_TRUE(children[0]->alias.empty());
	// the collation travels on: VARCHAR types equal whatever their collation
	EXPECT_EQ(children[1]->expression_class, ExpressionClass::BOUND_REF);
	EXPECT_EQ(StringType::GetCollation(children[1]->return_type), "nocase");
	EXPECT_EQ(children[2]->expression_class, ExpressionClass::BOUND_REF);
	ASSERT_EQ(children[3]->expression_class, ExpressionClass::BOUND_CAST);
	EXPECT_EQ(children[3]->return_type, LogicalType::LIST(LogicalType::BIGINT));
	EXPECT_EQ(children[4]->expression_class, ExpressionClass::BOUND_REF);
	EXPECT_EQ(children[5]->expression_class, ExpressionClass::BOUND_REF);
}

TEST_F(OverloadResolution, VarargsTargetsAndLiteralParameters) {
	FunctionBinder binder(context);
	auto function = Overload({LogicalType::INTEGER}, LogicalType::INTEGER, LogicalType::BIGINT);
	vector<unique_ptr<Expression>> children;
	children.push_back(make_uniq<ColumnExpression>(LogicalType::INTEGER));
	children.push_back(make_uniq<ColumnExpression>(LogicalType::INTEGER));
	binder.CastToFunctionArguments(function, children);
	EXPECT_EQ(children[0]->expression_class, ExpressionClass::BOUND_REF);
	EXPECT_EQ(children[1]->return_type, LogicalType::BIGINT);

	auto literal = Overload({LogicalTypeId::STRING_LITERAL});
	literal.name = "bad";
	EXPECT_EQ(ErrorMessage<InternalException>([&] { binder.CastToFunctionArguments(literal, children); }),
	          "Function bad returned a STRING_LITERAL or INTEGER_LITERAL type - return an explicit type instead");
}

TEST_F(OverloadResolution, GetFunctionByArguments) {
	auto set = MakeSet({Overload({LogicalType::VARCHAR}, LogicalType::VARCHAR),
	                    Overload({LogicalType::BIGINT}, LogicalType::BIGINT)});
	EXPECT_EQ(set.GetFunctionByArguments(context, {LogicalType::INTEGER}).return_type, LogicalType::BIGINT);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { set.GetFunctionByArguments(context, {LogicalType::DATE}); }),
	          "Failed to find function f(DATE)\nBinder Error: No function matches the given name and argument types "
	          "'f(DATE)'. You might need to add explicit type casts.\n\tCandidate functions:\n\tf(VARCHAR) -> "
	          "VARCHAR\n\tf(BIGINT) -> BIGINT\n");

	AggregateFunctionSet aggregates("corr");
	aggregates.AddFunction(AggregateFunction({LogicalType::FLOAT, LogicalType::FLOAT}, LogicalType::FLOAT));
	aggregates.AddFunction(AggregateFunction({LogicalType::DOUBLE, LogicalType::DOUBLE}, LogicalType::DOUBLE));
	aggregates.AddFunction(AggregateFunction({LogicalType::DOUBLE, LogicalType::BIGINT}, LogicalType::BIGINT));
	// fewer argument types than parameters: the first overload with a matching prefix
	EXPECT_EQ(aggregates.GetFunctionByArguments(context, {LogicalType::DOUBLE}).return_type, LogicalType::DOUBLE);
	EXPECT_EQ(aggregates.GetFunctionByArguments(context, {}).return_type, LogicalType::FLOAT);
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&] { aggregates.GetFunctionByArguments(context, {LogicalType::DATE, LogicalType::DATE}); })
	              .substr(0, 40),
	          "Failed to find function corr(DATE,DATE)\n");

	TableFunctionSet tables("range");
	tables.AddFunction(TableFunction({LogicalType::BIGINT}));
	tables.AddFunction(TableFunction({LogicalType::BIGINT, LogicalType::BIGINT}));
	EXPECT_EQ(tables.GetFunctionByArguments(context, {LogicalType::INTEGER, LogicalType::INTEGER}).arguments.size(),
	          2u);
}

std::string NoQuery(ClientContext &, const FunctionParameters &) {
	return std::string();
}

TEST_F(OverloadResolution, PragmaParametersAreCastInPlace) {
	PragmaFunctionSet set("table_info");
	set.AddFunction(PragmaFunction::PragmaCall("table_info", NoQuery, {LogicalType::VARCHAR}));
	set.AddFunction(PragmaFunction::PragmaCall("table_info", NoQuery, {LogicalType::BIGINT, LogicalType::DATE}));
	FunctionBinder binder(context);
	ErrorData error;
	vector<Value> parameters {Value::INTEGER(42), Value(LogicalType::DATE)};
	EXPECT_EQ(binder.BindFunction(set.name, set, parameters, error), 1u);
	EXPECT_EQ(parameters[0], Value::BIGINT(42));
	EXPECT_EQ(parameters[1].type().id(), LogicalTypeId::DATE);

	vector<Value> no_match {Value::BOOLEAN(true)};
	EXPECT_EQ(ErrorMessage<Exception>([&] { binder.BindFunction(set.name, set, no_match, error); }),
	          "No function matches the given name and argument types 'table_info(BOOLEAN)'. You might need to add "
	          "explicit type casts.\n\tCandidate functions:\n\tPRAGMA table_info(VARCHAR)\n"
	          "\tPRAGMA table_info(BIGINT, DATE)\n");

	// a number reaches a VARCHAR parameter only while implicit casts to VARCHAR are allowed
	context.config.set_variables["old_implicit_casting"] = Value::BOOLEAN(true);
	vector<Value> number {Value::INTEGER(42)};
	EXPECT_EQ(binder.BindFunction(set.name, set, number, error), 0u);
	EXPECT_EQ(number[0].type().id(), LogicalTypeId::VARCHAR);
	EXPECT_EQ(StringValue::Get(number[0]), "42");
}

//! Writes the same text into every row, so that a test can tell that this cast ran.
bool RegisteredTextCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
	result.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::GetData<string_t>(result)[0] = StringVector::AddString(result, "registered");
	return true;
}

TEST_F(OverloadResolution, PragmaParametersUseTheCastsOfTheDatabase) {
	PragmaFunctionSet set("table_info");
	set.AddFunction(PragmaFunction::PragmaCall("table_info", NoQuery, {LogicalType::VARCHAR}));
	// a cast that an extension registered serves both the choice and the conversion
	CastFunctionSet::Get(context).RegisterCastFunction(LogicalType::INTEGER, LogicalType::VARCHAR,
	                                                   BoundCastInfo(RegisteredTextCast), 1);
	FunctionBinder binder(context);
	ErrorData error;
	vector<Value> parameters {Value::INTEGER(42)};
	EXPECT_EQ(binder.BindFunction(set.name, set, parameters, error), 0u);
	EXPECT_EQ(parameters[0].ToString(), "registered");
}

} // namespace
} // namespace vellum
