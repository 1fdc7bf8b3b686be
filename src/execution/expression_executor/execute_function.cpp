// Scalar function calls: the arguments into the state's argument chunk, then the function's
// body, or, for a call over a small dictionary, the body once per dictionary entry.

#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/uuid.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/function.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! Dictionaries of this many entries or more are evaluated per row: the per-entry results
//! would cost more to keep than they save.
constexpr idx_t MAXIMUM_DICTIONARY_SIZE = 20000;

} // namespace

unique_ptr<ExpressionState> ExpressionExecutor::InitializeState(const BoundFunctionExpression &expr,
                                                                ExpressionExecutorState &root) {
	auto result = make_uniq<ExecuteFunctionState>(expr, root);
	for (auto &child : expr.children) {
		result->AddChild(*child);
	}
	result->Finalize();
	if (expr.function.init_local_state) {
		result->local_state = expr.function.init_local_state(*result, expr, expr.bind_data.get());
	}
	return std::move(result);
}

void ExpressionExecutor::Execute(const BoundFunctionExpression &expr, ExpressionState *state,
                                 const SelectionVector *sel, idx_t count, Vector &result) {
	auto &function_state = state->Cast<ExecuteFunctionState>();
	auto &arguments = function_state.intermediate_chunk;
	arguments.Reset();
	for (idx_t i = 0; i < expr.children.size(); i++) {
		Execute(*expr.children[i], function_state.child_states[i].get(), sel, count, arguments.columns[i]);
	}
	arguments.SetRowCount(count);
	arguments.Verify();
	if (function_state.TryExecuteDictionaryExpression(expr, arguments, *state, result)) {
		return;
	}
	expr.function.function(arguments, *state, result);
}

bool ExecuteFunctionState::TryExecuteDictionaryExpression(const BoundFunctionExpression &expr, DataChunk &args,
                                                          ExpressionState &state, Vector &result) {
	if (!input_col_idx.IsValid()) {
		return false;
	}
	auto input_index = input_col_idx.GetIndex();
	auto &input = args.columns[input_index];
	if (input.GetVectorType() != VectorType::DICTIONARY_VECTOR) {
		return false;
	}
	auto dictionary_size_entry = DictionaryVector::DictionarySize(input);
	if (!dictionary_size_entry.IsValid()) {
		return false;
	}
	auto dictionary_size = dictionary_size_entry.GetIndex();
	if (dictionary_size >= MAXIMUM_DICTIONARY_SIZE) {
		return false;
	}
	auto &dictionary_id = DictionaryVector::DictionaryId(input);
	if (dictionary_id.empty()) {
		return false;
	}
	if (dictionary_id != current_input_dictionary_id) {
		// a dictionary larger than a vector only pays when the chunk reads more than half a vector
		if (dictionary_size > DEFAULT_VECTOR_CAPACITY &&
		    static_cast<double>(args.RowCount()) / static_cast<double>(DEFAULT_VECTOR_CAPACITY) <= 0.5) {
			return false;
		}
		// the other arguments are foldable; they stand for every entry only as constants
		for (idx_t column = 0; column < args.ColumnCount(); column++) {
			if (column != input_index && args.columns[column].GetVectorType() != VectorType::CONSTANT_VECTOR) {
				return false;
			}
		}
		current_input_dictionary_id = dictionary_id;
		output_dictionary = make_uniq<Vector>(result.GetType(), dictionary_size);
		output_dictionary_id = UUID::ToString(UUID::GenerateRandomUUID());

		DataChunk entries;
		entries.InitializeEmpty(args.GetTypes());
		for (idx_t column = 0; column < args.ColumnCount(); column++) {
			if (column != input_index) {
				entries.columns[column].Reference(args.columns[column]);
			}
		}
		for (idx_t offset = 0; offset < dictionary_size; offset += DEFAULT_VECTOR_CAPACITY) {
			if (input.GetVectorType() != VectorType::DICTIONARY_VECTOR) {
				throw InternalException(
				    "Operation requires a dictionary vector but a non-dictionary vector was encountered");
			}
			auto entry_count = std::min<idx_t>(DEFAULT_VECTOR_CAPACITY, dictionary_size - offset);
			entries.columns[input_index].Slice(DictionaryVector::Child(input), offset, offset + entry_count);
			entries.SetRowCount(entry_count);
			Vector entry_results(result.GetType(), DEFAULT_VECTOR_CAPACITY);
			expr.function.function(entries, state, entry_results);
			VectorOperations::Copy(entry_results, *output_dictionary, entry_count, 0, offset);
		}
	}
	result.Dictionary(*output_dictionary, dictionary_size, DictionaryVector::SelVector(input), args.RowCount());
	DictionaryVector::SetDictionaryId(result, output_dictionary_id);
	return true;
}

} // namespace vellum
