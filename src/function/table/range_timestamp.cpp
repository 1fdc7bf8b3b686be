// The timestamp overload of range and generate_series: steps of an interval, added month first
// (the day clamped to the month's length), then days, then microseconds.

#include "vellum/function/table/range_timestamp.hpp"
#include "vellum/function/table/range_cardinality.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/types/vector.hpp"

namespace vellum {

namespace {

struct RangeDateTimeBindData : public TableFunctionData {
	idx_t cardinality = 0;

	unique_ptr<FunctionData> Copy() const override {
		auto result = make_uniq<RangeDateTimeBindData>();
		result->cardinality = cardinality;
		return std::move(result);
	}
	bool Equals(const FunctionData &other) const override {
		return cardinality == other.Cast<RangeDateTimeBindData>().cardinality;
	}
};

struct RangeDateTimeLocalState : public LocalTableFunctionState {
	bool initialized_row = false;
	idx_t current_input_row = 0;
	timestamp_t current_state;
	timestamp_t start;
	timestamp_t end;
	interval_t increment;
	bool inclusive_bound = false;
	bool positive_increment = false;
	bool empty_range = false;

	bool Finished(timestamp_t current) const {
		if (positive_increment) {
			return inclusive_bound ? current > end : current >= end;
		}
		return inclusive_bound ? current < end : current <= end;
	}
};

unique_ptr<FunctionData> RangeDateTimeBind(ClientContext &context, TableFunctionBindInput &input,
                                           vector<LogicalType> &return_types, vector<std::string> &names) {
	return_types.emplace_back(LogicalType::TIMESTAMP);
	names.emplace_back(input.table_function.name);
	if (input.inputs.size() != 3) {
		return nullptr;
	}
	auto result = make_uniq<RangeDateTimeBindData>();
	for (auto &value : input.inputs) {
		if (value.IsNull()) {
			return std::move(result);
		}
	}
	auto start = input.inputs[0].GetValue<timestamp_t>();
	auto end = input.inputs[1].GetValue<timestamp_t>();
	auto step = input.inputs[2].GetValue<interval_t>();
	int64_t step_micros;
	if (!Interval::TryGetMicro(step, step_micros) || step_micros == 0) {
		return std::move(result);
	}
	int64_t difference;
	if (__builtin_sub_overflow(end.value, start.value, &difference)) {
		return std::move(result);
	}
	auto quotient = difference / step_micros;
	result->cardinality = quotient < 0 ? 0 : static_cast<idx_t>(quotient);
	return std::move(result);
}

unique_ptr<LocalTableFunctionState> RangeDateTimeLocalInit(ExecutionContext &context, TableFunctionInitInput &input,
                                                           GlobalTableFunctionState *global_state) {
	return make_uniq<RangeDateTimeLocalState>();
}

//! Loads the current input row; false when it has a NULL (it then yields nothing).
template <bool GENERATE_SERIES>
bool LoadRow(DataChunk &input, RangeDateTimeLocalState &state) {
	auto start = input.GetValue(0, state.current_input_row);
	auto end = input.GetValue(1, state.current_input_row);
	auto step = input.GetValue(2, state.current_input_row);
	if (start.IsNull() || end.IsNull() || step.IsNull()) {
		return false;
	}
	state.start = start.GetValue<timestamp_t>();
	state.end = end.GetValue<timestamp_t>();
	state.increment = step.GetValue<interval_t>();
	if (!Timestamp::IsFinite(state.start) || !Timestamp::IsFinite(state.end)) {
		throw BinderException("RANGE with infinite bounds is not supported");
	}
	auto &increment = state.increment;
	if (increment.months == 0 && increment.days == 0 && increment.micros == 0) {
		throw BinderException("interval cannot be 0!");
	}
	bool all_non_negative = increment.months >= 0 && increment.days >= 0 && increment.micros >= 0;
	bool all_non_positive = increment.months <= 0 && increment.days <= 0 && increment.micros <= 0;
	if (!all_non_negative && !all_non_positive) {
		throw BinderException("RANGE with composite interval that has mixed signs is not supported");
	}
	state.positive_increment = all_non_negative;
	state.empty_range = (state.positive_increment && state.start > state.end) ||
	                    (!state.positive_increment && state.start < state.end);
	state.inclusive_bound = GENERATE_SERIES;
	state.current_state = state.start;
	return true;
}

template <bool GENERATE_SERIES>
OperatorResultType RangeDateTimeFunction(ExecutionContext &context, TableFunctionInput &data_p, DataChunk &input,
                                         DataChunk &output) {
	auto &state = data_p.local_state->Cast<RangeDateTimeLocalState>();
	while (true) {
		if (state.initialized_row) {
			if (state.empty_range) {
				output.SetRowCount(0);
				state.current_input_row++;
				state.initialized_row = false;
				return OperatorResultType::HAVE_MORE_OUTPUT;
			}
			auto data = FlatVector::GetData<timestamp_t>(output.columns[0]);
			idx_t size = 0;
			while (size < DEFAULT_VECTOR_CAPACITY && !state.Finished(state.current_state)) {
				data[size++] = state.current_state;
				state.current_state = Interval::Add(state.current_state, state.increment);
			}
			if (size > 0) {
				output.SetRowCount(size);
				return OperatorResultType::HAVE_MORE_OUTPUT;
			}
			state.initialized_row = false;
			state.current_input_row++;
		}
		if (state.current_input_row >= input.RowCount()) {
			state.current_input_row = 0;
			state.initialized_row = false;
			return OperatorResultType::NEED_MORE_INPUT;
		}
		input.Flatten();
		if (!LoadRow<GENERATE_SERIES>(input, state)) {
			state.empty_range = true;
		}
		state.initialized_row = true;
	}
}

} // namespace

TableFunction RangeTimestampFunction::GetFunction(bool inclusive) {
	TableFunction function({LogicalType::TIMESTAMP, LogicalType::TIMESTAMP, LogicalType::INTERVAL}, nullptr,
	                       RangeDateTimeBind, nullptr, RangeDateTimeLocalInit);
	if (inclusive) {
		function.in_out_function = RangeDateTimeFunction<true>;
	} else {
		function.in_out_function = RangeDateTimeFunction<false>;
		function.cardinality = RangeBoundCardinality<RangeDateTimeBindData>;
	}
	return function;
}

} // namespace vellum
