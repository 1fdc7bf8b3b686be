// repeat and repeat_row: a constant row returned many times. Every output chunk consists of
// constant vectors referencing the bind data's values, so no row is copied.

#include "vellum/function/table/repeat.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/builtin_functions.hpp"
#include "vellum/function/table_function.hpp"

#include <algorithm>
#include <limits>

namespace vellum {

namespace {

struct RepeatFunctionData : public TableFunctionData {
	RepeatFunctionData(Value value, idx_t target_count) : value(std::move(value)), target_count(target_count) {}

	Value value;
	idx_t target_count;
};

struct RepeatRowFunctionData : public TableFunctionData {
	RepeatRowFunctionData(vector<Value> values, idx_t target_count)
	    : values(std::move(values)), target_count(target_count) {}

	vector<Value> values;
	idx_t target_count;
};

//! Rows returned so far; a scan runs on one thread.
struct RepeatOperatorData : public GlobalTableFunctionState {
	idx_t current_count = 0;
};

unique_ptr<FunctionData> RepeatBind(ClientContext &context, TableFunctionBindInput &input,
                                    vector<LogicalType> &return_types, vector<std::string> &names) {
	auto &inputs = input.inputs;
	return_types.push_back(inputs[0].type());
	names.push_back(inputs[0].ToString());
	if (inputs[1].IsNull()) {
		throw BinderException("Repeat second parameter cannot be NULL");
	}
	auto repeat_count = inputs[1].GetValue<int64_t>();
	if (repeat_count < 0) {
		throw BinderException("Repeat second parameter cannot be be less than 0");
	}
	return make_uniq<RepeatFunctionData>(inputs[0], static_cast<idx_t>(repeat_count));
}

unique_ptr<FunctionData> RepeatRowBind(ClientContext &context, TableFunctionBindInput &input,
                                       vector<LogicalType> &return_types, vector<std::string> &names) {
	auto &inputs = input.inputs;
	for (idx_t i = 0; i < inputs.size(); i++) {
		return_types.push_back(inputs[i].type());
		names.push_back("column" + std::to_string(i));
	}
	auto entry = input.named_parameters.find("num_rows");
	if (entry == input.named_parameters.end()) {
		throw BinderException("repeat_rows requires num_rows to be specified");
	}
	if (inputs.empty()) {
		throw BinderException("repeat_rows requires at least one column to be specified");
	}
	// Bad values of num_rows are the user's mistake: they must not end as internal errors,
	// which would invalidate the database.
	if (entry->second.IsNull()) {
		throw InvalidInputException("repeat_rows requires num_rows to be a non-NULL number");
	}
	auto num_rows = entry->second.GetValue<int64_t>();
	if (num_rows < 0) {
		throw InvalidInputException("Information loss on integer cast: value %d outside of target range [%d, %d]",
		                            num_rows, uint64_t(0), std::numeric_limits<uint64_t>::max());
	}
	return make_uniq<RepeatRowFunctionData>(inputs, static_cast<idx_t>(num_rows));
}

unique_ptr<GlobalTableFunctionState> RepeatInit(ClientContext &context, TableFunctionInitInput &input) {
	return make_uniq<RepeatOperatorData>();
}

//! The number of rows of the next chunk, counted as returned.
idx_t NextChunkSize(RepeatOperatorData &state, idx_t target_count) {
	auto count = std::min<idx_t>(target_count - state.current_count, DEFAULT_VECTOR_CAPACITY);
	state.current_count += count;
	return count;
}

void RepeatFunction(ClientContext &context, TableFunctionInput &data_p, DataChunk &output) {
	auto &bind_data = data_p.bind_data->Cast<RepeatFunctionData>();
	auto &state = data_p.global_state->Cast<RepeatOperatorData>();
	auto count = NextChunkSize(state, bind_data.target_count);
	output.columns[0].Reference(bind_data.value);
	output.SetRowCount(count);
}

void RepeatRowFunction(ClientContext &context, TableFunctionInput &data_p, DataChunk &output) {
	auto &bind_data = data_p.bind_data->Cast<RepeatRowFunctionData>();
	auto &state = data_p.global_state->Cast<RepeatOperatorData>();
	auto count = NextChunkSize(state, bind_data.target_count);
	for (idx_t i = 0; i < bind_data.values.size(); i++) {
		output.columns[i].Reference(bind_data.values[i]);
	}
	output.SetRowCount(count);
}

unique_ptr<NodeStatistics> RepeatCardinality(ClientContext &context, const FunctionData *bind_data_p) {
	auto count = bind_data_p->Cast<RepeatFunctionData>().target_count;
	auto result = make_uniq<NodeStatistics>(count);
	result->has_max_cardinality = true;
	result->max_cardinality = count;
	return result;
}

unique_ptr<NodeStatistics> RepeatRowCardinality(ClientContext &context, const FunctionData *bind_data_p) {
	auto count = bind_data_p->Cast<RepeatRowFunctionData>().target_count;
	auto result = make_uniq<NodeStatistics>(count);
	result->has_max_cardinality = true;
	result->max_cardinality = count;
	return result;
}

} // namespace

void RepeatTableFunction::RegisterFunction(BuiltinFunctions &set) {
	TableFunction repeat("repeat", {LogicalType::ANY, LogicalType::BIGINT}, RepeatFunction, RepeatBind, RepeatInit);
	repeat.cardinality = RepeatCardinality;
	set.AddFunction(repeat);
}

void RepeatRowTableFunction::RegisterFunction(BuiltinFunctions &set) {
	TableFunction repeat_row("repeat_row", {}, RepeatRowFunction, RepeatRowBind, RepeatInit);
	repeat_row.varargs = LogicalType::ANY;
	repeat_row.named_parameters["num_rows"] = LogicalType::BIGINT;
	repeat_row.cardinality = RepeatRowCardinality;
	set.AddFunction(repeat_row);
}

} // namespace vellum
