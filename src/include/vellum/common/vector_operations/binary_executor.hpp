#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"

// Heavy templates: include this header only in the .cpp files that instantiate kernels.

namespace vellum {

// Operator wrappers: how the executor calls the operation for one row. A wrapper whose
// ADDS_NULLS is true may mark its row NULL in the result mask; the executor then gives the
// result a validity of its own instead of sharing an input's bitmap.

//! Calls the operator's static Operation with the two values only; the result mask, the row
//! index and the function object are not passed on, so the operator can never mark a row NULL.
struct BinarySingleArgumentOperatorWrapper {
	static constexpr bool ADDS_NULLS = false;

	template <class FUNC, class OP, class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(FUNC fun, LEFT_TYPE left, RIGHT_TYPE right, ValidityMask &mask, idx_t idx) {
		return OP::template Operation<LEFT_TYPE>(left, right);
	}
};

//! Calls OP::Operation<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE>(left, right) and stores its result;
//! never adds NULLs. An exception of the operator leaves the executor at once.
struct BinaryStandardOperatorWrapper {
	static constexpr bool ADDS_NULLS = false;

	template <class FUNC, class OP, class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(FUNC fun, LEFT_TYPE left, RIGHT_TYPE right, ValidityMask &mask, idx_t idx) {
		return OP::template Operation<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE>(left, right);
	}
};

//! Calls the function object given to the executor with the two values; never adds NULLs.
struct BinaryLambdaWrapper {
	static constexpr bool ADDS_NULLS = false;

	template <class FUNC, class OP, class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(FUNC fun, LEFT_TYPE left, RIGHT_TYPE right, ValidityMask &mask, idx_t idx) {
		return fun(left, right);
	}
};

//! Runs an operator struct's static Operation over two vectors.
//!
//! The Execute family writes one result row per input row, propagating NULLs: two constant
//! inputs are computed once into a constant result; a flat input beside a constant or flat
//! input is computed with direct array access, 64 rows of validity at a time; every other
//! pair of layouts is read through unified formats. The Select family splits rows into true
//! and false selections instead (a NULL on either side is false) with the same three paths.
//!
//! Every path checks the physical types of what it reads before it writes anything, so a
//! kernel handed a vector of the wrong storage type raises InternalException. Stateless; the
//! only shared object touched is the process-wide identity selection, which is never written.
//! Any number of calls may run at once on distinct vectors.
struct BinaryExecutor {
	//===--------------------------------------------------------------------===//
	// Execute: one result row per input row
	//===--------------------------------------------------------------------===//
	//! Rows [start, end), every one computed. Whole 64-row blocks run with a fixed trip count,
	//! which lets the compiler vectorize operators that cannot fail.
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class OPWRAPPER, class OP, class FUNC,
	          bool LEFT_CONSTANT, bool RIGHT_CONSTANT>
	static inline void ExecuteFlatRows(const LEFT_TYPE *__restrict ldata, const RIGHT_TYPE *__restrict rdata,
	                                   RESULT_TYPE *__restrict result_data, idx_t start, idx_t end, ValidityMask &mask,
	                                   FUNC fun) {
		idx_t i = start;
		for (; i + ValidityMask::BITS_PER_VALUE <= end; i += ValidityMask::BITS_PER_VALUE) {
			for (idx_t j = 0; j < ValidityMask::BITS_PER_VALUE; j++) {
				auto lentry = ldata[LEFT_CONSTANT ? 0 : i + j];
				auto rentry = rdata[RIGHT_CONSTANT ? 0 : i + j];
				result_data[i + j] = OPWRAPPER::template Operation<FUNC, OP, LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE>(
				    fun, lentry, rentry, mask, i + j);
			}
		}
		for (; i < end; i++) {
			auto lentry = ldata[LEFT_CONSTANT ? 0 : i];
			auto rentry = rdata[RIGHT_CONSTANT ? 0 : i];
			result_data[i] = OPWRAPPER::template Operation<FUNC, OP, LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE>(
			    fun, lentry, rentry, mask, i);
		}
	}

	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class OPWRAPPER, class OP, class FUNC,
	          bool LEFT_CONSTANT, bool RIGHT_CONSTANT>
	static inline void ExecuteFlatLoop(const LEFT_TYPE *__restrict ldata, const RIGHT_TYPE *__restrict rdata,
	                                   RESULT_TYPE *__restrict result_data, idx_t count, ValidityMask &mask, FUNC fun) {
		if (mask.AllValid()) {
			ExecuteFlatRows<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC, LEFT_CONSTANT, RIGHT_CONSTANT>(
			    ldata, rdata, result_data, 0, count, mask, fun);
			return;
		}
		// one validity word decides 64 rows: all valid computes without a per-row test, none
		// valid skips them
		idx_t base_idx = 0;
		auto entry_count = ValidityMask::EntryCount(count);
		for (idx_t entry_idx = 0; entry_idx < entry_count; entry_idx++) {
			auto validity_entry = mask.GetValidityEntry(entry_idx);
			idx_t next = base_idx + ValidityMask::BITS_PER_VALUE;
			next = next < count ? next : count;
			if (ValidityMask::AllValid(validity_entry)) {
				ExecuteFlatRows<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC, LEFT_CONSTANT, RIGHT_CONSTANT>(
				    ldata, rdata, result_data, base_idx, next, mask, fun);
				base_idx = next;
			} else if (ValidityMask::NoneValid(validity_entry)) {
				base_idx = next;
			} else {
				idx_t start = base_idx;
				for (; base_idx < next; base_idx++) {
					if (ValidityMask::RowIsValid(validity_entry, base_idx - start)) {
						auto lentry = ldata[LEFT_CONSTANT ? 0 : base_idx];
						auto rentry = rdata[RIGHT_CONSTANT ? 0 : base_idx];
						result_data[base_idx] =
						    OPWRAPPER::template Operation<FUNC, OP, LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE>(
						        fun, lentry, rentry, mask, base_idx);
					}
				}
			}
		}
	}

	//! Both inputs constant: one computation, a constant result; the count is not read.
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class OPWRAPPER, class OP, class FUNC>
	static void ExecuteConstant(Vector &left, Vector &right, Vector &result, FUNC fun) {
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
		auto ldata = ConstantVector::GetData<LEFT_TYPE>(left);
		auto rdata = ConstantVector::GetData<RIGHT_TYPE>(right);
		auto result_data = ConstantVector::GetData<RESULT_TYPE>(result);
		if (ConstantVector::IsNull(left) || ConstantVector::IsNull(right)) {
			ConstantVector::SetNull(result, true);
			return;
		}
		*result_data = OPWRAPPER::template Operation<FUNC, OP, LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE>(
		    fun, *ldata, *rdata, ConstantVector::Validity(result), 0);
	}

	//! A flat input beside a constant (LEFT_CONSTANT or RIGHT_CONSTANT) or a flat input. The
	//! result shares the flat input's validity bitmap, or the combination of both; when the
	//! wrapper adds NULLs it gets a private copy instead, so that marking a result row never
	//! writes an input's bitmap.
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class OPWRAPPER, class OP, class FUNC,
	          bool LEFT_CONSTANT, bool RIGHT_CONSTANT>
	static void ExecuteFlat(Vector &left, Vector &right, Vector &result, idx_t count, FUNC fun) {
		auto ldata = ConstantVector::GetData<LEFT_TYPE>(left);
		auto rdata = ConstantVector::GetData<RIGHT_TYPE>(right);
		if ((LEFT_CONSTANT && ConstantVector::IsNull(left)) || (RIGHT_CONSTANT && ConstantVector::IsNull(right))) {
			// the flat side is not read at all
			result.SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::SetNull(result, true);
			return;
		}
		result.SetVectorType(VectorType::FLAT_VECTOR);
		auto result_data = FlatVector::GetData<RESULT_TYPE>(result);
		auto &result_validity = FlatVector::Validity(result);
		if (OPWRAPPER::ADDS_NULLS) {
			if (LEFT_CONSTANT) {
				result_validity.Copy(FlatVector::Validity(right), count);
			} else if (RIGHT_CONSTANT) {
				result_validity.Copy(FlatVector::Validity(left), count);
			} else {
				result_validity.Copy(FlatVector::Validity(left), count);
				if (result_validity.AllValid()) {
					result_validity.Copy(FlatVector::Validity(right), count);
				} else {
					result_validity.Combine(FlatVector::Validity(right), count);
				}
			}
		} else if (LEFT_CONSTANT) {
			FlatVector::SetValidity(result, FlatVector::Validity(right));
		} else if (RIGHT_CONSTANT) {
			FlatVector::SetValidity(result, FlatVector::Validity(left));
		} else {
			FlatVector::SetValidity(result, FlatVector::Validity(left));
			result_validity.Combine(FlatVector::Validity(right), count);
		}
		ExecuteFlatLoop<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC, LEFT_CONSTANT, RIGHT_CONSTANT>(
		    ldata, rdata, result_data, count, FlatVector::Validity(result), fun);
	}

	//! Rows 0 to count - 1 of the generic path. A side without a selection array (a flattened
	//! sequence, or a flat vector beside a dictionary) reads row i directly, so that no row
	//! tests whether a selection exists.
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class OPWRAPPER, class OP, class FUNC,
	          bool LEFT_SELECTED, bool RIGHT_SELECTED, bool CHECK_VALIDITY>
	static inline void ExecuteGenericRows(const LEFT_TYPE *__restrict ldata, const RIGHT_TYPE *__restrict rdata,
	                                      RESULT_TYPE *__restrict result_data, const sel_t *__restrict lsel,
	                                      const sel_t *__restrict rsel, idx_t count, const ValidityMask &lvalidity,
	                                      const ValidityMask &rvalidity, ValidityMask &result_validity, FUNC fun) {
		for (idx_t i = 0; i < count; i++) {
			const idx_t lindex = LEFT_SELECTED ? lsel[i] : i;
			const idx_t rindex = RIGHT_SELECTED ? rsel[i] : i;
			if (!CHECK_VALIDITY || (lvalidity.RowIsValid(lindex) && rvalidity.RowIsValid(rindex))) {
				result_data[i] = OPWRAPPER::template Operation<FUNC, OP, LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE>(
				    fun, ldata[lindex], rdata[rindex], result_validity, i);
			} else {
				result_validity.SetInvalid(i);
			}
		}
	}

	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class OPWRAPPER, class OP, class FUNC,
	          bool LEFT_SELECTED, bool RIGHT_SELECTED>
	static inline void
	ExecuteGenericValiditySwitch(const LEFT_TYPE *__restrict ldata, const RIGHT_TYPE *__restrict rdata,
	                             RESULT_TYPE *__restrict result_data, const sel_t *lsel, const sel_t *rsel, idx_t count,
	                             const ValidityMask &lvalidity, const ValidityMask &rvalidity,
	                             ValidityMask &result_validity, FUNC fun) {
		// validity is tested per row only when one of the views has a bitmap
		if (!lvalidity.AllValid() || !rvalidity.AllValid()) {
			ExecuteGenericRows<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC, LEFT_SELECTED, RIGHT_SELECTED,
			                   true>(ldata, rdata, result_data, lsel, rsel, count, lvalidity, rvalidity,
			                         result_validity, fun);
		} else {
			ExecuteGenericRows<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC, LEFT_SELECTED, RIGHT_SELECTED,
			                   false>(ldata, rdata, result_data, lsel, rsel, count, lvalidity, rvalidity,
			                          result_validity, fun);
		}
	}

	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class OPWRAPPER, class OP, class FUNC>
	static inline void ExecuteGenericLoop(const LEFT_TYPE *__restrict ldata, const RIGHT_TYPE *__restrict rdata,
	                                      RESULT_TYPE *__restrict result_data, const SelectionVector *lsel,
	                                      const SelectionVector *rsel, idx_t count, const ValidityMask &lvalidity,
	                                      const ValidityMask &rvalidity, ValidityMask &result_validity, FUNC fun) {
		auto lindexes = lsel->GetData();
		auto rindexes = rsel->GetData();
		if (lindexes && rindexes) {
			ExecuteGenericValiditySwitch<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC, true, true>(
			    ldata, rdata, result_data, lindexes, rindexes, count, lvalidity, rvalidity, result_validity, fun);
		} else if (lindexes) {
			ExecuteGenericValiditySwitch<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC, true, false>(
			    ldata, rdata, result_data, lindexes, rindexes, count, lvalidity, rvalidity, result_validity, fun);
		} else if (rindexes) {
			ExecuteGenericValiditySwitch<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC, false, true>(
			    ldata, rdata, result_data, lindexes, rindexes, count, lvalidity, rvalidity, result_validity, fun);
		} else {
			ExecuteGenericValiditySwitch<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC, false, false>(
			    ldata, rdata, result_data, lindexes, rindexes, count, lvalidity, rvalidity, result_validity, fun);
		}
	}

	//! Any other pair of layouts, read through unified formats (which may flatten an input in
	//! place); the result is flat.
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class OPWRAPPER, class OP, class FUNC>
	static void ExecuteGeneric(Vector &left, Vector &right, Vector &result, idx_t count, FUNC fun) {
		UnifiedVectorFormat ldata;
		UnifiedVectorFormat rdata;
		left.ToUnifiedFormat(count, ldata);
		right.ToUnifiedFormat(count, rdata);

		result.SetVectorType(VectorType::FLAT_VECTOR);
		auto result_data = FlatVector::GetData<RESULT_TYPE>(result);
		auto &result_validity = FlatVector::Validity(result);
		auto rvalues = UnifiedVectorFormat::GetData<RIGHT_TYPE>(rdata);
		auto lvalues = UnifiedVectorFormat::GetData<LEFT_TYPE>(ldata);
		ExecuteGenericLoop<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC>(
		    lvalues, rvalues, result_data, ldata.sel, rdata.sel, count, ldata.validity, rdata.validity, result_validity,
		    fun);
	}

	//! Picks the path by the layouts of the two inputs, the left one's first.
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class OPWRAPPER, class OP, class FUNC>
	static void ExecuteSwitch(Vector &left, Vector &right, Vector &result, idx_t count, FUNC fun) {
		auto left_vector_type = left.GetVectorType();
		auto right_vector_type = right.GetVectorType();
		if (left_vector_type == VectorType::CONSTANT_VECTOR && right_vector_type == VectorType::CONSTANT_VECTOR) {
			ExecuteConstant<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC>(left, right, result, fun);
		} else if (left_vector_type == VectorType::FLAT_VECTOR && right_vector_type == VectorType::CONSTANT_VECTOR) {
			ExecuteFlat<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC, false, true>(left, right, result,
			                                                                                  count, fun);
		} else if (left_vector_type == VectorType::CONSTANT_VECTOR && right_vector_type == VectorType::FLAT_VECTOR) {
			ExecuteFlat<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC, true, false>(left, right, result,
			                                                                                  count, fun);
		} else if (left_vector_type == VectorType::FLAT_VECTOR && right_vector_type == VectorType::FLAT_VECTOR) {
			ExecuteFlat<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC, false, false>(left, right, result,
			                                                                                   count, fun);
		} else {
			ExecuteGeneric<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, OPWRAPPER, OP, FUNC>(left, right, result, count, fun);
		}
	}

	//! OP::Operation<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE>(left, right) for every row whose two
	//! values are valid; a row with a NULL on either side is NULL.
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class OP>
	static void Execute(Vector &left, Vector &right, Vector &result, idx_t count) {
		ExecuteSwitch<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, BinaryStandardOperatorWrapper, OP, bool>(left, right, result,
		                                                                                           count, false);
	}

	//! fun(left, right) for every row whose two values are valid.
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class FUNC>
	static void Execute(Vector &left, Vector &right, Vector &result, idx_t count, FUNC fun) {
		ExecuteSwitch<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, BinaryLambdaWrapper, bool, FUNC>(left, right, result, count,
		                                                                                   fun);
	}

	//===--------------------------------------------------------------------===//
	// Select: split rows into true and false selections
	//===--------------------------------------------------------------------===//
	// Rows are read at positions 0 to count - 1; entry i of sel is the index recorded for row
	// i (sel never redirects a read). A row is true when both values are valid and OP holds;
	// every other row, NULLs included under every operator, is false. The true selection
	// receives the recorded indexes of the true rows and the false selection those of the
	// others, each from entry 0 in row order; the result is the number of true rows, also when
	// the true selection is absent. Entries at or beyond an output's final count have no
	// meaning, and nothing is written at or beyond count. An output may be the very selection
	// passed as sel: entry i is read before anything is written for row i, and no write for
	// row i lies beyond entry i.
	//
	// LEFT_TYPE and RIGHT_TYPE are one value type: the eight native integers, float, double,
	// hugeint_t, uhugeint_t, string_t or interval_t; OP is Equals, NotEquals, GreaterThan or
	// GreaterThanEquals (less-than is GreaterThan with the inputs exchanged). The bodies live in
	// "vellum/execution/comparison_select/binary_executor_select.hpp" and are instantiated
	// for those types and operators in src/execution/comparison_select/, one file per family.
	//
	// Every path checks the physical types of both inputs (and that a side read as flat is
	// flat) before it writes anything, raising InternalException otherwise.

	//! The entry: a missing sel stands for the identity; the path is chosen by the layouts,
	//! the left input's first: two constants, a constant beside a flat input or two flat
	//! inputs take SelectConstant or SelectFlat, any other pair SelectGeneric.
	template <class LEFT_TYPE, class RIGHT_TYPE, class OP>
	static idx_t Select(Vector &left, Vector &right, const SelectionVector *sel, idx_t count, SelectionVector *true_sel,
	                    SelectionVector *false_sel);

	//! Both inputs constant: one comparison decides every row; copes with no output at all.
	template <class LEFT_TYPE, class RIGHT_TYPE, class OP>
	static idx_t SelectConstant(Vector &left, Vector &right, const SelectionVector *sel, idx_t count,
	                            SelectionVector *true_sel, SelectionVector *false_sel);
	//! The step that selects every row, for two valid constants whose comparison holds: the
	//! first count entries of sel (the row numbers when it has no array) go to true_sel when
	//! it is given. Returns count. Requires: sel is given.
	static idx_t SelectConstant(const SelectionVector *sel, idx_t count, SelectionVector *true_sel);

	//! A flat input beside a constant input (LEFT_CONSTANT or RIGHT_CONSTANT) or beside a flat
	//! input. Rows are taken 64 at a time by the governing validity word: a word of valid
	//! rows compares without a per-row test, a word of NULLs is copied to the false side
	//! without a comparison. Stores are branch-free. A NULL constant sends every row to the
	//! false side without looking at the flat side's layout. Allocates only when two flat
	//! inputs carry distinct validity bitmaps. Requires: sel is given, and one output at least.
	template <class LEFT_TYPE, class RIGHT_TYPE, class OP, bool LEFT_CONSTANT, bool RIGHT_CONSTANT>
	static idx_t SelectFlat(Vector &left, Vector &right, const SelectionVector *sel, idx_t count,
	                        SelectionVector *true_sel, SelectionVector *false_sel);

	//! Any layouts, read through unified formats (which may flatten a sequence or FSST input in
	//! place). Checks the right view's type before the left one's. Requires: sel is given, and
	//! one output at least.
	template <class LEFT_TYPE, class RIGHT_TYPE, class OP>
	static idx_t SelectGeneric(Vector &left, Vector &right, const SelectionVector *sel, idx_t count,
	                           SelectionVector *true_sel, SelectionVector *false_sel);
};

} // namespace vellum
