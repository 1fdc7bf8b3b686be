#include "multi_file_test_helpers.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/multi_file/base_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_bind_data.hpp"
#include "vellum/common/multi_file/multi_file_function.hpp"
#include "vellum/common/multi_file/multi_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_states.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/parallel/thread_context.hpp"
#include "vellum/parser/tableref/table_function_ref.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/filter/null_filter.hpp"
#include "vellum/planner/table_filter_set.hpp"

#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace vellum {

namespace {

// A tiny text format: the first line lists the columns as name:TYPE separated by commas, each
// further line one row of comma-separated values. A file is one scan unit.

vector<std::string> ReadLines(const std::string &path) {
	std::ifstream in(path);
	vector<std::string> lines;
	std::string line;
	while (std::getline(in, line)) {
		lines.push_back(line);
	}
	return lines;
}

struct TextLocalState : public LocalTableFunctionState {
	bool has_unit = false;
};

class TextReader : public BaseFileReader {
public:
	explicit TextReader(const OpenFileInfo &file) : BaseFileReader(file) {
		lines = ReadLines(file.path);
		if (lines.empty()) {
			throw InvalidInputException("File \"%s\" has no header", file.path);
		}
		for (auto &column : StringUtil::Split(lines[0], ",")) {
			auto parts = StringUtil::Split(column, ":");
			columns.push_back(MultiFileColumnDefinition::CreateFromNameAndType(
			    parts[0], TransformType(parts.size() > 1 ? parts[1] : "VARCHAR")));
		}
	}

	static LogicalType TransformType(const std::string &name) {
		if (name == "BIGINT") {
			return LogicalType::BIGINT;
		}
		if (name == "INTEGER") {
			return LogicalType::INTEGER;
		}
		return LogicalType::VARCHAR;
	}

	bool TryInitializeScan(ClientContext &, GlobalTableFunctionState &, LocalTableFunctionState &local) override {
		if (handed_out) {
			return false;
		}
		handed_out = true;
		local.Cast<TextLocalState>().has_unit = true;
		return true;
	}
	void Scan(ClientContext &, GlobalTableFunctionState &, LocalTableFunctionState &local,
	          DataChunk &chunk) override {
		auto &state = local.Cast<TextLocalState>();
		if (!state.has_unit) {
			return;
		}
		state.has_unit = false;
		idx_t row = 0;
		for (idx_t line = 1; line < lines.size(); line++, row++) {
			auto values = StringUtil::Split(lines[line], ",");
			for (idx_t i = 0; i < column_ids.size(); i++) {
				auto &column = columns[column_ids[i].index];
				auto value = Value(values[column_ids[i].index]).DefaultCastAs(column.type);
				chunk.SetValue(i, row, value);
			}
		}
		chunk.SetRowCount(row);
		rows_read = true;
	}
	double GetProgressInFile(ClientContext &) override {
		return rows_read ? 100.0 : 0.0;
	}
	shared_ptr<BaseUnionData> GetUnionData(idx_t file_idx) override {
		auto result = make_shared_ptr<BaseUnionData>(file);
		// kept open, so that the scan takes the reader over instead of opening the file again
		result->reader = shared_from_this();
		for (auto &column : columns) {
			result->names.push_back(column.name);
			result->types.push_back(column.type);
		}
		return result;
	}
	std::string GetReaderType() const override {
		return "Text";
	}

	vector<std::string> lines;
	bool handed_out = false;
	bool rows_read = false;
};

struct TextBindData : public TableFunctionData {
	unique_ptr<BaseFileReaderOptions> options;
};

class TextInterface : public MultiFileReaderInterface {
public:
	unique_ptr<BaseFileReaderOptions> InitializeOptions(ClientContext &, optional_ptr<TableFunctionInfo>) override {
		return make_uniq<BaseFileReaderOptions>();
	}
	bool ParseCopyOption(ClientContext &, const std::string &, const vector<Value> &, BaseFileReaderOptions &,
	                     vector<std::string> &, vector<LogicalType> &) override {
		return false;
	}
	bool ParseOption(ClientContext &, const std::string &key, const Value &, MultiFileOptions &,
	                 BaseFileReaderOptions &) override {
		return key == "text_option";
	}
	unique_ptr<TableFunctionData> InitializeBindData(MultiFileBindData &,
	                                                 unique_ptr<BaseFileReaderOptions> options) override {
		auto result = make_uniq<TextBindData>();
		result->options = std::move(options);
		return std::move(result);
	}
	void BindReader(ClientContext &context, vector<LogicalType> &return_types, vector<std::string> &names,
	                MultiFileBindData &bind_data) override {
		auto &options = *bind_data.bind_data->Cast<TextBindData>().options;
		bind_data.reader_bind = bind_data.multi_file_reader->BindReader(
		    context, return_types, names, *bind_data.file_list, bind_data, options, bind_data.file_options);
	}
	unique_ptr<GlobalTableFunctionState> InitializeGlobalState(ClientContext &, MultiFileBindData &,
	                                                           MultiFileGlobalState &) override {
		return make_uniq<GlobalTableFunctionState>();
	}
	unique_ptr<LocalTableFunctionState> InitializeLocalState(ExecutionContext &,
	                                                         GlobalTableFunctionState &) override {
		return make_uniq<TextLocalState>();
	}
	shared_ptr<BaseFileReader> CreateReader(ClientContext &, GlobalTableFunctionState &, BaseUnionData &union_data,
	                                        const MultiFileBindData &) override {
		return make_shared_ptr<TextReader>(union_data.file);
	}
	shared_ptr<BaseFileReader> CreateReader(ClientContext &, GlobalTableFunctionState &, const OpenFileInfo &file,
	                                        idx_t, const MultiFileBindData &) override {
		return make_shared_ptr<TextReader>(file);
	}
	shared_ptr<BaseFileReader> CreateReader(ClientContext &, const OpenFileInfo &file, BaseFileReaderOptions &,
	                                        const MultiFileOptions &) override {
		return make_shared_ptr<TextReader>(file);
	}
	unique_ptr<NodeStatistics> GetCardinality(const MultiFileBindData &, idx_t file_count) override {
		return make_uniq<NodeStatistics>(file_count * 10);
	}
};

struct TextFormat {
	static unique_ptr<MultiFileReaderInterface> CreateInterface(ClientContext &) {
		return make_uniq<TextInterface>();
	}
};

} // namespace

class MultiFileFunctionTest : public MultiFileTest {
protected:
	MultiFileFunctionTest() : function("read_text_test"), thread(context), execution(context, thread, nullptr) {
	}

	void Write(const std::string &relative, const std::string &text) {
		auto path = Touch(relative);
		std::ofstream(path) << text;
	}

	unique_ptr<FunctionData> Bind(const Value &path, named_parameter_map_t named = {}) {
		vector<Value> inputs {path};
		vector<LogicalType> input_types;
		vector<std::string> input_names;
		TableFunctionBindInput input(inputs, named, input_types, input_names, nullptr, nullptr, function, ref);
		types.clear();
		names.clear();
		return function.bind(context, input, types, names);
	}

	//! Every row of a single-threaded scan of the given columns, as text.
	vector<std::string> Scan(FunctionData &bind_data, vector<column_t> column_ids,
	                         optional_ptr<TableFilterSet> filters = nullptr) {
		vector<ColumnIndex> column_indexes;
		vector<LogicalType> output_types;
		auto &multi_bind = bind_data.Cast<MultiFileBindData>();
		for (auto id : column_ids) {
			column_indexes.emplace_back(id);
			output_types.push_back(IsVirtualColumn(id) ? multi_bind.virtual_columns[id].type : multi_bind.types[id]);
		}
		vector<idx_t> projection_ids;
		TableFunctionInitInput init(&bind_data, column_indexes, projection_ids, filters);
		global_state = function.init_global(context, init);
		auto local_state = function.init_local(execution, init, global_state.get());
		vector<std::string> rows;
		DataChunk output;
		output.Initialize(Allocator::DefaultAllocator(), output_types);
		TableFunctionInput input(&bind_data, local_state.get(), global_state.get());
		while (true) {
			output.Reset();
			function.function(context, input, output);
			if (output.RowCount() == 0) {
				break;
			}
			for (idx_t row = 0; row < output.RowCount(); row++) {
				vector<std::string> values;
				for (idx_t column = 0; column < output.ColumnCount(); column++) {
					values.push_back(output.GetValue(column, row).ToString());
				}
				rows.push_back(StringUtil::Join(values, "|"));
			}
		}
		return rows;
	}

	MultiFileFunction<TextFormat> function;
	TableFunctionRef ref;
	ThreadContext thread;
	ExecutionContext execution;
	vector<LogicalType> types;
	vector<std::string> names;
	unique_ptr<GlobalTableFunctionState> global_state;
};

TEST_F(MultiFileFunctionTest, RecordHasBothOverloadsAndCommonParameters) {
	auto set = MultiFileReader::CreateFunctionSet(function);
	ASSERT_EQ(set.Size(), 2u);
	EXPECT_EQ(set.GetFunctionByOffset(0).arguments[0], LogicalType::VARCHAR);
	EXPECT_EQ(set.GetFunctionByOffset(1).arguments[0], LogicalType::LIST(LogicalType::VARCHAR));
	for (auto name : {"filename", "hive_partitioning", "union_by_name", "hive_types", "hive_types_autocast"}) {
		EXPECT_EQ(function.named_parameters.count(name), 1u) << name;
	}
	EXPECT_TRUE(function.projection_pushdown);
	EXPECT_FALSE(function.filter_pushdown);
}

TEST_F(MultiFileFunctionTest, ReadsAGlobOfFilesInOrderWithFileNameAndPartitions) {
	Write("t/year=2023/a.txt", "id:BIGINT,name\n1,one\n2,two\n");
	// the second file orders its columns differently and stores id as INTEGER
	Write("t/year=2024/b.txt", "NAME,ID:INTEGER\nthree,3\n");
	auto bind_data = Bind(Value(root + "/t/*/*.txt"), {{"FILENAME", Value::BOOLEAN(true)}, {"text_option", Value(1)}});
	EXPECT_EQ(names, (vector<std::string> {"id", "name", "filename", "year"}));
	EXPECT_EQ(types, (vector<LogicalType> {LogicalType::BIGINT, LogicalType::VARCHAR, LogicalType::VARCHAR,
	                                       LogicalType::BIGINT}));
	auto a = root + "/t/year=2023/a.txt";
	auto b = root + "/t/year=2024/b.txt";
	EXPECT_EQ(Scan(*bind_data, {0, 1, 2, 3}), (vector<std::string> {"1|one|" + a + "|2023", "2|two|" + a + "|2023",
	                                                                  "3|three|" + b + "|2024"}));
	EXPECT_EQ(function.table_scan_progress(context, bind_data.get(), global_state.get()), 100.0);
	TableFunctionDynamicToStringInput to_string(function, bind_data.get(), nullptr, global_state.get());
	EXPECT_EQ(function.dynamic_to_string(to_string)["Total Files Read"], "2");

	// only the partition column: a filter on it skips the first file without reading it
	TableFilterSet filters;
	filters.filters[1] = make_uniq<ConstantFilter>(ExpressionType::COMPARE_EQUAL, Value::BIGINT(2024));
	auto fresh = Bind(Value(root + "/t/*/*.txt"));
	EXPECT_EQ(Scan(*fresh, {1, 2}, &filters), (vector<std::string> {"three|2024"}));

	auto info = function.get_bind_info(fresh.get());
	EXPECT_EQ(info.options["file_path"], Value::LIST(LogicalType::VARCHAR, {Value(a), Value(b)}));
	EXPECT_EQ(function.cardinality(context, fresh.get())->estimated_cardinality, 20u);

	// a pushed-down type replaces the bound type and the column definition
	MultiFileFunctionFrame::PushdownType(context, fresh.get(), {{0, LogicalType::DOUBLE}});
	auto &pushed = fresh->Cast<MultiFileBindData>();
	EXPECT_EQ(pushed.types[0], LogicalType::DOUBLE);
	EXPECT_EQ(pushed.columns[0].type, LogicalType::DOUBLE);
	EXPECT_EQ(ErrorMessage([&] {
		          MultiFileFunctionFrame::PushdownType(context, fresh.get(), {{7, LogicalType::DOUBLE}});
	          }),
	          "Attempted to access index 7 within vector of size 3");
}

TEST_F(MultiFileFunctionTest, VirtualColumnsGiveFileNameAndIndex) {
	Write("v/a.txt", "x:BIGINT\n10\n");
	Write("v/b.txt", "x:BIGINT\n20\n");
	auto bind_data = Bind(Value::LIST(LogicalType::VARCHAR, {Value(root + "/v/b.txt"), Value(root + "/v/a.txt")}));
	auto virtual_columns = function.get_virtual_columns(context, bind_data.get());
	ASSERT_EQ(virtual_columns.count(MultiFileReader::COLUMN_IDENTIFIER_FILENAME), 1u);
	ASSERT_EQ(virtual_columns.count(MultiFileReader::COLUMN_IDENTIFIER_FILE_INDEX), 1u);
	EXPECT_EQ(Scan(*bind_data, {0, MultiFileReader::COLUMN_IDENTIFIER_FILE_INDEX,
	                            MultiFileReader::COLUMN_IDENTIFIER_FILENAME}),
	          (vector<std::string> {"20|0|" + root + "/v/b.txt", "10|1|" + root + "/v/a.txt"}));
	// a scan that needs no column (a row count) reads no file column at all
	EXPECT_EQ(Scan(*bind_data, {COLUMN_IDENTIFIER_EMPTY}), (vector<std::string> {"NULL", "NULL"}));
}

TEST_F(MultiFileFunctionTest, SchemasCombineByNameOrFailNamingTheFile) {
	Write("u/a.txt", "id:BIGINT\n1\n");
	Write("u/b.txt", "id:BIGINT,extra\n2,x\n");
	auto pattern = Value(root + "/u/*.txt");
	auto by_name = Bind(pattern, {{"union_by_name", Value::BOOLEAN(true)}});
	EXPECT_EQ(names, (vector<std::string> {"id", "extra"}));
	EXPECT_EQ(Scan(*by_name, {0, 1}), (vector<std::string> {"1|NULL", "2|x"}));

	// a file skipped by its constant columns does not make the scan pass an open file before it
	TableFilterSet filters;
	filters.filters[0] = make_uniq<IsNotNullFilter>();
	Write("w/a.txt", "id:BIGINT,extra\n1,x\n");
	Write("w/b.txt", "id:BIGINT\n2\n");
	auto skipping = Bind(Value(root + "/w/*.txt"), {{"union_by_name", Value::BOOLEAN(true)}});
	EXPECT_EQ(Scan(*skipping, {1, 0}, &filters), (vector<std::string> {"x|1"}));

	Write("u/c.txt", "other:BIGINT\n3\n");
	auto first_file = Bind(pattern);
	auto message = ErrorMessage([&] { Scan(*first_file, {0}); });
	EXPECT_EQ(message.rfind("Failed to read file \"" + root + "/u/c.txt\": schema mismatch in glob: column \"id\"", 0),
	          0u)
	    << message;
}

TEST_F(MultiFileFunctionTest, ThreadsShareTheFilesWithoutLosingOrRepeatingRows) {
	const idx_t file_count = 24;
	std::set<int64_t> expected;
	for (idx_t f = 0; f < file_count; f++) {
		std::string text = "v:BIGINT\n";
		for (idx_t r = 0; r < 5; r++) {
			auto value = static_cast<int64_t>(f * 100 + r);
			text += std::to_string(value) + "\n";
			expected.insert(value);
		}
		Write("p/f" + std::to_string(100 + f) + ".txt", text);
	}
	auto bind_data = Bind(Value(root + "/p/*.txt"));
	vector<ColumnIndex> column_indexes {ColumnIndex(0)};
	vector<idx_t> projection_ids;
	TableFunctionInitInput init(bind_data.get(), column_indexes, projection_ids, nullptr);
	auto global = function.init_global(context, init);

	std::mutex result_lock;
	vector<int64_t> seen;
	vector<std::thread> threads;
	for (idx_t t = 0; t < 4; t++) {
		threads.emplace_back([&]() {
			ThreadContext thread_context(context);
			ExecutionContext thread_execution(context, thread_context, nullptr);
			auto local = function.init_local(thread_execution, init, global.get());
			DataChunk output;
			output.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
			TableFunctionInput input(bind_data.get(), local.get(), global.get());
			while (true) {
				output.Reset();
				function.function(context, input, output);
				if (output.RowCount() == 0) {
					break;
				}
				std::lock_guard<std::mutex> guard(result_lock);
				for (idx_t row = 0; row < output.RowCount(); row++) {
					seen.push_back(output.GetValue(0, row).GetValue<int64_t>());
				}
			}
		});
	}
	for (auto &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(seen.size(), expected.size());
	EXPECT_EQ(std::set<int64_t>(seen.begin(), seen.end()), expected);
	TableFunctionDynamicToStringInput to_string(function, bind_data.get(), nullptr, global.get());
	EXPECT_EQ(function.dynamic_to_string(to_string)["Total Files Read"], std::to_string(file_count));
}

TEST_F(MultiFileFunctionTest, BindErrors) {
	Write("e/a.txt", "id:BIGINT\n1\n");
	EXPECT_EQ(ErrorMessage([&] { Bind(Value(root + "/e/a.txt"), {{"no_such_option", Value(1)}}); }),
	          "Unimplemented option no_such_option");
	EXPECT_EQ(ErrorMessage([&] { Bind(Value(root + "/e/missing*.txt")); }),
	          "No files found that match the pattern \"" + root + "/e/missing*.txt\"");
}

} // namespace vellum
