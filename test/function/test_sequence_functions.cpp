#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/sequence_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/function/scalar/sequence_functions.hpp"
#include "vellum/main/statement_properties.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_parameter_expression.hpp"
#include "vellum/transaction/meta_transaction.hpp"

#include "../helpers/error_capture.hpp"
#include "function_serialization_helpers.hpp"
#include "string_function_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vellum {
namespace {

using namespace string_test;

class SequenceFunctions : public StringFunctionFixture {
protected:
	SequenceFunctions() : binder(Binder::CreateBinder(context)) {}

	SequenceCatalogEntry &CreateSequence(const std::string &name, int64_t start = 1, int64_t max = int64_t(1) << 40) {
		CreateSequenceInfo info;
		info.catalog = "memdb";
		info.schema = "main";
		info.name = name;
		info.increment = 1;
		info.min_value = 1;
		info.max_value = max;
		info.start_value = start;
		info.cycle = false;
		auto &catalog = Catalog::GetCatalog(context, "memdb");
		MetaTransaction::Get(context).ModifyDatabase(catalog.GetAttached());
		return catalog.CreateSequence(context, info)->Cast<SequenceCatalogEntry>();
	}

	//! The call bound with the binder, which the extended bind needs.
	unique_ptr<BoundFunctionExpression> BindWithBinder(const std::string &name, unique_ptr<Expression> argument) {
		ErrorData error;
		FunctionBinder function_binder(*binder);
		vector<unique_ptr<Expression>> arguments;
		arguments.push_back(std::move(argument));
		auto bound = function_binder.BindScalarFunction("main", name, std::move(arguments), error, false);
		if (error.HasError()) {
			error.Throw();
		}
		EXPECT_EQ(bound->expression_class, ExpressionClass::BOUND_FUNCTION);
		return unique_ptr_cast<BoundFunctionExpression, Expression>(std::move(bound));
	}

	unique_ptr<BoundFunctionExpression> BindName(const std::string &function, const std::string &sequence) {
		return BindWithBinder(function, ConstantOf(Value(sequence)));
	}

	std::string Draw(BoundFunctionExpression &bound, idx_t count) {
		Vector name{Value("ignored")};
		return RowsText(Run(bound, {&name}, count), count);
	}

	shared_ptr<Binder> binder;
};

TEST_F(SequenceFunctions, NextvalDrawsOneValuePerRowAndCurrvalRepeatsTheLast) {
	auto &sequence = CreateSequence("seq");
	auto nextval = BindName("nextval", "seq");
	auto currval = BindName("currval", "seq");
	EXPECT_EQ(nextval->return_type, LogicalType::BIGINT);
	EXPECT_EQ(nextval->function.stability, FunctionStability::VOLATILE);
	EXPECT_FALSE(nextval->IsFoldable());
	EXPECT_EQ(&nextval->bind_data->Cast<FunctionData>(), nextval->bind_data.get());
	EXPECT_EQ(ErrorMessage<SequenceException>([&] { Draw(*currval, 2); }),
	          "currval: sequence is not yet defined in this session");
	EXPECT_EQ(Draw(*nextval, 3), "1, 2, 3");
	EXPECT_EQ(Draw(*currval, 3), "3, 3, 3");
	EXPECT_EQ(Draw(*nextval, 2049).substr(0, 10), "4, 5, 6, 7");
	EXPECT_EQ(sequence.CurrentValue(), 2052);
}

TEST_F(SequenceFunctions, NamesResolveThroughCatalogAndSchema) {
	CreateSequence("seq");
	CreateSequence("a.b", 100);
	EXPECT_EQ(Draw(*BindName("nextval", "memdb.seq"), 1), "1");
	EXPECT_EQ(Draw(*BindName("nextval", "memdb.main.seq"), 1), "2");
	EXPECT_EQ(Draw(*BindName("nextval", "\"a.b\""), 1), "100");
	EXPECT_EQ(ErrorMessage<Exception>([&] {
		          BindName("nextval", "missing_sequence");
	          }).rfind("Sequence with name missing_sequence does not exist!", 0),
	          0u);
	EXPECT_EQ(ErrorMessage<ParserException>([&] { BindName("nextval", "a.b.c.d"); }),
	          "Expected catalog.entry, schema.entry or entry: too many entries found (input: a.b.c.d)");
	// a qualifier that names both a database and a schema of the default database is ambiguous
	CreateSchemaInfo schema;
	schema.catalog = "memdb";
	schema.schema = "memdb";
	Catalog::GetCatalog(context, "memdb").CreateSchema(context, schema);
	EXPECT_EQ(ErrorMessage<BinderException>([&] { BindName("nextval", "memdb.seq"); }),
	          "Ambiguous reference to catalog or schema \"memdb\" - use a fully qualified path like \"memdb.memdb\"");
}

TEST_F(SequenceFunctions, TheNameMustBeAConstant) {
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&] { BindWithBinder("nextval", ColumnOf(LogicalType::VARCHAR)); }),
	          "currval/nextval requires a constant sequence - non-constant sequences are no longer supported");
	EXPECT_EQ(ErrorMessage<ParameterNotResolvedException>(
	              [&] { BindWithBinder("currval", make_uniq<BoundParameterExpression>("1")); }),
	          "Parameter types could not be resolved");
	// a NULL name folds the call; bound without folding it has no bind data and gives NULL
	ErrorData error;
	FunctionBinder function_binder(*binder);
	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(ConstantOf(Value(LogicalType::VARCHAR)));
	auto folded = function_binder.BindScalarFunction("main", "nextval", std::move(arguments), error, false);
	EXPECT_EQ(folded->expression_class, ExpressionClass::BOUND_CONSTANT);
	vector<unique_ptr<Expression>> null_name;
	null_name.push_back(ConstantOf(Value(LogicalType::VARCHAR)));
	auto unfolded =
	    function_binder.BindScalarFunction(NextvalFun::GetFunction(), std::move(null_name), false, binder.get());
	auto &call = unfolded->Cast<BoundFunctionExpression>();
	EXPECT_FALSE(call.bind_data);
	Vector name{Value(LogicalType::VARCHAR)};
	auto result = Run(call, {&name}, 5);
	EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(result));
	StatementProperties properties;
	FunctionModifiedDatabasesInput input(nullptr, properties);
	call.function.get_modified_databases(context, input);
	EXPECT_TRUE(properties.modified_databases.empty());
	auto bytes = function_test::SerializeBindData(call.function, nullptr);
	EXPECT_FALSE(function_test::DeserializeBindData(context, call.function, bytes));
}

TEST_F(SequenceFunctions, NextvalMarksItsDatabaseModified) {
	CreateSequence("seq");
	auto nextval = BindName("nextval", "seq");
	auto currval = BindName("currval", "seq");
	ASSERT_TRUE(nextval->function.get_modified_databases);
	EXPECT_FALSE(currval->function.get_modified_databases);
	StatementProperties properties;
	FunctionModifiedDatabasesInput input(nextval->bind_data.get(), properties);
	nextval->function.get_modified_databases(context, input);
	ASSERT_EQ(properties.modified_databases.size(), 1u);
	EXPECT_EQ(properties.modified_databases.begin()->first, "memdb");
	// binding the call with a binder records it in the statement's properties
	auto fresh_binder = Binder::CreateBinder(context);
	ErrorData error;
	FunctionBinder function_binder(*fresh_binder);
	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(ConstantOf(Value("seq")));
	function_binder.BindScalarFunction("main", "nextval", std::move(arguments), error, false);
	EXPECT_EQ(fresh_binder->GetStatementProperties().modified_databases.count("memdb"), 1u);
	auto currval_binder = Binder::CreateBinder(context);
	FunctionBinder currval_function_binder(*currval_binder);
	vector<unique_ptr<Expression>> currval_arguments;
	currval_arguments.push_back(ConstantOf(Value("seq")));
	currval_function_binder.BindScalarFunction("main", "currval", std::move(currval_arguments), error, false);
	EXPECT_TRUE(currval_binder->GetStatementProperties().modified_databases.empty());
}

TEST_F(SequenceFunctions, BindDataComparesBySequenceAndSerializes) {
	auto &first = CreateSequence("first");
	CreateSequence("second");
	auto call = BindName("nextval", "first");
	EXPECT_TRUE(call->bind_data->Equals(*BindName("nextval", "first")->bind_data));
	EXPECT_FALSE(call->bind_data->Equals(*BindName("nextval", "second")->bind_data));
	EXPECT_TRUE(call->bind_data->Equals(*call->bind_data->Copy()));
	auto bytes = function_test::SerializeBindData(call->function, call->bind_data.get());
	auto read = function_test::DeserializeBindData(context, call->function, bytes);
	ASSERT_TRUE(read);
	EXPECT_TRUE(read->Equals(*call->bind_data));
	call->bind_data = std::move(read);
	EXPECT_EQ(Draw(*call, 2), "1, 2");
	EXPECT_EQ(first.CurrentValue(), 2);
}

TEST_F(SequenceFunctions, ValuesDrawnInARolledBackTransactionAreNotHandedOutAgain) {
	CreateSequence("seq");
	context.transaction.Commit();
	context.transaction.BeginTransaction();
	auto nextval = BindName("nextval", "seq");
	EXPECT_EQ(Draw(*nextval, 2), "1, 2");
	context.transaction.Rollback();
	context.transaction.BeginTransaction();
	auto again = BindName("nextval", "seq");
	EXPECT_EQ(Draw(*again, 1), "3");
	CreateSequence("capped", 1, 2);
	auto capped_call = BindName("nextval", "capped");
	EXPECT_EQ(ErrorMessage<SequenceException>([&] { Draw(*capped_call, 3); }),
	          "nextval: reached maximum value of sequence \"capped\" (2)");
}

} // namespace
} // namespace vellum
