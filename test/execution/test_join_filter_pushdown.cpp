// The build keys of a hash join becoming filters of a probe-side scan: ranges, single values,
// IN lists of small tables, and the numbers the perfect hash join reads from them.

#include "aggregate_test_helpers.hpp"
#include "join_test_helpers.hpp"
#include "vellum/execution/operator/join/join_filter_pushdown.hpp"
#include "vellum/execution/operator/scan/physical_table_scan.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/table_filter_set.hpp"

namespace vellum {

using namespace operator_test;
using namespace join_test;

namespace {

const vector<LogicalType> TYPES = {LogicalType::INTEGER, LogicalType::VARCHAR};

vector<Row> KeyRows(const vector<Value> &keys) {
	vector<Row> rows;
	for (auto &key : keys) {
		rows.push_back({key, Value("row")});
	}
	return rows;
}

//! Runs a join of probe and build rows on column 0 with the comparison, pushing into a filter
//! set for probe column 0; returns the pushed filters as text ("" for none).
std::string PushedFilters(ClientContext &context, JoinType type, ExpressionType comparison, const vector<Row> &probe,
                          const vector<Row> &build, idx_t &result_rows) {
	auto join = MakeJoin(type, TYPES, probe, TYPES, build, {{0, 0, comparison}});
	auto info = make_uniq<JoinFilterPushdownInfo>();
	info->join_condition = {0};
	for (auto name : {"min", "max"}) {
		vector<unique_ptr<Expression>> arguments;
		arguments.push_back(make_uniq<BoundReferenceExpression>(LogicalType::INTEGER, 0));
		info->min_max_aggregates.push_back(aggregate_test::BindAggregate(context, name, std::move(arguments)));
	}
	auto filters = make_shared_ptr<DynamicTableFilterSet>();
	JoinFilterPushdownFilter target;
	target.dynamic_filters = filters;
	target.columns.push_back(JoinFilterPushdownColumn {ColumnBinding(1, 0)});
	info->probe_info.push_back(std::move(target));
	join->filter_pushdown = std::move(info);

	auto run = RunPlan(context, std::move(join));
	if (run.result->HasError()) {
		ADD_FAILURE() << run.result->GetError();
		return "error";
	}
	result_rows = ResultRows(*run.result).size();
	optional_ptr<PhysicalTableScan> scan;
	for (auto &op : run.prepared->physical_plan->Operators()) {
		if (op.get().type == PhysicalOperatorType::TABLE_SCAN) {
			scan = &op.get().Cast<PhysicalTableScan>();
		}
	}
	auto pushed = filters->GetFinalTableFilters(*scan, nullptr);
	if (!pushed) {
		return "";
	}
	std::string text;
	for (auto &entry : pushed->filters) {
		text += entry.second->ToString("k");
	}
	return text;
}

} // namespace

TEST(JoinFilterPushdownTest, BuildKeysBecomeProbeFilters) {
	OperatorTestDatabase db(2);
	auto &context = db.Context();
	auto probe = KeyRows({Value::INTEGER(0), Value::INTEGER(3), Value::INTEGER(7), Value::INTEGER(20)});
	struct Case {
		const char *name;
		vector<Value> build_keys;
		ExpressionType comparison;
		JoinType type;
		const char *filters;
		idx_t rows;
	};
	const Case cases[] = {
	    // a dense range says all an IN list would
	    {"dense", {Value::INTEGER(1), Value::INTEGER(2), Value::INTEGER(3)}, ExpressionType::COMPARE_EQUAL,
	     JoinType::INNER, "k>=1 AND k<=3", 1},
	    {"sparse", {Value::INTEGER(1), Value::INTEGER(5), Value::INTEGER(9)}, ExpressionType::COMPARE_EQUAL,
	     JoinType::INNER, "", 0},
	    // every key equal: the condition itself
	    {"single value", {Value::INTEGER(7), Value::INTEGER(7)}, ExpressionType::COMPARE_EQUAL, JoinType::INNER,
	     "k=7", 2},
	    // NULL keys take no part in the range, and a NULL in the table stops the IN list
	    {"with NULL", {Value::INTEGER(3), Value(LogicalType::INTEGER), Value::INTEGER(20)},
	     ExpressionType::COMPARE_EQUAL, JoinType::RIGHT, "k>=3 AND k<=20", 3},
	    {"only NULL", {Value(LogicalType::INTEGER)}, ExpressionType::COMPARE_EQUAL, JoinType::INNER, "", 0},
	    {"empty", {}, ExpressionType::COMPARE_EQUAL, JoinType::INNER, "", 0},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		idx_t rows = 0;
		auto text = PushedFilters(context, entry.type, entry.comparison, probe, KeyRows(entry.build_keys), rows);
		if (std::string(entry.name) == "sparse") {
			// the range and an optional IN list of the three keys, in any order
			EXPECT_NE(text.find("k>=1 AND k<=9"), std::string::npos) << text;
			EXPECT_NE(text.find("k IN ("), std::string::npos) << text;
		} else {
			EXPECT_EQ(text, entry.filters);
		}
		EXPECT_EQ(rows, entry.rows);
	}
}

TEST(JoinFilterPushdownTest, NumericValues) {
	hugeint_t result;
	EXPECT_TRUE(ExtractNumericValue(Value::BIGINT(-42), result));
	EXPECT_EQ(result, hugeint_t(-42));
	EXPECT_TRUE(ExtractNumericValue(Value::DATE(date_t(19000)), result));
	EXPECT_EQ(result, hugeint_t(19000));
	EXPECT_TRUE(ExtractNumericValue(Value::UBIGINT(UINT64_MAX), result));
	EXPECT_EQ(result, hugeint_t(0, UINT64_MAX));
	EXPECT_FALSE(ExtractNumericValue(Value::DOUBLE(1.5), result));
	EXPECT_FALSE(ExtractNumericValue(Value("7"), result));
	EXPECT_FALSE(ExtractNumericValue(Value::UHUGEINT(uhugeint_t(UINT64_MAX, 0)), result));
}

} // namespace vellum
