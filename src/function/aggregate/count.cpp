#include "vellum/function/aggregate/count.hpp"

#include "vellum/common/types/vector.hpp"
#include "vellum/function/aggregate_function_drivers.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

namespace {

//! The counter wraps like the engine's other unchecked 64-bit sums instead of overflowing
//! into undefined behaviour; 2^63 rows are out of reach anyway.
inline void AddToCounter(int64_t &counter, uint64_t amount) {
	counter = static_cast<int64_t>(static_cast<uint64_t>(counter) + amount);
}

//! What count and count_star share: the counter's life outside the counting loops.
struct BaseCountFunction {
	template <class STATE>
	static void Initialize(STATE &state) {
		state = 0;
	}

	template <class STATE, class OP>
	static void Combine(const STATE &source, STATE &target, AggregateInputData &) {
		AddToCounter(target, static_cast<uint64_t>(source));
	}

	template <class T, class STATE>
	static void Finalize(STATE &state, T &target, AggregateFinalizeData &) {
		target = state;
	}
};

struct CountStarFunction : public BaseCountFunction {
	template <class STATE, class OP>
	static void Operation(STATE &state, AggregateInputData &) {
		AddToCounter(state, 1);
	}

	template <class STATE, class OP>
	static void ConstantOperation(STATE &state, AggregateInputData &, idx_t count) {
		AddToCounter(state, count);
	}

	//! The rows of the frames, or those of them that pass the FILTER clause; no state.
	static void Window(AggregateInputData &, const WindowPartitionInput &partition, const_data_ptr_t, data_ptr_t,
	                   const SubFrames &frames, Vector &result, idx_t row_index) {
		auto data = ConstantVector::GetData<int64_t>(result);
		auto &filter_mask = partition.filter_mask;
		uint64_t total = 0;
		if (filter_mask.AllValid()) {
			for (auto &frame : frames) {
				total += frame.end - frame.begin;
			}
		} else {
			for (auto &frame : frames) {
				for (idx_t row = frame.begin; row < frame.end; row++) {
					total += filter_mask.RowIsValid(row);
				}
			}
		}
		data[row_index] = static_cast<int64_t>(total);
	}
};

struct CountFunction : public BaseCountFunction {
	//! count(arg) into one counter: only the validity of input 0 is read.
	static void CountUpdate(Vector inputs[], AggregateInputData &, idx_t, data_ptr_t state_p, idx_t count) {
		auto &counter = *reinterpret_cast<int64_t *>(state_p);
		auto &input = inputs[0];
		switch (input.GetVectorType()) {
		case VectorType::CONSTANT_VECTOR:
			if (!ConstantVector::IsNull(input)) {
				AddToCounter(counter, count);
			}
			break;
		case VectorType::SEQUENCE_VECTOR:
			// a sequence has no NULLs
			AddToCounter(counter, count);
			break;
		case VectorType::FLAT_VECTOR:
			// one population count per 64 rows
			AddToCounter(counter, FlatVector::Validity(input).CountValid(count));
			break;
		default: {
			UnifiedVectorFormat format;
			input.ToUnifiedFormat(count, format);
			if (format.validity.AllValid()) {
				AddToCounter(counter, count);
				break;
			}
			uint64_t valid = 0;
			for (idx_t i = 0; i < count; i++) {
				valid += format.validity.RowIsValid(format.sel->GetIndex(i));
			}
			AddToCounter(counter, valid);
			break;
		}
		}
	}

	//! count(arg) with one counter per row.
	static void CountScatter(Vector inputs[], AggregateInputData &, idx_t, Vector &states, idx_t count) {
		auto &input = inputs[0];
		if (input.GetVectorType() == VectorType::FLAT_VECTOR && states.GetVectorType() == VectorType::FLAT_VECTOR) {
			auto counters = FlatVector::GetData<int64_t *>(states);
			ScatterFlat(counters, FlatVector::Validity(input), count);
			return;
		}
		UnifiedVectorFormat input_format;
		UnifiedVectorFormat states_format;
		input.ToUnifiedFormat(count, input_format);
		states.ToUnifiedFormat(count, states_format);
		auto counters = UnifiedVectorFormat::GetData<int64_t *>(states_format);
		auto &validity = input_format.validity;
		if (validity.AllValid()) {
			for (idx_t i = 0; i < count; i++) {
				AddToCounter(*counters[states_format.sel->GetIndex(i)], 1);
			}
			return;
		}
		for (idx_t i = 0; i < count; i++) {
			if (validity.RowIsValid(input_format.sel->GetIndex(i))) {
				AddToCounter(*counters[states_format.sel->GetIndex(i)], 1);
			}
		}
	}

private:
	static void ScatterFlat(int64_t *const *counters, const ValidityMask &validity, idx_t count) {
		if (validity.AllValid()) {
			for (idx_t i = 0; i < count; i++) {
				AddToCounter(*counters[i], 1);
			}
			return;
		}
		idx_t base_idx = 0;
		const auto entry_count = ValidityMask::EntryCount(count);
		for (idx_t entry_idx = 0; entry_idx < entry_count; entry_idx++) {
			const auto validity_entry = validity.GetValidityEntry(entry_idx);
			idx_t next = base_idx + ValidityMask::BITS_PER_VALUE;
			next = next < count ? next : count;
			if (ValidityMask::AllValid(validity_entry)) {
				for (idx_t i = base_idx; i < next; i++) {
					AddToCounter(*counters[i], 1);
				}
			} else if (!ValidityMask::NoneValid(validity_entry)) {
				for (idx_t i = base_idx; i < next; i++) {
					if (ValidityMask::RowIsValid(validity_entry, i - base_idx)) {
						AddToCounter(*counters[i], 1);
					}
				}
			}
			base_idx = next;
		}
	}
};

} // namespace

AggregateFunction CountFunctionBase::GetFunction() {
	AggregateFunction function({LogicalType(LogicalTypeId::ANY)}, LogicalType::BIGINT,
	                           AggregateFunction::StateSize<int64_t>,
	                           AggregateFunction::StateInitialize<int64_t, CountFunction>, CountFunction::CountScatter,
	                           AggregateFunction::StateCombine<int64_t, CountFunction>,
	                           AggregateFunction::StateFinalize<int64_t, int64_t, CountFunction>,
	                           FunctionNullHandling::SPECIAL_HANDLING, CountFunction::CountUpdate);
	function.name = "count";
	function.order_dependent = AggregateOrderDependent::NOT_ORDER_DEPENDENT;
	return function;
}

AggregateFunction CountStarFun::GetFunction() {
	AggregateFunction function({}, LogicalType::BIGINT, AggregateFunction::StateSize<int64_t>,
	                           AggregateFunction::StateInitialize<int64_t, CountStarFunction>,
	                           AggregateFunction::NullaryScatterUpdate<int64_t, CountStarFunction>,
	                           AggregateFunction::StateCombine<int64_t, CountStarFunction>,
	                           AggregateFunction::StateFinalize<int64_t, int64_t, CountStarFunction>,
	                           AggregateFunction::NullaryUpdate<int64_t, CountStarFunction>);
	function.name = "count_star";
	function.null_handling = FunctionNullHandling::SPECIAL_HANDLING;
	function.window = CountStarFunction::Window;
	function.order_dependent = AggregateOrderDependent::NOT_ORDER_DEPENDENT;
	return function;
}

AggregateFunctionSet CountFun::GetFunctions() {
	AggregateFunctionSet count("count");
	auto count_function = CountFunctionBase::GetFunction();
	count_function.statistics = CountPropagateStats;
	count.AddFunction(std::move(count_function));
	count.AddFunction(CountStarFun::GetFunction());
	return count;
}

unique_ptr<BaseStatistics> CountPropagateStats(ClientContext &, BoundAggregateExpression &expr,
                                               AggregateStatisticsInput &input) {
	if (expr.IsDistinct()) {
		return nullptr;
	}
	if (input.child_stats[0].CanHaveNull()) {
		return nullptr;
	}
	// every row counts: the cheaper count_star gives the same number without reading the
	// argument
	expr.function = CountStarFun::GetFunction();
	expr.function.name = "count_star";
	expr.children.clear();
	return nullptr;
}

} // namespace vellum
