#pragma once

#include "vellum/function/aggregate/first_string.hpp"
#include "vellum/function/aggregate/minmax_vector.hpp"

namespace vellum {

//! first, last and any_value over every type that is neither fixed-size nor a string: the
//! taken row is held as its sort key, owned like a taken string, and decoded at the end. Only
//! the encoding and its inverse matter here, not the order of the keys.
template <bool LAST, bool SKIP_NULLS>
struct FirstVectorFunction : public FirstFunctionString<LAST, SKIP_NULLS>,
                             public VectorMinMaxBase<OrderType::ASCENDING> {
	using BASE = FirstFunctionString<LAST, SKIP_NULLS>;

	static OrderModifiers Modifiers() {
		return OrderModifiers(OrderType::ASCENDING, OrderByNullType::NULLS_LAST);
	}

	//! Keys only the rows that can still change a state, all in one call: once every state of
	//! first and any_value is set, no key is built at all.
	static void Update(Vector inputs[], AggregateInputData &input_data, idx_t, Vector &states, idx_t count) {
		using STATE = FirstState<string_t>;
		auto &input = inputs[0];
		UnifiedVectorFormat input_format;
		UnifiedVectorFormat state_format;
		input.ToUnifiedFormat(count, input_format);
		states.ToUnifiedFormat(count, state_format);
		auto state_data = UnifiedVectorFormat::GetData<STATE *>(state_format);

		SelectionVector chosen(count);
		idx_t chosen_count = 0;
		for (idx_t i = 0; i < count; i++) {
			if (!LAST) {
				if (state_data[state_format.sel->GetIndex(i)]->is_set) {
					continue;
				}
				if (SKIP_NULLS && !input_format.validity.RowIsValid(input_format.sel->GetIndex(i))) {
					continue;
				}
			}
			chosen.SetIndex(chosen_count++, i);
		}
		if (chosen_count == 0) {
			return;
		}
		Vector keys(LogicalType::BLOB, count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY);
		if (chosen_count == count) {
			CreateSortKeyHelpers::CreateSortKey(input, count, Modifiers(), keys);
		} else {
			Vector sliced(input, chosen, chosen_count);
			CreateSortKeyHelpers::CreateSortKey(sliced, chosen_count, Modifiers(), keys);
		}
		auto key_data = FlatVector::GetData<string_t>(keys);
		for (idx_t k = 0; k < chosen_count; k++) {
			auto row = chosen.GetIndex(k);
			auto &state = *state_data[state_format.sel->GetIndex(row)];
			// rows of one call may share a state: the earliest one wins under first
			if (!LAST && state.is_set) {
				continue;
			}
			auto is_null = !input_format.validity.RowIsValid(input_format.sel->GetIndex(row));
			BASE::SetValue(state, key_data[k], is_null, false, input_data.allocator);
		}
	}

	template <class STATE>
	static void Finalize(STATE &state, AggregateFinalizeData &finalize_data) {
		if (!state.is_set || state.is_null) {
			finalize_data.ReturnNull();
		} else {
			CreateSortKeyHelpers::DecodeSortKey(state.value, finalize_data.result, finalize_data.result_row,
			                                    Modifiers());
		}
	}
};

} // namespace vellum
