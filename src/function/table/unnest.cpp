// The unnest table function: each input row's list expanded into rows of its elements.
//
// Known compromise: the unnest operator of the select list does not exist yet, so the expansion
// of the one list column is done here; when that operator arrives, this should hand each input
// chunk to its expansion routine instead.

#include "vellum/function/table/unnest.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/function/builtin_functions.hpp"
#include "vellum/function/table_function.hpp"

#include <algorithm>

namespace vellum {

namespace {

struct UnnestBindData : public FunctionData {
	explicit UnnestBindData(LogicalType input_type) : input_type(std::move(input_type)) {}

	LogicalType input_type;

	unique_ptr<FunctionData> Copy() const override { return make_uniq<UnnestBindData>(input_type); }
	bool Equals(const FunctionData &other) const override {
		return input_type == other.Cast<UnnestBindData>().input_type;
	}
};

//! Keeps the default of one thread: with constant arguments the call runs as a table scan whose
//! every thread would expand the same argument row, repeating the output.
struct UnnestGlobalState : public GlobalTableFunctionState {};

//! How far the current input chunk has been expanded: its row, and the element within it.
struct UnnestLocalState : public LocalTableFunctionState {
	idx_t current_row = 0;
	idx_t list_position = 0;
};

unique_ptr<FunctionData> UnnestBind(ClientContext &context, TableFunctionBindInput &input,
                                    vector<LogicalType> &return_types, vector<std::string> &names) {
	if (input.input_table_types.size() != 1 || input.input_table_types[0].id() != LogicalTypeId::LIST) {
		throw BinderException("UNNEST requires a single list as input");
	}
	return_types.push_back(ListType::GetChildType(input.input_table_types[0]));
	names.emplace_back("unnest");
	return make_uniq<UnnestBindData>(input.input_table_types[0]);
}

unique_ptr<GlobalTableFunctionState> UnnestInit(ClientContext &context, TableFunctionInitInput &input) {
	return make_uniq<UnnestGlobalState>();
}

unique_ptr<LocalTableFunctionState> UnnestLocalInit(ExecutionContext &context, TableFunctionInitInput &input,
                                                    GlobalTableFunctionState *global_state) {
	return make_uniq<UnnestLocalState>();
}

OperatorResultType UnnestFunction(ExecutionContext &context, TableFunctionInput &data_p, DataChunk &input,
                                  DataChunk &output) {
	auto &state = data_p.local_state->Cast<UnnestLocalState>();
	auto &list = input.columns[0];
	UnifiedVectorFormat list_format;
	list.ToUnifiedFormat(input.RowCount(), list_format);
	auto entries = UnifiedVectorFormat::GetData<list_entry_t>(list_format);
	auto &child = ListVector::GetEntry(list);
	auto child_size = ListVector::GetListSize(list);
	auto &result = output.columns[0];

	idx_t output_count = 0;
	while (state.current_row < input.RowCount() && output_count < DEFAULT_VECTOR_CAPACITY) {
		auto index = list_format.sel->GetIndex(state.current_row);
		if (!list_format.validity.RowIsValid(index) || state.list_position >= entries[index].length) {
			state.current_row++;
			state.list_position = 0;
			continue;
		}
		auto &entry = entries[index];
		auto count = std::min<idx_t>(entry.length - state.list_position, DEFAULT_VECTOR_CAPACITY - output_count);
		auto source_offset = entry.offset + state.list_position;
		if (source_offset + count > child_size) {
			throw InternalException("List entry reaches past the end of its child vector");
		}
		VectorOperations::Copy(child, result, source_offset + count, source_offset, output_count);
		output_count += count;
		state.list_position += count;
	}
	output.SetRowCount(output_count);
	if (output_count == 0) {
		// every row of this input chunk is expanded
		state.current_row = 0;
		state.list_position = 0;
		return OperatorResultType::NEED_MORE_INPUT;
	}
	return OperatorResultType::HAVE_MORE_OUTPUT;
}

} // namespace

void UnnestTableFunction::RegisterFunction(BuiltinFunctions &set) {
	TableFunction unnest("unnest", {LogicalType::ANY}, nullptr, UnnestBind, UnnestInit, UnnestLocalInit);
	unnest.in_out_function = UnnestFunction;
	set.AddFunction(unnest);
}

} // namespace vellum
