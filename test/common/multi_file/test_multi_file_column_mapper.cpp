#include "multi_file_test_helpers.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/multi_file/base_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_bind_data.hpp"
#include "vellum/common/multi_file/multi_file_reader.hpp"
#include "vellum/common/multi_file/simple_multi_file_list.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/filter/null_filter.hpp"
#include "vellum/planner/table_filter_set.hpp"

namespace vellum {

namespace {

//! A reader of a file whose columns the test gives; it never scans.
class FakeReader : public BaseFileReader {
public:
	FakeReader(const std::string &path, vector<MultiFileColumnDefinition> file_columns)
	    : BaseFileReader(OpenFileInfo(path)) {
		columns = std::move(file_columns);
	}
	bool TryInitializeScan(ClientContext &, GlobalTableFunctionState &, LocalTableFunctionState &) override {
		return false;
	}
	void Scan(ClientContext &, GlobalTableFunctionState &, LocalTableFunctionState &, DataChunk &) override {
	}
	std::string GetReaderType() const override {
		return "Fake";
	}
};

MultiFileColumnDefinition Column(const std::string &name, const LogicalType &type) {
	return MultiFileColumnDefinition::CreateFromNameAndType(name, type);
}

MultiFileColumnDefinition WithId(MultiFileColumnDefinition column, int32_t id) {
	column.identifier = Value::INTEGER(id);
	return column;
}

vector<ColumnIndex> Ids(vector<idx_t> ids) {
	vector<ColumnIndex> result;
	for (auto id : ids) {
		result.emplace_back(id);
	}
	return result;
}

vector<idx_t> LocalIds(const BaseFileReader &reader) {
	vector<idx_t> result;
	for (auto &id : reader.column_ids) {
		result.push_back(id.index);
	}
	return result;
}

} // namespace

class ColumnMapping : public MultiFileTest {
protected:
	ColumnMapping()
	    : multi_file_reader(MultiFileReader::CreateDefault("read_fake")),
	      files(vector<OpenFileInfo> {OpenFileInfo("first.fake"), OpenFileInfo("second.fake")}) {
	}

	//! Maps the file onto the bound columns; the data keeps the reader.
	FileMappingOutcome Map(MultiFileReaderData &data, const vector<MultiFileColumnDefinition> &global_columns,
	                       const vector<ColumnIndex> &ids, optional_ptr<TableFilterSet> filters = nullptr,
	                       MultiFileColumnMappingMode mode = MultiFileColumnMappingMode::BY_NAME) {
		return multi_file_reader->CreateMapping(context, data, global_columns, ids, filters, files, bind_data,
		                                        virtual_columns, mode);
	}

	unique_ptr<MultiFileReader> multi_file_reader;
	SimpleMultiFileList files;
	MultiFileReaderBindData bind_data;
	virtual_column_map_t virtual_columns;
};

TEST_F(ColumnMapping, ByNameIgnoresCaseCastsAndFillsDefaults) {
	vector<MultiFileColumnDefinition> global_columns;
	global_columns.push_back(Column("id", LogicalType::INTEGER));
	global_columns.push_back(Column("Name", LogicalType::VARCHAR));
	global_columns.push_back(Column("extra", LogicalType::BIGINT));
	global_columns.back().default_expression = make_uniq<ConstantExpression>(Value::BIGINT(7));

	auto reader = make_shared_ptr<FakeReader>(
	    "second.fake", vector<MultiFileColumnDefinition> {Column("NAME", LogicalType::VARCHAR),
	                                                      Column("ID", LogicalType::BIGINT),
	                                                      Column("name", LogicalType::VARCHAR)});
	MultiFileReaderData data(reader);
	// the same column twice is delivered twice
	ASSERT_EQ(Map(data, global_columns, Ids({0, 1, 2, 1})), FileMappingOutcome::READ_FILE);

	ASSERT_EQ(data.expressions.size(), 4u);
	EXPECT_EQ(data.expressions[0]->GetExpressionType(), ExpressionType::OPERATOR_CAST);
	EXPECT_EQ(data.expressions[0]->return_type, LogicalType::INTEGER);
	EXPECT_EQ(data.expressions[1]->GetExpressionType(), ExpressionType::BOUND_REF);
	EXPECT_EQ(data.expressions[1]->Cast<BoundReferenceExpression>().index, 1u);
	EXPECT_EQ(data.expressions[2]->Cast<BoundConstantExpression>().value, Value::BIGINT(7));
	EXPECT_EQ(data.expressions[3]->Cast<BoundReferenceExpression>().index, 2u);
	// the first of two names equal but for case wins; the default reads nothing
	EXPECT_EQ(LocalIds(*reader), (vector<idx_t> {1, 0, 0}));
	EXPECT_EQ(reader->column_indexes.size(), 3u);
	EXPECT_EQ(reader->filters, nullptr);
}

TEST_F(ColumnMapping, MissingColumnNamesTheFiles) {
	vector<MultiFileColumnDefinition> global_columns {Column("id", LogicalType::INTEGER),
	                                                  Column("price", LogicalType::DOUBLE)};
	auto reader = make_shared_ptr<FakeReader>(
	    "second.fake",
	    vector<MultiFileColumnDefinition> {Column("id", LogicalType::INTEGER), Column("cost", LogicalType::DOUBLE)});
	MultiFileReaderData data(reader);
	EXPECT_EQ(ErrorMessage([&] { Map(data, global_columns, Ids({0, 1})); }),
	          "Failed to read file \"second.fake\": schema mismatch in glob: column \"price\" was read from the "
	          "original file \"first.fake\", but could not be found in file \"second.fake\".\nCandidate names: id, "
	          "cost\nIf you are trying to read files with different schemas, try setting union_by_name=True");

	// a column with an identifier is looked up (and reported) by the identifier's text
	global_columns[1].identifier = Value("amount");
	MultiFileReaderData again(make_shared_ptr<FakeReader>("second.fake", reader->columns));
	auto message = ErrorMessage([&] { Map(again, global_columns, Ids({1})); });
	EXPECT_NE(message.find("column \"amount\""), std::string::npos) << message;
}

TEST_F(ColumnMapping, ConstantColumnsDecideFiltersOnce) {
	vector<MultiFileColumnDefinition> global_columns {Column("v", LogicalType::INTEGER),
	                                                  Column("year", LogicalType::BIGINT)};
	auto make_data = [&]() {
		auto data = make_uniq<MultiFileReaderData>(make_shared_ptr<FakeReader>(
		    "second.fake", vector<MultiFileColumnDefinition> {Column("v", LogicalType::INTEGER)}));
		data->constant_map.emplace_back(MultiFileGlobalIndex(1), Value::BIGINT(2020));
		return data;
	};
	struct Case {
		unique_ptr<TableFilter> filter;
		FileMappingOutcome expected;
	};
	vector<Case> cases;
	cases.push_back({make_uniq<ConstantFilter>(ExpressionType::COMPARE_EQUAL, Value::BIGINT(2021)),
	                 FileMappingOutcome::SKIP_FILE});
	cases.push_back({make_uniq<ConstantFilter>(ExpressionType::COMPARE_EQUAL, Value::BIGINT(2020)),
	                 FileMappingOutcome::READ_FILE});
	cases.push_back({make_uniq<IsNullFilter>(), FileMappingOutcome::SKIP_FILE});
	cases.push_back({make_uniq<IsNotNullFilter>(), FileMappingOutcome::READ_FILE});
	for (auto &entry : cases) {
		auto data = make_data();
		TableFilterSet filters;
		filters.filters[1] = entry.filter->Copy();
		EXPECT_EQ(Map(*data, global_columns, Ids({0, 1}), &filters), entry.expected) << entry.filter->DebugToString();
		if (entry.expected == FileMappingOutcome::READ_FILE) {
			// the constant is settled: the reader gets no filter and reads only "v"
			EXPECT_EQ(data->reader->filters, nullptr);
			EXPECT_EQ(data->expressions[1]->Cast<BoundConstantExpression>().value, Value::BIGINT(2020));
			EXPECT_EQ(LocalIds(*data->reader), (vector<idx_t> {0}));
		}
	}
}

TEST_F(ColumnMapping, FiltersMoveIntoTheFilesTypes) {
	vector<MultiFileColumnDefinition> global_columns {Column("a", LogicalType::INTEGER),
	                                                  Column("b", LogicalType::INTEGER)};
	auto reader = make_shared_ptr<FakeReader>(
	    "second.fake",
	    vector<MultiFileColumnDefinition> {Column("b", LogicalType::TINYINT), Column("a", LogicalType::BIGINT)});
	MultiFileReaderData data(reader);
	TableFilterSet filters;
	filters.filters[0] = make_uniq<ConstantFilter>(ExpressionType::COMPARE_EQUAL, Value::INTEGER(5));
	// 300 does not fit the file's TINYINT: the reader converts the column itself
	filters.filters[1] = make_uniq<ConstantFilter>(ExpressionType::COMPARE_GREATERTHAN, Value::INTEGER(300));
	ASSERT_EQ(Map(data, global_columns, Ids({0, 1}), &filters), FileMappingOutcome::READ_FILE);

	ASSERT_NE(reader->filters, nullptr);
	auto &rewritten = reader->filters->filters[0]->Cast<ConstantFilter>();
	EXPECT_EQ(rewritten.constant, Value::BIGINT(5));
	auto &kept = reader->filters->filters[1]->Cast<ConstantFilter>();
	EXPECT_EQ(kept.constant, Value::INTEGER(300));
	ASSERT_EQ(reader->expression_map.count(0), 1u);
	EXPECT_EQ(reader->expression_map[0]->return_type, LogicalType::INTEGER);
	EXPECT_EQ(data.expressions[1]->GetExpressionType(), ExpressionType::BOUND_REF);
	EXPECT_EQ(data.expressions[1]->return_type, LogicalType::INTEGER);
	EXPECT_EQ(data.expressions[0]->GetExpressionType(), ExpressionType::OPERATOR_CAST);
}

TEST_F(ColumnMapping, StructsAreRemappedByFieldName) {
	auto global_type = LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR},
	                                        {"c", LogicalType::DOUBLE}});
	auto file_type = LogicalType::STRUCT({{"b", LogicalType::VARCHAR}, {"A", LogicalType::INTEGER}});
	vector<MultiFileColumnDefinition> global_columns {Column("s", global_type)};
	auto reader = make_shared_ptr<FakeReader>("second.fake",
	                                          vector<MultiFileColumnDefinition> {Column("s", file_type)});
	MultiFileReaderData data(reader);
	ASSERT_EQ(Map(data, global_columns, Ids({0})), FileMappingOutcome::READ_FILE);

	auto &call = data.expressions[0]->Cast<BoundFunctionExpression>();
	EXPECT_EQ(call.function.name, "remap_struct");
	EXPECT_EQ(call.return_type, global_type);
	ASSERT_EQ(call.children.size(), 4u);
	auto &mapping = call.children[2]->Cast<BoundConstantExpression>().value;
	EXPECT_EQ(mapping, Value::STRUCT({{"a", Value("A")}, {"b", Value("b")}}));
	// the field the file lacks comes from a struct_pack of NULLs
	auto &defaults = call.children[3]->Cast<BoundFunctionExpression>();
	EXPECT_EQ(defaults.function.name, "struct_pack");
	EXPECT_EQ(defaults.return_type, LogicalType::STRUCT({{"c", LogicalType::DOUBLE}}));
	// both file fields are read
	ASSERT_EQ(reader->column_indexes.size(), 1u);
	EXPECT_EQ(reader->column_indexes[0].GetChildIndexes().size(), 2u);

	// a chunk of the file converts: fields by name, the missing one NULL, NULL rows stay NULL
	MultiFileBindData multi_bind;
	ExpressionExecutor executor(context, data.expressions);
	DataChunk input;
	input.Initialize(Allocator::DefaultAllocator(), {file_type});
	input.SetValue(0, 0, Value::STRUCT(file_type, {Value("x"), Value::INTEGER(1)}));
	input.SetValue(0, 1, Value(file_type));
	input.SetRowCount(2);
	DataChunk output;
	output.Initialize(Allocator::DefaultAllocator(), {global_type});
	multi_file_reader->FinalizeChunk(context, multi_bind, *reader, data, input, output, executor, nullptr);
	EXPECT_EQ(output.GetValue(0, 0),
	          Value::STRUCT(global_type, {Value::INTEGER(1), Value("x"), Value(LogicalType::DOUBLE)}));
	EXPECT_TRUE(output.GetValue(0, 1).IsNull());

	// an identical struct is read as it is
	MultiFileReaderData same(make_shared_ptr<FakeReader>(
	    "second.fake", vector<MultiFileColumnDefinition> {Column("s", global_type)}));
	Map(same, global_columns, Ids({0}));
	EXPECT_EQ(same.expressions[0]->GetExpressionType(), ExpressionType::BOUND_REF);
}

TEST_F(ColumnMapping, ByFieldIdStopsAtTheFirstColumnWithoutIdentifier) {
	vector<MultiFileColumnDefinition> global_columns {WithId(Column("x", LogicalType::INTEGER), 1),
	                                                  WithId(Column("y", LogicalType::INTEGER), 3)};
	global_columns[1].default_expression = make_uniq<ConstantExpression>(Value::INTEGER(-1));
	auto file_columns = vector<MultiFileColumnDefinition> {WithId(Column("other_name", LogicalType::INTEGER), 1),
	                                                       Column("no_id", LogicalType::INTEGER),
	                                                       WithId(Column("y", LogicalType::INTEGER), 3)};
	MultiFileReaderData data(make_shared_ptr<FakeReader>("second.fake", file_columns));
	Map(data, global_columns, Ids({0, 1}), nullptr, MultiFileColumnMappingMode::BY_FIELD_ID);
	EXPECT_EQ(data.expressions[0]->GetExpressionType(), ExpressionType::BOUND_REF);
	EXPECT_EQ(data.expressions[1]->Cast<BoundConstantExpression>().value, Value::INTEGER(-1));

	global_columns[1].default_expression.reset();
	MultiFileReaderData no_default(make_shared_ptr<FakeReader>("second.fake", file_columns));
	EXPECT_EQ(ErrorMessage([&] {
		          Map(no_default, global_columns, Ids({0, 1}), nullptr, MultiFileColumnMappingMode::BY_FIELD_ID);
	          }),
	          "No default expression in FieldId Map");
}

TEST_F(ColumnMapping, ChunkConversionErrorsNameFileAndColumn) {
	vector<MultiFileColumnDefinition> global_columns {Column("n", LogicalType::INTEGER)};
	auto reader = make_shared_ptr<FakeReader>("second.fake",
	                                          vector<MultiFileColumnDefinition> {Column("n", LogicalType::VARCHAR)});
	MultiFileReaderData data(reader);
	Map(data, global_columns, Ids({0}));

	MultiFileBindData multi_bind;
	ExpressionExecutor executor(context, data.expressions);
	DataChunk input;
	input.Initialize(Allocator::DefaultAllocator(), {LogicalType::VARCHAR});
	input.SetValue(0, 0, Value("42"));
	input.SetRowCount(1);
	DataChunk output;
	output.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	multi_file_reader->FinalizeChunk(context, multi_bind, *reader, data, input, output, executor, nullptr);
	EXPECT_EQ(output.RowCount(), 1u);
	EXPECT_EQ(output.GetValue(0, 0), Value::INTEGER(42));

	input.SetValue(0, 0, Value("forty-two"));
	output.Reset();
	auto message = ErrorMessage([&] {
		multi_file_reader->FinalizeChunk(context, multi_bind, *reader, data, input, output, executor, nullptr);
	});
	EXPECT_EQ(message.rfind("Error while reading file \"second.fake\": failed to cast column \"n\" from type VARCHAR "
	                        "to INTEGER: ",
	                        0),
	          0u)
	    << message;
	EXPECT_NE(message.find("In file \"second.fake\" the column \"n\" has type VARCHAR, but we are trying to read it "
	                       "as type INTEGER."),
	          std::string::npos)
	    << message;
}

} // namespace vellum
