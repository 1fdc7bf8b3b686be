#include "planner_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/table_function_catalog_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/insertion_order_preserving_map.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/parser/parsed_data/create_table_function_info.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/filter/null_filter.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

#include "../catalog/entry_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

//! What the test function's bind reports; tests change it to see rebinding.
vector<LogicalType> &BoundTypes() {
	static vector<LogicalType> types;
	return types;
}

struct CountData : public FunctionData {
	explicit CountData(int64_t rows) : rows(rows) {}
	int64_t rows;
	unique_ptr<FunctionData> Copy() const override { return make_uniq<CountData>(rows); }
	bool Equals(const FunctionData &other) const override { return rows == other.Cast<CountData>().rows; }
};

unique_ptr<FunctionData> BindNumbers(ClientContext &context, TableFunctionBindInput &input,
                                     vector<LogicalType> &return_types, vector<std::string> &names) {
	return_types = BoundTypes();
	for (idx_t i = 0; i < return_types.size(); i++) {
		names.push_back("c" + std::to_string(i));
	}
	return make_uniq<CountData>(input.inputs.empty() ? 0 : input.inputs[0].GetValue<int64_t>());
}

unique_ptr<NodeStatistics> NumbersCardinality(ClientContext &context, const FunctionData *bind_data) {
	return make_uniq<NodeStatistics>(idx_t(bind_data->Cast<CountData>().rows));
}

InsertionOrderPreservingMap<std::string> NumbersToString(TableFunctionToStringInput &input) {
	InsertionOrderPreservingMap<std::string> result;
	result["Rows"] = std::to_string(input.bind_data->Cast<CountData>().rows);
	return result;
}

virtual_column_map_t NumbersVirtualColumns(ClientContext &context, optional_ptr<FunctionData> bind_data) {
	virtual_column_map_t result;
	result[COLUMN_IDENTIFIER_ROW_ID] = TableColumn("rowid", LogicalType::BIGINT);
	return result;
}

void SerializeStored(Serializer &serializer, const optional_ptr<FunctionData> bind_data,
                     const TableFunction &function) {
	serializer.WriteProperty(100, "rows", bind_data->Cast<CountData>().rows);
}

unique_ptr<FunctionData> DeserializeStored(Deserializer &deserializer, TableFunction &function) {
	return make_uniq<CountData>(deserializer.ReadProperty<int64_t>(100, "rows"));
}

class LogicalGetTest : public EntryTest {
protected:
	LogicalGetTest() : EntryTest("system") {
		BoundTypes() = {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::DOUBLE};
		TableFunction numbers("numbers", {LogicalType::BIGINT}, nullptr, BindNumbers);
		numbers.cardinality = NumbersCardinality;
		numbers.to_string = NumbersToString;
		numbers.get_virtual_columns = NumbersVirtualColumns;
		Register(numbers);
		TableFunction stored("stored", {}, nullptr, nullptr);
		stored.serialize = SerializeStored;
		stored.deserialize = DeserializeStored;
		Register(stored);
	}

	void Register(TableFunction function) {
		CreateTableFunctionInfo info(std::move(function));
		Schema().CreateTableFunction(Transaction(), info);
	}

	TableFunction Lookup(const std::string &name) {
		auto &entry = Catalog::GetEntry(Context(), CatalogType::TABLE_FUNCTION_ENTRY, "system", "main", name);
		return entry.Cast<TableFunctionCatalogEntry>().functions.functions[0];
	}

	unique_ptr<LogicalGet> NumbersScan(int64_t rows) {
		auto function = Lookup("numbers");
		auto get =
		    make_uniq<LogicalGet>(3, function, make_uniq<CountData>(rows), BoundTypes(),
		                          vector<std::string>{"c0", "c1", "c2"}, NumbersVirtualColumns(Context(), nullptr));
		get->parameters.push_back(Value::BIGINT(rows));
		return get;
	}
};

std::string Bindings(LogicalOperator &op) {
	return LogicalOperator::ColumnBindingsToString(op.GetColumnBindings());
}

} // namespace

TEST_F(LogicalGetTest, ColumnsAndProjectionsDecideBindingsAndTypes) {
	auto get = NumbersScan(10);
	EXPECT_EQ(get->GetName(), "NUMBERS");
	EXPECT_EQ(Bindings(*get), "{#[3.0]}");
	get->ResolveOperatorTypes();
	// a scan always reads a column: here the row id, the cheapest the function offers
	ASSERT_EQ(get->GetColumnIds().size(), 1u);
	EXPECT_EQ(get->GetColumnIds()[0].GetPrimaryIndex(), COLUMN_IDENTIFIER_ROW_ID);
	EXPECT_EQ(get->types, (vector<LogicalType>{LogicalType::BIGINT}));

	get->ClearColumnIds();
	for (idx_t column : {0, 1, 2}) {
		get->AddColumnId(column);
	}
	get->projection_ids = {2, 0};
	get->ResolveOperatorTypes();
	EXPECT_EQ(Bindings(*get), "{#[3.2], #[3.0]}");
	EXPECT_EQ(get->types, (vector<LogicalType>{LogicalType::DOUBLE, LogicalType::INTEGER}));
	get->projection_ids = {3};
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { get->ResolveOperatorTypes(); }),
	          "Attempted to access index 3 within vector of size 3");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { get->GetColumnType(ColumnIndex(VIRTUAL_COLUMN_START + 1)); }),
	          "Failed to find referenced virtual column 9223372036854775809");
	EXPECT_EQ(get->GetColumnName(ColumnIndex(COLUMN_IDENTIFIER_ROW_ID)), "rowid");

	// a table-in/table-out function passes input columns through after its own
	get->projection_ids.clear();
	get->projected_input = {1};
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { get->GetColumnBindings(); }),
	          "LogicalGet::project_input can only be set for table-in-out functions");
	get->AddChild(make_uniq<TestLeaf>(8, vector<LogicalType>{LogicalType::DATE, LogicalType::BLOB}));
	get->ResolveOperatorTypes();
	EXPECT_EQ(Bindings(*get), "{#[3.0], #[3.1], #[3.2], #[8.1]}");
	EXPECT_EQ(get->types.back(), LogicalType::BLOB);
}

TEST_F(LogicalGetTest, EstimatesAndExplainEntries) {
	auto get = NumbersScan(42);
	EXPECT_EQ(get->EstimateCardinality(Context()), 42u);
	get->function.cardinality = nullptr;
	EXPECT_EQ(get->EstimateCardinality(Context()), 1u);
	EXPECT_FALSE(get->has_estimated_cardinality);

	get->table_filters.PushFilter(ColumnIndex(0),
	                              make_uniq<ConstantFilter>(ExpressionType::COMPARE_GREATERTHAN, Value::INTEGER(1)));
	get->table_filters.PushFilter(ColumnIndex(2), make_uniq<IsNullFilter>());
	get->table_filters.PushFilter(ColumnIndex(COLUMN_IDENTIFIER_ROW_ID), make_uniq<IsNullFilter>());
	get->extra_info.file_filters = "year=2024";
	get->extra_info.filtered_files = 3;
	get->extra_info.total_files = 10;
	auto params = get->ParamsToString();
	vector<std::pair<std::string, std::string>> entries(params.begin(), params.end());
	EXPECT_EQ(entries, (vector<std::pair<std::string, std::string>>{{"Filters", "c0>1\nc2 IS NULL"},
	                                                                {"File Filters", "year=2024"},
	                                                                {"Scanning Files", "3/10"},
	                                                                {"Rows", "42"}}));
	get->table_filters.filters.clear();
	get->extra_info.total_files = optional_idx();
	params = get->ParamsToString();
	EXPECT_EQ(params.find("Filters")->second, "");
	EXPECT_FALSE(params.contains("Scanning Files"));
}

TEST_F(LogicalGetTest, StoredScansAreBoundAgain) {
	auto get = NumbersScan(7);
	get->AddColumnId(2);
	get->AddColumnId(COLUMN_IDENTIFIER_ROW_ID);
	get->table_filters.PushFilter(ColumnIndex(2), make_uniq<IsNotNullFilter>());
	vector<unique_ptr<Expression>> list;
	list.push_back(ColumnRef(3, 0, LogicalType::DOUBLE));
	LogicalProjection projection(4, std::move(list));
	projection.AddChild(std::move(get));

	auto copy = projection.Copy(Context());
	auto &copied = copy->children[0]->Cast<LogicalGet>();
	EXPECT_EQ(copied.function.name, "numbers");
	EXPECT_EQ(copied.bind_data->Cast<CountData>().rows, 7);
	EXPECT_EQ(copied.GetColumnIds().size(), 2u);
	EXPECT_EQ(copied.table_filters.filters[2]->ToString("c2"), "c2 IS NOT NULL");
	EXPECT_EQ(copied.virtual_columns.size(), 1u);

	// a column that is read changed its type: the stored plan no longer fits
	BoundTypes() = {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::BIGINT};
	EXPECT_EQ(ErrorMessage<SerializationException>([&]() { projection.Copy(Context()); }),
	          "Table function deserialization failure in function \"numbers\" - column with name c2 was serialized "
	          "with type DOUBLE, but now has type BIGINT");
	// a column that is not read may change, and the new types are taken
	BoundTypes() = {LogicalType::SMALLINT, LogicalType::VARCHAR, LogicalType::DOUBLE};
	auto retyped = projection.Copy(Context());
	EXPECT_EQ(retyped->children[0]->Cast<LogicalGet>().returned_types[0], LogicalType::SMALLINT);
}

TEST_F(LogicalGetTest, FunctionsWithTheirOwnStoredFormAreNotBoundAgain) {
	auto function = Lookup("stored");
	LogicalGet get(5, function, make_uniq<CountData>(99), {LogicalType::INTEGER}, {"x"});
	get.AddColumnId(0);
	auto copy = get.Copy(Context());
	auto &copied = copy->Cast<LogicalGet>();
	EXPECT_EQ(copied.bind_data->Cast<CountData>().rows, 99);
	EXPECT_EQ(copied.table_index, 5u);
	EXPECT_EQ(copied.names, (vector<std::string>{"x"}));

	// without a serialization flag the scan reports that it cannot be stored
	get.function.verify_serialization = false;
	EXPECT_FALSE(OperatorSupportsSerialization(get));
}

} // namespace vellum
