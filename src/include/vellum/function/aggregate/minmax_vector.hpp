#pragma once

#include "vellum/common/enums/order_type.hpp"
#include "vellum/function/aggregate/minmax_string_state.hpp"
#include "vellum/function/aggregate_function.hpp"
#include "vellum/function/create_sort_key.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! Update drivers over sort keys: each input row becomes a byte string whose unsigned order
//! is the order of the values, so nested values of any depth cost one byte comparison a row.
struct AggregateSortKeyHelpers {
	//! Keys every row of inputs[0] (NULL rows too, unless IGNORE_NULLS) with (ORDER_TYPE,
	//! NULLS_LAST) and hands each key to OP::Take with the row's state.
	template <class STATE, class OP, OrderType ORDER_TYPE, bool IGNORE_NULLS>
	static void UnaryUpdate(Vector inputs[], AggregateInputData &, idx_t, Vector &states, idx_t count) {
		// a call carries at most one vector of rows; a larger capacity only guards misuse
		Vector keys(LogicalType::BLOB, count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY);
		OrderModifiers modifiers(ORDER_TYPE, OrderByNullType::NULLS_LAST);
		CreateSortKeyHelpers::CreateSortKey(inputs[0], count, modifiers, keys);

		UnifiedVectorFormat key_format;
		UnifiedVectorFormat state_format;
		UnifiedVectorFormat input_format;
		keys.ToUnifiedFormat(count, key_format);
		states.ToUnifiedFormat(count, state_format);
		if (IGNORE_NULLS) {
			inputs[0].ToUnifiedFormat(count, input_format);
		}
		auto key_data = UnifiedVectorFormat::GetData<string_t>(key_format);
		auto state_data = UnifiedVectorFormat::GetData<STATE *>(state_format);
		for (idx_t i = 0; i < count; i++) {
			if (IGNORE_NULLS && !input_format.validity.RowIsValid(input_format.sel->GetIndex(i))) {
				continue;
			}
			auto &state = *state_data[state_format.sel->GetIndex(i)];
			OP::Take(state, key_data[key_format.sel->GetIndex(i)]);
		}
	}
};

//! The bind of the records over sort keys: the placeholder types of the record become the
//! argument's exact type (a list keeps its child type, a struct its fields).
template <OrderType ORDER_TYPE>
struct VectorMinMaxBase {
	static unique_ptr<FunctionData> Bind(ClientContext &, AggregateFunction &function,
	                                     vector<unique_ptr<Expression>> &arguments) {
		function.arguments[0] = arguments[0]->return_type;
		function.return_type = arguments[0]->return_type;
		return nullptr;
	}
};

//! min and max over keys. max keys in descending order, so both keep the smallest key; a NULL
//! row's key sorts after every value in both directions and so only stays while nothing else
//! reached the state.
template <OrderType ORDER_TYPE>
struct SortKeyMinMaxOperation : public StringMinMaxBase<SortKeyMinMaxOperation<ORDER_TYPE>>,
                                 public VectorMinMaxBase<ORDER_TYPE> {
	static inline bool IsBetter(const string_t &input, const string_t &kept) {
		return string_t::StringComparisonOperators::GreaterThan(kept, input);
	}

	template <class STATE>
	static void Finalize(STATE &state, AggregateFinalizeData &finalize_data) {
		if (!state.is_set) {
			finalize_data.ReturnNull();
		} else {
			CreateSortKeyHelpers::DecodeSortKey(state.value, finalize_data.result, finalize_data.result_row,
			                                    OrderModifiers(ORDER_TYPE, OrderByNullType::NULLS_LAST));
		}
	}
};

using MinOperationVector = SortKeyMinMaxOperation<OrderType::ASCENDING>;
using MaxOperationVector = SortKeyMinMaxOperation<OrderType::DESCENDING>;

} // namespace vellum
