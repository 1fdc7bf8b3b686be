#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/function/copy_function.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/parsed_data/copy_info.hpp"
#include "vellum/parser/parsed_data/create_copy_function_info.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/copy_statement.hpp"
#include "vellum/parser/tableref/base_table_ref.hpp"
#include "vellum/planner/binder.hpp"

#include "../catalog/entry_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

void DeclareTextOptions(ClientContext &context, CopyOptionsInput &input) {
	input.options["delim"] = CopyOption(LogicalType::VARCHAR, CopyOptionMode::READ_WRITE);
	input.options["header"] = CopyOption(LogicalType::BOOLEAN, CopyOptionMode::READ_WRITE);
	input.options["sample_size"] = CopyOption(LogicalType::BIGINT, CopyOptionMode::READ_ONLY);
	input.options["quote_all"] = CopyOption(LogicalType::BOOLEAN, CopyOptionMode::WRITE_ONLY);
	input.options["columns"] = CopyOption(LogicalType::ANY, CopyOptionMode::READ_ONLY);
	input.options["date_list"] = CopyOption(LogicalType::DATE, CopyOptionMode::READ_WRITE);
	// a declared option of a generic name is replaced by the generic one
	input.options["append"] = CopyOption(LogicalType::VARCHAR, CopyOptionMode::READ_ONLY);
}

class BindCopyTest : public EntryTest {
protected:
	BindCopyTest() : binder(Binder::CreateBinder(Context())) {
		CopyFunction text("csv");
		text.copy_options = DeclareTextOptions;
		Register(std::move(text));
		// a format that leaves its options unchecked
		Register(CopyFunction("loose"));
	}

	void Register(CopyFunction function) {
		auto &system = Catalog::GetSystemCatalog(Context());
		CreateCopyFunctionInfo info(std::move(function));
		system.CreateCopyFunction(CatalogTransaction::GetSystemTransaction(system.GetDatabase()), info);
	}

	static unique_ptr<CopyStatement> Copy(bool is_from, const std::string &path) {
		auto statement = make_uniq<CopyStatement>();
		statement->info->is_from = is_from;
		statement->info->table = "t";
		statement->info->file_path = path;
		return statement;
	}
	static void Option(CopyStatement &statement, const std::string &name, unique_ptr<ParsedExpression> expr) {
		statement.info->parsed_options[name] = std::move(expr);
	}
	static unique_ptr<ParsedExpression> Text(const std::string &text) {
		return make_uniq<ConstantExpression>(Value(text));
	}
	//! The row ('a', 'b'): a struct of unnamed fields.
	static unique_ptr<ParsedExpression> Row() {
		auto type = LogicalType::STRUCT({{"", LogicalType::VARCHAR}, {"", LogicalType::VARCHAR}});
		return make_uniq<ConstantExpression>(Value::STRUCT(type, {Value("a"), Value("b")}));
	}

	//! Binds the statement; the binding of the transfer itself is not built yet, so it always
	//! ends with that error once the options passed their checks.
	std::string Bind(CopyStatement &statement) {
		binder = Binder::CreateBinder(Context());
		return ErrorMessage([&]() { binder->Bind(static_cast<SQLStatement &>(statement)); });
	}

	shared_ptr<Binder> binder;
};

const char *COPY_TO_NOT_BUILT = "Binding COPY ... TO is not implemented yet";
const char *COPY_FROM_NOT_BUILT = "Binding COPY ... FROM is not implemented yet";

} // namespace

TEST_F(BindCopyTest, OptionsBecomeValues) {
	auto statement = Copy(false, "");
	auto &info = *statement->info;
	info.file_path_expression = Text("out.tsv");
	Option(*statement, "FORMAT", make_uniq<ColumnRefExpression>("CSV"));
	Option(*statement, "delim", make_uniq<ColumnRefExpression>("tab"));
	Option(*statement, "header", nullptr);
	Option(*statement, "quote_all", nullptr);
	Option(*statement, "per_thread_output", make_uniq<ConstantExpression>(Value::INTEGER(1)));
	Option(*statement, "partition_by", make_uniq<StarExpression>());
	Option(*statement, "file_size_bytes", Row());
	EXPECT_EQ(Bind(*statement), COPY_TO_NOT_BUILT);

	EXPECT_EQ(info.file_path, "out.tsv");
	EXPECT_EQ(info.file_path_expression, nullptr);
	EXPECT_EQ(info.format, "csv") << "FORMAT takes a bare name and is lower-cased";
	EXPECT_FALSE(info.is_format_auto_detected);
	EXPECT_TRUE(info.parsed_options.empty());
	EXPECT_EQ(info.options.count("format"), 0u);
	EXPECT_EQ(info.options["delim"], vector<Value> {Value("tab")}) << "a bare name is its own text";
	EXPECT_TRUE(info.options["header"].empty());
	EXPECT_TRUE(info.options["quote_all"].empty());
	EXPECT_EQ(info.options["per_thread_output"], vector<Value> {Value::BOOLEAN(true)}) << "cast to the declared type";
	EXPECT_EQ(info.options["partition_by"], vector<Value> {Value("*")}) << "a bare star is kept as text";
	EXPECT_EQ(info.options["file_size_bytes"], (vector<Value> {Value("a"), Value("b")})) << "a row gives its values";
	EXPECT_EQ(binder->GetStatementProperties().return_type, StatementReturnType::CHANGED_ROWS);
	EXPECT_FALSE(binder->GetStatementProperties().allow_stream_result);

	// COPY t (x, y) TO ... reads those columns of the table
	ASSERT_NE(info.select_statement, nullptr);
	auto &node = info.select_statement->Cast<SelectNode>();
	EXPECT_EQ(node.from_table->Cast<BaseTableRef>().table_name, "t");
	EXPECT_EQ(node.select_list.size(), 1u);
	EXPECT_TRUE(StarExpression::IsStar(*node.select_list[0]));
	auto columns = Copy(false, "x.csv");
	columns->info->select_list = {"x", "y"};
	EXPECT_EQ(Bind(*columns), COPY_TO_NOT_BUILT);
	auto &column_node = columns->info->select_statement->Cast<SelectNode>();
	ASSERT_EQ(column_node.select_list.size(), 2u);
	EXPECT_EQ(column_node.select_list[1]->ToString(), "y");
}

TEST_F(BindCopyTest, TheFormatComesFromTheFileName) {
	struct FormatCase {
		const char *path;
		const char *format;
		const char *error;
	};
	vector<FormatCase> cases = {
	    {"data.CSV.gz", "csv", COPY_FROM_NOT_BUILT},
	    {"data.loose.zst", "loose", COPY_FROM_NOT_BUILT},
	    {"dir.v2/data", "v2/data", COPY_FROM_NOT_BUILT}, // unknown: read as CSV
	    {"noext", "", COPY_FROM_NOT_BUILT},
	    {"trailing.", "", COPY_FROM_NOT_BUILT},
	    {"file.parquet", "parquet",
	     "Copy Function with name \"parquet\" is not in the catalog, but it exists in the parquet extension."},
	    {"file.ndjson.gz", "ndjson",
	     "Copy Function with name \"ndjson\" is not in the catalog, but it exists in the json extension."},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.path);
		auto statement = Copy(true, test_case.path);
		EXPECT_EQ(Bind(*statement), test_case.error);
		EXPECT_EQ(statement->info->format, test_case.format);
		EXPECT_TRUE(statement->info->is_format_auto_detected);
	}
	// a written format must exist
	auto statement = Copy(true, "x.csv");
	Option(*statement, "format", Text("nosuch"));
	EXPECT_NE(Bind(*statement).find("nosuch"), std::string::npos);
}

TEST_F(BindCopyTest, OptionsAreCheckedAgainstTheirDeclarations) {
	struct OptionCase {
		bool is_from;
		const char *name;
		std::function<unique_ptr<ParsedExpression>()> value;
		const char *error;
	};
	auto none = []() { return unique_ptr<ParsedExpression>(); };
	auto text = [](const char *value) { return [value]() { return Text(value); }; };
	auto integer = [](int32_t value) {
		return [value]() { return unique_ptr<ParsedExpression>(make_uniq<ConstantExpression>(Value::INTEGER(value))); };
	};
	vector<OptionCase> cases = {
	    {true, "quote_all", none, "Option \"quote_all\" is not supported for reading - only for writing"},
	    {false, "sample_size", integer(3), "Option \"sample_size\" is not supported for writing - only for reading"},
	    {false, "append", integer(1), COPY_TO_NOT_BUILT},
	    {true, "append", text("x"), "Option \"append\" is not supported for reading - only for writing"},
	    {true, "delim", none, "Copy option \"delim\" requires an argument of type VARCHAR"},
	    {true, "header", none, COPY_FROM_NOT_BUILT},
	    {true, "sample_size", text("12"), COPY_FROM_NOT_BUILT},
	    {true, "sample_size", text("many"),
	     "Copy option \"sample_size\" expected an argument of type BIGINT - the argument \"many\" of type VARCHAR "
	     "could not be cast as this type"},
	    {true, "date_list", integer(3),
	     "Copy option \"date_list\" expected an argument of type DATE - the argument \"3\" of type INTEGER could not "
	     "be cast as this type"},
	    {true, "columns", integer(3), COPY_FROM_NOT_BUILT},
	    {true, "header", []() { return unique_ptr<ParsedExpression>(make_uniq<ConstantExpression>(Value())); },
	     "NULL is not supported as a valid option for COPY option \"header\""},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		auto statement = Copy(test_case.is_from, "f.csv");
		Option(*statement, test_case.name, test_case.value());
		EXPECT_EQ(Bind(*statement), test_case.error);
	}
	auto unknown = Copy(true, "f.csv");
	Option(*unknown, "delimiter", text(",")());
	auto message = Bind(*unknown);
	EXPECT_EQ(message.rfind("Unrecognized option \"delimiter\" for csv\n", 0), 0u) << message;
	EXPECT_NE(message.find("Candidate options: \"delim\""), std::string::npos) << message;

	auto listed = Copy(true, "f.csv");
	Option(*listed, "delim", Row());
	EXPECT_EQ(Bind(*listed), "Copy option \"delim\" did not expect a list as argument");

	// a format without declarations takes any option
	auto loose = Copy(true, "f.loose");
	Option(*loose, "anything", integer(1)());
	EXPECT_EQ(Bind(*loose), COPY_FROM_NOT_BUILT);
	EXPECT_EQ(loose->info->options["anything"], vector<Value> {Value::INTEGER(1)});
}

TEST_F(BindCopyTest, TheFullOptionListAddsTheGenericWriteOptions) {
	CopyFunction function("csv");
	function.copy_options = DeclareTextOptions;
	auto read = binder->GetFullCopyOptionsList(function, CopyOptionMode::READ_ONLY);
	EXPECT_EQ(read.count("quote_all"), 0u);
	EXPECT_EQ(read.count("use_tmp_file"), 0u);
	EXPECT_EQ(read["append"].type, LogicalType::VARCHAR);
	auto write = binder->GetFullCopyOptionsList(function, CopyOptionMode::WRITE_ONLY);
	EXPECT_EQ(write.count("sample_size"), 0u);
	EXPECT_EQ(write.count("quote_all"), 1u);
	EXPECT_EQ(write["append"].type, LogicalType::BOOLEAN);
	EXPECT_EQ(write["PARTITION_BY"].type, LogicalType::ANY);
	auto all = binder->GetFullCopyOptionsList(function, CopyOptionMode::READ_WRITE);
	EXPECT_EQ(all.size(), 7u + 15u - 1u);
}

TEST_F(BindCopyTest, FileTargetsMustBeOneText) {
	auto both = Copy(false, "a.csv");
	both->info->file_path_expression = Text("b.csv");
	EXPECT_EQ(Bind(*both),
	          "Both a file path and a file path expression were provided for COPY - only one of the two can be provided");
	auto number = Copy(false, "");
	number->info->file_path_expression = make_uniq<ConstantExpression>(Value::INTEGER(1));
	EXPECT_EQ(Bind(*number), "Unsupported parameter type for filename: expected e.g. TARGET 'file.parquet'");
	auto format = Copy(false, "a.csv");
	Option(*format, "format", make_uniq<ConstantExpression>(Value::INTEGER(1)));
	EXPECT_EQ(Bind(*format), "Unsupported parameter type for FORMAT: expected e.g. FORMAT 'csv', 'parquet'");
}

} // namespace vellum
