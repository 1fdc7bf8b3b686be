#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/copy_function.hpp"
#include "vellum/function/function_set.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"

#include "../helpers/error_capture.hpp"
#include "function_test_helpers.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using function_test::PayloadData;

void BodyA(DataChunk &, ExpressionState &, Vector &) {
}
void BodyB(DataChunk &, ExpressionState &, Vector &) {
}
unique_ptr<FunctionData> BindB(ClientContext &, ScalarFunction &, vector<unique_ptr<Expression>> &) {
	return nullptr;
}
void ScanA(ClientContext &, TableFunctionInput &, DataChunk &) {
}
std::string PragmaQuery(ClientContext &, const FunctionParameters &) {
	return "SELECT 42";
}
void PragmaAction(ClientContext &, const FunctionParameters &) {
}

ScalarFunction MakeScalar(std::string name, vector<LogicalType> arguments, LogicalType return_type) {
	return ScalarFunction(std::move(name), std::move(arguments), std::move(return_type), BodyA);
}

TEST(FunctionRecords, CallTextShowsCatalogAndSchemaOnlyOutsideSystemAndMain) {
	struct Case {
		const char *catalog;
		const char *schema;
		const char *expected;
	};
	Case cases[] = {
	    {"memory", "main", "f(INTEGER) -> BIGINT"},   {"db", "s", "db.s.f(INTEGER) -> BIGINT"},
	    {"system", "s", "f(INTEGER) -> BIGINT"},      {"system", "main", "f(INTEGER) -> BIGINT"},
	    {"", "s", "f(INTEGER) -> BIGINT"},            {"db", "", "f(INTEGER) -> BIGINT"},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(std::string(row.catalog) + "." + row.schema);
		auto function = MakeScalar("f", {LogicalType::INTEGER}, LogicalType::BIGINT);
		function.catalog_name = row.catalog;
		function.schema_name = row.schema;
		EXPECT_EQ(function.ToString(), row.expected);
	}
}

TEST(FunctionRecords, CallTextOfArgumentsAndVarargs) {
	EXPECT_EQ(SimpleFunction("f", {}).ToString(), "f()");
	EXPECT_EQ(SimpleFunction("f", {}, LogicalType::VARCHAR).ToString(), "f([VARCHAR...])");
	EXPECT_EQ(SimpleFunction("concat", {LogicalType::VARCHAR, LogicalType::VARCHAR}, LogicalType::VARCHAR).ToString(),
	          "concat(VARCHAR, VARCHAR, [VARCHAR...])");
	auto concat = MakeScalar("concat", {LogicalType::VARCHAR, LogicalType::VARCHAR}, LogicalType::VARCHAR);
	concat.varargs = LogicalType::VARCHAR;
	EXPECT_EQ(concat.ToString(), "concat(VARCHAR, VARCHAR, [VARCHAR...]) -> VARCHAR");
	EXPECT_EQ(Function::CallToString("db", "s", "g", {LogicalType::LIST(LogicalType::INTEGER)}), "db.s.g(INTEGER[])");
	EXPECT_EQ(Function::CallToString("", "", "g", {LogicalType::DATE}, LogicalType::BIGINT, LogicalType::BOOLEAN),
	          "g(DATE, [BIGINT...]) -> BOOLEAN");
}

TEST(FunctionRecords, CallTextWithNamedParameters) {
	named_parameter_type_map_t named;
	named["header"] = LogicalType::BOOLEAN;
	EXPECT_EQ(Function::CallToString("db", "s", "read", {LogicalType::VARCHAR}, named),
	          "db.s.read(VARCHAR, header : BOOLEAN)");
	EXPECT_EQ(Function::CallToString("system", "main", "read", {}, named), "read(header : BOOLEAN)");

	TableFunction scan("scan", {LogicalType::VARCHAR}, ScanA);
	scan.varargs = LogicalType::INTEGER;
	scan.named_parameters["header"] = LogicalType::BOOLEAN;
	// the named-parameter form never shows variable arguments
	EXPECT_EQ(scan.ToString(), "scan(VARCHAR, header : BOOLEAN)");
}

TEST(FunctionRecords, PragmaText) {
	auto call = PragmaFunction::PragmaCall("table_info", PragmaQuery, {LogicalType::VARCHAR});
	EXPECT_EQ(call.ToString(), "PRAGMA table_info(VARCHAR)");
	EXPECT_EQ(call.type, PragmaType::PRAGMA_CALL);
	EXPECT_TRUE(call.query);
	EXPECT_FALSE(call.function);

	auto statement = PragmaFunction::PragmaStatement("version", PragmaAction);
	EXPECT_EQ(statement.ToString(), "PRAGMA version");
	EXPECT_EQ(statement.type, PragmaType::PRAGMA_STATEMENT);
	EXPECT_TRUE(statement.arguments.empty());
	EXPECT_FALSE(statement.HasVarArgs());
	EXPECT_FALSE(statement.query);
	EXPECT_TRUE(statement.function);

	auto with_named = PragmaFunction::PragmaCall("p", PragmaAction, {LogicalType::INTEGER});
	with_named.SimpleNamedParameterFunction::named_parameters["x"] = LogicalType::DOUBLE;
	EXPECT_EQ(with_named.ToString(), "PRAGMA p(INTEGER, x : DOUBLE)");

	auto unknown = PragmaFunction::PragmaStatement("odd", PragmaAction);
	unknown.type = static_cast<PragmaType>(7);
	EXPECT_EQ(unknown.ToString(), "UNKNOWN");
}

TEST(FunctionRecords, ScalarEqualityComparesSignatureAndBindCallbacks) {
	auto base = MakeScalar("f", {LogicalType::INTEGER}, LogicalType::BIGINT);

	auto other_body = base;
	other_body.function = BodyB;
	other_body.stability = FunctionStability::VOLATILE;
	other_body.null_handling = FunctionNullHandling::SPECIAL_HANDLING;
	EXPECT_TRUE(base == other_body);

	auto other_name = base;
	other_name.name = "g";
	EXPECT_TRUE(base.Equal(other_name));
	EXPECT_FALSE(base == other_name);
	EXPECT_TRUE(base != other_name);

	auto other_bind = base;
	other_bind.bind = BindB;
	EXPECT_FALSE(base == other_bind);
	EXPECT_TRUE(base.Equal(other_bind));

	struct Case {
		const char *name;
		ScalarFunction function;
	};
	Case unequal[] = {
	    {"argument type", MakeScalar("f", {LogicalType::BIGINT}, LogicalType::BIGINT)},
	    {"argument count", MakeScalar("f", {LogicalType::INTEGER, LogicalType::INTEGER}, LogicalType::BIGINT)},
	    {"return type", MakeScalar("f", {LogicalType::INTEGER}, LogicalType::INTEGER)},
	};
	for (auto &row : unequal) {
		SCOPED_TRACE(row.name);
		EXPECT_FALSE(base.Equal(row.function));
		EXPECT_FALSE(base == row.function);
	}
	auto with_varargs = base;
	with_varargs.varargs = LogicalType::INTEGER;
	EXPECT_FALSE(base.Equal(with_varargs));
}

TEST(FunctionRecords, HashCoversReturnAndArgumentTypesOnly) {
	auto f = MakeScalar("f", {LogicalType::INTEGER, LogicalType::VARCHAR}, LogicalType::BIGINT);
	auto g = MakeScalar("g", {LogicalType::INTEGER, LogicalType::VARCHAR}, LogicalType::BIGINT);
	g.varargs = LogicalType::DOUBLE;
	g.stability = FunctionStability::VOLATILE;
	EXPECT_EQ(f.Hash(), g.Hash());
	EXPECT_EQ(f.Hash(), LogicalType(LogicalType::BIGINT).Hash() ^ LogicalType(LogicalType::INTEGER).Hash() ^
	                        LogicalType(LogicalType::VARCHAR).Hash());
}

TEST(FunctionRecords, TableFunctionEquality) {
	TableFunction base("scan", {LogicalType::VARCHAR}, ScanA);

	auto named = base;
	named.named_parameters["header"] = LogicalType::BOOLEAN;
	named.original_arguments = {LogicalType::INTEGER};
	EXPECT_TRUE(base == named);

	auto pushdown = base;
	pushdown.projection_pushdown = true;
	EXPECT_FALSE(base == pushdown);
	EXPECT_TRUE(base.Equal(pushdown));

	auto initialization = base;
	initialization.global_initialization = 1;
	EXPECT_FALSE(base == initialization);

	auto callback = base;
	callback.function = nullptr;
	EXPECT_TRUE(base != callback);

	auto renamed = base;
	renamed.name = "other";
	EXPECT_FALSE(base == renamed);
	EXPECT_TRUE(base.Equal(renamed));

	TableFunction other_arguments("scan", {LogicalType::INTEGER}, ScanA);
	EXPECT_FALSE(base.Equal(other_arguments));
}

TEST(FunctionRecords, BindDataEquality) {
	EXPECT_TRUE(FunctionData::Equals(nullptr, nullptr));
	PayloadData one(1);
	PayloadData also_one(1);
	PayloadData two(2);
	EXPECT_FALSE(FunctionData::Equals(&one, nullptr));
	EXPECT_FALSE(FunctionData::Equals(nullptr, &one));
	EXPECT_TRUE(FunctionData::Equals(&one, &also_one));
	EXPECT_FALSE(FunctionData::Equals(&one, &two));

	TableFunctionData table_data;
	TableFunctionData other_table_data;
	EXPECT_TRUE(FunctionData::Equals(&table_data, &table_data));
	EXPECT_FALSE(table_data.Equals(table_data));
	EXPECT_FALSE(FunctionData::Equals(&table_data, &other_table_data));
	EXPECT_TRUE(table_data.SupportStatementCache());
	EXPECT_EQ(ErrorMessage<InternalException>([&] { table_data.Copy(); }), "Copy not supported for TableFunctionData");
}

TEST(FunctionRecords, ConstructorDefaults) {
	auto scalar = MakeScalar("f", {LogicalType::INTEGER}, LogicalType::INTEGER);
	EXPECT_EQ(scalar.errors, FunctionErrors::CANNOT_ERROR);
	EXPECT_EQ(scalar.stability, FunctionStability::CONSISTENT);
	EXPECT_EQ(scalar.null_handling, FunctionNullHandling::DEFAULT_NULL_HANDLING);
	EXPECT_EQ(scalar.collation_handling, FunctionCollationHandling::PROPAGATE_COLLATIONS);
	EXPECT_FALSE(scalar.HasVarArgs());
	EXPECT_TRUE(scalar.original_arguments.empty());
	EXPECT_TRUE(scalar.extra_info.empty() && scalar.catalog_name.empty() && scalar.schema_name.empty());
	EXPECT_FALSE(scalar.bind_expression || scalar.get_modified_databases || scalar.serialize || scalar.deserialize);
	EXPECT_FALSE(scalar.function_info);
	EXPECT_TRUE(ScalarFunction({}, LogicalType::INTEGER, BodyA).name.empty());

	AggregateFunction aggregate("agg", {LogicalType::INTEGER}, LogicalType::BIGINT);
	EXPECT_EQ(aggregate.stability, FunctionStability::CONSISTENT);
	EXPECT_FALSE(aggregate.HasVarArgs());
	EXPECT_EQ(aggregate.order_dependent, AggregateOrderDependent::ORDER_DEPENDENT);
	EXPECT_EQ(aggregate.distinct_dependent, AggregateDistinctDependent::DISTINCT_DEPENDENT);
	EXPECT_FALSE(aggregate.window_init);
	AggregateFunction special({LogicalType::INTEGER}, LogicalType::BIGINT, nullptr, nullptr, nullptr, nullptr, nullptr,
	                          FunctionNullHandling::SPECIAL_HANDLING);
	EXPECT_TRUE(special.name.empty());
	EXPECT_EQ(special.null_handling, FunctionNullHandling::SPECIAL_HANDLING);

	TableFunction table;
	EXPECT_TRUE(table.name.empty() && table.arguments.empty() && !table.function && !table.bind);
	EXPECT_TRUE(table.verify_serialization);
	EXPECT_FALSE(table.projection_pushdown || table.filter_pushdown || table.filter_prune || table.sampling_pushdown ||
	             table.late_materialization);
	EXPECT_EQ(table.global_initialization, 0u);
	EXPECT_FALSE(table.HasNamedParameters());

	CopyFunction copy("csv");
	EXPECT_EQ(copy.name, "csv");
	EXPECT_FALSE(copy.copy_to_bind || copy.copy_to_sink || copy.plan || copy.copy_from_bind);
	EXPECT_TRUE(copy.copy_from_function.name.empty());
	EXPECT_TRUE(copy.extension.empty());

	CopyOption option;
	EXPECT_EQ(option.type.id(), LogicalTypeId::ANY);
	EXPECT_EQ(option.mode, CopyOptionMode::READ_WRITE);

	PartitionStatistics statistics;
	EXPECT_EQ(statistics.row_start, 0u);
	EXPECT_EQ(statistics.count, 0u);
	EXPECT_EQ(statistics.count_type, CountType::COUNT_APPROXIMATE);

	GlobalTableFunctionState global_state;
	EXPECT_EQ(global_state.MaxThreads(), 1u);
}

TEST(FunctionRecords, CopiesShareFunctionInfo) {
	auto function = MakeScalar("f", {LogicalType::INTEGER}, LogicalType::INTEGER);
	function.function_info = make_shared_ptr<ExtensionFunctionInfo>("json");
	auto copy = function;
	EXPECT_EQ(copy.function_info.get(), function.function_info.get());
	EXPECT_EQ(copy.function_info->Cast<ExtensionFunctionInfo>().extension, "json");
}

TEST(FunctionRecords, FunctionSets) {
	ScalarFunctionSet single(MakeScalar("lower", {LogicalType::VARCHAR}, LogicalType::VARCHAR));
	EXPECT_EQ(single.name, "lower");
	ASSERT_EQ(single.Size(), 1u);
	EXPECT_EQ(single.GetFunctionByOffset(0).name, "lower");

	ScalarFunctionSet empty;
	EXPECT_TRUE(empty.name.empty());
	EXPECT_EQ(empty.Size(), 0u);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { empty.GetFunctionByOffset(0); }),
	          "Attempted to access index 0 within vector of size 0");

	AggregateFunctionSet aggregates("sum");
	aggregates.AddFunction(AggregateFunction({LogicalType::INTEGER}, LogicalType::HUGEINT));
	aggregates.AddFunction(AggregateFunction({LogicalType::DOUBLE}, LogicalType::DOUBLE));
	EXPECT_EQ(aggregates.Size(), 2u);
	EXPECT_EQ(aggregates.GetFunctionReferenceByOffset(1).return_type.id(), LogicalTypeId::DOUBLE);

	TableFunctionSet tables(TableFunction("range", {LogicalType::BIGINT}));
	EXPECT_EQ(tables.name, "range");
	PragmaFunctionSet pragmas(PragmaFunction::PragmaStatement("version", PragmaAction));
	EXPECT_EQ(pragmas.name, "version");
	EXPECT_EQ(pragmas.Size(), 1u);
}

TEST(FunctionRecords, CopyResultColumns) {
	struct Case {
		CopyFunctionReturnType type;
		vector<std::string> names;
		vector<LogicalType> types;
	};
	auto text_map = LogicalType::MAP(LogicalType::VARCHAR, LogicalType::VARCHAR);
	Case cases[] = {
	    {CopyFunctionReturnType::CHANGED_ROWS, {"Count"}, {LogicalType::BIGINT}},
	    {CopyFunctionReturnType::CHANGED_ROWS_AND_FILE_LIST,
	     {"Count", "Files"},
	     {LogicalType::BIGINT, LogicalType::LIST(LogicalType::VARCHAR)}},
	    {CopyFunctionReturnType::WRITTEN_FILE_STATISTICS,
	     {"filename", "count", "file_size_bytes", "footer_size_bytes", "column_statistics", "partition_keys"},
	     {LogicalType::VARCHAR, LogicalType::UBIGINT, LogicalType::UBIGINT, LogicalType::UBIGINT,
	      LogicalType::MAP(LogicalType::VARCHAR, text_map), text_map}},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(static_cast<int>(row.type));
		EXPECT_EQ(GetCopyFunctionReturnNames(row.type), row.names);
		EXPECT_EQ(GetCopyFunctionReturnLogicalTypes(row.type), row.types);
	}
	auto invalid = static_cast<CopyFunctionReturnType>(3);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&] { GetCopyFunctionReturnNames(invalid); }),
	          "Unknown CopyFunctionReturnType");
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&] { GetCopyFunctionReturnLogicalTypes(invalid); }),
	          "Unknown CopyFunctionReturnType");
}

TEST(FunctionRecords, NopFunctionReferencesTheFirstArgument) {
	// the body never reads its state; any object will do
	alignas(16) char state_bytes[64] = {};
	auto &state = *reinterpret_cast<ExpressionState *>(state_bytes);

	DataChunk args;
	args.InitializeEmpty({LogicalType::INTEGER});
	Vector source(LogicalType::INTEGER);
	args.columns[0].Reference(source);
	Vector result(LogicalType::INTEGER);
	ScalarFunction::NopFunction(args, state, result);
	EXPECT_EQ(result.GetData(), source.GetData());

	DataChunk no_columns;
	EXPECT_EQ(ErrorMessage<InternalException>([&] { ScalarFunction::NopFunction(no_columns, state, result); }),
	          "Attempted to access index 0 within vector of size 0");
}

TEST(FunctionRecords, EraseArgumentKeepsTheFirstSignature) {
	auto function = MakeScalar("f", {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::DATE},
	                           LogicalType::INTEGER);
	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(make_uniq<BoundConstantExpression>(Value::INTEGER(1)));
	arguments.push_back(make_uniq<BoundConstantExpression>(Value("x")));
	arguments.push_back(make_uniq<BoundConstantExpression>(Value(LogicalType::DATE)));

	Function::EraseArgument(function, arguments, 1);
	EXPECT_EQ(function.arguments, (vector<LogicalType> {LogicalType::INTEGER, LogicalType::DATE}));
	ASSERT_EQ(arguments.size(), 2u);
	EXPECT_EQ(arguments[1]->return_type.id(), LogicalTypeId::DATE);

	Function::EraseArgument(function, arguments, 0);
	EXPECT_EQ(function.arguments, (vector<LogicalType> {LogicalType::DATE}));
	EXPECT_EQ(function.original_arguments,
	          (vector<LogicalType> {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::DATE}));

	EXPECT_EQ(ErrorMessage<InternalException>([&] { Function::EraseArgument(function, arguments, 1); }),
	          "Can't remove offset 1 from vector of size 1");
}

} // namespace
} // namespace vellum
