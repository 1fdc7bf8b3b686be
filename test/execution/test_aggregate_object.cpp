#include "../helpers/error_capture.hpp"
#include "aggregate_test_helpers.hpp"
#include "vellum/execution/operator/aggregate/aggregate_object.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/expression/bound_window_expression.hpp"

namespace vellum {

using namespace aggregate_test;
using namespace operator_test;
using namespace planner_test;

namespace {

template <idx_t SIZE>
idx_t FixedStateSize(const AggregateFunction &) {
	return SIZE;
}

//! Counts the copies made of it, so a test can tell how often bind data was copied.
struct CountingBindData : public FunctionData {
	explicit CountingBindData(std::shared_ptr<idx_t> copies_p) : copies(std::move(copies_p)) {}

	unique_ptr<FunctionData> Copy() const override {
		(*copies)++;
		return make_uniq<CountingBindData>(copies);
	}
	bool Equals(const FunctionData &other) const override { return true; }

	std::shared_ptr<idx_t> copies;
};

AggregateFunction FunctionWithStateSize(aggregate_size_t state_size) {
	return AggregateFunction("test_aggregate", {LogicalType::BIGINT}, LogicalType::BIGINT, state_size);
}

unique_ptr<BoundAggregateExpression> Aggregate(aggregate_size_t state_size, unique_ptr<Expression> filter = nullptr,
                                               unique_ptr<FunctionData> bind_data = nullptr) {
	vector<unique_ptr<Expression>> children;
	children.push_back(make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, 0));
	return make_uniq<BoundAggregateExpression>(FunctionWithStateSize(state_size), std::move(children),
	                                           std::move(filter), std::move(bind_data), AggregateType::NON_DISTINCT);
}

unique_ptr<Expression> LessThan(idx_t column, int64_t value) {
	return Compare(ExpressionType::COMPARE_LESSTHAN, make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, column),
	               make_uniq<BoundConstantExpression>(Value::BIGINT(value)));
}

} // namespace

TEST(AggregateObject, AlignsTheStateSizeToEightBytes) {
	struct SizeCase {
		aggregate_size_t state_size;
		idx_t payload_size;
	};
	const SizeCase cases[] = {{FixedStateSize<0>, 0},   {FixedStateSize<1>, 8},   {FixedStateSize<8>, 8},
	                          {FixedStateSize<12>, 16}, {FixedStateSize<17>, 24}};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.payload_size);
		auto aggregate = Aggregate(entry.state_size);
		AggregateObject object(aggregate.get());
		EXPECT_EQ(object.payload_size, entry.payload_size);
		EXPECT_EQ(object.child_count, 1u);
		EXPECT_EQ(object.return_type, PhysicalType::INT64);
		EXPECT_EQ(object.aggr_type, AggregateType::NON_DISTINCT);
		EXPECT_EQ(object.filter, nullptr);
	}
}

TEST(AggregateObject, CopiesTheBindDataOnceAndSharesItBetweenCopies) {
	auto copies = std::make_shared<idx_t>(0);
	auto aggregate = Aggregate(FixedStateSize<8>, nullptr, make_uniq<CountingBindData>(copies));
	AggregateObject object(aggregate.get());
	auto copy = object;
	vector<AggregateObject> list {object, copy};
	EXPECT_EQ(*copies, 1u);
	ASSERT_NE(object.GetFunctionData(), nullptr);
	EXPECT_EQ(object.GetFunctionData(), copy.GetFunctionData());
	EXPECT_EQ(list[1].GetFunctionData(), object.GetFunctionData());
	EXPECT_NE(object.GetFunctionData(), aggregate->bind_data.get());

	auto without = Aggregate(FixedStateSize<8>);
	AggregateObject plain(without.get());
	EXPECT_EQ(plain.bind_data_wrapper, nullptr);
	EXPECT_EQ(plain.GetFunctionData(), nullptr);
}

TEST(AggregateObject, CreateAggregateObjectsKeepsTheOrder) {
	EXPECT_TRUE(AggregateObject::CreateAggregateObjects({}).empty());
	auto first = Aggregate(FixedStateSize<4>);
	auto second = Aggregate(FixedStateSize<16>, LessThan(0, 3));
	auto objects = AggregateObject::CreateAggregateObjects({first.get(), second.get()});
	ASSERT_EQ(objects.size(), 2u);
	EXPECT_EQ(objects[0].payload_size, 8u);
	EXPECT_EQ(objects[1].payload_size, 16u);
	EXPECT_EQ(objects[1].filter, second->filter.get());
}

TEST(AggregateObject, WindowedAggregates) {
	BoundWindowExpression plain(ExpressionType::WINDOW_AGGREGATE, LogicalType::BIGINT,
	                            make_uniq<AggregateFunction>(FunctionWithStateSize(FixedStateSize<12>)), nullptr);
	plain.children.push_back(make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, 0));
	AggregateObject object(plain);
	EXPECT_EQ(object.aggr_type, AggregateType::NON_DISTINCT);
	EXPECT_EQ(object.payload_size, 16u);
	EXPECT_EQ(object.child_count, 1u);

	plain.distinct = true;
	EXPECT_EQ(AggregateObject(plain).aggr_type, AggregateType::DISTINCT);

	BoundWindowExpression rank(ExpressionType::WINDOW_RANK, LogicalType::BIGINT, nullptr, nullptr);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { AggregateObject object(rank); }), "Attempted to dereference unique_ptr that is NULL!");
}

TEST(AggregateFilterDataSet, HoldsOneSlotPerAggregateOnlyWhenSomeAggregateFilters) {
	OperatorTestDatabase db(1);
	auto &context = db.Context();
	vector<LogicalType> payload_types {LogicalType::BIGINT};

	auto unfiltered = Aggregate(FixedStateSize<8>);
	AggregateFilterDataSet empty;
	empty.Initialize(context, AggregateObject::CreateAggregateObjects({unfiltered.get()}), payload_types);
	EXPECT_TRUE(empty.filter_data.empty());
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { empty.GetFilterData(0); }), "Attempted to access index 0 within vector of size 0");

	auto first = Aggregate(FixedStateSize<8>);
	auto second = Aggregate(FixedStateSize<8>, LessThan(0, 10));
	auto third = Aggregate(FixedStateSize<8>);
	AggregateFilterDataSet set;
	set.Initialize(context, AggregateObject::CreateAggregateObjects({first.get(), second.get(), third.get()}),
	               payload_types);
	ASSERT_EQ(set.filter_data.size(), 3u);
	EXPECT_EQ(set.filter_data[0], nullptr);
	EXPECT_NE(set.filter_data[1], nullptr);
	EXPECT_EQ(set.filter_data[2], nullptr);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { set.GetFilterData(0); }), "Attempted to dereference unique_ptr that is NULL!");
	EXPECT_EQ(&set.GetFilterData(1), set.filter_data[1].get());
}

TEST(AggregateFilterData, SelectsThePassingRowsAsViews) {
	OperatorTestDatabase db(1);
	auto &context = db.Context();
	DataChunk payload;
	payload.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	auto data = FlatVector::GetData<int64_t>(payload.columns[0]);
	for (idx_t i = 0; i < DEFAULT_VECTOR_CAPACITY; i++) {
		data[i] = static_cast<int64_t>(i);
	}
	FlatVector::SetNull(payload.columns[0], 3, true);
	payload.SetRowCount(DEFAULT_VECTOR_CAPACITY);

	struct FilterCase {
		int64_t bound;
		idx_t passing;
	};
	// the NULL row never passes
	for (auto &entry : {FilterCase {0, 0}, FilterCase {10, 9}, FilterCase {100000, DEFAULT_VECTOR_CAPACITY - 1}}) {
		SCOPED_TRACE(entry.bound);
		auto filter = LessThan(0, entry.bound);
		AggregateFilterData filter_data(context, *filter, {LogicalType::BIGINT});
		EXPECT_EQ(filter_data.ApplyFilter(payload), entry.passing);
		ASSERT_EQ(filter_data.filtered_payload.RowCount(), entry.passing);
		for (idx_t row = 0; row < entry.passing; row++) {
			auto expected = static_cast<int64_t>(row < 3 ? row : row + 1);
			ASSERT_EQ(filter_data.filtered_payload.GetValue(0, row).GetValue<int64_t>(), expected);
			ASSERT_EQ(filter_data.true_sel.GetIndex(row), static_cast<idx_t>(expected));
		}
	}

	// without payload types the filtered payload has no columns, but the rows are counted
	auto filter = Compare(ExpressionType::COMPARE_LESSTHAN, make_uniq<BoundConstantExpression>(Value::BIGINT(1)),
	                      make_uniq<BoundConstantExpression>(Value::BIGINT(2)));
	AggregateFilterData constant_filter(context, *filter, {});
	DataChunk no_columns;
	no_columns.SetRowCount(17);
	EXPECT_EQ(constant_filter.ApplyFilter(no_columns), 17u);
	EXPECT_EQ(constant_filter.filtered_payload.ColumnCount(), 0u);
}

} // namespace vellum
