#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/aggregate_state.hpp"

#include <cstring>
#include <type_traits>

// Heavy templates: include this header only in the .cpp files that instantiate aggregates.

namespace vellum {

//! The one state of an ungrouped update as the row loop sees it. A plain state (trivial
//! type) is worked on in a local copy, which the compiler keeps in registers: through the
//! state pointer every row would re-read and re-write memory that the compiler cannot prove
//! the input does not share. The copy is written back when the guard goes out of scope,
//! also when an operation throws, so rows folded before a failing row keep their effect.
template <class STATE, bool LOCAL_COPY = std::is_trivial<STATE>::value>
class UpdateTarget {
public:
	explicit UpdateTarget(STATE &state) : target(state) { std::memcpy(&local, &target, sizeof(STATE)); }
	~UpdateTarget() { std::memcpy(&target, &local, sizeof(STATE)); }
	UpdateTarget(const UpdateTarget &) = delete;
	UpdateTarget &operator=(const UpdateTarget &) = delete;

	STATE &Get() { return local; }

private:
	STATE &target;
	STATE local;
};

//! A state with members of its own construction is updated in place.
template <class STATE>
class UpdateTarget<STATE, false> {
public:
	explicit UpdateTarget(STATE &state) : target(state) {}

	STATE &Get() { return target; }

private:
	STATE &target;
};

//! Runs an aggregate operation struct over vectors of inputs and of state pointers.
//!
//! The operation says what happens to one state for one value; the executor owns the vector
//! layouts, the NULL skipping (for operations whose IgnoreNull() is true) and the selections.
//! A constant input costs one ConstantOperation; a flat input is walked one 64-bit validity
//! word at a time (a full word without per-row tests, an empty word skipped, no tests at all
//! without a bitmap); every other layout is read through its unified format. Every read of
//! data as a type is preceded by the physical-type check of the vector accessors, so a record
//! handed vectors of another type fails before any state changes. Rows are visited in
//! ascending order on every path, so rows that reach one state arrive in row order.
//!
//! Stateless; a call touches only the states it is handed, and the caller keeps two calls from
//! working on one state at a time.
struct AggregateExecutor {
	//===--------------------------------------------------------------------===//
	// One state for all rows
	//===--------------------------------------------------------------------===//
	template <class STATE, class INPUT_TYPE, class OP>
	static inline void UnaryFlatRows(const INPUT_TYPE *__restrict idata, AggregateUnaryInput &input, STATE &state,
	                                 idx_t start, idx_t end) {
		for (idx_t i = start; i < end; i++) {
			input.input_row = i;
			OP::template Operation<INPUT_TYPE, STATE, OP>(state, idata[i], input);
		}
	}

	//! A flat input into one state, by validity words.
	template <class STATE, class INPUT_TYPE, class OP>
	static inline void UnaryFlatUpdateLoop(const INPUT_TYPE *__restrict idata, AggregateInputData &aggr_input_data,
	                                       STATE &state, idx_t count, const ValidityMask &mask) {
		AggregateUnaryInput input(aggr_input_data, mask);
		if (!OP::IgnoreNull() || mask.AllValid()) {
			UnaryFlatRows<STATE, INPUT_TYPE, OP>(idata, input, state, 0, count);
			return;
		}
		idx_t base_idx = 0;
		const auto entry_count = ValidityMask::EntryCount(count);
		for (idx_t entry_idx = 0; entry_idx < entry_count; entry_idx++) {
			const auto validity_entry = mask.GetValidityEntry(entry_idx);
			idx_t next = base_idx + ValidityMask::BITS_PER_VALUE;
			next = next < count ? next : count;
			if (ValidityMask::AllValid(validity_entry)) {
				UnaryFlatRows<STATE, INPUT_TYPE, OP>(idata, input, state, base_idx, next);
			} else if (!ValidityMask::NoneValid(validity_entry)) {
				for (idx_t i = base_idx; i < next; i++) {
					if (ValidityMask::RowIsValid(validity_entry, i - base_idx)) {
						input.input_row = i;
						OP::template Operation<INPUT_TYPE, STATE, OP>(state, idata[i], input);
					}
				}
			}
			base_idx = next;
		}
	}

	//! Any other layout into one state, through the input's selection.
	template <class STATE, class INPUT_TYPE, class OP>
	static inline void UnaryUpdateLoop(const INPUT_TYPE *__restrict idata, AggregateInputData &aggr_input_data,
	                                   STATE &state, idx_t count, const ValidityMask &mask,
	                                   const SelectionVector &sel) {
		AggregateUnaryInput input(aggr_input_data, mask);
		if (OP::IgnoreNull() && !mask.AllValid()) {
			for (idx_t i = 0; i < count; i++) {
				input.input_row = sel.GetIndex(i);
				if (mask.RowIsValid(input.input_row)) {
					OP::template Operation<INPUT_TYPE, STATE, OP>(state, idata[input.input_row], input);
				}
			}
		} else {
			for (idx_t i = 0; i < count; i++) {
				input.input_row = sel.GetIndex(i);
				OP::template Operation<INPUT_TYPE, STATE, OP>(state, idata[input.input_row], input);
			}
		}
	}

	//! Folds `count` rows of input into the one state.
	template <class STATE, class INPUT_TYPE, class OP>
	static void UnaryUpdate(Vector &input, AggregateInputData &aggr_input_data, data_ptr_t state_p, idx_t count) {
		auto &state = *reinterpret_cast<STATE *>(state_p);
		switch (input.GetVectorType()) {
		case VectorType::CONSTANT_VECTOR: {
			if (OP::IgnoreNull() && ConstantVector::IsNull(input)) {
				return;
			}
			auto idata = ConstantVector::GetData<INPUT_TYPE>(input);
			AggregateUnaryInput unary_input(aggr_input_data, ConstantVector::Validity(input));
			OP::template ConstantOperation<INPUT_TYPE, STATE, OP>(state, *idata, unary_input, count);
			break;
		}
		case VectorType::FLAT_VECTOR: {
			auto idata = FlatVector::GetData<INPUT_TYPE>(input);
			UpdateTarget<STATE> target(state);
			UnaryFlatUpdateLoop<STATE, INPUT_TYPE, OP>(idata, aggr_input_data, target.Get(), count,
			                                           FlatVector::Validity(input));
			break;
		}
		default: {
			UnifiedVectorFormat idata;
			input.ToUnifiedFormat(count, idata);
			auto values = UnifiedVectorFormat::GetData<INPUT_TYPE>(idata);
			UpdateTarget<STATE> target(state);
			UnaryUpdateLoop<STATE, INPUT_TYPE, OP>(values, aggr_input_data, target.Get(), count, idata.validity,
			                                       *idata.sel);
			break;
		}
		}
	}

	//===--------------------------------------------------------------------===//
	// One state per row
	//===--------------------------------------------------------------------===//
	template <class STATE, class INPUT_TYPE, class OP>
	static inline void UnaryFlatScatterRows(const INPUT_TYPE *__restrict idata, AggregateUnaryInput &input,
	                                        STATE *const *__restrict states, idx_t start, idx_t end) {
		for (idx_t i = start; i < end; i++) {
			input.input_row = i;
			OP::template Operation<INPUT_TYPE, STATE, OP>(*states[i], idata[i], input);
		}
	}

	//! A flat input into flat states: row i into the state of entry i.
	template <class STATE, class INPUT_TYPE, class OP>
	static inline void UnaryFlatLoop(const INPUT_TYPE *__restrict idata, AggregateInputData &aggr_input_data,
	                                 STATE *const *__restrict states, const ValidityMask &mask, idx_t count) {
		AggregateUnaryInput input(aggr_input_data, mask);
		if (!OP::IgnoreNull() || mask.AllValid()) {
			UnaryFlatScatterRows<STATE, INPUT_TYPE, OP>(idata, input, states, 0, count);
			return;
		}
		idx_t base_idx = 0;
		const auto entry_count = ValidityMask::EntryCount(count);
		for (idx_t entry_idx = 0; entry_idx < entry_count; entry_idx++) {
			const auto validity_entry = mask.GetValidityEntry(entry_idx);
			idx_t next = base_idx + ValidityMask::BITS_PER_VALUE;
			next = next < count ? next : count;
			if (ValidityMask::AllValid(validity_entry)) {
				UnaryFlatScatterRows<STATE, INPUT_TYPE, OP>(idata, input, states, base_idx, next);
			} else if (!ValidityMask::NoneValid(validity_entry)) {
				for (idx_t i = base_idx; i < next; i++) {
					if (ValidityMask::RowIsValid(validity_entry, i - base_idx)) {
						input.input_row = i;
						OP::template Operation<INPUT_TYPE, STATE, OP>(*states[i], idata[i], input);
					}
				}
			}
			base_idx = next;
		}
	}

	//! Any other pair of layouts. HAS_ISEL and HAS_SSEL say whether the input's and the
	//! states' selections have an index array; without one the row itself is the index, so
	//! an identity selection costs no lookup.
	template <class STATE, class INPUT_TYPE, class OP, bool HAS_ISEL, bool HAS_SSEL>
	static inline void UnaryScatterLoop(const INPUT_TYPE *__restrict idata, AggregateInputData &aggr_input_data,
	                                    STATE *const *__restrict states, const SelectionVector &isel,
	                                    const SelectionVector &ssel, const ValidityMask &mask, idx_t count) {
		AggregateUnaryInput input(aggr_input_data, mask);
		if (OP::IgnoreNull() && !mask.AllValid()) {
			for (idx_t i = 0; i < count; i++) {
				input.input_row = HAS_ISEL ? isel.GetIndex(i) : i;
				const idx_t state_row = HAS_SSEL ? ssel.GetIndex(i) : i;
				if (mask.RowIsValid(input.input_row)) {
					OP::template Operation<INPUT_TYPE, STATE, OP>(*states[state_row], idata[input.input_row], input);
				}
			}
		} else {
			for (idx_t i = 0; i < count; i++) {
				input.input_row = HAS_ISEL ? isel.GetIndex(i) : i;
				const idx_t state_row = HAS_SSEL ? ssel.GetIndex(i) : i;
				OP::template Operation<INPUT_TYPE, STATE, OP>(*states[state_row], idata[input.input_row], input);
			}
		}
	}

	//! Folds row i of input into the state that row i of `states` points to.
	template <class STATE, class INPUT_TYPE, class OP>
	static void UnaryScatter(Vector &input, Vector &states, AggregateInputData &aggr_input_data, idx_t count) {
		if (input.GetVectorType() == VectorType::CONSTANT_VECTOR &&
		    states.GetVectorType() == VectorType::CONSTANT_VECTOR) {
			if (OP::IgnoreNull() && ConstantVector::IsNull(input)) {
				return;
			}
			auto idata = ConstantVector::GetData<INPUT_TYPE>(input);
			auto sdata = ConstantVector::GetData<STATE *>(states);
			AggregateUnaryInput unary_input(aggr_input_data, ConstantVector::Validity(input));
			OP::template ConstantOperation<INPUT_TYPE, STATE, OP>(**sdata, *idata, unary_input, count);
		} else if (input.GetVectorType() == VectorType::FLAT_VECTOR &&
		           states.GetVectorType() == VectorType::FLAT_VECTOR) {
			auto idata = FlatVector::GetData<INPUT_TYPE>(input);
			auto sdata = FlatVector::GetData<STATE *>(states);
			UnaryFlatLoop<STATE, INPUT_TYPE, OP>(idata, aggr_input_data, sdata, FlatVector::Validity(input), count);
		} else {
			UnifiedVectorFormat idata;
			UnifiedVectorFormat sdata;
			input.ToUnifiedFormat(count, idata);
			states.ToUnifiedFormat(count, sdata);
			auto values = UnifiedVectorFormat::GetData<INPUT_TYPE>(idata);
			auto state_pointers = UnifiedVectorFormat::GetData<STATE *>(sdata);
			auto &isel = *idata.sel;
			auto &ssel = *sdata.sel;
			if (isel.IsSet()) {
				if (ssel.IsSet()) {
					UnaryScatterLoop<STATE, INPUT_TYPE, OP, true, true>(values, aggr_input_data, state_pointers, isel,
					                                                    ssel, idata.validity, count);
				} else {
					UnaryScatterLoop<STATE, INPUT_TYPE, OP, true, false>(values, aggr_input_data, state_pointers,
					                                                     isel, ssel, idata.validity, count);
				}
			} else if (ssel.IsSet()) {
				UnaryScatterLoop<STATE, INPUT_TYPE, OP, false, true>(values, aggr_input_data, state_pointers, isel,
				                                                     ssel, idata.validity, count);
			} else {
				UnaryScatterLoop<STATE, INPUT_TYPE, OP, false, false>(values, aggr_input_data, state_pointers, isel,
				                                                      ssel, idata.validity, count);
			}
		}
	}

	//===--------------------------------------------------------------------===//
	// Two arguments
	//===--------------------------------------------------------------------===//
	//! Pairs of the two inputs into one state. Both inputs are read through their unified
	//! formats; with IgnoreNull() a pair with a NULL on either side is skipped whole. The loop
	//! with validity tests runs only when one of the inputs has a bitmap at all.
	template <class STATE, class A_TYPE, class B_TYPE, class OP>
	static void BinaryUpdate(AggregateInputData &aggr_input_data, Vector &a, Vector &b, data_ptr_t state_p,
	                         idx_t count) {
		UnifiedVectorFormat adata;
		UnifiedVectorFormat bdata;
		a.ToUnifiedFormat(count, adata);
		b.ToUnifiedFormat(count, bdata);
		auto b_values = UnifiedVectorFormat::GetData<B_TYPE>(bdata);
		auto a_values = UnifiedVectorFormat::GetData<A_TYPE>(adata);
		auto &state = *reinterpret_cast<STATE *>(state_p);
		auto &asel = *adata.sel;
		auto &bsel = *bdata.sel;
		AggregatePairInput input(aggr_input_data, adata.validity, bdata.validity);
		if (OP::IgnoreNull() && (!adata.validity.AllValid() || !bdata.validity.AllValid())) {
			for (idx_t i = 0; i < count; i++) {
				input.first_row = asel.GetIndex(i);
				input.second_row = bsel.GetIndex(i);
				if (!adata.validity.RowIsValid(input.first_row) || !bdata.validity.RowIsValid(input.second_row)) {
					continue;
				}
				OP::template Operation<A_TYPE, B_TYPE, STATE, OP>(state, a_values[input.first_row],
				                                                  b_values[input.second_row], input);
			}
		} else {
			for (idx_t i = 0; i < count; i++) {
				input.first_row = asel.GetIndex(i);
				input.second_row = bsel.GetIndex(i);
				OP::template Operation<A_TYPE, B_TYPE, STATE, OP>(state, a_values[input.first_row],
				                                                  b_values[input.second_row], input);
			}
		}
	}

	//! Pair i of the two inputs into the state that row i of `states` points to; inputs and
	//! states are all read through their unified formats.
	template <class STATE, class A_TYPE, class B_TYPE, class OP>
	static void BinaryScatter(AggregateInputData &aggr_input_data, Vector &a, Vector &b, Vector &states,
	                          idx_t count) {
		UnifiedVectorFormat adata;
		UnifiedVectorFormat bdata;
		UnifiedVectorFormat sdata;
		a.ToUnifiedFormat(count, adata);
		b.ToUnifiedFormat(count, bdata);
		states.ToUnifiedFormat(count, sdata);
		auto a_values = UnifiedVectorFormat::GetData<A_TYPE>(adata);
		auto b_values = UnifiedVectorFormat::GetData<B_TYPE>(bdata);
		auto state_pointers = UnifiedVectorFormat::GetData<STATE *>(sdata);
		auto &asel = *adata.sel;
		auto &bsel = *bdata.sel;
		auto &ssel = *sdata.sel;
		AggregatePairInput input(aggr_input_data, adata.validity, bdata.validity);
		if (OP::IgnoreNull() && (!adata.validity.AllValid() || !bdata.validity.AllValid())) {
			for (idx_t i = 0; i < count; i++) {
				input.first_row = asel.GetIndex(i);
				input.second_row = bsel.GetIndex(i);
				if (!adata.validity.RowIsValid(input.first_row) || !bdata.validity.RowIsValid(input.second_row)) {
					continue;
				}
				OP::template Operation<A_TYPE, B_TYPE, STATE, OP>(*state_pointers[ssel.GetIndex(i)],
				                                                  a_values[input.first_row],
				                                                  b_values[input.second_row], input);
			}
		} else {
			for (idx_t i = 0; i < count; i++) {
				input.first_row = asel.GetIndex(i);
				input.second_row = bsel.GetIndex(i);
				OP::template Operation<A_TYPE, B_TYPE, STATE, OP>(*state_pointers[ssel.GetIndex(i)],
				                                                  a_values[input.first_row],
				                                                  b_values[input.second_row], input);
			}
		}
	}

	//===--------------------------------------------------------------------===//
	// Aggregates without an argument
	//===--------------------------------------------------------------------===//
	//! `count` rows into the one state, with one ConstantOperation.
	template <class STATE, class OP>
	static void NullaryUpdate(AggregateInputData &aggr_input_data, data_ptr_t state, idx_t count) {
		OP::template ConstantOperation<STATE, OP>(*reinterpret_cast<STATE *>(state), aggr_input_data, count);
	}

	//! One row into each state of `states`.
	template <class STATE, class OP>
	static void NullaryScatter(Vector &states, AggregateInputData &aggr_input_data, idx_t count) {
		if (states.GetVectorType() == VectorType::CONSTANT_VECTOR) {
			auto sdata = ConstantVector::GetData<STATE *>(states);
			OP::template ConstantOperation<STATE, OP>(**sdata, aggr_input_data, count);
		} else if (states.GetVectorType() == VectorType::FLAT_VECTOR) {
			auto sdata = FlatVector::GetData<STATE *>(states);
			for (idx_t i = 0; i < count; i++) {
				OP::template Operation<STATE, OP>(*sdata[i], aggr_input_data);
			}
		} else {
			UnifiedVectorFormat sdata;
			states.ToUnifiedFormat(count, sdata);
			auto state_pointers = UnifiedVectorFormat::GetData<STATE *>(sdata);
			for (idx_t i = 0; i < count; i++) {
				OP::template Operation<STATE, OP>(*state_pointers[sdata.sel->GetIndex(i)], aggr_input_data);
			}
		}
	}

	//===--------------------------------------------------------------------===//
	// Combine, finalize, destroy
	//===--------------------------------------------------------------------===//
	//! Merges source state i into target state i, in row order. Both vectors are read as
	//! arrays of pointers whatever their layout: callers pass flat vectors of count entries.
	template <class STATE, class OP>
	static void Combine(Vector &source, Vector &target, AggregateInputData &aggr_input_data, idx_t count) {
		auto sdata = ConstantVector::GetData<const STATE *>(source);
		auto tdata = ConstantVector::GetData<STATE *>(target);
		for (idx_t i = 0; i < count; i++) {
			OP::template Combine<STATE, OP>(*sdata[i], *tdata[i], aggr_input_data);
		}
	}

	//! Writes the result of state i into result row offset + i; a constant states vector
	//! gives a constant result. The result's type is checked before anything is written.
	template <class STATE, class RESULT_TYPE, class OP>
	static void Finalize(Vector &states, AggregateInputData &aggr_input_data, Vector &result, idx_t count,
	                     idx_t offset) {
		if (states.GetVectorType() == VectorType::CONSTANT_VECTOR) {
			result.SetVectorType(VectorType::CONSTANT_VECTOR);
			auto sdata = ConstantVector::GetData<STATE *>(states);
			auto rdata = ConstantVector::GetData<RESULT_TYPE>(result);
			AggregateFinalizeData finalize_data(result, aggr_input_data);
			OP::template Finalize<RESULT_TYPE, STATE>(**sdata, *rdata, finalize_data);
		} else {
			result.SetVectorType(VectorType::FLAT_VECTOR);
			auto sdata = FlatVector::GetData<STATE *>(states);
			auto rdata = FlatVector::GetData<RESULT_TYPE>(result);
			AggregateFinalizeData finalize_data(result, aggr_input_data);
			for (idx_t i = 0; i < count; i++) {
				finalize_data.result_row = i + offset;
				OP::template Finalize<RESULT_TYPE, STATE>(*sdata[i], rdata[finalize_data.result_row], finalize_data);
			}
		}
	}

	//! As Finalize, for operations that write into the result vector themselves.
	template <class STATE, class OP>
	static void VoidFinalize(Vector &states, AggregateInputData &aggr_input_data, Vector &result, idx_t count,
	                         idx_t offset) {
		if (states.GetVectorType() == VectorType::CONSTANT_VECTOR) {
			result.SetVectorType(VectorType::CONSTANT_VECTOR);
			auto sdata = ConstantVector::GetData<STATE *>(states);
			AggregateFinalizeData finalize_data(result, aggr_input_data);
			OP::template Finalize<STATE>(**sdata, finalize_data);
		} else {
			result.SetVectorType(VectorType::FLAT_VECTOR);
			auto sdata = FlatVector::GetData<STATE *>(states);
			AggregateFinalizeData finalize_data(result, aggr_input_data);
			for (idx_t i = 0; i < count; i++) {
				finalize_data.result_row = i + offset;
				OP::template Finalize<STATE>(*sdata[i], finalize_data);
			}
		}
	}

	//! Releases what each of the first count states owns. Read as an array of pointers like
	//! Combine.
	template <class STATE, class OP>
	static void Destroy(Vector &states, AggregateInputData &aggr_input_data, idx_t count) {
		auto sdata = ConstantVector::GetData<STATE *>(states);
		for (idx_t i = 0; i < count; i++) {
			OP::template Destroy<STATE>(*sdata[i], aggr_input_data);
		}
	}
};

} // namespace vellum
