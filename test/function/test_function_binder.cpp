#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/parser/parsed_data/create_collation_info.hpp"
#include "vellum/parser/parsed_data/create_scalar_function_info.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"

#include "../helpers/error_capture.hpp"
#include "function_test_helpers.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using function_test::ColumnExpression;
using function_test::EmptyBody;
using function_test::PayloadData;

LogicalType T() {
	return LogicalType::TEMPLATE("T");
}

unique_ptr<Expression> Column(LogicalType type, idx_t location = 0) {
	auto column = make_uniq<ColumnExpression>(std::move(type));
	column->query_location = location;
	return std::move(column);
}

unique_ptr<Expression> Constant(Value value) {
	return make_uniq<BoundConstantExpression>(std::move(value));
}

template <class... ARGS>
vector<unique_ptr<Expression>> Arguments(ARGS... arguments) {
	vector<unique_ptr<Expression>> result;
	unique_ptr<Expression> list[] = {std::move(arguments)...};
	for (auto &argument : list) {
		result.push_back(std::move(argument));
	}
	return result;
}

ScalarFunction Templated(vector<LogicalType> arguments, LogicalType return_type) {
	return ScalarFunction("f", std::move(arguments), std::move(return_type), EmptyBody);
}

//! What the bind callbacks of the test functions saw.
struct BindLog {
	int binds = 0;
	int extended_binds = 0;
	Binder *binder = nullptr;
	int bind_expressions = 0;
};
BindLog bind_log;

unique_ptr<FunctionData> BindCounting(ClientContext &, ScalarFunction &, vector<unique_ptr<Expression>> &) {
	bind_log.binds++;
	return make_uniq<PayloadData>(1);
}

//! Settles the template type that inference could not.
unique_ptr<FunctionData> BindSettlingTemplate(ClientContext &, ScalarFunction &function,
                                              vector<unique_ptr<Expression>> &) {
	function.arguments[0] = LogicalType::VARCHAR;
	function.return_type = LogicalType::VARCHAR;
	return nullptr;
}

unique_ptr<FunctionData> BindExtended(ScalarFunctionBindInput &input, ScalarFunction &,
                                      vector<unique_ptr<Expression>> &) {
	bind_log.extended_binds++;
	bind_log.binder = &input.binder;
	return make_uniq<PayloadData>(2);
}

unique_ptr<Expression> ReplaceWithConstant(FunctionBindExpressionInput &input) {
	bind_log.bind_expressions++;
	if (input.bind_data && input.bind_data->Cast<PayloadData>().payload == 1) {
		return make_uniq<BoundConstantExpression>(Value::INTEGER(int32_t(input.children.size())));
	}
	return nullptr;
}

unique_ptr<FunctionData> BindDroppingSecondParameter(ClientContext &, AggregateFunction &function,
                                                     vector<unique_ptr<Expression>> &) {
	function.arguments.pop_back();
	return make_uniq<PayloadData>(3);
}

class FunctionBinding : public ::testing::Test {
protected:
	FunctionBinding() : db(OpenTestInstanceWithDefault("memdb")), context(db) {
		bind_log = BindLog();
		context.transaction.BeginTransaction();
	}

	shared_ptr<DatabaseInstance> db;
	ClientContext context;

	//! Registers the overloads under their name in the system catalog's main schema.
	void Register(ScalarFunctionSet set) {
		CreateScalarFunctionInfo info(std::move(set));
		auto transaction = CatalogTransaction::GetSystemTransaction(*db);
		auto &schema = Catalog::GetSystemCatalog(context).GetSchema(transaction, "main");
		schema.CreateFunction(transaction, info);
	}
	//! Binds a call by name, failing the test when no overload matches.
	unique_ptr<Expression> BindCall(const std::string &name, vector<unique_ptr<Expression>> arguments) {
		ErrorData error;
		FunctionBinder binder(context);
		auto result = binder.BindScalarFunction("main", name, std::move(arguments), error);
		EXPECT_FALSE(error.HasError()) << error.RawMessage();
		return result;
	}
	//! The template-resolved copy of an overload for the arguments.
	ScalarFunction Resolve(ScalarFunction function, const vector<unique_ptr<Expression>> &arguments) {
		FunctionBinder binder(context);
		binder.ResolveTemplateTypes(function, arguments);
		return function;
	}
};

TEST_F(FunctionBinding, TemplatesPromoteAcrossArguments) {
	auto function = Templated({T(), T()}, T());
	auto arguments = Arguments(Column(LogicalType::INTEGER), Column(LogicalType::BIGINT));
	auto resolved = Resolve(function, arguments);
	EXPECT_EQ(resolved.arguments, (vector<LogicalType> {LogicalType::BIGINT, LogicalType::BIGINT}));
	EXPECT_EQ(resolved.return_type, LogicalType::BIGINT);

	FunctionBinder binder(context);
	auto bound = binder.BindScalarFunction(function, std::move(arguments));
	auto &call = bound->Cast<BoundFunctionExpression>();
	EXPECT_EQ(call.return_type, LogicalType::BIGINT);
	ASSERT_EQ(call.children.size(), 2u);
	EXPECT_EQ(call.children[0]->expression_class, ExpressionClass::BOUND_CAST);
	EXPECT_EQ(call.children[0]->return_type, LogicalType::BIGINT);
	EXPECT_EQ(call.children[1]->expression_class, ExpressionClass::BOUND_REF);
}

TEST_F(FunctionBinding, TemplateConflictsNameEveryInference) {
	auto function = Templated({T(), T()}, T());
	auto arguments = Arguments(Column(LogicalType::INTEGER), Column(LogicalType::DATE, 42));
	FunctionBinder binder(context);
	try {
		binder.ResolveTemplateTypes(function, arguments);
		FAIL() << "expected a binder error";
	} catch (BinderException &ex) {
		ErrorData error(ex);
		EXPECT_EQ(error.RawMessage(), "Cannot deduce template type 'T' in function: 'f(T, T) -> T'\nType 'T' was "
		                              "inferred to be:\n - 'INTEGER', from first occurrence\n - 'DATE', which is "
		                              "incompatible with previously inferred type!");
		EXPECT_EQ(error.ExtraInfo().at("position"), "42");
	}

	auto three = Templated({T(), T(), T()}, T());
	auto promoted = Arguments(Column(LogicalType::INTEGER), Column(LogicalType::BIGINT), Column(LogicalType::DATE));
	EXPECT_EQ(ErrorMessage<BinderException>([&] { binder.ResolveTemplateTypes(three, promoted); }),
	          "Cannot deduce template type 'T' in function: 'f(T, T, T) -> T'\nType 'T' was inferred to be:\n - "
	          "'INTEGER', from first occurrence\n - 'BIGINT', by promoting 'INTEGER' + 'BIGINT'\n - 'DATE', which "
	          "is incompatible with previously inferred type!");
}

TEST_F(FunctionBinding, TemplatesFromLiteralsAndNulls) {
	struct Case {
		const char *name;
		vector<LogicalType> parameters;
		std::function<vector<unique_ptr<Expression>>()> arguments;
		LogicalType expected;
	};
	Case cases[] = {
	    {"NULL literal", {T()}, [] { return Arguments(Constant(Value())); }, LogicalType::SQLNULL},
	    {"NULL then VARCHAR", {T(), T()},
	     [] { return Arguments(Constant(Value()), Column(LogicalType::VARCHAR)); }, LogicalType::VARCHAR},
	    {"VARCHAR then NULL", {T(), T()},
	     [] { return Arguments(Column(LogicalType::VARCHAR), Constant(Value())); }, LogicalType::VARCHAR},
	    {"string literal", {T()}, [] { return Arguments(Constant(Value("abc"))); }, LogicalType::VARCHAR},
	    {"integer literal", {T()}, [] { return Arguments(Constant(Value::BIGINT(5))); }, LogicalType::BIGINT},
	    {"list element from an array", {LogicalType::LIST(T())},
	     [] { return Arguments(Column(LogicalType::ARRAY(LogicalType::SMALLINT, 3))); }, LogicalType::SMALLINT},
	    {"array element from a list", {LogicalType::ARRAY(T(), optional_idx())},
	     [] { return Arguments(Column(LogicalType::LIST(LogicalType::DATE))); }, LogicalType::DATE},
	    {"unnamed struct children", {LogicalType::STRUCT({{"", T()}, {"", LogicalType::INTEGER}})},
	     [] {
		     return Arguments(Column(LogicalType::STRUCT({{"a", LogicalType::DOUBLE}, {"b", LogicalType::INTEGER}})));
	     },
	     LogicalType::DOUBLE},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.name);
		auto arguments = row.arguments();
		auto resolved = Resolve(Templated(row.parameters, T()), arguments);
		EXPECT_EQ(resolved.return_type, row.expected);
	}
}

TEST_F(FunctionBinding, TemplatesInsideMapsAndVarargs) {
	auto map_function = Templated({LogicalType::MAP(LogicalType::TEMPLATE("K"), LogicalType::TEMPLATE("V"))},
	                              LogicalType::STRUCT({{"k", LogicalType::TEMPLATE("K")},
	                                                   {"v", LogicalType::LIST(LogicalType::TEMPLATE("V"))}}));
	auto map_arguments = Arguments(Column(LogicalType::MAP(LogicalType::VARCHAR, LogicalType::INTEGER)));
	auto resolved = Resolve(map_function, map_arguments);
	EXPECT_EQ(resolved.arguments[0], LogicalType::MAP(LogicalType::VARCHAR, LogicalType::INTEGER));
	EXPECT_EQ(resolved.return_type, LogicalType::STRUCT({{"k", LogicalType::VARCHAR},
	                                                      {"v", LogicalType::LIST(LogicalType::INTEGER)}}));

	auto variadic = Templated({}, T());
	variadic.varargs = T();
	auto variadic_arguments =
	    Arguments(Column(LogicalType::SMALLINT), Column(LogicalType::INTEGER), Column(LogicalType::SMALLINT));
	auto resolved_variadic = Resolve(variadic, variadic_arguments);
	EXPECT_EQ(resolved_variadic.varargs, LogicalType::INTEGER);
	EXPECT_EQ(resolved_variadic.return_type, LogicalType::INTEGER);

	// a template that nothing binds stays
	auto unbound = Templated({LogicalType::INTEGER}, LogicalType::TEMPLATE("U"));
	auto unbound_arguments = Arguments(Column(LogicalType::INTEGER));
	EXPECT_EQ(Resolve(unbound, unbound_arguments).return_type.id(), LogicalTypeId::TEMPLATE);
}

TEST_F(FunctionBinding, TemplateInferenceLimits) {
	FunctionBinder binder(context);
	auto named = Templated({LogicalType::STRUCT({{"a", T()}})}, T());
	auto struct_argument = Arguments(Column(LogicalType::STRUCT({{"a", LogicalType::INTEGER}})));
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&] { binder.ResolveTemplateTypes(named, struct_argument); }),
	          "Named structs cannot infer templated child types yet!");

	auto unnamed = Templated({LogicalType::STRUCT({{"", T()}})}, T());
	auto list_argument = Arguments(Column(LogicalType::LIST(LogicalType::INTEGER)));
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&] { binder.ResolveTemplateTypes(unnamed, list_argument); }),
	          "Named structs cannot infer templated child types yet!");

	auto union_function = Templated({LogicalType::UNION({{"x", T()}})}, T());
	auto union_argument = Arguments(Column(LogicalType::UNION({{"x", LogicalType::INTEGER}})));
	EXPECT_EQ(
	    ErrorMessage<NotImplementedException>([&] { binder.ResolveTemplateTypes(union_function, union_argument); }),
	    "Union types cannot infer templated member types yet!");

	auto scalar = Templated({T()}, T());
	auto parameter = Arguments(Column(LogicalType::UNKNOWN));
	EXPECT_EQ(ErrorMessage<ParameterNotResolvedException>([&] { binder.ResolveTemplateTypes(scalar, parameter); }),
	          "Parameter types could not be resolved");
}

TEST_F(FunctionBinding, UnresolvedTemplatesAreRefused) {
	FunctionBinder binder(context);
	auto list_function = Templated({LogicalType::LIST(T())}, T());
	EXPECT_EQ(ErrorMessage<BinderException>(
	              [&] { binder.BindScalarFunction(list_function, Arguments(Column(LogicalType::VARCHAR))); }),
	          "Function 'f' has a template parameter type 'T' that could not be resolved to a concrete type");

	// a bind callback may settle what inference left open
	list_function.bind = BindSettlingTemplate;
	auto bound = binder.BindScalarFunction(list_function, Arguments(Column(LogicalType::VARCHAR)));
	EXPECT_EQ(bound->return_type, LogicalType::VARCHAR);
	EXPECT_EQ(bound->Cast<BoundFunctionExpression>().function.arguments[0], LogicalType::VARCHAR);

	EXPECT_NO_THROW(FunctionBinder::CheckTemplateTypesResolved(Templated({LogicalType::INTEGER}, LogicalType::DATE)));
	auto in_varargs = Templated({}, LogicalType::INTEGER);
	in_varargs.varargs = LogicalType::MAP(LogicalType::VARCHAR, LogicalType::TEMPLATE("X"));
	EXPECT_EQ(ErrorMessage<BinderException>([&] { FunctionBinder::CheckTemplateTypesResolved(in_varargs); }),
	          "Function 'f' has a template parameter type 'X' that could not be resolved to a concrete type");
}

TEST_F(FunctionBinding, NullArgumentsFoldTheCall) {
	ScalarFunctionSet set("add_one");
	set.AddFunction(ScalarFunction("add_one", {LogicalType::INTEGER}, LogicalType::INTEGER, EmptyBody, BindCounting));
	Register(set);

	auto folded = BindCall("add_one", Arguments(Constant(Value())));
	ASSERT_EQ(folded->expression_class, ExpressionClass::BOUND_CONSTANT);
	EXPECT_TRUE(folded->Cast<BoundConstantExpression>().value.IsNull());
	EXPECT_EQ(folded->return_type, LogicalType::INTEGER);
	EXPECT_EQ(bind_log.binds, 0);

	// a foldable argument that evaluates to NULL folds the call too
	auto cast_null = BoundCastExpression::AddCastToType(context, Constant(Value()), LogicalType::INTEGER);
	auto folded_cast = BindCall("add_one", Arguments(std::move(cast_null)));
	EXPECT_EQ(folded_cast->expression_class, ExpressionClass::BOUND_CONSTANT);

	// an argument that fails to evaluate does not fold it
	auto failing = BoundCastExpression::AddCastToType(context, Constant(Value("x")), LogicalType::INTEGER);
	auto kept = BindCall("add_one", Arguments(std::move(failing)));
	EXPECT_EQ(kept->expression_class, ExpressionClass::BOUND_FUNCTION);
	EXPECT_EQ(bind_log.binds, 1);

	auto column = BindCall("add_one", Arguments(Column(LogicalType::INTEGER)));
	EXPECT_EQ(column->expression_class, ExpressionClass::BOUND_FUNCTION);
	EXPECT_EQ(column->Cast<BoundFunctionExpression>().bind_data->Cast<PayloadData>().payload, 1);
}

TEST_F(FunctionBinding, NullFoldingRespectsTheOverload) {
	ScalarFunctionSet set("pick");
	set.AddFunction(ScalarFunction("pick", {T()}, T(), EmptyBody));
	set.AddFunction(ScalarFunction("pick", {LogicalType::DATE, LogicalType::DATE}, LogicalType::DATE, EmptyBody,
	                               nullptr, nullptr, nullptr, nullptr, LogicalType(LogicalTypeId::INVALID),
	                               FunctionStability::CONSISTENT, FunctionNullHandling::SPECIAL_HANDLING));
	Register(set);

	// a templated return type is not known yet: the NULL constant has the NULL type
	auto templated = BindCall("pick", Arguments(Constant(Value())));
	ASSERT_EQ(templated->expression_class, ExpressionClass::BOUND_CONSTANT);
	EXPECT_EQ(templated->return_type.id(), LogicalTypeId::SQLNULL);

	auto special = BindCall("pick", Arguments(Constant(Value()), Column(LogicalType::DATE)));
	EXPECT_EQ(special->expression_class, ExpressionClass::BOUND_FUNCTION);
}

TEST_F(FunctionBinding, NoMatchAndMissingNames) {
	ScalarFunctionSet set("only_date");
	set.AddFunction(ScalarFunction("only_date", {LogicalType::DATE}, LogicalType::DATE, EmptyBody));
	Register(set);

	ErrorData error;
	FunctionBinder binder(context);
	auto result = binder.BindScalarFunction("main", "only_date", Arguments(Column(LogicalType::BOOLEAN)), error);
	EXPECT_FALSE(result);
	EXPECT_EQ(error.RawMessage(), "No function matches the given name and argument types 'only_date(BOOLEAN)'. You "
	                              "might need to add explicit type casts.\n\tCandidate functions:\n"
	                              "\tonly_date(DATE) -> DATE\n");
	EXPECT_EQ(ErrorMessage<Exception>([&] { binder.BindScalarFunction("main", "only_dates", Arguments(), error); }),
	          "Scalar Function with name only_dates does not exist!\nDid you mean \"only_date\"?");
}

TEST_F(FunctionBinding, BindCallbacks) {
	FunctionBinder plain(context);
	auto extended =
	    ScalarFunction("ext", {LogicalType::INTEGER}, LogicalType::INTEGER, EmptyBody, nullptr, BindExtended);
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&] { plain.BindScalarFunction(extended, Arguments(Column(LogicalType::INTEGER))); }),
	          "Function 'ext' has a 'bind_extended' but the FunctionBinder was created without a reference to a Binder");

	auto binder = Binder::CreateBinder(context);
	FunctionBinder with_binder(*binder);
	auto bound = with_binder.BindScalarFunction(extended, Arguments(Column(LogicalType::INTEGER)));
	EXPECT_EQ(bind_log.extended_binds, 1);
	EXPECT_EQ(bind_log.binder, binder.get());
	EXPECT_EQ(bound->Cast<BoundFunctionExpression>().bind_data->Cast<PayloadData>().payload, 2);

	// the binder can also be handed to the call
	auto bound_again = plain.BindScalarFunction(extended, Arguments(Column(LogicalType::INTEGER)), true, binder.get());
	EXPECT_TRUE(bound_again->Cast<BoundFunctionExpression>().is_operator);

	// `bind` wins over `bind_extended`
	auto both = extended;
	both.bind = BindCounting;
	plain.BindScalarFunction(both, Arguments(Column(LogicalType::INTEGER)));
	EXPECT_EQ(bind_log.binds, 1);
	EXPECT_EQ(bind_log.extended_binds, 2);
}

TEST_F(FunctionBinding, BindExpressionMayReplaceTheCall) {
	FunctionBinder binder(context);
	auto function = ScalarFunction("count_args", {LogicalType::INTEGER, LogicalType::INTEGER}, LogicalType::INTEGER,
	                               EmptyBody, BindCounting);
	function.bind_expression = ReplaceWithConstant;
	auto replaced = binder.BindScalarFunction(function, Arguments(Column(LogicalType::INTEGER),
	                                                              Column(LogicalType::INTEGER)));
	ASSERT_EQ(replaced->expression_class, ExpressionClass::BOUND_CONSTANT);
	EXPECT_EQ(replaced->Cast<BoundConstantExpression>().value, Value::INTEGER(2));

	function.bind = nullptr;
	auto kept = binder.BindScalarFunction(function, Arguments(Column(LogicalType::INTEGER),
	                                                          Column(LogicalType::INTEGER)));
	EXPECT_EQ(kept->expression_class, ExpressionClass::BOUND_FUNCTION);
	EXPECT_EQ(bind_log.bind_expressions, 2);
}

TEST_F(FunctionBinding, Collations) {
	auto nocase = LogicalType::VARCHAR_COLLATION("nocase");
	auto noaccent = LogicalType::VARCHAR_COLLATION("noaccent");
	EXPECT_EQ(ExtractCollation(Arguments(Column(nocase), Column(nocase))), "nocase");
	EXPECT_EQ(ExtractCollation(Arguments(Column(LogicalType::VARCHAR), Column(nocase))), "nocase");
	EXPECT_EQ(ExtractCollation(Arguments(Column(nocase), Column(LogicalType::VARCHAR))), "nocase");
	EXPECT_EQ(ExtractCollation(Arguments(Column(LogicalType::INTEGER))), "");
	EXPECT_EQ(ExtractCollation(Arguments(Column(LogicalType::JSON()), Column(nocase))), "nocase");
	EXPECT_EQ(ErrorMessage<BinderException>([&] { ExtractCollation(Arguments(Column(nocase), Column(noaccent))); }),
	          "Cannot combine types with different collation!");

	FunctionBinder binder(context);
	auto concat =
	    ScalarFunction("concat", {LogicalType::VARCHAR, LogicalType::VARCHAR}, LogicalType::VARCHAR, EmptyBody);
	auto propagated = binder.BindScalarFunction(concat, Arguments(Column(LogicalType::VARCHAR), Column(nocase)));
	EXPECT_EQ(StringType::GetCollation(propagated->return_type), "nocase");
	// the collated argument needs no cast to its VARCHAR parameter
	EXPECT_EQ(propagated->Cast<BoundFunctionExpression>().children[1]->expression_class, ExpressionClass::BOUND_REF);

	auto ignoring = concat;
	ignoring.collation_handling = FunctionCollationHandling::IGNORE_COLLATIONS;
	auto ignored = binder.BindScalarFunction(ignoring, Arguments(Column(nocase), Column(noaccent)));
	EXPECT_EQ(StringType::GetCollation(ignored->return_type), "");

	// pushing applies the collation's function to every argument; nocase is built in
	auto pushing = concat;
	pushing.collation_handling = FunctionCollationHandling::PUSH_COMBINABLE_COLLATIONS;
	auto pushed = binder.BindScalarFunction(pushing, Arguments(Column(LogicalType::VARCHAR), Column(nocase)));
	auto &pushed_call = pushed->Cast<BoundFunctionExpression>();
	EXPECT_EQ(StringType::GetCollation(pushed_call.return_type), "nocase");
	ASSERT_EQ(pushed_call.children[0]->expression_class, ExpressionClass::BOUND_FUNCTION);
	auto &collated_argument = pushed_call.children[0]->Cast<BoundFunctionExpression>();
	EXPECT_EQ(collated_argument.function.name, "lower");
	EXPECT_EQ(StringType::GetCollation(collated_argument.children[0]->return_type), "nocase");

	auto not_varchar = ScalarFunction("len", {LogicalType::VARCHAR}, LogicalType::BIGINT, EmptyBody);
	EXPECT_EQ(binder.BindScalarFunction(not_varchar, Arguments(Column(nocase)))->return_type, LogicalType::BIGINT);

	auto broken = concat;
	broken.collation_handling = static_cast<FunctionCollationHandling>(9);
	EXPECT_EQ(ErrorMessage<InternalException>([&] {
		          binder.BindScalarFunction(broken, Arguments(Column(nocase), Column(LogicalType::VARCHAR)));
	          }),
	          "Unrecognized collation handling");
}

TEST_F(FunctionBinding, Aggregates) {
	FunctionBinder binder(context);
	AggregateFunction two("agg", {LogicalType::BIGINT, LogicalType::VARCHAR}, LogicalType::BIGINT);
	two.bind = BindDroppingSecondParameter;
	auto filter = Column(LogicalType::BOOLEAN);
	auto bound = binder.BindAggregateFunction(
	    two, Arguments(Column(LogicalType::INTEGER), Constant(Value("separator"))), std::move(filter),
	    AggregateType::DISTINCT);
	EXPECT_EQ(bound->return_type, LogicalType::BIGINT);
	ASSERT_EQ(bound->children.size(), 1u);
	EXPECT_EQ(bound->children[0]->return_type, LogicalType::BIGINT);
	EXPECT_TRUE(bound->IsDistinct());
	EXPECT_TRUE(bound->filter);
	EXPECT_EQ(bound->bind_data->Cast<PayloadData>().payload, 3);
	EXPECT_FALSE(bound->IsFoldable());

	AggregateFunction variadic("agg", {LogicalType::INTEGER}, LogicalType::INTEGER);
	variadic.varargs = LogicalType::INTEGER;
	variadic.bind = [](ClientContext &, AggregateFunction &, vector<unique_ptr<Expression>> &) {
		return unique_ptr<FunctionData>();
	};
	auto cut = binder.BindAggregateFunction(variadic, Arguments(Column(LogicalType::INTEGER),
	                                                            Column(LogicalType::INTEGER),
	                                                            Column(LogicalType::INTEGER)));
	EXPECT_EQ(cut->children.size(), 1u);
	EXPECT_EQ(cut->aggregate_type, AggregateType::NON_DISTINCT);

	AggregateFunction templated("first", {T()}, T());
	auto first = binder.BindAggregateFunction(templated, Arguments(Column(LogicalType::DATE)));
	EXPECT_EQ(first->return_type, LogicalType::DATE);
	EXPECT_EQ(first->function.arguments[0], LogicalType::DATE);
}

TEST_F(FunctionBinding, StubsOfExtensions) {
	EXPECT_TRUE(ExtensionHelper::CanAutoloadExtension("json"));
	EXPECT_FALSE(ExtensionHelper::CanAutoloadExtension("JSON"));
	EXPECT_FALSE(ExtensionHelper::CanAutoloadExtension(""));

	auto stub =
	    ScalarFunction("mystery", {LogicalType::VARCHAR}, LogicalType::VARCHAR, EmptyBody, BindExtensionFunction);
	stub.function_info = make_shared_ptr<ExtensionFunctionInfo>("not_a_known_extension");
	vector<unique_ptr<Expression>> arguments = Arguments(Column(LogicalType::VARCHAR));
	EXPECT_EQ(ErrorMessage<BinderException>([&] { BindExtensionFunction(context, stub, arguments); }),
	          "Trying to call function \"mystery\" which is present in extension \"not_a_known_extension\" - but the "
	          "extension is not loaded and could not be auto-loaded");

	// loading failures pass through unchanged
	stub.function_info = make_shared_ptr<ExtensionFunctionInfo>("json");
	auto message = ErrorMessage<Exception>([&] { BindExtensionFunction(context, stub, arguments); });
	EXPECT_EQ(message.rfind("An error occurred while trying to automatically install the required extension 'json':\n",
	                        0),
	          0u);
}

} // namespace
} // namespace vellum
