// The integer overloads of range and generate_series, and the registration of both names.
//
// Parameters are widened to 128 bits so that differences and products cannot overflow; a value
// is emitted only while it fits 64 bits, so ranges that reach the ends of BIGINT stop exactly at
// the last representable value. Output chunks are sequence vectors: no value is written.

#include "vellum/function/table/range.hpp"
#include "vellum/function/table/range_cardinality.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/builtin_functions.hpp"
#include "vellum/function/table/range_timestamp.hpp"

#include <algorithm>

namespace vellum {

namespace {

struct RangeFunctionBindData : public TableFunctionData {
	idx_t cardinality = 0;

	unique_ptr<FunctionData> Copy() const override {
		auto result = make_uniq<RangeFunctionBindData>();
		result->cardinality = cardinality;
		return std::move(result);
	}
	bool Equals(const FunctionData &other) const override {
		return cardinality == other.Cast<RangeFunctionBindData>().cardinality;
	}
};

struct RangeFunctionLocalState : public LocalTableFunctionState {
	bool initialized_row = false;
	idx_t current_input_row = 0;
	idx_t current_idx = 0;
	hugeint_t start = 0;
	hugeint_t end = 0;
	hugeint_t increment = 0;
	bool empty_range = false;
};

//! One value v: 0 up to v by 1; two values a, b: a up to b by 1; three: a up to b by c.
void GetParameters(const int64_t values[], idx_t value_count, hugeint_t &start, hugeint_t &end,
                   hugeint_t &increment) {
	if (value_count < 2) {
		start = 0;
		end = values[0];
	} else {
		start = values[0];
		end = values[1];
	}
	increment = value_count < 3 ? hugeint_t(1) : hugeint_t(values[2]);
}

template <bool GENERATE_SERIES>
unique_ptr<FunctionData> RangeFunctionBind(ClientContext &context, TableFunctionBindInput &input,
                                           vector<LogicalType> &return_types, vector<std::string> &names) {
	return_types.emplace_back(LogicalType::BIGINT);
	names.emplace_back(input.table_function.name);
	if (input.inputs.empty() || input.inputs.size() > 3) {
		return nullptr;
	}
	auto result = make_uniq<RangeFunctionBindData>();
	int64_t values[3];
	for (idx_t i = 0; i < input.inputs.size(); i++) {
		if (input.inputs[i].IsNull()) {
			return std::move(result);
		}
		values[i] = input.inputs[i].GetValue<int64_t>();
	}
	hugeint_t start, end, increment;
	GetParameters(values, input.inputs.size(), start, end, increment);
	if (GENERATE_SERIES) {
		end = increment < 0 ? end - 1 : end + 1;
	}
	hugeint_t remainder;
	auto quotient = Hugeint::DivMod(end - start, increment, remainder);
	uint64_t cardinality;
	result->cardinality = Hugeint::TryCast(quotient, cardinality) ? cardinality : 0;
	if (remainder != 0) {
		result->cardinality++;
	}
	return std::move(result);
}

unique_ptr<LocalTableFunctionState> RangeFunctionLocalInit(ExecutionContext &context, TableFunctionInitInput &input,
                                                           GlobalTableFunctionState *global_state) {
	return make_uniq<RangeFunctionLocalState>();
}

//! Loads the parameters of the state's current input row. False when the row has a NULL.
template <bool GENERATE_SERIES>
bool LoadRow(DataChunk &input, RangeFunctionLocalState &state) {
	if (input.ColumnCount() > 3) {
		throw InternalException("Unsupported parameter count for range function");
	}
	int64_t values[3];
	for (idx_t i = 0; i < input.ColumnCount(); i++) {
		auto value = input.GetValue(i, state.current_input_row);
		if (value.IsNull()) {
			return false;
		}
		values[i] = value.GetValue<int64_t>();
	}
	GetParameters(values, input.ColumnCount(), state.start, state.end, state.increment);
	if (state.increment == 0) {
		throw BinderException("interval cannot be 0!");
	}
	state.empty_range = (state.start > state.end && state.increment > 0) ||
	                    (state.start < state.end && state.increment < 0);
	if (GENERATE_SERIES) {
		state.end = state.increment < 0 ? state.end - 1 : state.end + 1;
	}
	return true;
}

template <bool GENERATE_SERIES>
OperatorResultType RangeFunction(ExecutionContext &context, TableFunctionInput &data_p, DataChunk &input,
                                 DataChunk &output) {
	auto &state = data_p.local_state->Cast<RangeFunctionLocalState>();
	while (true) {
		if (state.initialized_row) {
			if (state.empty_range) {
				output.SetRowCount(0);
				state.current_input_row++;
				state.initialized_row = false;
				return OperatorResultType::HAVE_MORE_OUTPUT;
			}
			auto current = state.start + state.increment * hugeint_t(static_cast<int64_t>(state.current_idx));
			int64_t current_value;
			if (Hugeint::TryCast(current, current_value)) {
				// the division rounds away from the start, so a partial last step still counts
				hugeint_t bias = state.increment < 0 ? hugeint_t(1) : hugeint_t(-1);
				auto remaining = (state.end - current + (state.increment + bias)) / state.increment;
				uint64_t remaining_count;
				if (!Hugeint::TryCast(remaining, remaining_count)) {
					remaining_count = 0;
				}
				auto count = std::min<uint64_t>(remaining_count, DEFAULT_VECTOR_CAPACITY);
				int64_t increment_value;
				Hugeint::TryCast(state.increment, increment_value);
				output.columns[0].Sequence(current_value, increment_value, count);
				state.current_idx += count;
				output.SetRowCount(count);
				if (remaining_count != 0) {
					return OperatorResultType::HAVE_MORE_OUTPUT;
				}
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
		state.current_idx = 0;
	}
}

template <bool GENERATE_SERIES>
TableFunctionSet GetIntegerAndTimestampSet(const std::string &name) {
	TableFunctionSet set(name);
	TableFunction integer_range({LogicalType::BIGINT}, nullptr, RangeFunctionBind<GENERATE_SERIES>, nullptr,
	                            RangeFunctionLocalInit);
	integer_range.in_out_function = RangeFunction<GENERATE_SERIES>;
	integer_range.cardinality = RangeBoundCardinality<RangeFunctionBindData>;
	set.AddFunction(integer_range);
	integer_range.arguments = {LogicalType::BIGINT, LogicalType::BIGINT};
	set.AddFunction(integer_range);
	integer_range.arguments = {LogicalType::BIGINT, LogicalType::BIGINT, LogicalType::BIGINT};
	set.AddFunction(integer_range);
	set.AddFunction(RangeTimestampFunction::GetFunction(GENERATE_SERIES));
	return set;
}

} // namespace

TableFunctionSet RangeTableFunction::GetFunctionSet(bool inclusive) {
	return inclusive ? GetIntegerAndTimestampSet<true>("generate_series")
	                 : GetIntegerAndTimestampSet<false>("range");
}

void RangeTableFunction::RegisterFunction(BuiltinFunctions &set) {
	set.AddFunction(GetFunctionSet(false));
	set.AddFunction(GetFunctionSet(true));
}

} // namespace vellum
